// Units on a real Box2D world driven frame by frame: values from the model, waking, one-way
// platforms (decided per contact), damage between units, death, spawning and extents.
#include "game/player/objects/RZPObjectAssetUnit.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "tests/game/player/objects/ActorTestSupport.h"

using namespace ge;

namespace {

// A unit that records the angles it spawns with (the copies themselves go to the running scene).
class RecordingSpawner : public RZPObjectAssetUnit {
public:
    // Built through the factory's make, so the recorder goes through the same set-up as a
    // factory-made unit.
    static RecordingSpawner* create(RZModelObjectAssetUnit* model)
    {
        return RZPObjectAssetFactory::make<RecordingSpawner>(model);
    }
    using RZPObjectAssetUnit::RZPObjectAssetUnit;
    // Records the angle and then still calls the base, so real copies are spawned and every timing
    // rule stays as it is.
    void spawnObject(float angle) override
    {
        angles.push_back(angle);
        RZPObjectAssetUnit::spawnObject(angle);
    }
    std::vector<float> angles;
};

class RZPObjectAssetUnitTest : public actortest::ActorTest {
protected:
    // An asset that is passed in wins over the shape. Otherwise a 40 x 20 box is used. The cast
    // assumes that the factory makes a unit for a unit model.
    RZPObjectAssetUnit* unit(GEPoint position, std::vector<std::pair<std::string, std::string>> keys,
                             RZModelPolygon* shape = nullptr, RZModelAssetObstacle* asset = nullptr)
    {
        if (!asset)
            asset = obstacle(simpleAnimation(), shape ? shape : box(40.0f, 20.0f));
        return static_cast<RZPObjectAssetUnit*>(RZPObjectAssetFactory::create(unitModel(asset, position, keys)));
    }
};

TEST_F(RZPObjectAssetUnitTest, ValuesFromTheModelKeys)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> keys;
        int32_t assetType, collision, destroy;
        float wakeUpDistance;
        bool linear;
    };
    // The second row has no Collision Type key and still expects 1, while the unknown value in the
    // last row gives 0. A collision wake-up reports -3000, time-based reports the model's 250, and
    // the others 3000. Only kMovementPhysics clears the linear flag.
    const Case cases[] = {
        {{{"Object Type", "kEnemyObjectType"}, {"Collision Type", "kCharacterCollision"},
          {"Destroy Type", "kDestroyCollision"}, {"Wake Up", "kCollisionBasedWakeup"}, {"Movement Type", "kMovementLinear"}},
         2, 1, 1, -3000.0f, true},
        {{{"Object Type", "kDecorationObjectType"}, {"Destroy Type", "kDestroyAllCollision"}, {"Wake Up", "kNoWakeup"},
          {"Movement Type", "kMovementPhysics"}},
         3, 1, 3, 3000.0f, false},
        {{{"Object Type", "kPlatformObjectType"}, {"Destroy Type", "kDestroyEnemyCollision"}, {"Wake Up", "kTimeBasedWakeup"},
          {"Collision Type", "kNoCollision"}},
         1, 0, 2, 250.0f, true},
        // Keys the runtime does not know fall back on its defaults.
        {{{"Object Type", "kSomethingElse"}, {"Collision Type", "kOther"}, {"Destroy Type", "kOther"}, {"Wake Up", "kOther"}},
         0, 0, 0, 3000.0f, true},
    };
    for (const Case& c : cases) {
        RZModelObjectAssetUnit* model = unitModel(obstacle(simpleAnimation(), box(10, 10)), GEPoint(), c.keys);
        // Set on every model, but only the time-based row reports this value as its wake-up
        // distance.
        playertest::setFloat(model, "Wakeup Distance", 250.0f);
        auto* object = static_cast<RZPObjectAssetUnit*>(RZPObjectAssetFactory::create(model));
        SCOPED_TRACE(c.keys.front().second);
        EXPECT_EQ(object->assetType(), c.assetType);
        EXPECT_EQ(object->collisionType(), c.collision);
        EXPECT_EQ(object->destroyType(), c.destroy);
        EXPECT_EQ(object->wakeUpDistance(), c.wakeUpDistance);
        EXPECT_EQ(object->isMovementTypeLinear(), c.linear);
        // A shadow is cast exactly when the collision type is non-zero.
        EXPECT_EQ(object->isCastShadow(), c.collision != 0);
    }
}

