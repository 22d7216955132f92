// The character on a real Box2D world, frame by frame: landing, moving, facing, jumping, leaning,
// slopes, grounding, shooting, death, the fixed-position mode and the bullet spawner.
#include "game/player/objects/RZPObjectAssetCharacter.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "game/model/RZDataFormatNotes.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/objects/RZModelAsset.h"
#include "game/model/objects/RZModelObjectAsset.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "game/player/objects/RZPObjectAssetUnit.h"
#include "tests/game/player/objects/ActorTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

class RZPObjectAssetCharacterTest : public actortest::ActorTest {
protected:
    // Move speed 5 and jump force 6 along y; later checks build on these, e.g. 5 m/s is 100 points
    // a second.
    void SetUp() override
    {
        ActorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        settings->setMoveSpeed(GEPoint(5.0f, 0.0f));
        settings->setUpForce(GEPoint(0.0f, 6.0f));
    }

    // The default body is a 20 x 40 box, so a standing character's centre is 20 points above the
    // surface.
    RZModelAssetCharacter* runner(RZModelPolygon* shape = nullptr)
    {
        return characterAsset(simpleAnimation(), shape ? shape : box(20.0f, 40.0f));
    }

    // A character of the asset, placed in the world at the position.
    RZPObjectAssetCharacter* character(GEPoint position, RZModelAssetCharacter* asset = nullptr)
    {
        // dynamic_cast gives null if the factory makes some other kind of object, and place then
        // does nothing.
        auto* object = dynamic_cast<RZPObjectAssetCharacter*>(
            RZPObjectAssetFactory::create(characterModel(asset ? asset : runner(), position)));
        // Put in play as the scene does: the controls reach it through the input controller.
        if (object)
            RZPInputController::shared()->addCharacter(object);
        // Added to the input controller before place, as the scene does, so setMoveVector and the
        // jump actions reach a character already known to it.
        return place(object);
    }

    // A character whose asset has a bullet animation (it makes a bullet spawner as its child).
    RZPObjectAssetCharacter* shooter()
    {
        RZModelAssetCharacter* asset = runner();
        // With a bullet animation, the character makes a bullet spawner as a child (see
        // bulletSpawner).
        playertest::attribute<RZPAttributeAnimation>(asset, "Bullet Animation")->setValue(simpleAnimation());
        return character(GEPoint(0.0f, 500.0f), asset);
    }

    // The last unit child of the character, or null if it has none.
    static RZPObjectAssetUnit* bulletSpawner(RZPObjectAssetCharacter* character)
    {
        RZPObjectAssetUnit* spawner = nullptr;
        for (GEObject* child : *character->getChildren())
            if (auto* unit = dynamic_cast<RZPObjectAssetUnit*>(child))
                spawner = unit;
        return spawner;
    }

    RZPObjectAsset* platform(GEPoint position, std::vector<std::pair<std::string, std::string>> keys, float width = 400.0f)
    {
        return place(RZPObjectAssetFactory::create(unitModel(obstacle(simpleAnimation(), box(width, 40.0f)), position, keys)));
    }

    // Steps until the character is grounded (at most two seconds).
    bool land(RZPObjectAssetCharacter* object)
    {
        // 120 frames of 1/60 s are the two seconds; returning false lets ASSERT_TRUE stop the
        // test.
        for (int i = 0; i < 120; i++) {
            step(1);
            if (object->flags() & RZPObjectAssetCharacterFlagGrounded)
                return true;
        }
        return false;
    }

    // The first child animation object that plays the given model, or null.
    static RZPAnimationObject* animationNamed(RZPObjectAsset* owner, RZModelAnimation* model)
    {
        for (GEObject* child : *owner->getChildren())
            if (auto* animation = dynamic_cast<RZPAnimationObject*>(child); animation && animation->animation() == model)
                return animation;
        return nullptr;
    }
};

