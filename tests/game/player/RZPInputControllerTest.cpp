/*
 * Tests the shared input controller singleton through its public calls. It covers held move codes
 * summed into one vector that reaches each registered character, and the walk over the character
 * list. It also covers average positions from live characters and from the model controller's
 * initial sections, motors on revolute joints, subscriber callbacks and spawners switched by
 * action codes, and tear-down by scene or by destroy. The fixture resets the model controller
 * before taking a controller, and after each test destroys the controller before releasing its own
 * objects and the loaded models.
 */
#include "game/player/RZPInputController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GENode.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/player/RZPContactListener.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetUnit.h"
#include "tests/support/DirectorFixture.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// Fixture whose factories retain every object they make in a list, so each one outlives whatever
// the controller does with it until TearDown releases it.
class RZPInputControllerTest : public testsupport::EngineTest {
protected:
    // Setting up the engine comes first, then the model controller is cleaned, so no section or
    // model left by an earlier test feeds the initial-position average.
    void SetUp() override
    {
        EngineTest::SetUp();
        RZModelController::shared()->clean();
        controller = RZPInputController::shared();
    }
    void TearDown() override
    {
        // The controller is destroyed before the fixture drops its own references, so it lets go
        // of characters, spawners and motors while those objects still exist.
        RZPInputController::destroy();
        // Each entry holds exactly one reference taken by a factory below; this release balances
        // it.
        for (GENode* node : nodes)
            node->release();
        nodes.clear();
        RZModelController* models = RZModelController::shared();
        models->clean();
        // Cleaning empties the model controller, and releasing the loaded models frees what the
        // sections in the average test registered.
        models->releaseLoadedModels();
        EngineTest::TearDown();
    }

    // A real character made from a fresh model, kept alive by the test, in the state it holds at
    // some moment of its life: a character dying through its death animation stays in state 4
    // until the animation ends (a model without one would go on to 7 at once, so the character's
    // own reactions to the state are left out here).
    RZPObjectAssetCharacter* character(RZPObjectState state = RZPObjectStateRest, GENode* camera = nullptr)
    {
        // The model's creation reference is released as soon as the character is built on it.
        auto* model = new RZModelObjectAssetCharacter();
        auto* made = new RZPObjectAssetCharacter(model);
        model->release();
        made->RZPObject::setState(state);
        made->setCameraNode(camera);
        // The constructor's reference becomes the fixture's, released in TearDown.
        nodes.push_back(made);
        return made;
    }

    RZPObjectAssetUnit* spawner(GENode* camera = nullptr)
    {
        auto* model = new RZModelObjectAssetUnit();
        auto* made = new RZPObjectAssetUnit(model);
        model->release();
        made->setCameraNode(camera);
        nodes.push_back(made);
        return made;
    }

    GENode* node()
    {
        // A retain is added so the node survives the call and matches the single release it gets
        // in TearDown.
        GENode* made = GENode::create();
        made->retain();
        nodes.push_back(made);
        return made;
    }

    // Re-fetched whenever a test destroys the singleton, so TearDown always destroys the current
    // one.
    RZPInputController* controller = nullptr;
    // Everything the factories made, in order; owns one reference per entry.
    std::vector<GENode*> nodes;
};

