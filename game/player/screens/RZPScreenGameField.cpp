/*
 * Runs a play session on a scene screen. init loads the field's model, runs the scene-screen init,
 * registers the field as the shared game field, binds its buttons to the shared input controller
 * and copies the level sections. Each entry into the stage binds the controls again and resets the
 * gameplay. Every update first handles a requested restart, then stops while the field is paused,
 * over or leaving, and otherwise runs the scene update and an all-dead countdown that leads to the
 * game-over overlay. updateCameraObjects moves the camera, sets the game speed, adds to the run
 * distance, queues level sections ahead of the view, scrolls the background layers and pulls
 * power-ups with the magnet. The flags m_bPaused, m_bGameOver, m_bRestartRequested and m_bLeaving
 * are what the button actions, the overlays and leaveRun share with update.
 */
#include "game/player/screens/RZPScreenGameField.h"

#include <cmath>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPObject.h"
#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenEndScene.h"
#include "game/player/screens/RZPScreenGameOver.h"
#include "game/player/screens/RZPScreenPause.h"
#include "game/services/RZServices.h"

using namespace ge;

namespace {

// The magnet pulls power-ups closer than this many points.
constexpr float kMagnetRange = 400.0f;

// Key codes of a platform that delivers keys, and the actions they stand for.
struct KeyAction {
    int keyCode;
    int32_t action;
};
// Only these key codes lead to input actions; onKeyDown and onKeyUp ignore every other key.
constexpr KeyAction kKeyActions[] = {
    {19, RZPInputControllerActionMoveUp},    {20, RZPInputControllerActionMoveDown},
    {21, RZPInputControllerActionMoveLeft},  {22, RZPInputControllerActionMoveRight},
    {23, RZPInputControllerActionJump},
};

// A linear search that returns 0 for a key not in the table; both callers skip a zero action.
int32_t actionOfKey(int keyCode)
{
    for (const KeyAction& entry : kKeyActions)
        if (entry.keyCode == keyCode)
            return entry.action;
    return 0;
}

// The Euclidean length: (3, 4) gives 5. Used for how far the camera moved in one step.
float length(const GEPoint& point)
{
    return std::sqrt(point.x * point.x + point.y * point.y);
}

} // namespace

GEScene* RZPScreenGameField::scene()
{
    return sceneWithScreen(create());
}

RZPScreenGameField* RZPScreenGameField::create()
{
    // The same create pattern as the other screens: released and null when init fails.
    auto* field = new RZPScreenGameField();
    if (!field->init()) {
        field->release();
        return nullptr;
    }
    field->autorelease();
    return field;
}

RZPScreenGameField* RZPScreenGameField::shared()
{
    // Null when no game field is registered or the registered one is not a RZPScreenGameField.
    return dynamic_cast<RZPScreenGameField*>(RZPGameFieldProtocol::shared());
}

RZPScreenGameField::RZPScreenGameField()
    : m_pInputController(nullptr), m_fQueuedEnd(0.0f), m_bPaused(false),
      m_bGameOver(false), m_fTravelled(kTravelledAtStart), m_bMagnet(false), m_bRestartRequested(false),
      m_fSlowDown(0.0f), m_fAllDeadCountdown(kAllDeadCountdown)
{
}

// The input controller is destroyed with the field, and the shared field is cleared only while it
// still names this one.
RZPScreenGameField::~RZPScreenGameField()
{
    RZLog("RZPScreenGameField - dealloc");
    RZPInputController::destroy();
    m_pInputController = nullptr;
    if (RZPGameFieldProtocol::shared() == this)
        RZPGameFieldProtocol::setShared(nullptr);
    stopBackgroundMusic();
}