TEST_F(RZPObjectAssetCharacterTest, LandsStandsAndMovesOnTheGround)
{
    ground(0.0f);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 120.0f));
    ASSERT_NE(object->bodyPhysics(), nullptr);
    EXPECT_EQ(object->bodyPhysics()->GetType(), b2_dynamicBody);
    ASSERT_TRUE(land(object));
    step(30);
    // The 40-high body stands with its centre 20 points above the ground's top at 0.
    EXPECT_NEAR(object->getPosition().y, 20.0f, 0.5f);
    EXPECT_EQ(object->state(), RZPObjectStateRest);
    // The filter keeps characters on ordinary fixtures only.
    const b2Filter& filter = object->bodyPhysics()->GetFixtureList()->GetFilterData();
    // Characters share group -1, and Box2D never lets fixtures of the same negative group collide;
    // with mask 1 they touch only fixtures of category 1.
    EXPECT_EQ(filter.categoryBits, 2);
    EXPECT_EQ(filter.maskBits, 1);
    EXPECT_EQ(filter.groupIndex, -1);

    const float start = object->getPosition().x;
    object->setMoveVector(GEPoint(1.0f, 0.0f));
    step(60);
    // At most the move speed (5 m/s) along x: 100 points a second.
    EXPECT_NEAR(object->getPosition().x - start, 100.0f, 6.0f);
    // The body's x velocity settles at exactly the move speed, in metres a second.
    EXPECT_NEAR(object->bodyPhysics()->GetLinearVelocity().x, 5.0f, 0.01f);
}

TEST_F(RZPObjectAssetCharacterTest, FacesItsMovementWithAutoImageDirection)
{
    struct Case {
        bool autoDirection;
        GEPoint move;
        float expectedScaleX;
    };
    // The third case moves mostly up with a small left part and still faces right; with auto
    // direction off the scale stays 1 whatever the move.
    const Case cases[] = {{true, {-1.0f, 0.0f}, -1.0f}, {true, {1.0f, 0.0f}, 1.0f}, {true, {-0.05f, 1.0f}, 1.0f},
                          {false, {-1.0f, 0.0f}, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoDirection << " " << c.move.x);
        playertest::setBoolean(settings, "Auto Image Direction", c.autoDirection);
        // Placed high up with no ground, so each case runs in the air.
        RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 500.0f));
        object->setMoveVector(c.move);
        EXPECT_EQ(object->getScaleX(), c.expectedScaleX);
        EXPECT_TRUE(object->flags() & RZPObjectAssetCharacterFlagMoving);
        object->setMoveVector(GEPoint());
        EXPECT_FALSE(object->flags() & RZPObjectAssetCharacterFlagMoving);
    }
}

TEST_F(RZPObjectAssetCharacterTest, JumpRules)
{
    struct Case {
        const char* name;
        bool fromGround;
        float counter;
        bool grounded;
        std::vector<bool> accepted; // press after press, released in between
    };
    const Case cases[] = {
        {"from the ground only, in the air", true, 0.0f, false, {false, false}},
        {"from the ground only, standing", true, 0.0f, true, {true, true, true}},
        {"two jumps at most", false, 2.0f, true, {true, true, false, false}},
        {"two jumps at most, in the air", false, 2.0f, false, {true, true, false}},
        {"no limit", false, 0.0f, false, {true, true, true, true}},
    };
    // Counter 2 allows two jumps until the next landing, counter 0 with fromGround off sets no
    // limit, and fromGround on needs the character grounded for each press.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setUpForceFromGround(c.fromGround);
        settings->setUpForceCounter(c.counter);
        RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 2000.0f));
        if (c.grounded)
            object->setGrounded(true);
        // Each press is checked, then released, so a held jump never carries into the next press.
        for (size_t i = 0; i < c.accepted.size(); i++) {
            object->actionJumpPressed();
            EXPECT_EQ(bool(object->flags() & RZPObjectAssetCharacterFlagJumpHeld), c.accepted[i]) << "press " << i;
            if (c.accepted[i]) {
                EXPECT_EQ(object->state(), RZPObjectStateJump);
            }
            object->actionJumpReleased();
        }
    }
    // Landing again, also on the ground already, allows the jumps again.
    settings->setUpForceFromGround(false);
    settings->setUpForceCounter(1.0f);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 2000.0f));
    // With counter 1 the first press takes the one jump and the second is refused; grounding it
    // again allows another.
    object->setGrounded(true);
    object->actionJumpPressed();
    object->actionJumpReleased();
    object->actionJumpPressed();
    EXPECT_FALSE(object->flags() & RZPObjectAssetCharacterFlagJumpHeld);
    object->setGrounded(true);
    object->actionJumpPressed();
    EXPECT_TRUE(object->flags() & RZPObjectAssetCharacterFlagJumpHeld);
}