// Compares points as text so a failing EXPECT_EQ prints both coordinates; std::to_string gives six
// decimals, e.g. (1, 0) becomes "(1.000000, 0.000000)".
std::string text(const GEPoint& point)
{
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

// Table-driven: each step is a begin or end of one code, followed by the expected summed vector on
// the controller and on both characters.
TEST_F(RZPInputControllerTest, HeldMovesAddUpTheirUnitVectorsUntilReleased)
{
    struct Step {
        bool begin;
        int32_t code;
        GEPoint expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Worked case "left and right cancel": left adds (-1, 0), right adds (1, 0) for (0, 0), and
    // releasing left takes away (-1, 0), leaving (1, 0). Two presses of right give (2, 0), but one
    // release clears the direction completely.
    const Case cases[] = {
        {"right, up, release right",
         {{true, RZPInputControllerActionMoveRight, {1, 0}},
          {true, RZPInputControllerActionMoveUp, {1, 1}},
          {false, RZPInputControllerActionMoveRight, {0, 1}}}},
        {"two right buttons, one release ends both",
         {{true, RZPInputControllerActionMoveRight, {1, 0}},
          {true, RZPInputControllerActionMoveRight, {2, 0}},
          {false, RZPInputControllerActionMoveRight, {0, 0}}}},
        {"left and right cancel",
         {{true, RZPInputControllerActionMoveLeft, {-1, 0}},
          {true, RZPInputControllerActionMoveRight, {0, 0}},
          {false, RZPInputControllerActionMoveLeft, {1, 0}}}},
        {"down and up, released out of order",
         {{true, RZPInputControllerActionMoveDown, {0, -1}},
          {true, RZPInputControllerActionMoveUp, {0, 0}},
          {false, RZPInputControllerActionMoveDown, {0, 1}},
          {false, RZPInputControllerActionMoveUp, {0, 0}}}},
        {"a release without a press changes nothing",
         {{false, RZPInputControllerActionMoveUp, {0, 0}}, {true, RZPInputControllerActionMoveUp, {0, 1}}}},
        {"other codes leave the moves alone",
         {{true, RZPInputControllerActionMoveLeft, {-1, 0}},
          {true, RZPInputControllerActionJump, {-1, 0}},
          {true, RZPInputControllerActionButtonPressed, {-1, 0}},
          {false, RZPInputControllerActionButtonReleased, {-1, 0}}}},
    };
    // SCOPED_TRACE labels failures with the case name, since all cases share one test.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from a fresh controller, so moves still held at the end of the last
        // case do not leak into the next.
        RZPInputController::destroy();
        controller = RZPInputController::shared();
        // Two characters show that the vector is pushed to every character, not only to the first.
        RZPObjectAssetCharacter* first = character();
        RZPObjectAssetCharacter* second = character();
        controller->addCharacter(first);
        controller->addCharacter(second);
        for (const Step& step : test.steps) {
            // Only the four move codes change the vector; jump and the button codes in the last
            // case leave it at (-1, 0).
            step.begin ? controller->actionBegin(step.code) : controller->actionEnd(step.code);
            EXPECT_EQ(text(controller->getActionsResultVector()), text(step.expected));
            EXPECT_EQ(text(first->moveVector()), text(step.expected));
            EXPECT_EQ(text(second->moveVector()), text(step.expected));
        }
    }
}

TEST_F(RZPInputControllerTest, ACharacterAddedWhileAMoveIsHeldGetsItUnlessDead)
{
    // Both moves are held before any character exists, so the result is (1, 1) with nobody to
    // receive it.
    controller->actionBegin(RZPInputControllerActionMoveUp);
    controller->actionBegin(RZPInputControllerActionMoveRight);
    RZPObjectAssetCharacter* alive = character();
    RZPObjectAssetCharacter* dead = character(RZPObjectStateDead);
    controller->addCharacter(alive);
    // The dead one is still added to the list, as the count of 2 below checks, but it gets no move
    // vector.
    controller->addCharacter(dead);
    EXPECT_EQ(text(alive->moveVector()), text(GEPoint(1, 1)));
    EXPECT_EQ(text(dead->moveVector()), text(GEPoint(0, 0)));
    EXPECT_EQ(controller->characters()->count(), 2u);
}

TEST_F(RZPInputControllerTest, CharacterActionsStopAtTheFirstDeadCharacterMovesSkipOnlyTheDead)
{
    RZPObjectAssetCharacter* first = character();
    RZPObjectAssetCharacter* dead = character(RZPObjectStateDead);
    RZPObjectAssetCharacter* third = character();
    for (RZPObjectAssetCharacter* each : {first, dead, third})
        controller->addCharacter(each);

    // Rotation walks the list and stops at the dead second character, so the live third one never
    // gets the flag.
    controller->actionBegin(RZPInputControllerActionRotateLeft);
    EXPECT_TRUE(first->flags() & RZPObjectAssetCharacterFlagRotateLeftHeld);
    EXPECT_FALSE(dead->flags() & RZPObjectAssetCharacterFlagRotateLeftHeld);
    EXPECT_FALSE(third->flags() & RZPObjectAssetCharacterFlagRotateLeftHeld);
    controller->actionEnd(RZPInputControllerActionRotateLeft);
    EXPECT_FALSE(first->flags() & RZPObjectAssetCharacterFlagRotateLeftHeld);

    // Moves go on past the dead one: the first and third both get (-1, 0).
    controller->actionBegin(RZPInputControllerActionMoveLeft);
    EXPECT_EQ(text(first->moveVector()), text(GEPoint(-1, 0)));
    EXPECT_EQ(text(dead->moveVector()), text(GEPoint(0, 0)));
    EXPECT_EQ(text(third->moveVector()), text(GEPoint(-1, 0)));

    EXPECT_TRUE(controller->anyCharacterAlive());
    // With the only two live ones set dead, the remaining list holds no living character.
    first->RZPObject::setState(RZPObjectStateDead);
    third->RZPObject::setState(RZPObjectStateDead);
    EXPECT_FALSE(controller->anyCharacterAlive());
    // One whose death has ended (or that was taken out of the level) waits in the list for the
    // camera to remove it: it is not alive either.
    third->RZPObject::setState(RZPObjectStateDelete);
    EXPECT_FALSE(controller->anyCharacterAlive());
    // Rest counts as alive again, which shows the check reads the current state rather than
    // remembering a death.
    third->RZPObject::setState(RZPObjectStateRest);
    EXPECT_TRUE(controller->anyCharacterAlive());
}

// The one walk over the characters in play (the actions, moves, camera, controls and power-ups
// all use it): every character of the list as the walk began, in order, each alive through its
// call even when the call takes it out of the list and nothing else holds it; only an answer of
// false ends the walk early.
TEST_F(RZPInputControllerTest, TheWalkOverTheCharactersHoldsTheListAsItBeganAndStopsOnlyWhenAsked)
{
    // Each character is released right after it is added, so the controller's reference is the
    // only one left.
    std::vector<RZPObjectAssetCharacter*> heldByTheControllerOnly;
    for (int i = 0; i < 3; i++) {
        auto* model = new RZModelObjectAssetCharacter();
        auto* made = new RZPObjectAssetCharacter(model);
        model->release();
        controller->addCharacter(made);
        made->release();
        heldByTheControllerOnly.push_back(made);
    }
    std::vector<RZPObjectAssetCharacter*> visited;
    controller->forEachCharacter([&](RZPObjectAssetCharacter* character) {
        visited.push_back(character);
        // Out of play, and so released by the controller: the walk still holds it.
        controller->removeCharacter(character);
        // Writing to and reading from the removed character would touch freed memory if the walk
        // did not keep its own reference.
        character->setPosition(GEPoint(1.0f, 2.0f));
        EXPECT_EQ(character->getPosition().y, 2.0f);
        return true;
    });
    // All three are visited in insertion order even though each call removed the one it was given.
    EXPECT_EQ(visited, heldByTheControllerOnly);
    EXPECT_EQ(controller->characters()->count(), 0u);

    // These are fixture-owned, so returning false can be tested without the removal path above.
    std::vector<RZPObjectAssetCharacter*> kept = {character(), character(), character()};
    for (RZPObjectAssetCharacter* each : kept)
        controller->addCharacter(each);
    visited.clear();
    controller->forEachCharacter([&](RZPObjectAssetCharacter* character) {
        visited.push_back(character);
        // Returns true for the first character and false for the second, so exactly two are
        // visited.
        return visited.size() < 2;
    });
    EXPECT_EQ(visited, std::vector<RZPObjectAssetCharacter*>(kept.begin(), kept.begin() + 2));
}

TEST_F(RZPInputControllerTest, KillingAllCharactersEndsTheirInvincibility)
{
    RZPObjectAssetCharacter* shielded = character();
    // Invincibility is switched on first, to show that killing clears it rather than being blocked
    // by it.
    shielded->setInvincibilityMode(true);
    controller->addCharacter(shielded);
    // Kills every character in the list and ends invincibility on each.
    controller->killAllCharacters();
    EXPECT_FALSE(shielded->isInvincible());
    // Dead; without a death animation the character is marked for deletion at once.
    EXPECT_TRUE(shielded->state() == RZPObjectStateDead || shielded->state() == RZPObjectStateDelete);
    // No characters at all: nobody is alive.
    controller->removeCharacter(shielded);
    EXPECT_EQ(controller->characters()->count(), 0u);
    EXPECT_FALSE(controller->anyCharacterAlive());
}

TEST_F(RZPInputControllerTest, AveragePositionsOfTheCharactersAndOfTheInitialSections)
{
    // Both averages are (0, 0) with no characters and no sections, rather than a division by zero.
    EXPECT_EQ(text(controller->charactersAveragePosition()), text(GEPoint(0, 0)));
    EXPECT_EQ(text(controller->charactersAverageInitialPosition()), text(GEPoint(0, 0)));

    RZPObjectAssetCharacter* a = character();
    RZPObjectAssetCharacter* b = character();
    a->setPosition(GEPoint(100, 40));
    b->setPosition(GEPoint(300, -20));
    controller->addCharacter(a);
    controller->addCharacter(b);
    // Worked average: x = (100 + 300) / 2 = 200, y = (40 + -20) / 2 = 10.
    EXPECT_EQ(text(controller->charactersAveragePosition()), text(GEPoint(200, 10)));

    // Character models of the initial sections count; other sections and other classes do not.
    RZModelController* models = RZModelController::shared();
    // Builds a section from a dictionary with a fresh id and an initSection value of "1" or "0",
    // places each child model at its point, and registers the section with the model controller.
    auto section = [&](bool initial, std::vector<std::pair<RZModelObject*, GEPoint>> children) {
        auto* made = new RZModelLevelSection();
        GEDictionary* entry = GEDictionary::create();
        entry->setObject(GEString::create(std::to_string(RZModelController::nextId())), "id");
        entry->setObject(GEString::create(initial ? "1" : "0"), "initSection");
        made->initWithDictionary(entry);
        for (auto& child : children) {
            child.first->setPosition(child.second);
            made->children()->addObject(child.first);
            // The child's creation reference is given up once it is in the section's children.
            child.first->release();
        }
        models->addModel(made);
        // After registration the test drops its own reference; cleaning and releasing in TearDown
        // frees the section.
        made->release();
    };
    section(true, {{new RZModelObjectAssetCharacter(), {100, 100}}, {new RZModelObjectAssetUnit(), {900, 900}}});
    section(false, {{new RZModelObjectAssetCharacter(), {5000, 5000}}});
    section(true, {{new RZModelObjectAssetCharacter(), {300, 50}}});
    // Only the two characters of initial sections count: ((100 + 300) / 2, (100 + 50) / 2) = (200,
    // 75). The unit at (900, 900) and the character at (5000, 5000) in the non-initial section are
    // left out.
    EXPECT_EQ(text(controller->charactersAverageInitialPosition()), text(GEPoint(200, 75)));
}

TEST_F(RZPInputControllerTest, MotorsTurnWhileTheirButtonIsHeldAndForgetJointsTheWorldDestroys)
{
    playertest::PhysicsWorld physics;
    RZPDestructionListener listener;
    // The listener is registered on the world so that joints destroyed with a body are reported,
    // which lets the motor list shrink below.
    physics.world()->SetDestructionListener(&listener);
    b2Body* ground = physics.addBox(b2_staticBody, b2Vec2(0, 0), 1, 1);
    b2Body* wheel = physics.addBox(b2_dynamicBody, b2Vec2(0, 2), 1, 1);
    b2Body* other = physics.addBox(b2_dynamicBody, b2Vec2(5, 2), 1, 1);
    b2RevoluteJointDef definition;
    definition.Initialize(ground, wheel, b2Vec2(0, 1));
    auto* joint = static_cast<b2RevoluteJoint*>(physics.world()->CreateJoint(&definition));
    definition.Initialize(ground, other, b2Vec2(5, 1));
    auto* second = static_cast<b2RevoluteJoint*>(physics.world()->CreateJoint(&definition));

    auto* linker = new RZModelLinker();
    // Each linker's Speed sets how fast its joint's motor turns; it holds 3 for one joint and 0.5
    // for the other.
    playertest::setFloat(linker, "Speed", 3.0f);
    auto* slow = new RZModelLinker();
    playertest::setFloat(slow, "Speed", 0.5f);
    // The linkers are kept alive by the test until the end, after the motors are removed.
    controller->addMotor(joint, linker);
    controller->addMotor(second, slow);

    // Clockwise drives every motor at minus its Speed: 3 gives -3 and 0.5 gives -0.5.
    controller->actionBegin(RZPInputControllerActionMotorCW);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -3.0f);
    EXPECT_FLOAT_EQ(second->GetMotorSpeed(), -0.5f);
    // A move tapped meanwhile leaves the motors turning.
    controller->actionBegin(RZPInputControllerActionMoveRight);
    controller->actionEnd(RZPInputControllerActionMoveRight);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -3.0f);
    // Releasing the held direction stops the motor at 0.
    controller->actionEnd(RZPInputControllerActionMotorCW);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    // Counter-clockwise drives at plus the Speed.
    controller->actionBegin(RZPInputControllerActionMotorCCW);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(second->GetMotorSpeed(), 0.5f);

    // The wheel goes, and its joint with it: the controller must not touch that joint again.
    physics.world()->DestroyBody(wheel);
    ASSERT_EQ(controller->motors().size(), 1u);
    // Only the surviving joint is stopped and restarted; touching the destroyed one would read
    // freed memory.
    controller->actionEnd(RZPInputControllerActionMotorCCW);
    EXPECT_FLOAT_EQ(second->GetMotorSpeed(), 0.0f);
    controller->actionBegin(RZPInputControllerActionMotorCW);
    EXPECT_FLOAT_EQ(second->GetMotorSpeed(), -0.5f);

    // Clears the list so TearDown's destroy has no motor left, before the linkers are released.
    controller->removeAllMotors();
    EXPECT_TRUE(controller->motors().empty());
    linker->release();
    slow->release();
}

