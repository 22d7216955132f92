/*
 * The main menu scene screen. Its buttons start a run from the start or from the stored
 * checkpoint, open the information overlay as a child screen, share, or save and exit, while a
 * level section from its screen model plays behind them. init registers the menu as the shared
 * instance, builds that background completely and leaves the music for the first update. The
 * information overlay is found by its tag, and while it is a child, starts, checkpoint starts,
 * game services and power-up activation are ignored.
 */
#include "game/player/screens/RZPScreenMainMenu.h"

#include <cstdlib>
#include <string>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenInfo.h"
#include "game/services/RZServices.h"

using namespace ge;

namespace {

// Set by init and cleared only by the destructor of that same menu.
RZPScreenMainMenu* s_sharedMainMenu = nullptr;

constexpr int kInfoZOrder = 10000;

} // namespace

RZModelLevelSection* RZPScreenMainMenu::backgroundSection(RZModelScreen* model)
{
    if (!model)
        return nullptr;
    const std::string key = model->backgroundLevelSection().m_sString;
    if (key.empty() || key == "kNoBackground")
        return nullptr;
    char* end = nullptr;
    // Worked: "42" gives id 42, while "abc" reads no digit and is logged. Trailing characters are
    // not checked, so "12x" gives 12.
    const unsigned long id = std::strtoul(key.c_str(), &end, 10);
    // Id 0 and values above 32 bits are refused before the cast to uint32_t.
    if (end == key.c_str() || id == 0 || id > 0xFFFFFFFFul) {
        RZLog("[%s] background section %s is no model id", model->name().m_sString.c_str(), key.c_str());
        return nullptr;
    }
    RZModel* found = RZModelController::shared()->getModel(static_cast<uint32_t>(id));
    // A model with that id that is not a level section is logged and yields null.
    auto* section = found ? geDynamicCast<RZModelLevelSection>(found) : nullptr;
    if (!section)
        RZLog("[%s] background section %s not found", model->name().m_sString.c_str(), key.c_str());
    return section;
}

void RZPScreenMainMenu::buildBackground(RZPScreenScene* screen)
{
    // This screen replaces a run: the run's characters, spawners and motors must not be steered,
    // killed or moved by this screen's camera, which updates before the run's field is gone.
    if (RZPScreenGameField* field = RZPScreenGameField::shared())
        field->leaveRun();
    // The speed is a run's: this screen's camera does not scroll.
    screen->generalSettings()->setGameSpeedCurrent(0.0f);

    RZModelScreen* model = screen->screenModel();
    // A missing model builds no background. An empty key still loads the background layers, though
    // no section is queued for it.
    if (model && model->backgroundLevelSection().m_sString != "kNoBackground") {
        screen->loadBackgroundObjects();
        screen->addLevelSection(backgroundSection(model), 0.0f);
    }
    // Built whole before the first frame.
    screen->update(0.0f);
    // Each call makes at most kObjectsPerFrame objects and returns 0 while the front section has
    // more. It returns 1 when the queue was empty or a section was finished, so the loop stops
    // there.
    while (screen->updateObjectCreationQueue() != 1) {
    }
}

GEScene* RZPScreenMainMenu::scene()
{
    return sceneWithScreen(create());
}