TEST_F(RZPObjectAssetCharacterTest, AHeldJumpLiftsUntilItsTimeout)
{
    ground(0.0f);
    // Placed at 21, one point above its standing height, so it lands at once.
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 21.0f));
    ASSERT_TRUE(land(object));
    object->actionJumpPressed();
    step(1);
    // One frame after the press it already rises faster than 5 m/s.
    EXPECT_GT(object->bodyPhysics()->GetLinearVelocity().y, 5.0f);
    int held = 1;
    // Counts the frames while the jump stays held; the cap of 60 ends the loop if the flag never
    // clears.
    while ((object->flags() & RZPObjectAssetCharacterFlagJumpHeld) && held < 60) {
        step(1);
        held++;
    }
    // The default timeout is 0.25 s: 15 frames.
    EXPECT_NEAR(held, 15, 1);
    float top = object->getPosition().y;
    for (int i = 0; i < 60; i++) {
        step(1);
        top = std::max(top, object->getPosition().y);
    }
    // The top lies more than 20 points above the standing height of 20.
    EXPECT_GT(top, 40.0f);
    EXPECT_TRUE(land(object));
}

TEST_F(RZPObjectAssetCharacterTest, LandingBouncesOncePerLanding)
{
    settings->setBounceForce(GEPoint(0.0f, 10.0f));
    ground(0.0f);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 100.0f));
    ASSERT_TRUE(land(object));
    // On the landing frame the vertical velocity is set to the bounce force, 10 m/s.
    EXPECT_NEAR(object->bodyPhysics()->GetLinearVelocity().y, 10.0f, 0.01f);
    // While it rises the next frames take no more bounce.
    step(1);
    // Gravity alone then slows it.
    EXPECT_LT(object->bodyPhysics()->GetLinearVelocity().y, 10.0f);
    step(3);
    EXPECT_GT(object->getPosition().y, 25.0f);
}

TEST_F(RZPObjectAssetCharacterTest, SlopesSetTheContactFriction)
{
    settings->setPlatformFriction(1.0f);
    // A slope whose surface normal is (-0.6, 0.8).
    RZModelObjectAssetUnit* model = unitModel(obstacle(simpleAnimation(), box(800.0f, 40.0f)), GEPoint(0.0f, 0.0f),
                                              {{"Collision Type", "kCharacterCollision"}});
    // Degrees from radians by 57.29578 (180 / π): atan2(0.6, 0.8) is about 36.87°, turned
    // negative.
    model->setRotation(-std::atan2(0.6f, 0.8f) * 57.29578f);
    RZPObjectAsset* slope = place(RZPObjectAssetFactory::create(model));
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 80.0f));
    float friction = -1.0f;
    // friction stays -1 until a touching contact with the slope's body is found, which also ends
    // the loop; 90 frames is 1.5 s.
    for (int i = 0; i < 90 && friction < 0.0f; i++) {
        step(1);
        for (b2ContactEdge* edge = object->bodyPhysics()->GetContactList(); edge; edge = edge->next)
            if (edge->contact->IsTouching() && edge->other == slope->bodyPhysics())
                friction = edge->contact->GetFriction();
    }
    EXPECT_NEAR(friction, 0.4f, 0.01f);
}

