// The sample game's controls played end to end, headless, on the manual clock: fingers on the jump
// button, the overlays and the power-up buttons behind them, the turn buttons and the bridge they
// turn, through the real touch dispatcher and the real physics of a run; and the run's hints,
// which leave the middle of the screen.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/MusicFacade.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEFileUtils.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/platform/GEEGLViewProtocol.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/model/objects/RZModelObject.h"
#include "game/physics/RZBox2D.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetPowerup.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "host/storage/Folders.h"
#include "tests/game/player/SampleGameTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;

namespace {

using namespace playertest::samplebuttons;

class PlayControlsTest : public playertest::SampleGameTest {
protected:
    // The shell's launch, the menu, then PLAY: a run of the sample game a few frames in.
    RZPScreenGameField* startRun()
    {
        if (!launch() || !waitFor<RZPScreenMainMenu>(1200))
            return nullptr;
        clock.stepFrames(10);
        screentest::tap(kPlay);
        return waitFor<RZPScreenGameField>(5);
    }

    static RZPObjectAssetCharacter* character()
    {
        GEArray* characters = RZPInputController::shared()->characters();
        return characters && characters->count() > 0
                   ? geDynamicCast<RZPObjectAssetCharacter>(characters->objectAtIndex(0))
                   : nullptr;
    }

    static float verticalSpeed(RZPObjectAssetCharacter* runner)
    {
        return runner->bodyPhysics() ? runner->bodyPhysics()->GetLinearVelocity().y : 0.0f;
    }

    // Frames until the runner stands still on the ground (no vertical speed for a few frames).
    bool settle(RZPObjectAssetCharacter* runner)
    {
        int still = 0;
        return runUntil(
            [&] {
                still = std::fabs(verticalSpeed(runner)) < 0.05f ? still + 1 : 0;
                return still >= 10;
            },
            240);
    }
};

TEST_F(PlayControlsTest, ASecondPressInTheAirJumpsAgain)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    RZPObjectAssetCharacter* runner = character();
    ASSERT_NE(runner, nullptr);
    // A held jump rises at the sample's "Jump" force (8 m/s) set as the velocity plus the same
    // force added on top: 16 m/s.
    const float jumpSpeed = 16.0f;

    // How long the first press is held (frames), then the frames until the second press: 150, 330
    // and 500 ms after short and long first jumps, and a press right after a held one.
    struct Case {
        int heldFrames;
        int gapFrames;
    };
    for (const Case& jump : {Case{1, 9}, Case{4, 20}, Case{14, 30}, Case{14, 6}}) {
        SCOPED_TRACE("first press held " + std::to_string(jump.heldFrames) + " frames, second " +
                     std::to_string(jump.gapFrames) + " frames later");
        ASSERT_TRUE(settle(runner));
        ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
        screentest::touchDown(kJump);
        clock.stepFrames(jump.heldFrames);
        screentest::touchUp(kJump);
        clock.stepFrames(jump.gapFrames);
        // In the air, slowing or falling.
        EXPECT_LT(verticalSpeed(runner), jumpSpeed - 1.0f);
        screentest::touchDown(kJump);
        frame();
        EXPECT_NEAR(verticalSpeed(runner), jumpSpeed, 0.5f) << "the second jump was refused";
        screentest::touchUp(kJump);
    }
}