// No body is made for a linear unit without collision, or for an obstacle with no animation, which
// also has a zero-width content rectangle. A colliding unit gets a solid fixture, and a unit
// marked as a spawner gets a sensor.
TEST_F(RZPObjectAssetUnitTest, AUnitThatCannotMoveOrTouchHasNoBody)
{
    RZPObjectAssetUnit* still = place(unit(GEPoint(), {{"Movement Type", "kMovementLinear"}, {"Collision Type", "kNoCollision"}}));
    EXPECT_EQ(still->bodyPhysics(), nullptr);
    RZModelObjectAssetUnit* bare = unitModel(obstacle(nullptr, box(10, 10)), GEPoint(), {{"Collision Type", "kCharacterCollision"}});
    auto* withoutAnimation = place(static_cast<RZPObjectAssetUnit*>(RZPObjectAssetFactory::create(bare)));
    EXPECT_EQ(withoutAnimation->bodyPhysics(), nullptr);
    EXPECT_EQ(withoutAnimation->contentRect().size.width, 0.0f);
    RZPObjectAssetUnit* solid = place(unit(GEPoint(), {{"Collision Type", "kCharacterCollision"}}));
    ASSERT_NE(solid->bodyPhysics(), nullptr);
    EXPECT_FALSE(solid->bodyPhysics()->GetFixtureList()->IsSensor());
    RZPObjectAssetUnit* spawner = unit(GEPoint(), {{"Collision Type", "kCharacterCollision"}});
    // Marked before place, because the fixture is made when the unit is placed and its sensor flag
    // is taken from this mark then.
    spawner->setSpawner(true);
    place(spawner);
    ASSERT_NE(spawner->bodyPhysics(), nullptr);
    EXPECT_TRUE(spawner->bodyPhysics()->GetFixtureList()->IsSensor());
}

// A collision-woken block stays static when another unit lands on it and turns dynamic only after
// a character touches it.
TEST_F(RZPObjectAssetUnitTest, ACollisionWokenUnitWaitsForACharacter)
{
    RZPObjectAssetUnit* block = place(unit(GEPoint(0.0f, 100.0f), {{"Wake Up", "kCollisionBasedWakeup"},
                                                                    {"Movement Type", "kMovementPhysics"},
                                                                    {"Collision Type", "kCharacterCollision"}},
                                           box(200.0f, 20.0f)));
    RZPObjectAssetUnit* other = place(unit(GEPoint(-60.0f, 160.0f), {{"Movement Type", "kMovementPhysics"},
                                                                     {"Collision Type", "kCharacterCollision"}}));
    // Another unit lands on it: it stays where it is.
    step(60);
    ASSERT_EQ(other->bodyPhysics()->GetType(), b2_dynamicBody);
    EXPECT_EQ(block->bodyPhysics()->GetType(), b2_staticBody);
    EXPECT_FALSE(block->isWakeUp());

    RZPObjectAsset* character =
        place(RZPObjectAssetFactory::create(characterModel(characterAsset(simpleAnimation(), box(20.0f, 40.0f)), GEPoint(60.0f, 150.0f))));
    // Steps one frame at a time and stops as soon as the block turns dynamic, with 120 frames as
    // the cap.
    for (int i = 0; i < 120 && block->bodyPhysics()->GetType() == b2_staticBody; i++)
        step(1);
    ASSERT_NE(character->bodyPhysics(), nullptr);
    EXPECT_TRUE(block->isWakeUp());
    EXPECT_EQ(block->bodyPhysics()->GetType(), b2_dynamicBody);
}