bool RZPScreenGameField::init()
{
    // Unlike the other screens, the result of load is not checked: the field goes on to the base
    // init either way.
    load("RZPScreenGameField");
    if (!RZPScreenScene::init())
        return false;

    setKeypadEnabled(true);
    RZPGameFieldProtocol::setShared(this);
    m_fAllDeadCountdown = kAllDeadCountdown;
    schedule(schedule_selector(RZPScreenGameField::update));
    setTouchEnabled(true);
    // All touches of an event come in together, for several fingers at once.
    setTouchMode(kTouchModeAllAtOnce);

    bindButton("kPauseButton", object_selector(RZPScreenGameField::pauseButtonAction));
    bindButton("kRestartButton", object_selector(RZPScreenGameField::restartButtonAction));
    bindControls();

    // Only RZModelLevelSection objects are kept; with no such array the list stays empty and
    // getLevelSectionByDistance gives null.
    m_pLevelSections.set(GEArray::create());
    if (GEArray* sections = RZModelController::shared()->getModelArray("RZModelLevelSection")) {
        for (unsigned int i = 0; i < sections->count(); i++)
            if (auto* section = geDynamicCast<RZModelLevelSection>(sections->objectAtIndex(i)))
                m_pLevelSections->addObject(section);
    }
    return true;
}

void RZPScreenGameField::bindControls()
{
    // The controller is taken anew each time: a field that replaced another one must not keep the
    // controller that the other destroyed with itself.
    RZPInputController* controller = RZPInputController::shared();
    m_pInputController = controller;
    struct Binding {
        const char* actionKey;
        ObjectFunction pressed;
        ObjectFunction released;
    };
    const Binding bindings[] = {
        {"kCharacterJumpButton", object_selector(RZPInputController::buttonJumpPressed),
         object_selector(RZPInputController::buttonJumpReleased)},
        {"kCharacterShootButton", object_selector(RZPInputController::buttonShootPressed),
         object_selector(RZPInputController::buttonShootReleased)},
        {"kMotorSpinCWButton", object_selector(RZPInputController::buttonMotorCWPressed),
         object_selector(RZPInputController::buttonMotorCWReleased)},
        {"kMotorSpinCCWButton", object_selector(RZPInputController::buttonMotorCCWPressed),
         object_selector(RZPInputController::buttonMotorCCWReleased)},
        {"kCharacterRotateLeftButton", object_selector(RZPInputController::buttonRotateLeftPressed),
         object_selector(RZPInputController::buttonRotateLeftReleased)},
        {"kCharacterRotateRightButton", object_selector(RZPInputController::buttonRotateRightPressed),
         object_selector(RZPInputController::buttonRotateRightReleased)},
        {"kCharacterMoveRightButton", object_selector(RZPInputController::buttonMoveRightPressed),
         object_selector(RZPInputController::buttonMoveRightReleased)},
        {"kCharacterMoveLeftButton", object_selector(RZPInputController::buttonMoveLeftPressed),
         object_selector(RZPInputController::buttonMoveLeftReleased)},
        {"kCharacterMoveUpButton", object_selector(RZPInputController::buttonMoveUpPressed),
         object_selector(RZPInputController::buttonMoveUpReleased)},
        {"kCharacterMoveDownButton", object_selector(RZPInputController::buttonMoveDownPressed),
         object_selector(RZPInputController::buttonMoveDownReleased)},
        {"kInputControllerActionButton", object_selector(RZPInputController::buttonActionPressed),
         object_selector(RZPInputController::buttonActionReleased)},
    };
    // A key with no button on the screen is skipped, so a layout may show any subset of these
    // controls.
    for (const Binding& binding : bindings)
        bindControlButton(binding.actionKey, controller, binding.pressed, binding.released);
}

// The controls are bound again before the reset on each entry, so the buttons point at the
// controller that exists now.
void RZPScreenGameField::onEnter()
{
    RZPScreenScene::onEnter();
    bindControls();
    resetGameplay();
}

void RZPScreenGameField::update(float dt)
{
    // The screen update runs before the pause check, so the UI-hide timer of an interstitial keeps
    // running while paused or over.
    RZPScreen::update(dt);

    // A requested restart is handled here even while game over: the flag is cleared, play resets,
    // ads show, the game-over overlay hides its ads and leaves, and the UI layer shows again.
    if (m_bRestartRequested) {
        m_bRestartRequested = false;
        m_bGameOver = false;
        resetGameplay();
        showAds();
        if (auto* overlay = geDynamicCast<RZPScreen>(getChildByTag(kGameOverTag))) {
            overlay->hideAds();
            overlay->removeFromParentAndCleanup(true);
        }
        setUiLayerVisible(true);
    }
    if (m_bPaused || m_bGameOver || m_bLeaving)
        return;

    // The scene update runs the screen update again: the UI advances twice per frame in play.
    RZPScreenScene::update(dt);
    // The scene update can end the run through leaveRun, so nothing below touches buttons or
    // characters after that.
    if (m_bLeaving)
        return;
    updateMotorButtons();

    RZPInputController* controller = RZPInputController::shared();
    GEArray* characters = controller->characters();
    // With no characters, or none alive, m_fSlowDown brakes the game speed in updateCameraObjects
    // and the countdown runs down by dt; once below zero the game-over overlay opens, and
    // setGameOverMode ignores further calls while it is over.
    if (!characters || characters->count() == 0 || !controller->anyCharacterAlive()) {
        m_fSlowDown = kSlowDown;
        m_fAllDeadCountdown -= dt;
        if (m_fAllDeadCountdown < 0.0f)
            setGameOverMode(true);
    }
}

