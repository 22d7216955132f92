#include "game/player/screens/RZPScreenGameField.h"

#include "engine/base/GEArray.h"
#include "engine/nodes/GEScene.h"

using namespace ge;

namespace {
RZPScreenGameField* s_sharedGameField = nullptr;
}

// TODO(runtime): a scene with the field (tag -1).
GEScene* RZPScreenGameField::scene()
{
    return nullptr;
}

// TODO(runtime): new, init, autorelease.
RZPScreenGameField* RZPScreenGameField::create()
{
    return nullptr;
}

RZPScreenGameField* RZPScreenGameField::shared()
{
    return s_sharedGameField;
}

RZPScreenGameField::RZPScreenGameField()
    : m_pInputController(nullptr), m_pLevelSections(nullptr), m_fQueuedEnd(0.0f), m_bPaused(false),
      m_bGameOver(false), m_fTravelled(kTravelledAtStart), m_bMagnet(false), m_bRestartRequested(false),
      m_fSlowDown(0.0f), m_fAllDeadCountdown(kAllDeadCountdown)
{
}

// TODO(runtime): log, destroy the input controller, stop the music.
RZPScreenGameField::~RZPScreenGameField()
{
    if (s_sharedGameField == this)
        s_sharedGameField = nullptr;
    GE_SAFE_RELEASE(m_pLevelSections);
}

// TODO(runtime): restart request, pause, scene update, all-dead countdown.
void RZPScreenGameField::update(float dt)
{
    RZPScreen::update(dt);
}

// TODO(runtime): model, scene init, shared, input controller, bindings, sections.
bool RZPScreenGameField::init()
{
    return false;
}

// TODO(runtime): then resetGameplay.
void RZPScreenGameField::onEnter()
{
    RZPScreenScene::onEnter();
}

// TODO(runtime): the game-over overlay too.
void RZPScreenGameField::setTouchEnabled(bool enabled)
{
    RZPScreenScene::setTouchEnabled(enabled);
}

// TODO(runtime): the overlay's back action, or pause.
void RZPScreenGameField::keyBackClicked() {}

// TODO(runtime): log and begin the key's action.
void RZPScreenGameField::onKeyDown(int) {}

// TODO(runtime): the base's, log and end the key's action.
void RZPScreenGameField::onKeyUp(int keyCode)
{
    RZPScreenScene::onKeyUp(keyCode);
}

void RZPScreenGameField::reset() {}

// TODO(runtime): the base's, then the game-over overlay's.
void RZPScreenGameField::removeAds()
{
    RZPScreenScene::removeAds();
}

// TODO(runtime): the base's, then both overlays'.
void RZPScreenGameField::deleteObject(RZModelObject* model)
{
    RZPScreenScene::deleteObject(model);
}

// TODO(runtime): a power-up made at every character and collected at once.
void RZPScreenGameField::activatePowerup(RZModelAssetPowerup*, bool) {}

// TODO(runtime): the coin shop, then paused.
void RZPScreenGameField::coinShopAction(GEObject* sender)
{
    RZPScreenScene::coinShopAction(sender);
}

// TODO(runtime): camera, speed, distance, sections, backgrounds, magnet.
void RZPScreenGameField::updateCameraObjects(float dt)
{
    RZPScreenScene::updateCameraObjects(dt);
}

// TODO(runtime): not paused, ads, then the scene's.
void RZPScreenGameField::onBackFromChildScreen()
{
    RZPScreenScene::onBackFromChildScreen();
}

// TODO(runtime): end or leave the run.
void RZPScreenGameField::setGameOverMode(bool) {}

// TODO(runtime): a random eligible section.
RZModelLevelSection* RZPScreenGameField::getLevelSectionByDistance(float)
{
    return nullptr;
}

// TODO(runtime): the eligible indices.
std::vector<unsigned int> RZPScreenGameField::levelSectionIndicesByDistance(float, bool)
{
    return {};
}

// TODO(runtime): lower every positive cooldown counter.
void RZPScreenGameField::levelSectionCooldownUpdate() {}

// TODO(runtime): open the pause overlay.
void RZPScreenGameField::pauseButtonAction(GEObject*) {}

// TODO(runtime): clear the checkpoint and reset the run.
void RZPScreenGameField::restartButtonAction(GEObject*) {}

void RZPScreenGameField::scheduleGameRestart()
{
    m_bRestartRequested = true;
}

// TODO(runtime): score, best values, end scene.
void RZPScreenGameField::endGameAction() {}

// TODO(runtime): a fresh run.
void RZPScreenGameField::resetGameplay() {}

// TODO(runtime): store and save the checkpoint.
void RZPScreenGameField::setPowerupCheckPoint(const GEPoint&, uint32_t) {}

// TODO(runtime): activate the next checkpoint power-up ahead.
void RZPScreenGameField::setPowerupNextCheckPoint() {}

void RZPScreenGameField::setPowerupMagnetMode(bool magnet)
{
    m_bMagnet = magnet;
}

// TODO(runtime): kill every awake, visible enemy.
void RZPScreenGameField::setPowerupKillAllEnemy() {}

// TODO(runtime): every power-up to state 4.
void RZPScreenGameField::resetPowerups() {}

// TODO(runtime): the first active power-up of the type.
RZPObjectAssetPowerup* RZPScreenGameField::activePowerup(const std::string&, RZPObject*)
{
    return nullptr;
}

// TODO(runtime): the group's teleports.
std::vector<RZPObjectAssetTeleport*> RZPScreenGameField::teleportList(float)
{
    return {};
}

// TODO(runtime): schedule the copy.
void RZPScreenGameField::cloneObject(RZPObjectAsset*, GENode*) {}