// A platform with the one-way vector (0, -1) blocks another body only when that body's bottom is
// less than some depth below the platform's top. Here that depth lies between 0.95 and 1.5 m.
TEST_F(RZPObjectAssetUnitTest, OneWayPassageByHowFarTheOtherReachesBelowTheTop)
{
    // A platform solid from above: its top edge is at y = 10 points (0.5 m).
    struct Case {
        float bottomAboveTop; // metres; negative: below the platform's top
        bool collides;
    };
    const Case cases[] = {{1.0f, true}, {0.0f, true}, {-0.5f, true}, {-0.95f, true}, {-1.5f, false}, {-3.0f, false}};
    RZPObjectAssetUnit* platform =
        place(unit(GEPoint(), {{"Collision Type", "kCharacterCollision"}}, box(200.0f, 20.0f, GEPoint(0.0f, -1.0f))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottomAboveTop);
        // The centre is the top (10) plus the depth in points (metres x 20) plus half the 20-point
        // box. For example, -0.95 gives 10 - 19 + 10 = 1, so the bottom is at -9 and the box still
        // collides; -1.5 gives a bottom at -20, and the box passes.
        const float centre = 10.0f + c.bottomAboveTop * 20.0f + 10.0f;
        RZPObjectAssetUnit* other = place(unit(GEPoint(0.0f, centre), {{"Collision Type", "kCharacterCollision"}}, box(20.0f, 20.0f)));
        EXPECT_EQ(platform->collisionTest(other), c.collides);
    }
    // Without a one-way vector everything collides.
    RZPObjectAssetUnit* plain = place(unit(GEPoint(), {{"Collision Type", "kCharacterCollision"}}, box(200.0f, 20.0f)));
    RZPObjectAssetUnit* below = place(unit(GEPoint(0.0f, -200.0f), {{"Collision Type", "kCharacterCollision"}}, box(20.0f, 20.0f)));
    EXPECT_TRUE(plain->collisionTest(below));
}

// The passing decision is kept per contact. A box rising through the platform must not make the
// box resting on it fall, and the resting box must not stop the rising one.
TEST_F(RZPObjectAssetUnitTest, OneWayDecisionsAreKeptPerContact)
{
    // One box rests on a one-way platform while another rises through it from below at the same
    // time: the box from below passes, and the one on top stays on top.
    place(unit(GEPoint(), {{"Collision Type", "kCharacterCollision"}}, box(400.0f, 20.0f, GEPoint(0.0f, -1.0f))));
    const std::vector<std::pair<std::string, std::string>> moving = {{"Movement Type", "kMovementPhysics"},
                                                                     {"Collision Type", "kCharacterCollision"}};
    // Starts one point above resting height. It settles at y = 20, the platform's top (10) plus
    // its own half height (10).
    RZPObjectAssetUnit* resting = place(unit(GEPoint(-100.0f, 21.0f), moving, box(20.0f, 20.0f)));
    step(20);
    ASSERT_EQ(resting->bodyPhysics()->GetType(), b2_dynamicBody);
    EXPECT_NEAR(resting->getPosition().y, 20.0f, 1.0f);

    RZModelObjectAssetUnit* riserModel = unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(100.0f, -60.0f), moving);
    // A physics unit given an initial upward velocity, so it is still moving when it reaches the
    // platform from below.
    playertest::setPoint(riserModel, "Linear Velocity", GEPoint(0.0f, 12.0f));
    RZPObjectAsset* riser = place(RZPObjectAssetFactory::create(riserModel));
    float highest = riser->getPosition().y;
    for (int i = 0; i < 60; i++) {
        step(1);
        highest = std::max(highest, riser->getPosition().y);
        EXPECT_NEAR(resting->getPosition().y, 20.0f, 1.0f) << "frame " << i;
    }
    EXPECT_GT(highest, 40.0f) << "the rising box passed the platform";
}

// An enemy killer falling onto an enemy kills it and is killed by it in the same contact. Both
// then turn their fixtures into sensors and are deleted after their half-second defeated
// animation.
TEST_F(RZPObjectAssetUnitTest, UnitsThatDestroyEachOtherBothDieAndFallThrough)
{
    RZModelAssetObstacle* enemy = obstacle(simpleAnimation(), box(40.0f, 20.0f));
    RZModelAssetObstacle* hunter = obstacle(simpleAnimation(), box(40.0f, 20.0f));
    for (RZModelAssetObstacle* asset : {enemy, hunter}) {
        playertest::setFloat(asset, "Health", 1.0f);
        playertest::setFloat(asset, "Damage", 1.0f);
        playertest::attribute<RZPAttributeAnimation>(asset, "Defeated Animation")->setValue(simpleAnimation(0.5f, false));
    }
    RZPObjectAssetUnit* standing = place(unit(GEPoint(0.0f, 0.0f), {{"Destroy Type", "kDestroyCollision"},
                                                                    {"Wake Up", "kCollisionBasedWakeup"},
                                                                    {"Collision Type", "kCharacterCollision"}},
                                              nullptr, enemy));
    // Starts 40 points above the standing unit; with both boxes 20 points high, the gap is 20
    // points.
    RZPObjectAssetUnit* falling = place(unit(GEPoint(0.0f, 40.0f), {{"Destroy Type", "kDestroyEnemyCollision"},
                                                                    {"Movement Type", "kMovementPhysics"},
                                                                    {"Collision Type", "kCharacterCollision"}},
                                             nullptr, hunter));
    int frames = 0;
    // Stops once the falling unit leaves the rest state, or after 120 frames if no contact kills
    // it.
    while (falling->state() == RZPObjectStateRest && frames < 120) {
        step(1);
        frames++;
    }
    EXPECT_EQ(falling->state(), RZPObjectStateDead);
    EXPECT_EQ(standing->state(), RZPObjectStateDead);
    EXPECT_TRUE(falling->bodyPhysics()->GetFixtureList()->IsSensor());
    // The death animation runs half a second, then the units go.
    step(40);
    EXPECT_FALSE(held(falling));
    EXPECT_FALSE(held(standing));
}