TEST_F(RZPObjectAssetCharacterTest, WhatTheGroundingRayAccepts)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;
        bool grounded;
    };
    const Case cases[] = {
        {"platform", {{"Collision Type", "kCharacterCollision"}, {"Object Type", "kPlatformObjectType"}}, true},
        {"decoration", {{"Collision Type", "kCharacterCollision"}, {"Object Type", "kDecorationObjectType"}}, false},
    };
    // Both platforms hold the character up; only the platform object type sets the grounded flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no held objects and no input controller.
        releaseObjects();
        // A 40-high platform centred at -20 puts its top at 0.
        platform(GEPoint(0.0f, -20.0f), c.keys);
        RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 60.0f));
        step(90);
        EXPECT_NEAR(object->getPosition().y, 20.0f, 1.0f) << "it stands on it either way";
        EXPECT_EQ(bool(object->flags() & RZPObjectAssetCharacterFlagGrounded), c.grounded);
    }
}

TEST_F(RZPObjectAssetCharacterTest, OneBeginPerGroundContact)
{
    RZPObjectAsset* floor = ground(0.0f);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 60.0f));
    int groundBegins = 0;
    int characterBegins = 0;
    // Each subscription is keyed by the address of its own counter.
    floor->subscribeOnEvent(RZPObjectAssetEventCollision, &groundBegins, [&](RZPObject*) { groundBegins++; });
    object->subscribeOnEvent(RZPObjectAssetEventCollision, &characterBegins, [&](RZPObject*) { characterBegins++; });
    ASSERT_TRUE(land(object));
    step(5);
    const int afterLanding = groundBegins;
    const int characterAfterLanding = characterBegins;
    EXPECT_GE(afterLanding, 1);
    EXPECT_LE(afterLanding, 2) << "the touch and the ray, once each";
    step(120);
    // Standing still for two more seconds adds no begins on either side.
    EXPECT_EQ(groundBegins, afterLanding);
    EXPECT_EQ(characterBegins, characterAfterLanding);
    // Leaving the ground and landing again is a new contact.
    object->bodyPhysics()->SetLinearVelocity(b2Vec2(0.0f, 8.0f));
    step(10);
    ASSERT_TRUE(land(object));
    EXPECT_GT(groundBegins, afterLanding);
    // A second landing adds at most as many begins as the first.
    EXPECT_LE(groundBegins, 2 * afterLanding);
}

TEST_F(RZPObjectAssetCharacterTest, TwoCharactersNeverCollide)
{
    ground(0.0f);
    // The upper character falls straight onto the lower one.
    RZPObjectAssetCharacter* lower = character(GEPoint(0.0f, 21.0f));
    RZPObjectAssetCharacter* upper = character(GEPoint(0.0f, 70.0f));
    step(90);
    // Both end at the standing height: the upper one fell through the lower.
    EXPECT_NEAR(lower->getPosition().y, 20.0f, 1.0f);
    EXPECT_NEAR(upper->getPosition().y, 20.0f, 1.0f);
}

TEST_F(RZPObjectAssetCharacterTest, LeaningWithTheTunedLimits)
{
    settings->setLeftLeanForce(0.5f);
    settings->setRightLeanForce(0.25f);
    settings->setRotationScale(0.5f);
    struct Case {
        bool left, right;
        float before, after;
    };
    // The left lean is tested against -5 and the right against +5: both keep adding past the
    // limit on the other side.
    const Case cases[] = {
        {true, false, 6.0f, 6.5f}, {true, false, -6.0f, -6.0f}, {false, true, -6.0f, -6.25f},
        {false, true, 6.0f, 6.0f}, {false, false, 4.0f, 2.0f},  {true, true, 0.0f, 0.25f},
    };
    // Read from the cases: a left press adds 0.5 and a right press takes away 0.25 unless already
    // past its limit (-6 stays -6 for left, 6 stays 6 for right); with neither pressed the
    // rotation scale 0.5 halves it, 4 to 2; both pressed at 0 give 0 + 0.5 - 0.25 = 0.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right << " " << c.before);
        // Far from anything and updated once without a world step, so only the update changes the
        // angular velocity.
        RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 3000.0f));
        if (c.left)
            object->actionRotateLeftPressed();
        if (c.right)
            object->actionRotateRightPressed();
        object->bodyPhysics()->SetAngularVelocity(c.before);
        object->update(kStep);
        EXPECT_NEAR(object->bodyPhysics()->GetAngularVelocity(), c.after, 1e-5f);
    }
}

