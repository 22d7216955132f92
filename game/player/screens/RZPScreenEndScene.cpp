/*
 * Builds the end scene and routes its buttons. create runs init and hands back an autoreleased
 * screen, or null after releasing one whose init failed; scene wraps that in a new scene. init
 * loads the model, runs the scene-screen init, enables the keypad, registers the screen as the
 * shared end scene, binds five buttons, schedules update and builds the menu's still background.
 * The music does not start in init: init sets m_bMusicPending and the first update plays it. Start
 * clears the checkpoint before a new game field, while the checkpoint button and the
 * restart-checkpoint power-up keep it.
 */
#include "game/player/screens/RZPScreenEndScene.h"

#include "engine/nodes/GEScene.h"
#include "game/model/RZLog.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/services/RZServices.h"

using namespace ge;

namespace {
// Set by init and cleared by the destructor; not retained, so it is only as valid as the end scene
// it names.
RZPScreenEndScene* s_sharedEndScene = nullptr;
}

GEScene* RZPScreenEndScene::scene()
{
    return sceneWithScreen(create());
}

RZPScreenEndScene* RZPScreenEndScene::create()
{
    auto* screen = new RZPScreenEndScene();
    // The release balances the new, so a failed init frees the screen and scene() passes null on.
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

RZPScreenEndScene* RZPScreenEndScene::shared()
{
    return s_sharedEndScene;
}

RZPScreenEndScene::RZPScreenEndScene() : m_bMusicPending(false) {}

RZPScreenEndScene::~RZPScreenEndScene()
{
    // Cleared only while it still names this screen, so a newer end scene that registered itself
    // is not lost.
    if (s_sharedEndScene == this)
        s_sharedEndScene = nullptr;
}

void RZPScreenEndScene::update(float dt)
{
    RZPScreenScene::update(dt);
    // The flag is cleared before playing, so the music starts once, on the first scheduled update
    // after init.
    if (m_bMusicPending) {
        m_bMusicPending = false;
        playBackgroundMusic();
    }
}

bool RZPScreenEndScene::init()
{
    if (!load("RZPScreenEndScene"))
        return false;
    if (!RZPScreenScene::init())
        return false;
    setKeypadEnabled(true);
    // Registered only after the model and the base init succeeded, so a failed screen is never
    // shared.
    s_sharedEndScene = this;

    bindButton("kStartButton", object_selector(RZPScreenEndScene::startButtonAction));
    bindButton("kStartCheckpointButton", object_selector(RZPScreenEndScene::startCheckpointButtonAction));
    bindButton("kShareButton", object_selector(RZPScreenEndScene::shareButtonAction));
    bindButton("kReviewButton", object_selector(RZPScreenEndScene::reviewButtonAction));
    bindButton("kBackButton", object_selector(RZPScreenEndScene::backButtonAction));
    schedule(schedule_selector(RZPScreenEndScene::update));

    // The end scene shows its world as the menu does, standing still.
    RZPScreenMainMenu::buildBackground(this);
    m_bMusicPending = true;
    return true;
}

void RZPScreenEndScene::keyBackClicked()
{
    RZLog("[RZPScreenEndScene] - key back clicked");
    stopBackgroundMusic();
    switchToScene(RZPScreenMainMenu::scene());
}

void RZPScreenEndScene::activatePowerup(RZModelAssetPowerup* powerup, bool)
{
    // A null power-up or any other kind does nothing; this one keeps the stored checkpoint.
    if (powerup && powerup->powerupKind() == RZPowerupKind::RestartCheckpoint)
        switchToScene(RZPScreenGameField::scene());
}

void RZPScreenEndScene::shareButtonAction(GEObject*)
{
    RZServices::shared()->shareScore();
}

void RZPScreenEndScene::startButtonAction(GEObject*)
{
    // The checkpoint goes back to (0, 0) before the new field is made, the same value
    // restartButtonAction on the field stores.
    RZPSettingsController::shared()->setCheckpointPosition(GEPoint(0.0f, 0.0f));
    switchToScene(RZPScreenGameField::scene());
}

void RZPScreenEndScene::startCheckpointButtonAction(GEObject*)
{
    switchToScene(RZPScreenGameField::scene());
}

void RZPScreenEndScene::reviewButtonAction(GEObject*)
{
    RZServices::shared()->openReviewUrl();
}

void RZPScreenEndScene::backButtonAction(GEObject*)
{
    // The music stops before the switch, the same as the back key.
    stopBackgroundMusic();
    switchToScene(RZPScreenMainMenu::scene());
}