TEST_F(PlayControlsTest, TheOpenPauseAndGameOverPanelsTakeTheTapsThatFallOnThem)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    clock.stepFrames(30);
    // The power-up buttons at the left edge (shield, bomb, magnet) and their power-ups.
    const GEPoint buttons[] = {GEPoint(60, 440), GEPoint(60, 350), GEPoint(60, 260)};
    const uint32_t powerups[] = {403, 405, 402};
    RZPSettingsController* progress = RZPSettingsController::shared();
    auto amounts = [&] {
        std::vector<int> all;
        for (uint32_t id : powerups)
            all.push_back(progress->powerupInventoryAmount(RZModelController::shared()->getModel(id)));
        return all;
    };
    auto timers = [&] {
        std::vector<uint32_t> running;
        for (const auto& [id, timer] : progress->refillTimers())
            running.push_back(id);
        return running;
    };
    const std::vector<int> stock = amounts();
    for (int amount : stock)
        ASSERT_GT(amount, 0);
    const std::vector<uint32_t> refilling = timers();

    auto tapEveryButton = [&] {
        for (const GEPoint& button : buttons) {
            screentest::tap(button);
            clock.stepFrames(3);
        }
    };

    // Paused: the taps land on the dimmed field's buttons and use nothing.
    screentest::tap(kPause);
    clock.stepFrames(2);
    ASSERT_TRUE(field->isPaused());
    tapEveryButton();
    EXPECT_EQ(amounts(), stock);
    EXPECT_EQ(timers(), refilling);
    // The panel's own buttons still answer: RESUME.
    screentest::tap(GEPoint(568, 390));
    clock.stepFrames(3);
    EXPECT_FALSE(field->isPaused());

    // Game over: the same.
    ASSERT_TRUE(runUntil([&] { return field->getChildByTag(RZPScreen::kGameOverTag) != nullptr; }, 1800));
    clock.stepFrames(5);
    tapEveryButton();
    EXPECT_EQ(amounts(), stock);
    EXPECT_EQ(timers(), refilling);
    // Its retry button still starts a new run.
    screentest::tap(GEPoint(568, 210));
    clock.stepFrames(3);
    EXPECT_EQ(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);
    // And with no panel the buttons work: a tap on the shield uses one.
    clock.stepFrames(30);
    screentest::tap(buttons[0]);
    clock.stepFrames(3);
    EXPECT_EQ(amounts()[0], stock[0] - 1);
}

TEST_F(PlayControlsTest, DraggingTheJoystickSteersTheRunner)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    RZPObjectAssetCharacter* runner = character();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(settle(runner));
    auto speed = [&] { return runner->bodyPhysics() ? runner->bodyPhysics()->GetLinearVelocity().x : 0.0f; };
    // Untouched, the run pushes the runner forwards.
    const float running = speed();
    ASSERT_GT(running, 1.0f);

    // The finger lands on the pad's centre and drags 100 points left: a full move to the left
    // while the finger is held (tilt samples come thirty times a second meanwhile); held briefly,
    // before the runner reaches the left edge that holds it.
    const GEPoint pad(105, 88);
    screentest::touchDown(pad);
    frame();
    const float startX = runner->getPosition().x;
    for (int step = 1; step <= 10; step++) {
        screentest::touchMove(GEPoint(pad.x - 10.0f * float(step), pad.y));
        frame();
    }
    clock.stepFrames(20);
    ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    EXPECT_LT(runner->moveVector().x, -0.5f) << "the drag's move vector did not last";
    EXPECT_LT(speed(), 0.0f) << "the runner does not turn back while the pad is dragged left";
    EXPECT_LT(runner->getPosition().x, startX) << "the runner did not move left";

    // Let go: the move ends and the run pushes the runner forwards again.
    screentest::touchUp(GEPoint(pad.x - 100.0f, pad.y));
    clock.stepFrames(30);
    EXPECT_EQ(runner->moveVector().x, 0.0f);
    EXPECT_GT(speed(), 1.0f);
}

