/*
 * Tests the placed unit model and the placed character model. It covers the declared defaults of a
 * freshly made unit, what the "world" data set gives two loaded units, and the readers that answer
 * through the unit's obstacle asset, with zero or null when there is no asset. It also covers the
 * setters the character runtime uses to build a bullet spawner from a unit and an obstacle, a
 * placed character's readings through its character asset, and the kind each key of every unit
 * enumeration gives. Tests that need data load the fixture themselves; the others work on freshly
 * made models.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;

namespace {

// No extra state: tests that need the data set call loadFixture themselves.
class RZModelObjectAssetUnitTest : public modeltest::ModelControllerFixture {};

TEST_F(RZModelObjectAssetUnitTest, DefaultsAreTheDeclaredKeys)
{
    auto* unit = make<RZModelObjectAssetUnit>();
    // Each case pairs the key a reader returned with the key expected, so one loop checks them
    // all.
    struct Case {
        std::string value;
        const char* expected;
    };
    const Case cases[] = {
        {unit->objectType().m_sString, "kPlatformObjectType"},
        {unit->movementType().m_sString, "kMovementLinear"},
        {unit->collisionType().m_sString, "kCharacterCollision"}, // not the first item
        {unit->destroyType().m_sString, "kDestroyNo"},
        {unit->wakeUpType().m_sString, "kNoWakeup"},
        {unit->sleepType().m_sString, "kNoWakeup"},
        {unit->spawnTrigger().m_sString, "kTimeBasedSpawning"},
        {unit->spawnAction().m_sString, "kPermanentSpawning"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected);
    // Numeric and boolean defaults of a fresh unit, from its declaration rather than from data.
    EXPECT_EQ(unit->spawnRate(), 1.0f);
    EXPECT_EQ(unit->spawnDistance(), 50.0f);
    EXPECT_FALSE(unit->isSpawner());
    EXPECT_FALSE(unit->spawnAutoRotate());
    // Without an asset every asset reader answers nothing.
    EXPECT_EQ(unit->obstacleAsset(), nullptr);
    // The damage, sound and shape readers go through the obstacle asset, so with none they give 0
    // or null.
    EXPECT_EQ(unit->damage(), 0.0f);
    EXPECT_EQ(unit->deathSound(), nullptr);
    EXPECT_EQ(unit->collisionShape(), nullptr);
    EXPECT_EQ(unit->collisionShapeType(), 0);
}

TEST_F(RZModelObjectAssetUnitTest, DataAndObstacle)
{
    loadFixture("world");
    auto* unit = model<RZModelObjectAssetUnit>(51);
    auto* other = model<RZModelObjectAssetUnit>(52);
    ASSERT_TRUE(unit && other);
    EXPECT_EQ(unit->collisionType().m_sString, "kCharacterCollision");
    // A present sub-dictionary without "selectedStringValue" is the empty key.
    EXPECT_EQ(other->collisionType().m_sString, "");
    EXPECT_EQ(other->objectType().m_sString, "kWheelObjectType");
    // This wake-up key goes with a wake-up distance of 300; the last test shows it gives the
    // ByDistance kind.
    EXPECT_EQ(unit->wakeUpType().m_sString, "kTimeBasedWakeup");
    EXPECT_EQ(unit->wakeUpDistance(), 300.0f);
    EXPECT_TRUE(unit->isSpawner());
    // Each call draws a new value, so the range is checked over 200 draws; a single draw could
    // land inside the range by chance.
    for (int i = 0; i < 200; i++) {
        float distance = unit->sleepDistanceVariated();
        EXPECT_GE(distance, 80.0f);
        EXPECT_LT(distance, 120.0f);
    }
    // The readers through the obstacle; a death sound that names an animation reads as none.
    EXPECT_EQ(unit->health(), 5.0f);
    EXPECT_EQ(unit->damage(), 2.0f);
    EXPECT_EQ(unit->idleAnimation(), model<RZModelAnimation>(12));
    EXPECT_EQ(unit->idleSound(), model<RZModelSound>(13));
    EXPECT_EQ(unit->deathSound(), nullptr);
    EXPECT_EQ(unit->wakeUpSound(), nullptr);

    // The attributes that the unit shows once read (authoring flags).
    for (const char* shown : {"Wakeup Distance", "Spawn Rate", "Sleep Distance"}) {
        // The same three attributes are checked on both units, so a flag that never changed would
        // show up as a failure on one of them.
        EXPECT_TRUE(modeltest::attributeNamed(unit, shown)->isVisible()) << shown;
        EXPECT_FALSE(modeltest::attributeNamed(other, shown)->isVisible()) << shown;
    }
    EXPECT_FALSE(modeltest::attributeNamed(unit, "Asset")->isVisible());
}

// The character runtime makes a bullet spawner from a unit and an obstacle of its own.
TEST_F(RZModelObjectAssetUnitTest, BulletSpawnerSetters)
{
    auto* bullet = make<RZModelObjectAssetUnit>();
    // The name given here becomes the obstacle's name, which the last check of this test reads
    // back.
    auto* obstacle = make<RZModelAssetObstacle>("Bullet");
    auto* animation = make<RZModelAnimation>();
    obstacle->setDamage(1.0f);
    obstacle->setIdleAnimation(animation);
    obstacle->setIdleAnimation(nullptr); // ignored
    bullet->setAsset(obstacle);
    bullet->setSpawner(true);
    bullet->setSpawnRate(0.25f);
    bullet->setLinearVelocity(GEPoint(300, 0));
    bullet->setCollisionType("kNoCollision");
    bullet->setDestroyType("kDestroyEnemyCollision");
    bullet->setSpawnAction("kShootingSpawning");
    EXPECT_EQ(bullet->damage(), 1.0f);
    // The idle animation is still the first one, because setting null afterwards was ignored.
    EXPECT_EQ(bullet->idleAnimation(), animation);
    EXPECT_TRUE(bullet->isSpawner());
    EXPECT_EQ(bullet->spawnRate(), 0.25f);
    // The velocity is read for index 0, the same index the character test uses for position.
    EXPECT_EQ(bullet->linearVelocity(0), GEPoint(300, 0));
    EXPECT_EQ(bullet->collisionType().m_sString, "kNoCollision");
    EXPECT_EQ(bullet->destroyType().m_sString, "kDestroyEnemyCollision");
    EXPECT_EQ(bullet->spawnAction().m_sString, "kShootingSpawning");
    EXPECT_EQ(obstacle->name().m_sString, "Bullet");
}

TEST_F(RZModelObjectAssetUnitTest, CharactersForwardToTheirAsset)
{
    auto* fresh = make<RZModelAssetCharacter>();
    // A fresh character asset casts a shadow and does not tilt by default.
    EXPECT_TRUE(fresh->isCastShadow());
    EXPECT_FALSE(fresh->autoTilt());
    EXPECT_EQ(fresh->name().m_sString, "Untitled");

    loadFixture("world");
    auto* placed = model<RZModelObjectAssetCharacter>(61);
    auto* character = model<RZModelAssetCharacter>(21);
    ASSERT_TRUE(placed && character);
    // The price is read from the character asset itself; the readings below go through the placed
    // character.
    EXPECT_EQ(character->price(), 100.0f);
    EXPECT_EQ(placed->deathCameraShake(), 0.5f);
    EXPECT_EQ(placed->idleAnimation(), model<RZModelAnimation>(12));
    EXPECT_EQ(placed->jumpSound(), model<RZModelSound>(13));
    // A death animation the data does not give reads as null.
    EXPECT_EQ(placed->deathAnimation(), nullptr);
    EXPECT_EQ(placed->position(0), GEPoint(100, 200));
    // A placed character is never copied.
    EXPECT_EQ(placed->duplicated(), nullptr);
}

// Every enumeration of a unit is read once into a kind that the runtime switches on when it makes,
// wakes and spawns units: each offered key gives its kind, any other key Unknown (the runtime's
// own default). "kNoWakeup" is offered by both "Wake Up" and "Sleep".
TEST_F(RZModelObjectAssetUnitTest, EveryOfferedKeyGivesItsKind)
{
    using Unit = RZModelObjectAssetUnit;
    auto* unit = make<Unit>();
    // The last key of each table is one the attribute does not offer and must give Unknown.
    modeltest::expectReadings(unit, "Object Type", &Unit::objectKind,
                              {{"kPlatformObjectType", RZUnitObjectType::Platform},
                               {"kPhysicsObjectType", RZUnitObjectType::PhysicsObject},
                               {"kEnemyObjectType", RZUnitObjectType::Enemy},
                               {"kBulletObjectType", RZUnitObjectType::EnemyBullet},
                               {"kBulletCharacterObjectType", RZUnitObjectType::CharacterBullet},
                               {"kDecorationObjectType", RZUnitObjectType::Decoration},
                               {"kWheelObjectType", RZUnitObjectType::Wheel},
                               {"kEnemy", RZUnitObjectType::Unknown}});
    // The linear movement key gives the Fixed kind, and a key actually named "kMovementFixed"
    // gives Unknown.
    modeltest::expectReadings(unit, "Movement Type", &Unit::movementKind,
                              {{"kMovementLinear", RZUnitMovement::Fixed},
                               {"kMovementPhysics", RZUnitMovement::Physics},
                               {"kMovementFixed", RZUnitMovement::Unknown}});
    modeltest::expectReadings(unit, "Collision Type", &Unit::collisionKind,
                              {{"kNoCollision", RZUnitCollision::None},
                               {"kCharacterCollision", RZUnitCollision::Character},
                               {"", RZUnitCollision::Unknown}});
    modeltest::expectReadings(unit, "Destroy Type", &Unit::destroyKind,
                              {{"kDestroyNo", RZUnitDestroy::None},
                               {"kDestroyCollision", RZUnitDestroy::Character},
                               {"kDestroyEnemyCollision", RZUnitDestroy::Enemy},
                               {"kDestroyAllCollision", RZUnitDestroy::All},
                               {"kDestroyAll", RZUnitDestroy::Unknown}});
    modeltest::expectReadings(unit, "Wake Up", &Unit::wakeUpKind,
                              {{"kNoWakeup", RZUnitWakeUp::None},
                               {"kTimeBasedWakeup", RZUnitWakeUp::ByDistance},
                               {"kCollisionBasedWakeup", RZUnitWakeUp::ByCollision},
                               {"kDistanceBasedSleep", RZUnitWakeUp::Unknown}});
    modeltest::expectReadings(unit, "Sleep", &Unit::sleepKind,
                              {{"kNoWakeup", RZUnitSleep::None},
                               {"kDistanceBasedSleep", RZUnitSleep::ByDistance},
                               {"kTimeBasedWakeup", RZUnitSleep::Unknown}});
    modeltest::expectReadings(unit, "Spawn Trigger", &Unit::spawnTriggerKind,
                              {{"kTimeBasedSpawning", RZUnitSpawnTrigger::ByTime},
                               {"kDistanceBasedSpawning", RZUnitSpawnTrigger::ByDistance},
                               {"kDistanceSpawning", RZUnitSpawnTrigger::Unknown}});
    modeltest::expectReadings(unit, "Spawn Action", &Unit::spawnActionKind,
                              {{"kPermanentSpawning", RZUnitSpawnAction::Permanent},
                               {"kShootingSpawning", RZUnitSpawnAction::Shooting},
                               {"kNonResetShootingSpawning", RZUnitSpawnAction::SingleShooting},
                               {"kJumpingSpawning", RZUnitSpawnAction::Jumping},
                               {"kJumping", RZUnitSpawnAction::Unknown}});
    // The character's bullet spawner sets its keys through the setters.
    unit->setCollisionType("kNoCollision");
    unit->setDestroyType("kDestroyEnemyCollision");
    unit->setSpawnAction("kShootingSpawning");
    // The kinds follow keys set through the setters just as they follow keys read from data.
    EXPECT_EQ(unit->collisionKind(), RZUnitCollision::None);
    EXPECT_EQ(unit->destroyKind(), RZUnitDestroy::Enemy);
    EXPECT_EQ(unit->spawnActionKind(), RZUnitSpawnAction::Shooting);
}

} // namespace