TEST_F(RZPInputControllerTest, TheActionButtonCallsItsSubscribersAndSwitchesItsSpawners)
{
    std::vector<std::string> calls;
    // The addresses of these ints serve only as subscriber identities for subscribe and
    // unsubscribe.
    int tokenA = 0;
    int tokenB = 0;
    controller->actionSubscribe(RZPInputControllerActionButtonPressed, &tokenA, [&](GEObject* sender) {
        calls.push_back(sender ? "A pressed with a sender" : "A pressed");
    });
    controller->actionSubscribe(RZPInputControllerActionButtonReleased, &tokenA,
                                [&](GEObject*) { calls.push_back("A released"); });
    // A subscriber that leaves during its own call, and one without a target.
    controller->actionSubscribe(RZPInputControllerActionButtonPressed, &tokenB, [&](GEObject*) {
        calls.push_back("B pressed");
        // Unsubscribing from inside its own callback must not disturb the walk over the
        // subscribers.
        controller->actionUnSubscribe(&tokenB);
    });
    controller->actionSubscribe(RZPInputControllerActionButtonPressed, nullptr,
                                [&](GEObject*) { calls.push_back("no target"); });
    // A second entry for the same target with no function; the expected call list shows it is
    // never called.
    controller->actionSubscribe(RZPInputControllerActionButtonPressed, &tokenB, nullptr);

    RZPObjectAssetUnit* free = spawner();
    RZPObjectAssetUnit* ofShooter = spawner();
    RZPObjectAssetUnit* ofWalker = spawner();
    RZPObjectAssetUnit* onRelease = spawner();
    RZPObjectAssetCharacter* shooter = character(RZPObjectStateShooting);
    RZPObjectAssetCharacter* walker = character(RZPObjectStateActive);
    controller->addSpawner(free, RZPInputControllerActionButtonPressed);
    controller->addSpawner(ofShooter, RZPInputControllerActionButtonPressed);
    controller->addSpawner(ofWalker, RZPInputControllerActionButtonPressed);
    controller->addSpawner(onRelease, RZPInputControllerActionButtonReleased);
    // Bound spawners turn on only when their character is shooting: the shooter's does, the active
    // walker's does not.
    controller->associateSpawnerWithCharacter(ofShooter, shooter);
    controller->associateSpawnerWithCharacter(ofWalker, walker);
    // Switched on by hand, so the press can be seen to leave a spawner of the release code alone.
    onRelease->setSpawnEnabled(true);

    // With no sender A gets the plain message; the entry without a target is not called either.
    controller->buttonActionPressed(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"A pressed", "B pressed"}));
    EXPECT_TRUE(free->isSpawnEnabled());
    EXPECT_TRUE(ofShooter->isSpawnEnabled());
    EXPECT_FALSE(ofWalker->isSpawnEnabled());
    EXPECT_TRUE(onRelease->isSpawnEnabled());

    calls.clear();
    controller->buttonActionReleased(nullptr);
    // B unsubscribed itself during the press, so only A hears the release.
    EXPECT_EQ(calls, (std::vector<std::string>{"A released"}));
    // The release ends code 12: the spawners of 11 stay on, those of 12 go off.
    EXPECT_TRUE(free->isSpawnEnabled());
    EXPECT_FALSE(onRelease->isSpawnEnabled());
    // Ending the pressed code switches its spawners off, the shooter-bound one included.
    controller->actionEnd(RZPInputControllerActionButtonPressed);
    EXPECT_FALSE(free->isSpawnEnabled());
    EXPECT_FALSE(ofShooter->isSpawnEnabled());

    calls.clear();
    // One unsubscribe by target removes A from both the pressed and the released code.
    controller->actionUnSubscribe(&tokenA);
    controller->buttonActionPressed(nullptr);
    controller->buttonActionReleased(nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RZPInputControllerTest, SpawnersAndTheirCharactersMayGoAwayBeforeTheirAction)
{
    RZPObjectAssetUnit* kept = spawner();
    RZPObjectAssetUnit* orphan = spawner();
    auto* goneModel = new RZModelObjectAssetUnit();
    auto* gone = new RZPObjectAssetUnit(goneModel);
    goneModel->release();
    auto* shooterModel = new RZModelObjectAssetCharacter();
    auto* shooter = new RZPObjectAssetCharacter(shooterModel);
    shooterModel->release();
    // The unqualified setState runs the character's own reaction to the state, unlike the
    // fixture's base-class call.
    shooter->setState(RZPObjectStateShooting);

    // Three spawners on one code: one unbound, one bound to the shooter, and one that will be
    // freed.
    controller->addSpawner(kept, RZPInputControllerActionShoot);
    controller->addSpawner(gone, RZPInputControllerActionShoot);
    controller->addSpawner(orphan, RZPInputControllerActionShoot);
    controller->associateSpawnerWithCharacter(gone, shooter);
    controller->associateSpawnerWithCharacter(orphan, shooter);
    // The camera frees a spawner and a character without telling anyone.
    gone->release();
    shooter->release();

    // The freed spawner is skipped without being touched, and the kept unbound one turns on.
    controller->actionBegin(RZPInputControllerActionShoot);
    EXPECT_TRUE(kept->isSpawnEnabled());
    // Its character is gone: nobody can be shooting.
    EXPECT_FALSE(orphan->isSpawnEnabled());
    // Ending the code switches the kept one off, since its only trigger was the shoot action.
    controller->actionEnd(RZPInputControllerActionShoot);
    EXPECT_FALSE(kept->isSpawnEnabled());
    // After all spawners are removed, a new press reaches none of them.
    controller->removeAllSpawners();
    controller->actionBegin(RZPInputControllerActionShoot);
    EXPECT_FALSE(kept->isSpawnEnabled());
}