TEST_F(PlayControlsTest, TheBombBurstsInTheMiddleOfWhatTheViewShowsAtEveryShapeAndPolicy)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    clock.stepFrames(30);
    RZModelAssetPowerup* bomb = powerupOfType("kPowerupKillAllEnemies");
    ASSERT_NE(bomb, nullptr) << "the sample has a bomb";
    auto* view = dynamic_cast<GEEGLViewProtocol*>(director->getOpenGLView());
    ASSERT_NE(view, nullptr);
    const GESize startFrame = view->getFrameSize();
    const ResolutionPolicy startPolicy = view->getResolutionPolicy();
    RZPGameFieldCamera* camera = field->camera();

    // The newest bomb still bursting (the latest activation comes last in the camera's list).
    auto burstingBomb = [&]() -> RZPObjectAssetPowerup* {
        RZPObjectAssetPowerup* found = nullptr;
        for (RZPObject* object : camera->objectList())
            if (auto* powerup = geDynamicCast<RZPObjectAssetPowerup>(object);
                powerup && powerup->powerupKind() == RZPowerupKind::KillAllEnemies &&
                powerup->state() == RZPObjectStateActive)
                found = powerup;
        return found;
    };

    struct Shape {
        const char* name;
        float width, height;
    };
    // 3:2 is the default view: the design width's sides are cut off (cover), or its origin moves
    // (fixed height); 16:9 is the design's own shape.
    const Shape shapes[] = {{"3:2", 960.0f, 640.0f},
                            {"16:9", 1136.0f, 640.0f},
                            {"4:3", 1024.0f, 768.0f},
                            {"19.5:9", 1386.0f, 640.0f}};
    for (const Shape& shape : shapes) {
        for (ResolutionPolicy policy : {kPolicyCover, kPolicyFixedHeight, kPolicyFixedWidth}) {
            view->setFrameSize(shape.width, shape.height);
            view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
            const GEPoint origin = director->getVisibleOrigin();
            const GESize visible = director->getVisibleSize();
            const GEPoint middle(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
            SCOPED_TRACE(std::string(shape.name) + " under policy " + std::to_string(policy) + ": the middle of the " +
                         "visible area at " + std::to_string(middle.x) + ", " + std::to_string(middle.y));
            ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
            field->activatePowerup(bomb, true);
            // Without its shake, which moves the whole screen for half a second.
            field->cameraShake(0.0f);
            clock.stepFrames(2);
            RZPObjectAssetPowerup* burst = burstingBomb();
            ASSERT_NE(burst, nullptr);
            // Placed with the objects, before the camera moves on in the same frame: it lags by
            // that frame's move.
            const GEPoint moved = camera->deltaMove();
            const GEPoint onScreen = camera->convertToWorldSpace(burst->getPosition());
            EXPECT_NEAR(onScreen.x, middle.x - moved.x, 0.5f);
            EXPECT_NEAR(onScreen.y, middle.y - moved.y, 0.5f);
        }
    }
    view->setFrameSize(startFrame.width, startFrame.height);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, startPolicy);
}