TEST_F(RZPObjectAssetCharacterTest, ShootingAndItsAnimations)
{
    RZModelAssetCharacter* asset = runner();
    RZModelAnimation* shootingModel = simpleAnimation();
    playertest::attribute<RZPAttributeAnimation>(asset, "Shooting Animation")->setValue(shootingModel);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 500.0f), asset);
    RZPAnimationObject* shooting = animationNamed(object, shootingModel);
    ASSERT_NE(shooting, nullptr);
    // The shooting animation stays hidden until shooting starts.
    EXPECT_FALSE(shooting->isVisible());
    object->setShooting(true);
    EXPECT_EQ(object->state(), RZPObjectStateShooting);
    EXPECT_TRUE(object->flags() & RZPObjectAssetCharacterFlagShooting);
    EXPECT_TRUE(shooting->isVisible());
    object->setShooting(false);
    EXPECT_EQ(object->state(), RZPObjectStateRest);
    EXPECT_FALSE(shooting->isVisible());
}

TEST_F(RZPObjectAssetCharacterTest, DeathByAnEnemyUnlessInvincible)
{
    struct Case {
        bool invincible;
        bool deathAnimation;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invincible " << c.invincible << " death animation " << c.deathAnimation);
        releaseObjects();
        // The platform destroys a character that touches it.
        platform(GEPoint(0.0f, -20.0f), {{"Collision Type", "kCharacterCollision"}, {"Destroy Type", "kDestroyCollision"}});
        RZModelAssetCharacter* asset = runner();
        if (c.deathAnimation)
            playertest::attribute<RZPAttributeAnimation>(asset, "Defeated Animation")->setValue(simpleAnimation(0.5f));
        RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 60.0f), asset);
        object->setInvincibilityMode(c.invincible);
        int deletions = 0;
        object->subscribeOnEvent(RZPObjectAssetEventDeletion, &deletions, [&](RZPObject*) { deletions++; });
        // Retained so the checks below can read the object after step releases it at state Delete.
        object->retain();
        step(60);
        if (c.invincible) {
            EXPECT_EQ(object->state(), RZPObjectStateRest);
            EXPECT_EQ(deletions, 0);
        } else if (c.deathAnimation) {
            EXPECT_EQ(deletions, 1) << "the half-second death animation has ended";
            EXPECT_EQ(object->state(), RZPObjectStateDelete);
        } else {
            EXPECT_EQ(deletions, 1);
        }
        // Balances the retain above.
        object->release();
    }
}

TEST_F(RZPObjectAssetCharacterTest, ADeadCharacterTouchesNothing)
{
    RZModelAssetCharacter* asset = runner();
    // A 5-second death animation keeps the character dead, and not deleted, through the 60 frames.
    playertest::attribute<RZPAttributeAnimation>(asset, "Defeated Animation")->setValue(simpleAnimation(5.0f));
    ground(0.0f);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 60.0f), asset);
    ASSERT_TRUE(land(object));
    object->setState(RZPObjectStateDead);
    // Once dead, nothing but deletion is taken.
    object->setState(RZPObjectStateRest);
    object->setState(RZPObjectStateJump);
    // After Dead, both the Rest and the Jump states are refused.
    EXPECT_EQ(object->state(), RZPObjectStateDead);
    step(60);
    // A dead body no longer collides, so it falls through the ground.
    EXPECT_LT(object->getPosition().y, -20.0f) << "fell through the ground";
}

TEST_F(RZPObjectAssetCharacterTest, ADeletedCharacterStaysDeletedWhenItsBodyMeetsTheGround)
{
    playertest::setFloat(settings, "Jump Ground Threshold", 0.1f);
    ground(0.0f);
    // Killed in the air: without a death animation it goes on to state 7 at once, and its body
    // falls, touching nothing.
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 300.0f));
    step(1);
    ASSERT_FALSE(object->flags() & RZPObjectAssetCharacterFlagGrounded);
    object->setState(RZPObjectStateDead);
    ASSERT_EQ(object->state(), RZPObjectStateDelete);
    // Its body crosses the ground's top: the grounded test finds the ground under it.
    object->setPhysicsPosition(GEPoint(0.0f, 21.0f));
    step(1);
    EXPECT_EQ(object->state(), RZPObjectStateDelete);
    // Nothing else brings it back either.
    for (RZPObjectState state : {RZPObjectStateRest, RZPObjectStateActive, RZPObjectStateJump, RZPObjectStateDead}) {
        object->setState(state);
        EXPECT_EQ(object->state(), RZPObjectStateDelete) << "taken: state " << state;
    }
}