// Both motor buttons show only while some motor joint's anchor lies in the visible area widened by
// kMotorButtonsReach on each side; a screen with neither button returns at once.
void RZPScreenGameField::updateMotorButtons()
{
    RZPObjectButton* clockwise = getButton("kMotorSpinCWButton");
    RZPObjectButton* counterClockwise = getButton("kMotorSpinCCWButton");
    if (!clockwise && !counterClockwise)
        return;
    // The joint's anchor in the view: its world point in points is its place in the camera's
    // space, where the level's objects live.
    GEDirector* director = GEDirector::sharedDirector();
    // Example: visible origin x 0 and width 1136 give the band from -kMotorButtonsReach to 1136 +
    // kMotorButtonsReach.
    const float left = director->getVisibleOrigin().x - kMotorButtonsReach;
    const float right = director->getVisibleOrigin().x + director->getVisibleSize().width + kMotorButtonsReach;
    bool inReach = false;
    for (const RZJointMotorStruct& motor : RZPInputController::shared()->motors()) {
        if (!motor.joint)
            continue;
        const float x = m_pCamera->convertToWorldSpace(rzToPoints(motor.joint->GetAnchorA())).x;
        if (x >= left && x <= right) {
            inReach = true;
            break;
        }
    }
    // Both buttons take the same visibility, even when only one of them exists.
    for (RZPObjectButton* button : {clockwise, counterClockwise})
        if (button)
            button->setVisible(inReach);
}

// How much further the visible area reaches than a 1136 by 640 layout along the direction the
// level comes from, so wider windows queue sections earlier.
float RZPScreenGameField::windowLookAhead() const
{
    constexpr float kLayoutWidth = 1136.0f;
    constexpr float kLayoutHeight = 640.0f;
    GEDirector* director = GEDirector::sharedDirector();
    const GEPoint origin = director->getVisibleOrigin();
    const GESize size = director->getVisibleSize();
    const float angle = m_pGeneralSettings->gameplayAngleDirection() * kRZRadiansPerDegree;
    // The direction the level comes from, in the screen's space (the camera moves against it).
    const GEPoint ahead(std::cos(angle), -std::sin(angle));
    // Projects onto the direction the rectangle corner that lies furthest along it.
    const auto reach = [&](float left, float bottom, float width, float height) {
        const float x = ahead.x >= 0.0f ? left + width : left;
        const float y = ahead.y >= 0.0f ? bottom + height : bottom;
        return x * ahead.x + y * ahead.y;
    };
    // Example: angle 0 gives direction (1, 0); a visible area at x 0 and 1386 wide reaches 1386
    // against 1136, so 250 more. A narrower window gives a negative value and 0 is returned; a
    // non-finite one also gives 0.
    const float further =
        reach(origin.x, origin.y, size.width, size.height) - reach(0.0f, 0.0f, kLayoutWidth, kLayoutHeight);
    return std::isfinite(further) && further > 0.0f ? further : 0.0f;
}