TEST_F(RZPInputControllerTest, AScreenTakesItsCharactersSpawnersAndMotorsAwayBeforeItsWorldGoes)
{
    // Two cameras stand for two screens; each object is tied to one through setCameraNode.
    GENode* menuCamera = node();
    GENode* fieldCamera = node();
    RZPObjectAssetCharacter* menuCharacter = character(RZPObjectStateRest, menuCamera);
    RZPObjectAssetCharacter* fieldCharacter = character(RZPObjectStateRest, fieldCamera);
    RZPObjectAssetUnit* menuSpawner = spawner(menuCamera);
    RZPObjectAssetUnit* fieldSpawner = spawner(fieldCamera);
    controller->addCharacter(menuCharacter);
    controller->addCharacter(fieldCharacter);
    controller->addSpawner(menuSpawner, RZPInputControllerActionJump);
    controller->addSpawner(fieldSpawner, RZPInputControllerActionJump);
    // Binding to no character leaves the menu spawner free, so only its camera decides whether it
    // goes.
    controller->associateSpawnerWithCharacter(menuSpawner, nullptr);

    playertest::PhysicsWorld menuWorld;
    playertest::PhysicsWorld fieldWorld;
    auto joinIn = [](playertest::PhysicsWorld& physics) {
        b2Body* a = physics.addBox(b2_staticBody, b2Vec2(0, 0), 1, 1);
        b2Body* b = physics.addBox(b2_dynamicBody, b2Vec2(0, 2), 1, 1);
        b2RevoluteJointDef definition;
        definition.Initialize(a, b, b2Vec2(0, 1));
        return static_cast<b2RevoluteJoint*>(physics.world()->CreateJoint(&definition));
    };
    b2RevoluteJoint* menuJoint = joinIn(menuWorld);
    b2RevoluteJoint* fieldJoint = joinIn(fieldWorld);
    controller->addMotor(menuJoint, nullptr);
    controller->addMotor(fieldJoint, nullptr);

    // Removes the characters and spawners of the menu camera and the motors whose joints live in
    // the menu world, before that world is destroyed at the end of the test.
    controller->removeObjectsOfScene(menuCamera, menuWorld.world());
    ASSERT_EQ(controller->characters()->count(), 1u);
    EXPECT_EQ(controller->characters()->objectAtIndex(0), fieldCharacter);
    ASSERT_EQ(controller->motors().size(), 1u);
    // The remaining motor is the field joint, so the field world still drives it.
    EXPECT_EQ(controller->motors()[0].joint, fieldJoint);
    controller->actionBegin(RZPInputControllerActionJump);
    // The removed spawner is no longer switched by jump, while the field spawner still is.
    EXPECT_FALSE(menuSpawner->isSpawnEnabled());
    EXPECT_TRUE(fieldSpawner->isSpawnEnabled());
}