// With no defeated animation, setKilled leads to deletion in the next update: one deletion event,
// and the scene no longer holds the unit.
TEST_F(RZPObjectAssetUnitTest, WithoutADeathAnimationDeathIsDeletion)
{
    RZPObjectAssetUnit* object = place(unit(GEPoint(), {{"Collision Type", "kCharacterCollision"}}));
    int deletions = 0;
    object->subscribeOnEvent(RZPObjectAssetEventDeletion, &deletions, [&](RZPObject*) { deletions++; });
    object->setKilled(true);
    step(1);
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(held(object));
}

// Permanent spawning starts on its own. Shooting spawning needs setSpawnEnabled, and so does
// jumping spawning in the row that enables it. Spawns then repeat every 0.25 s, which is checked
// as a gap of 14 to 16 frames.
TEST_F(RZPObjectAssetUnitTest, TimedSpawnersSpawnAtOnceThenEveryRate)
{
    struct Case {
        const char* action;
        bool enable;
        int expectedFirst; // -1: never
    };
    const Case cases[] = {{"kPermanentSpawning", false, 0}, {"kShootingSpawning", false, -1}, {"kShootingSpawning", true, 0},
                          {"kJumpingSpawning", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << (c.enable ? " enabled" : ""));
        RZModelObjectAssetUnit* model = unitModel(obstacle(simpleAnimation(), box(20, 20)), GEPoint(),
                                                  {{"Spawn Action", c.action}, {"Collision Type", "kCharacterCollision"}});
        playertest::setFloat(model, "Spawn Rate", 0.25f);
        RecordingSpawner* spawner = RecordingSpawner::create(model);
        spawner->setSpawner(true);
        if (c.enable)
            spawner->setSpawnEnabled(true);
        place(spawner);
        std::vector<int> frames;
        // Records the index of each frame in which at least one angle was added. The gaps between
        // these frames are what is compared.
        for (int i = 0; i < 61; i++) {
            const size_t before = spawner->angles.size();
            step(1);
            if (spawner->angles.size() > before)
                frames.push_back(i);
        }
        if (c.expectedFirst < 0) {
            EXPECT_TRUE(spawner->angles.empty());
            continue;
        }
        // The first copy comes in the update that placed the spawner (woken by distance there).
        ASSERT_GE(frames.size(), 3u);
        // The first gap sets the rhythm, and every later gap must equal it exactly.
        const int gap = frames[1] - frames[0];
        EXPECT_GE(gap, 14);
        EXPECT_LE(gap, 16);
        for (size_t i = 2; i < frames.size(); i++)
            EXPECT_EQ(frames[i] - frames[i - 1], gap);
        // Without auto-rotate, every copy is spawned at angle 0.
        for (float angle : spawner->angles)
            EXPECT_EQ(angle, 0.0f);
    }
}