void RZPScreenGameField::updateCameraObjects(float dt)
{
    RZPInputController* controller = RZPInputController::shared();
    const GEPoint average = controller->charactersAveragePosition();
    m_pCamera->setFocusPoint(average);
    m_pCamera->update(dt);
    // An object's update may have ended the run for another screen (the end of the game).
    if (m_bLeaving)
        return;

    RZModelGeneralSettings* settings = m_pGeneralSettings;
    float speed = settings->gameSpeedCurrent();
    // While slowing down, each call takes m_fSlowDown off the speed, stopping at 0; otherwise each
    // call adds gameSpeedIncrease and clamps to the minimum and maximum. The change is per call,
    // not scaled by dt.
    if (m_fSlowDown > 0.0f) {
        speed -= m_fSlowDown;
        if (speed < 0.0f)
            speed = 0.0f;
    } else {
        speed += settings->gameSpeedIncrease();
        if (speed < settings->gameSpeedMin())
            speed = settings->gameSpeedMin();
        if (speed > settings->gameSpeedMax())
            speed = settings->gameSpeedMax();
    }
    settings->setGameSpeedCurrent(speed);

    const GEPoint delta = m_pCamera->deltaMove();
    const float moved = length(delta);
    // The run distance grows only while a character lives, by the camera move times
    // scoreMultiplier.
    if (controller->anyCharacterAlive()) {
        RZPSettingsController* progress = RZPSettingsController::shared();
        progress->setRunDistance(progress->runDistance() + moved * settings->scoreMultiplier());
    }

    m_fTravelled += moved;
    // m_fQueuedEnd is where the queued sections end; one section is added per call while that end
    // is short of the travelled distance plus the look-ahead. Example: travelled 1000, look-ahead
    // 250 and queued end 1200 add a section at 1200, and a width of 800 moves the end to 2000.
    if (m_fQueuedEnd < m_fTravelled + windowLookAhead()) {
        if (RZModelLevelSection* section = getLevelSectionByDistance(m_fQueuedEnd))
            m_fQueuedEnd += addLevelSection(section, m_fQueuedEnd);
    }

    // Every object in the array is taken as a background layer; each is scrolled by the sum of the
    // move's x and y and shifted by the camera's move.
    for (unsigned int i = 0; m_pBackgroundLayers && i < m_pBackgroundLayers->count(); i++) {
        auto* layer = static_cast<RZPObjectBackgroundLayer*>(m_pBackgroundLayers->objectAtIndex(i));
        layer->update(dt);
        layer->scroll(delta.x + delta.y, dt);
        layer->setPosition(layer->getPosition() + delta);
    }

    // The magnet pulls the level's power-ups (the camera's objects, children or batched) towards
    // the characters, when there are any.
    GEArray* characters = controller->characters();
    if (m_bMagnet && characters && characters->count() > 0) {
        const auto& objects = m_pCamera->objectList();
        for (size_t i = 0; i < objects.size(); i++) {
            RZPObject* object = objects[i];
            b2Body* body = object->bodyPhysics();
            // Only power-ups with a physics body are pulled.
            if (!object->isType(RZPObjectTypePowerup) || !body)
                continue;
            const float d = gepDistance(object->getPosition(), average);
            // Written as a negation so a non-finite distance is skipped as well as a far one.
            if (!(d < kMagnetRange))
                continue;
            // Example: at 200 points, 1 - 0.5 cubed gives 0.875, so the power-up moves to 87.5% of
            // its distance from the characters; nearer ones are pulled harder, and at the range
            // edge the pull is 1, no move.
            const float pull = 1.0f - std::pow(1.0f - d / kMagnetRange, 3.0f);
            const b2Vec2 target = rzToPhysics(average + (object->getPosition() - average) * pull);
            // The body moves only to a valid physics point and while the world is not locked.
            if (rzIsPhysicsPoint(target) && !rzIsWorldLocked(m_pWorld.get()))
                body->SetTransform(target, body->GetAngle());
        }
    }
}

// Turning it off clears the flag, resets play and shows ads; turning it on twice does nothing the
// second time.
void RZPScreenGameField::setGameOverMode(bool gameOver)
{
    if (gameOver && m_bGameOver)
        return;
    if (!gameOver) {
        m_bGameOver = false;
        resetGameplay();
        showAds();
        return;
    }

    // The flag is set first, so update stops the run before the score is submitted, the bests are
    // kept and the power-ups reset.
    m_bGameOver = true;
    if (RZServices::shared()->isGameServiceEnabled())
        RZServices::shared()->submitScore();
    updateBestValues();
    resetPowerups();

    // The release at the end balances this new whether init succeeded or not.
    auto* overlay = new RZPScreenGameOver();
    if (overlay->init()) {
        overlay->setTag(kGameOverTag);
        overlay->setZOrder(kOverlayZOrder);
        addChildScreen(overlay);
        // The overlay gets one update at once, with no time passed, right after it is added.
        overlay->update(0.0f);
    } else {
        // Without the overlay nothing could end the frozen run: it starts again instead.
        if (!m_bNoGameOverLogged) {
            m_bNoGameOverLogged = true;
            RZLog("[RZPScreenGameField] the game over screen cannot be made: the run starts again");
        }
        // The restart runs on the next update, which clears the game-over flag.
        m_bRestartRequested = true;
    }
    overlay->release();
}