TEST_F(RZPObjectAssetCharacterTest, ACharacterWithoutShapeStillFalls)
{
    // A shape Box2D cannot take gives no fixture and so no mass: such a body would stand still in
    // the air with Box2D 2.4.
    auto* point = static_cast<RZModelPolygon*>(RZPAttributeShape::createShapeModel(2));
    point->autorelease();
    point->addVertex(GEPoint(0.0f, 0.0f));
    RZModelAssetCharacter* asset = characterAsset(simpleAnimation(), point);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 500.0f), asset);
    ASSERT_NE(object->bodyPhysics(), nullptr);
    EXPECT_EQ(object->bodyPhysics()->GetFixtureList(), nullptr);
    // The body gets a mass even though it has no fixture.
    EXPECT_GT(object->bodyPhysics()->GetMass(), 0.0f);
    step(30);
    EXPECT_LT(object->getPosition().y, 480.0f);
}

TEST_F(RZPObjectAssetCharacterTest, FixedPositionModePullsTowardsTheTarget)
{
    playertest::setBoolean(settings, "Fixed Position", true);
    settings->setGameSpeedCurrent(0.0f);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 300.0f));
    ASSERT_NE(object->bodyPhysics(), nullptr);
    // A joint holds the body in the fixed-position mode.
    ASSERT_NE(object->bodyPhysics()->GetJointList(), nullptr);
    step(30);
    EXPECT_NEAR(object->getPosition().y, 300.0f, 10.0f) << "held up against gravity";
    object->setTargetPosition(GEPoint(200.0f, 300.0f));
    step(120);
    EXPECT_NEAR(object->getPosition().x, 200.0f, 10.0f);
    // The camera sees the box where the joint pulls.
    object->setTargetPosition(GEPoint(400.0f, 300.0f));
    step(1);
    b2AABB box = object->physicsBoundingBox();
    // Points become metres at 0.05 each: a target of 400 points is 20 m along x, where the box is
    // centred after one frame.
    EXPECT_NEAR((box.lowerBound.x + box.upperBound.x) / 2.0f, 400.0f * 0.05f, 0.05f);
}

TEST_F(RZPObjectAssetCharacterTest, ABulletAnimationGivesABulletSpawner)
{
    RZPObjectAssetCharacter* object = shooter();
    RZPObjectAssetUnit* spawner = bulletSpawner(object);
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->isType(RZPObjectTypeCharacter));
    EXPECT_TRUE(spawner->isSpawner());
    EXPECT_EQ(spawner->destroyType(), RZPObjectAssetDestroyEnemies);
    EXPECT_EQ(spawner->damage(), 1.0f);
    ASSERT_NE(spawner->bodyPhysics(), nullptr);
    EXPECT_TRUE(spawner->bodyPhysics()->GetFixtureList()->IsSensor());
    // The bullet models live with the character after the pools drain.
    GEPoolManager::sharedPoolManager()->pop();
    step(2);
    EXPECT_NE(spawner->model()->asset(), nullptr);
}

TEST_F(RZPObjectAssetCharacterTest, BulletsStillFlyingWhenTheirCharacterGoesKeepTheirObstacle)
{
    RZPObjectAssetCharacter* object = shooter();
    RZPObjectAssetUnit* spawner = bulletSpawner(object);
    ASSERT_NE(spawner, nullptr);
    // A bullet made from the spawner's model, as the spawner makes them.
    auto* bullet = static_cast<RZPObjectAssetUnit*>(place(RZPObjectAssetFactory::create(spawner->model())));
    ASSERT_NE(bullet, nullptr);
    step(2);

    // The character goes (the input controller lets it go too) while the bullet flies on.
    object->setState(RZPObjectStateDelete);
    // Without the input controller, nothing else keeps the character.
    RZPInputController::destroy();
    step(1);
    GEPoolManager::sharedPoolManager()->pop();
    ASSERT_FALSE(held(object));
    ASSERT_TRUE(held(bullet));
    ASSERT_NE(bullet->model()->asset(), nullptr);
    auto* obstacle = geDynamicCast<RZModelAssetObstacle>(bullet->model()->asset());
    ASSERT_NE(obstacle, nullptr);
    EXPECT_NE(obstacle->idleAnimation(), nullptr);
    step(30);
    EXPECT_TRUE(held(bullet));
}

} // namespace