TEST_F(PlayControlsTest, SteeringLeftTurnsTheRunnerBackAndHoldsItAtTheLeftEdgeOfTheView)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    auto* view = dynamic_cast<GEEGLViewProtocol*>(director->getOpenGLView());
    ASSERT_NE(view, nullptr);
    const GESize startFrame = view->getFrameSize();
    const ResolutionPolicy policy = view->getResolutionPolicy();
    RZPGameFieldCamera* camera = field->camera();
    RZPInputController* input = RZPInputController::shared();

    struct Case {
        const char* name;
        // The view's size: the design's shape, the default view (3:2: the sides of the design
        // width are not shown) and wider ones (19.5:9 and 3.75:1: the view shows 125 and 632
        // points left of the design width).
        float width, height;
        // Frames the finger stays down after its drag.
        int heldFrames;
        // A wall put right in front of the runner once it is held at the edge.
        bool wall;
    };
    const Case cases[] = {{"16:9", 1136.0f, 640.0f, 240, false},
                          {"3:2", 960.0f, 640.0f, 240, false},
                          {"3:2, then held back by a wall", 960.0f, 640.0f, 120, true},
                          {"19.5:9", 1386.0f, 640.0f, 240, false},
                          {"19.5:9, then held back by a wall", 1386.0f, 640.0f, 120, true},
                          {"3.75:1", 1500.0f, 400.0f, 240, false},
                          {"3.75:1, then held back by a wall", 1500.0f, 400.0f, 120, true}};
    for (const Case& run : cases) {
        SCOPED_TRACE(run.name);
        // A fresh run at that shape (its first stretch has nothing that stops the runner).
        view->setFrameSize(run.width, run.height);
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
        field->resetGameplay();
        RZPObjectAssetCharacter* runner = character();
        ASSERT_NE(runner, nullptr);
        ASSERT_TRUE(settle(runner));
        auto onScreen = [&] { return camera->convertToWorldSpace(runner->getPosition()).x; };
        auto speed = [&] { return runner->bodyPhysics()->GetLinearVelocity().x; };
        const b2AABB box = runner->physicsBoundingBox();
        const float half = (box.upperBound.x - box.lowerBound.x) / 2.0f / kRZMetresPerPoint;
        const float visibleLeft = director->getVisibleOrigin().x;
        ASSERT_GT(speed(), 1.0f);
        const float before = onScreen();

        // The finger lands in the middle of the view, clear of the buttons, and drags 100 points
        // left: a full turn to the left for as long as it stays down. The runner turns back,
        // reaches the left edge of the view within the first second and stays there, whole and
        // alive, running with the scroll.
        const GEPoint from(visibleLeft + director->getVisibleSize().width / 2.0f, 400.0f);
        screentest::touchDown(from);
        frame();
        for (int step = 1; step <= 10; step++) {
            screentest::touchMove(GEPoint(from.x - 10.0f * float(step), from.y));
            frame();
        }
        const GEPoint lifted(from.x - 100.0f, from.y);
        clock.stepFrames(run.heldFrames);
        ASSERT_TRUE(input->anyCharacterAlive()) << "steering carried the runner off the left edge";
        EXPECT_FALSE(field->isGameOver());
        EXPECT_LT(onScreen(), before - 100.0f) << "the runner did not turn back";
        EXPECT_GE(onScreen() - half, visibleLeft - 2.0f) << "the runner is held out of sight";
        EXPECT_LE(onScreen() - half, visibleLeft + 20.0f) << "the runner is not held at the edge";

        if (run.wall) {
            // The edge still takes what the scroll carries off: held back by a wall, the runner
            // goes over the edge and dies within a second, steered or not, where the picture ends
            // (its middle within a frame's scroll of the view's left edge when it dies), not
            // inside the picture nor out of sight.
            const b2Vec2 at = runner->bodyPhysics()->GetPosition();
            b2BodyDef wallDefinition;
            wallDefinition.position.Set(at.x + half * kRZMetresPerPoint + 0.55f, at.y + 2.0f);
            b2Body* wall = field->world()->CreateBody(&wallDefinition);
            b2PolygonShape wallShape;
            wallShape.SetAsBox(0.5f, 5.0f);
            wall->CreateFixture(&wallShape, 0.0f);
            // The dead runner is deleted once the scroll has carried it far enough.
            const RZPWeakRef<RZPObjectAssetCharacter> held(runner);
            float lastAlive = onScreen();
            int frames = 0;
            runUntil(
                [&] {
                    frames++;
                    if (!input->anyCharacterAlive())
                        return true;
                    lastAlive = onScreen();
                    return false;
                },
                60);
            clock.stepFrames(60 - frames);
            EXPECT_FALSE(input->anyCharacterAlive()) << "a runner held back by a wall outran the edge";
            EXPECT_NEAR(lastAlive, visibleLeft, 12.0f) << "the runner did not die at the edge of the picture";
            if (held) {
                EXPECT_LT(onScreen(), visibleLeft);
            }
            screentest::touchUp(lifted);
            field->world()->DestroyBody(wall);
            continue;
        }

        // Let go: the runner runs forwards again.
        screentest::touchUp(lifted);
        clock.stepFrames(30);
        EXPECT_GT(speed(), 1.0f);
        EXPECT_GT(onScreen(), visibleLeft + half + 20.0f);
        EXPECT_TRUE(input->anyCharacterAlive());
    }
    view->setFrameSize(startFrame.width, startFrame.height);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);
}

TEST_F(PlayControlsTest, TheRunsHintsLeaveTheMiddleOfTheScreen)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    auto hintOpacity = [&](const std::string& name) -> int {
        for (const auto& [model, node] : field->nodeMap())
            if (model->name().m_sString == name)
                if (GEArray* children = node->getChildren(); children && children->count() > 0)
                    if (auto* picture = geDynamicCast<GENodeRGBA>(children->objectAtIndex(0)))
                        return picture->getOpacity();
        ADD_FAILURE() << "no picture for " << name;
        return -1;
    };
    clock.stepFrames(60);
    EXPECT_EQ(hintOpacity("Hint"), 255);
    EXPECT_EQ(hintOpacity("Collect hint"), 255);
    // Nine seconds into the run, untouched: both hints have faded out.
    clock.stepFrames(480);
    EXPECT_EQ(hintOpacity("Hint"), 0);
    EXPECT_EQ(hintOpacity("Collect hint"), 0);
}