void RZPScreenGameField::updateBestValues()
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    // Each best is the larger of the stored best and this run's value: best 900 and run 1200 store
    // 1200.
    settings->setBestDistance(std::max(settings->bestDistance(), settings->runDistance()));
    settings->setBestCoinsSession(std::max(settings->bestCoinsSession(), settings->runCoins()));
}

// Picks among the eligible sections off cooldown, then among eligible sections ignoring cooldown,
// else gives null. The picked section's cooldown counter restarts at its playCooldown.
RZModelLevelSection* RZPScreenGameField::getLevelSectionByDistance(float distance)
{
    if (!m_pLevelSections || m_pLevelSections->count() == 0)
        return nullptr;
    std::vector<unsigned int> candidates = levelSectionIndicesByDistance(distance, true);
    if (candidates.empty()) {
        candidates = levelSectionIndicesByDistance(distance, false);
        if (candidates.empty()) {
            // Nothing may be picked here, cooling or not: the world ends. The field asks again every
            // frame at the same distance, so this is said once.
            if (!m_bSectionsRanOutLogged) {
                m_bSectionsRanOutLogged = true;
                RZLog("[RZPScreenGameField] the level sections run out at distance %.0f: no section may be picked "
                      "there, so nothing more is added",
                      distance);
            }
            return nullptr;
        }
        RZLog("[cooldown mode] run out of level sections");
    }
    // A random index into the candidates, not into all sections.
    const int pick = rzRandomBelow(static_cast<int>(candidates.size()));
    const unsigned int index = candidates[static_cast<size_t>(pick)];
    auto* section = static_cast<RZModelLevelSection*>(m_pLevelSections->objectAtIndex(index));
    section->setPlayCooldownCounter(section->playCooldown());
    return section;
}

std::vector<unsigned int> RZPScreenGameField::levelSectionIndicesByDistance(float distance, bool respectCooldown)
{
    std::vector<unsigned int> indices;
    for (unsigned int i = 0; m_pLevelSections && i < m_pLevelSections->count(); i++) {
        auto* section = static_cast<RZModelLevelSection*>(m_pLevelSections->objectAtIndex(i));
        if (section->isInitSection() || section->isMuted())
            continue;
        const float start = section->activeDistanceStart();
        const float end = section->activeDistanceEnd();
        // A section fits when the distance is in [start, end), when start is reached and end is
        // negative (no end), or whenever it is solo. Example: start 500 and end 2000 take 1200 but
        // not 2000.
        const bool eligible =
            (start <= distance && distance < end) || (start <= distance && end < 0.0f) || section->isSolo();
        if (!eligible)
            continue;
        // The cooldown counter is checked only when it is to be respected, so the second pass can
        // pick cooling sections.
        if (respectCooldown && section->playCooldownCounter() > 0)
            continue;
        // A section without a width would be queued again and again at the same distance.
        const float width = section->width();
        if (!(width > 0.0f) || !std::isfinite(width)) {
            // The set logs each skipped section id once.
            if (m_zeroWidthSectionsLogged.insert(section->id()).second)
                RZLog("[RZPScreenGameField] level section %u skipped: width %f", section->id(), width);
            continue;
        }
        indices.push_back(i);
    }
    return indices;
}

// Each call counts every cooling section down by one; at 0 a section can be picked in the first
// pass again.
void RZPScreenGameField::levelSectionCooldownUpdate()
{
    for (unsigned int i = 0; m_pLevelSections && i < m_pLevelSections->count(); i++) {
        auto* section = static_cast<RZModelLevelSection*>(m_pLevelSections->objectAtIndex(i));
        if (section->playCooldownCounter() > 0)
            section->setPlayCooldownCounter(section->playCooldownCounter() - 1);
    }
}