TEST_F(RZPInputControllerTest, AFreshControllerFollowsADestroyedOne)
{
    // Captures the log so the deallocation message can be checked.
    testsupport::LogCapture log;
    // A held move and a character are left in place to show the next instance starts without them.
    controller->actionBegin(RZPInputControllerActionMoveUp);
    controller->addCharacter(character());
    RZPInputController::destroy();
    EXPECT_NE(log.out().find("[Quorvel] - RZPInputController - deallocated\n"), std::string::npos);
    // existing() reports the cleared singleton without creating a new one, unlike shared().
    EXPECT_EQ(RZPInputController::existing(), nullptr);
    // Destroying twice does nothing.
    RZPInputController::destroy();

    // The fresh instance has an empty character list and a zero move vector.
    controller = RZPInputController::shared();
    EXPECT_EQ(controller->characters()->count(), 0u);
    EXPECT_EQ(text(controller->getActionsResultVector()), text(GEPoint(0, 0)));
}


TEST_F(RZPInputControllerTest, ADestroyedControllerThatIsStillHeldLetsGoOfTheLevel)
{
    // A button whose target the controller is keeps it alive after the game field destroyed it.
    controller->retain();
    RZPObjectAssetCharacter* runner = character();
    // The count before adding is recorded so that the controller's one extra reference can be
    // measured.
    const unsigned int held = runner->retainCount();
    controller->addCharacter(runner);
    ASSERT_EQ(runner->retainCount(), held + 1);
    controller->actionBegin(RZPInputControllerActionMoveLeft);
    int calls = 0;
    int token = 0;
    controller->actionSubscribe(RZPInputControllerActionButtonPressed, &token, [&](GEObject*) { calls++; });
    RZPInputController* old = controller;
    // Destroy must clear the state of an instance it cannot free: characters, moves and
    // subscribers.
    RZPInputController::destroy();

    // Back to the recorded count, so the controller's reference to the character is gone.
    EXPECT_EQ(runner->retainCount(), held) << "the destroyed controller still holds the character";
    EXPECT_EQ(old->characters()->count(), 0u);
    EXPECT_EQ(text(old->getActionsResultVector()), text(GEPoint(0, 0)));
    // A late press of the button reaches nobody.
    old->buttonActionPressed(nullptr);
    EXPECT_EQ(calls, 0);
    // Balances the retain taken at the start, freeing the old instance.
    old->release();
    // A fresh singleton is taken so TearDown destroys a live controller rather than the freed one.
    controller = RZPInputController::shared();
}

} // namespace