TEST_F(PlayControlsTest, TheTurnButtonsShowWhileSomethingToTurnIsInViewAndHoldingOneTurnsIt)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    clock.stepFrames(30);
    RZPObjectButton* clockwise = field->getButton("kMotorSpinCWButton");
    RZPObjectButton* counterClockwise = field->getButton("kMotorSpinCCWButton");
    ASSERT_NE(clockwise, nullptr);
    ASSERT_NE(counterClockwise, nullptr);
    RZPInputController* input = RZPInputController::shared();

    // The run's first stretch has nothing that the buttons turn: they are not shown.
    ASSERT_TRUE(input->motors().empty());
    EXPECT_FALSE(clockwise->isVisible());
    EXPECT_FALSE(counterClockwise->isVisible());

    // The section whose linker the buttons drive, laid out far ahead of what the run has queued
    // (nothing else stands there); the camera put over the turned object and the runner on the
    // ground beyond it, so that the run goes on meanwhile.
    RZModelLevelSection* section = nullptr;
    RZModelObject* turned = nullptr;
    for (GEObject* object : *RZModelController::shared()->getModelArray("RZModelLevelSection"))
        for (GEObject* child : *geDynamicCast<RZModelLevelSection>(object)->childLinkers())
            if (auto* linker = geDynamicCast<RZModelLinker>(child); linker && linker->isControlled() && !section) {
                section = geDynamicCast<RZModelLevelSection>(object);
                turned = geDynamicCast<RZModelObject>(linker->objectB);
            }
    ASSERT_NE(section, nullptr) << "the sample has a bridge that the turn buttons turn";
    ASSERT_NE(turned, nullptr);
    const float place = field->queuedEnd() + 5000.0f;
    const float at = place + turned->position(0).x;
    RZPGameFieldCamera* camera = RZPGameFieldCamera::shared();
    ASSERT_NE(camera, nullptr);
    // The runner's node goes with its body at once, so that the camera of the next frame sees it
    // where it was put (the camera kills a runner left behind its back edge).
    auto placeRunner = [&](const GEPoint& point) {
        input->setCharactersPosition(point);
        for (GEObject* runner : *input->characters())
            geDynamicCast<GENode>(runner)->setPosition(point);
    };
    auto follow = [&] {
        const GEPoint middle(568.0f, 320.0f);
        camera->setPosition(camera->getPosition() +
                            GEPoint(middle.x - camera->convertToWorldSpace(GEPoint(at, 0.0f)).x, 0.0f));
        placeRunner(GEPoint(at + 300.0f, 200.0f));
    };
    field->addLevelSection(section, place);
    follow();
    ASSERT_TRUE(runUntil([&] { return field->creationQueue().empty() && !input->motors().empty(); }, 120));
    follow();
    frame();
    EXPECT_TRUE(clockwise->isVisible());
    EXPECT_TRUE(counterClockwise->isVisible());

    // Held for half a second, each button turns the bridge its way (the joint's angle grows
    // counter-clockwise), and it stands still again once the finger is lifted.
    b2RevoluteJoint* joint = input->motors().front().joint;
    ASSERT_NE(joint, nullptr);
    for (auto [button, direction] : {std::pair{clockwise, -1.0f}, std::pair{counterClockwise, 1.0f}}) {
        SCOPED_TRACE(direction < 0 ? "clockwise" : "counter-clockwise");
        const float before = joint->GetJointAngle();
        screentest::touchDown(screentest::centreOf(button));
        for (int i = 0; i < 30; i++) {
            follow();
            frame();
        }
        screentest::touchUp(screentest::centreOf(button));
        frame();
        EXPECT_GT((joint->GetJointAngle() - before) * direction, 0.3f);
        EXPECT_EQ(joint->GetMotorSpeed(), 0.0f);
    }

    // Once the view has moved well past it, the buttons go again.
    camera->setPosition(camera->getPosition() + GEPoint(-3000.0f, 0.0f));
    placeRunner(GEPoint(at + 3300.0f, 200.0f));
    frame();
    ASSERT_TRUE(input->anyCharacterAlive());
    ASSERT_FALSE(field->isGameOver());
    EXPECT_FALSE(clockwise->isVisible());
    EXPECT_FALSE(counterClockwise->isVisible());
}

} // namespace