RZPScreenMainMenu* RZPScreenMainMenu::create()
{
    auto* menu = new RZPScreenMainMenu();
    if (!menu->init()) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

RZPScreenMainMenu* RZPScreenMainMenu::shared()
{
    return s_sharedMainMenu;
}

RZPScreenMainMenu::RZPScreenMainMenu() : m_bMusicPending(false) {}

RZPScreenMainMenu::~RZPScreenMainMenu()
{
    // A newer menu may already have taken the shared slot, so only this menu's own entry is
    // cleared.
    if (s_sharedMainMenu == this)
        s_sharedMainMenu = nullptr;
}

void RZPScreenMainMenu::update(float dt)
{
    RZPScreenScene::update(dt);
    // The music waits for the first update after init, then plays once.
    if (m_bMusicPending) {
        m_bMusicPending = false;
        playBackgroundMusic();
    }
}

bool RZPScreenMainMenu::init()
{
    if (!load("RZPScreenMainMenu"))
        return false;
    if (!RZPScreenScene::init())
        return false;
    setKeypadEnabled(true);
    s_sharedMainMenu = this;

    bindButton("kStartButton", object_selector(RZPScreenMainMenu::startButtonAction));
    bindButton("kStartCheckpointButton", object_selector(RZPScreenMainMenu::startCheckpointButtonAction));
    bindButton("kInfoButton", object_selector(RZPScreenMainMenu::infoButtonAction));
    bindButton("kShareButton", object_selector(RZPScreenMainMenu::shareButtonAction));
    bindButton("kExitButton", object_selector(RZPScreenMainMenu::exitButtonAction));
    schedule(schedule_selector(RZPScreenMainMenu::update));

    buildBackground(this);
    m_bMusicPending = true;
    return true;
}

bool RZPScreenMainMenu::isInfoOpen() const
{
    // This relies on infoButtonAction tagging the overlay with kInfoTag.
    return getChildByTag(kInfoTag) != nullptr;
}

void RZPScreenMainMenu::keyBackClicked()
{
    RZLog("[RZPScreenMainMenu] keyBackClicked");
    // Progress is saved before the director ends.
    RZPSettingsController::shared()->save();
    GEDirector::sharedDirector()->end();
}

void RZPScreenMainMenu::showAds()
{
    RZPScreenScene::showAds();
    m_fUiHideTimer = 0.0f;
}

void RZPScreenMainMenu::activatePowerup(RZModelAssetPowerup* powerup, bool)
{
    // A null power-up, an open overlay or any other kind does nothing. Unlike startButtonAction,
    // this leaves the stored checkpoint position as it is.
    if (!powerup || isInfoOpen() || powerup->powerupKind() != RZPowerupKind::RestartCheckpoint)
        return;
    switchToScene(RZPScreenGameField::scene());
}

void RZPScreenMainMenu::gameServicesButtonAction(GEObject* sender)
{
    if (!isInfoOpen())
        RZPScreenScene::gameServicesButtonAction(sender);
}

void RZPScreenMainMenu::onBackFromChildScreen()
{
    // The base then makes the UI visible, resets the scene and plays the music.
    showAds();
    RZPScreenScene::onBackFromChildScreen();
}

void RZPScreenMainMenu::shareButtonAction(GEObject*)
{
    // Shares at once, without first hiding the menu as the game-over overlay does.
    RZServices::shared()->shareScore();
}

void RZPScreenMainMenu::startButtonAction(GEObject*)
{
    if (isInfoOpen())
        return;
    // Stores (0, 0) as the checkpoint position before the field is made;
    // startCheckpointButtonAction skips this step.
    RZPSettingsController::shared()->setCheckpointPosition(GEPoint(0.0f, 0.0f));
    switchToScene(RZPScreenGameField::scene());
}

void RZPScreenMainMenu::startCheckpointButtonAction(GEObject*)
{
    if (isInfoOpen())
        return;
    switchToScene(RZPScreenGameField::scene());
}

void RZPScreenMainMenu::infoButtonAction(GEObject*)
{
    if (isInfoOpen())
        return;
    // Made with new and released below in both cases, so this function keeps no reference of its
    // own.
    auto* info = new RZPScreenInfo();
    if (info->init()) {
        info->setTag(kInfoTag);
        info->setZOrder(kInfoZOrder);
        addChildScreen(info);
    }
    info->release();
}

void RZPScreenMainMenu::exitButtonAction(GEObject*)
{
    RZPSettingsController::shared()->save();
    RZServices::shared()->exitApplication();
}