namespace {

// The numbers of a line of the data-format reference that the pattern's groups catch.
std::vector<float> numbersIn(const std::string& text, const std::string& pattern)
{
    // Empty when the pattern does not match; std::stof throws if a group holds no number it can
    // read.
    std::smatch match;
    std::vector<float> numbers;
    if (std::regex_search(text, match, std::regex(pattern)))
        for (size_t i = 1; i < match.size(); i++)
            numbers.push_back(std::stof(match[i].str()));
    return numbers;
}

// The lines of the log that a death wrote.
std::vector<std::string> deathLines(const std::string& log)
{
    std::vector<std::string> lines;
    // For each occurrence, the text from the previous newline up to the next one; with no newline
    // before it, rfind gives npos and npos + 1 wraps to 0, and with none after it substr takes the
    // rest of the log.
    for (size_t at = log.find("died at frame"); at != std::string::npos; at = log.find("died at frame", at + 1)) {
        const size_t start = log.rfind('\n', at) + 1;
        lines.push_back(log.substr(start, log.find('\n', at) - start));
    }
    return lines;
}

} // namespace

// What the data-format reference says of a jump holds on a real world: with the "Jump" and the
// "Gravity" of its example, a jump held for one frame (what a --tap gives) rises at twice the
// Jump and as high as it says, and one held for the whole "Jump Timeout" as high as it says.
TEST_F(RZPObjectAssetCharacterTest, AJumpRisesAsTheDataFormatReferenceSays)
{
    const std::string note = rzAttributeNote("RZModelGeneralSettings", "Jump");
    const std::vector<float> given = numbersIn(note, R"(With \{0,(\d+)\} and a "Gravity" of \{0,(-\d+)\})");
    const std::vector<float> tap = numbersIn(note, R"(rises at (\d+) m/s, (\d+) points a frame, to about (\d+) points)");
    const std::vector<float> held = numbersIn(note, R"(15 frames\) to about (\d+) points)");
    ASSERT_EQ(given.size(), 2u) << note;
    ASSERT_EQ(tap.size(), 3u) << note;
    ASSERT_EQ(held.size(), 1u) << note;
    settings->setUpForce(GEPoint(0.0f, given[0]));
    settings->setGravity(GEPoint(0.0f, given[1]));
    // The world was made with gravity -10, so it takes the reference's gravity directly as well as
    // through the settings.
    world->SetGravity(b2Vec2(0.0f, given[1]));
    ground(0.0f);
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 21.0f));

    // The height a jump reaches over the standing position, held for `frames` frames.
    const auto jump = [&](int frames, float* startSpeed) {
        // Each jump starts from a settled landing, 10 frames after grounding.
        EXPECT_TRUE(land(object));
        step(10);
        const float standing = object->getPosition().y;
        object->actionJumpPressed();
        step(1);
        *startSpeed = object->bodyPhysics()->GetLinearVelocity().y;
        // The press ends early if the character lets go of the jump itself, e.g. at its timeout.
        for (int i = 1; i < frames && (object->flags() & RZPObjectAssetCharacterFlagJumpHeld); i++)
            step(1);
        object->actionJumpReleased();
        float top = object->getPosition().y;
        // Measures up to the top, where the vertical velocity stops being positive, for at most
        // 180 frames.
        for (int i = 0; i < 180 && object->bodyPhysics()->GetLinearVelocity().y > 0.0f; i++) {
            step(1);
            top = std::max(top, object->getPosition().y);
        }
        return top - standing;
    };
    float speed = 0.0f;
    const float tapped = jump(1, &speed);
    EXPECT_NEAR(speed, 2.0f * given[0], 1e-3);
    EXPECT_EQ(tap[0], 2.0f * given[0]);
    // m/s to points a frame is times 20 points per metre over 60 frames; e.g. 3 m/s would be 1
    // point a frame.
    EXPECT_NEAR(tap[1], speed * 20.0f / 60.0f, 1e-3);
    EXPECT_NEAR(tapped, tap[2], 5.0f);
    // Held for up to 60 frames, the jump timeout ends it sooner.
    EXPECT_NEAR(jump(60, &speed), held[0], 5.0f);
}