void RZPScreenGameField::pauseButtonAction(GEObject*)
{
    // A second pause while paused or over does nothing; the paused flag is set only when the
    // overlay was added.
    if (m_bPaused || m_bGameOver)
        return;
    auto* overlay = new RZPScreenPause();
    if (overlay->init()) {
        overlay->setTag(kPauseTag);
        overlay->setZOrder(kOverlayZOrder);
        addChildScreen(overlay);
        m_bPaused = true;
    } else if (!m_bNoPauseLogged) {
        m_bNoPauseLogged = true;
        RZLog("[RZPScreenGameField] the pause screen cannot be made");
    }
    overlay->release();
}

// Restarts at once and from the start: the checkpoint is cleared, and unlike scheduleGameRestart
// nothing waits for update or removes an overlay.
void RZPScreenGameField::restartButtonAction(GEObject*)
{
    RZPSettingsController::shared()->setCheckpointPosition(GEPointZero);
    resetGameplay();
}

void RZPScreenGameField::scheduleGameRestart()
{
    // Deferred to the next update, which also removes the game-over overlay.
    m_bRestartRequested = true;
}

// The same score submission and bests as game over, then a new end scene.
void RZPScreenGameField::endGameAction()
{
    if (RZServices::shared()->isGameServiceEnabled())
        RZServices::shared()->submitScore();
    updateBestValues();
    switchToScene(RZPScreenEndScene::scene());
}

// The controller's objects of this camera and world go first, when a controller exists; m_bLeaving
// then stops update and updateCameraObjects.
void RZPScreenGameField::leaveRun()
{
    if (RZPInputController* controller = RZPInputController::existing())
        controller->removeObjectsOfScene(m_pCamera, m_pWorld.get());
    m_bLeaving = true;
}

void RZPScreenGameField::coinShopAction(GEObject* sender)
{
    RZPScreenScene::coinShopAction(sender);
    // The field stays paused while the shop is open; onBackFromChildScreen resumes it.
    m_bPaused = true;
}

void RZPScreenGameField::onBackFromChildScreen()
{
    // Resumed and ads shown before the base handles the return.
    m_bPaused = false;
    showAds();
    RZPScreenScene::onBackFromChildScreen();
}

void RZPScreenGameField::reset() {}

void RZPScreenGameField::removeAds()
{
    // The base reaches the overlays open over the field, the game-over one included.
    RZPScreenScene::removeAds();
}

// The model's nodes are also removed from an open game-over or pause overlay.
void RZPScreenGameField::deleteObject(RZModelObject* model)
{
    RZPScreenScene::deleteObject(model);
    for (int tag : {kGameOverTag, kPauseTag})
        if (auto* overlay = geDynamicCast<RZPScreen>(getChildByTag(tag)))
            overlay->deleteObject(model);
}

void RZPScreenGameField::setTouchEnabled(bool enabled)
{
    RZPScreenScene::setTouchEnabled(enabled);
    // Only the game-over overlay follows the field's touch setting.
    if (auto* overlay = geDynamicCast<RZPScreen>(getChildByTag(kGameOverTag)))
        overlay->setTouchEnabled(enabled);
}

void RZPScreenGameField::keyBackClicked()
{
    RZLog("[RZPScreenGameField] - key back clicked");
    // With a game-over overlay open, the back key is its own; otherwise it pauses, which does
    // nothing while paused or over.
    if (auto* overlay = geDynamicCast<RZPScreen>(getChildByTag(kGameOverTag))) {
        RZLog("YES");
        overlay->keyBackClicked();
    } else {
        RZLog("NO");
        pauseButtonAction(nullptr);
    }
}

void RZPScreenGameField::onKeyDown(int keyCode)
{
    RZLog("pressed %d", keyCode);
    // Keys not in the table are only logged.
    if (int32_t action = actionOfKey(keyCode))
        RZPInputController::shared()->actionBegin(action);
}

void RZPScreenGameField::onKeyUp(int keyCode)
{
    // The base runs first, so key 4 still leads to keyBackClicked before the mapped action ends.
    RZPScreenScene::onKeyUp(keyCode);
    RZLog("release %d", keyCode);
    if (int32_t action = actionOfKey(keyCode))
        RZPInputController::shared()->actionEnd(action);
}