// A distance-triggered spawner spawns one copy for each 50 points it travels, turned to face its
// direction of motion.
TEST_F(RZPObjectAssetUnitTest, DistanceSpawnersSpawnByTheWayTravelled)
{
    RZModelObjectAssetUnit* model = unitModel(obstacle(simpleAnimation(), box(20, 20)), GEPoint(1000.0f, 0.0f),
                                              {{"Spawn Action", "kPermanentSpawning"}, {"Spawn Trigger", "kDistanceBasedSpawning"},
                                               {"Movement Type", "kMovementLinear"}, {"Collision Type", "kCharacterCollision"}});
    playertest::setFloat(model, "Spawn Distance", 50.0f);
    playertest::setBoolean(model, "Spawn Auto Rotate", true);
    playertest::setPoint(model, "Linear Velocity", GEPoint(3.0f, 0.0f));
    RecordingSpawner* spawner = RecordingSpawner::create(model);
    spawner->setSpawner(true);
    // Hung under a linker, it moves by its own velocity (a spawner's body never turns dynamic).
    spawner->setLinked(true);
    place(spawner);
    // Far from the origin, where the last spawn position starts: a copy at once.
    ASSERT_EQ(spawner->angles.size(), 1u);
    const float start = spawner->getPosition().x;
    step(120);
    const float travelled = spawner->getPosition().x - start;
    ASSERT_GT(travelled, 100.0f);
    // Apart from the copy made at placement, the count matches the whole 50-point steps travelled,
    // within one. For example, 180 points gives 3, and 1 to 4 are accepted.
    EXPECT_NEAR(float(spawner->angles.size() - 1), std::floor(travelled / 50.0f), 1.0f);
    // Moving along +x: the copies are turned by a quarter turn.
    for (float angle : spawner->angles)
        EXPECT_NEAR(angle, float(M_PI) / 2.0f, 1e-4f);
}

TEST_F(RZPObjectAssetUnitTest, ContentRectangleFollowsScaleAndPlace)
{
    // The content rectangle is 16 by 16 points before scaling (32 / 2 and 48 / 3), so it is not
    // taken from the 40 x 20 shape.
    RZPObjectAssetUnit* object = unit(GEPoint(100.0f, 50.0f), {});
    object->setScaleX(2.0f);
    object->setScaleY(-3.0f);
    // Recomputed on demand after the scale change. The negative y scale still gives a positive
    // height of 48.
    object->updateContentRect();
    GERect rect = object->contentRect();
    EXPECT_EQ(rect.size.width, 32.0f);
    EXPECT_EQ(rect.size.height, 48.0f);
    EXPECT_EQ(rect.getMidX(), 100.0f);
    EXPECT_EQ(rect.getMidY(), 50.0f);
    // Under another node (a linker's parent) the rectangle lies where the unit is in the camera.
    GENode* camera = GENode::create();
    camera->setPosition(GEPoint(-500.0f, 0.0f));
    GENode* holder = GENode::create();
    holder->setPosition(GEPoint(10.0f, 20.0f));
    camera->addChild(holder);
    holder->addChild(object);
    // With a camera node set, the rectangle is placed relative to the camera: the holder's (10,
    // 20) is added to the unit's (100, 50), while the camera's own -500 is left out.
    object->setCameraNode(camera);
    rect = object->contentRect();
    EXPECT_NEAR(rect.getMidX(), 110.0f, 1e-3f);
    EXPECT_NEAR(rect.getMidY(), 70.0f, 1e-3f);
}

// Marking a unit as a spawner hides its idle animation child, and unmarking shows it again. Hidden
// state and z order are passed down to that child. Setting the delete state a second time raises
// no second event.
TEST_F(RZPObjectAssetUnitTest, SpawnerHidesItsAnimationsAndUnchangedStatesAreIgnored)
{
    RZPObjectAssetUnit* object = unit(GEPoint(), {{"Collision Type", "kCharacterCollision"}});
    RZPAnimationObject* idle = nullptr;
    // Keeps the last animation child found; the unit needs at least one for the checks below.
    for (GEObject* child : *object->getChildren())
        if (auto* animation = dynamic_cast<RZPAnimationObject*>(child))
            idle = animation;
    ASSERT_NE(idle, nullptr);
    object->setSpawner(true);
    EXPECT_FALSE(idle->isVisible());
    object->setSpawner(false);
    EXPECT_TRUE(idle->isVisible());
    object->setHidden(true);
    EXPECT_FALSE(idle->isVisible());
    object->setZOrder(12);
    EXPECT_EQ(idle->getZOrder(), 12);
    int told = 0;
    object->subscribeOnEvent(RZPObjectAssetEventDeletion, &told, [&](RZPObject*) { told++; });
    object->setState(RZPObjectStateDelete);
    object->setState(RZPObjectStateDelete);
    EXPECT_EQ(told, 1);
}

} // namespace