// What the data-format reference says of a body without "points" holds: a character's is a box of
// the size it gives whatever the picture, a unit's fits its idle animation's pictures (16 x 16
// here).
TEST_F(RZPObjectAssetCharacterTest, BodiesWithoutPointsAreAsTheDataFormatReferenceSays)
{
    const std::vector<float> size = numbersIn(rzAttributeNote("RZModelAssetCharacter", "Collision Shape"),
                                              R"(for a character always (\d+) x (\d+) points)");
    ASSERT_EQ(size.size(), 2u);
    // An asset with no shape, so the character's body falls back on the size from the reference.
    RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 500.0f), characterAsset(simpleAnimation(), nullptr));
    RZPObjectAsset* unit = place(RZPObjectAssetFactory::create(unitModel(obstacle(simpleAnimation()), GEPoint(300.0f, 0.0f))));
    ASSERT_NE(unit, nullptr);
    // Box2D keeps a skin of 0.01 m (0.2 points) around a polygon.
    for (auto [body, width, height] : {std::tuple{object->physicsBoundingBox(), size[0], size[1]},
                                       std::tuple{unit->physicsBoundingBox(), 16.0f, 16.0f}}) {
        // Metres become points at 20 each.
        EXPECT_NEAR((body.upperBound.x - body.lowerBound.x) * 20.0f, width, 0.5f);
        EXPECT_NEAR((body.upperBound.y - body.lowerBound.y) * 20.0f, height, 0.5f);
    }
}

// Each death writes one line naming the character, the frame, where it died and what killed it:
// the unit it touched, or the cause the game gave when it killed every character (the camera's
// deadly edges); an invincible character that survives writes none.
TEST_F(RZPObjectAssetCharacterTest, EachDeathLogsOneLineNamingWhatKilledIt)
{
    struct Case {
        const char* name;
        bool invincible;
        bool byTheGame;
    };
    const Case cases[] = {{"an enemy", false, false}, {"an enemy, invincible", true, false}, {"the game", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseObjects();
        RZPObjectAsset* enemy =
            platform(GEPoint(0.0f, -20.0f), {{"Collision Type", "kCharacterCollision"},
                                             {"Destroy Type", c.byTheGame ? "kDestroyNo" : "kDestroyCollision"}});
        RZPObjectAssetCharacter* object = character(GEPoint(0.0f, 60.0f));
        object->setInvincibilityMode(c.invincible);
        // The asset the player's choice gave the character.
        const std::string who = object->model()->asset()->logName() + " \"Runner\" died at frame ";
        // The capture starts after the character is made, so only lines written during the steps
        // below are counted.
        testsupport::LogCapture log;
        step(60);
        if (c.byTheGame)
            RZPInputController::shared()->killAllCharacters("it left the frame");
        step(1);
        const std::vector<std::string> lines = deathLines(log.out());
        if (c.invincible) {
            EXPECT_TRUE(lines.empty()) << log.out();
            // An invincible character writes no line, so the cause checks are skipped.
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << log.out();
        EXPECT_NE(lines[0].find("[RZPObjectAssetCharacter] " + who), std::string::npos) << lines[0];
        const std::string cause = c.byTheGame ? ": it left the frame"
                                              : ": it touched " + enemy->model()->logName() + " (" +
                                                    enemy->model()->asset()->logName() +
                                                    " \"Obstacle\"), which destroys characters (its \"Destroy Type\")";
        EXPECT_NE(lines[0].find(cause), std::string::npos) << lines[0];
    }
}
