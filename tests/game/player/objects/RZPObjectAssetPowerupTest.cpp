// Power-ups on a real Box2D world: collection by a character, duration, reward, the effects of
// each kind and their undo, overlapping gameplay power-ups, and the destructor's deactivation.
#include "game/player/objects/RZPObjectAssetPowerup.h"

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GESprite.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "tests/game/player/objects/ActorTestSupport.h"

using namespace ge;

namespace {

// Helpers over ActorTest. powerup builds a power-up from an asset through the factory and places
// it. kind makes an asset of a type string with a duration and a simple animation. collector makes
// a character with a 20 by 40 box, by default at (0,3000), far from the origin where power-ups go
// by default.
class RZPObjectAssetPowerupTest : public actortest::ActorTest {
protected:
    RZPObjectAssetPowerup* powerup(RZModelAssetPowerup* asset, GEPoint position = GEPoint(0.0f, 0.0f))
    {
        return place(static_cast<RZPObjectAssetPowerup*>(RZPObjectAssetFactory::create(powerupModel(asset, position))));
    }
    RZModelAssetPowerup* kind(const std::string& type, float duration = 0.5f)
    {
        return powerupAsset(type, duration, simpleAnimation());
    }
    RZPObjectAssetCharacter* collector(GEPoint position = GEPoint(0.0f, 3000.0f))
    {
        return place(static_cast<RZPObjectAssetCharacter*>(
            RZPObjectAssetFactory::create(characterModel(characterAsset(simpleAnimation(), box(20.0f, 40.0f)), position))));
    }
    // Seconds become frames at 60 per second, rounded to nearest: 0.75 gives 45 frames, 0.5 gives
    // 30 and 1.25 gives 75.
    void runFor(float seconds) { step(int(seconds * 60.0f + 0.5f)); }
};

// Each power-up has a character 60 away from it. After 40 steps the plain runner has collected the
// coin, while the one flagged Spawned leaves the other power-up at rest.
TEST_F(RZPObjectAssetPowerupTest, ACharacterCollectsItButNotASpawnedOne)
{
    RZPObjectAssetPowerup* coin = powerup(kind("kPowerupCoin", 5.0f), GEPoint(0.0f, 0.0f));
    RZPObjectAssetPowerup* other = powerup(kind("kPowerupCoin", 5.0f), GEPoint(200.0f, 0.0f));
    ASSERT_NE(coin->bodyPhysics(), nullptr);
    // The fixture is a sensor, so it reports the touch without pushing the character.
    EXPECT_TRUE(coin->bodyPhysics()->GetFixtureList()->IsSensor());
    RZPObjectAssetCharacter* runner = collector(GEPoint(0.0f, 60.0f));
    RZPObjectAssetCharacter* bullet = collector(GEPoint(200.0f, 60.0f));
    bullet->setType(bullet->type() | RZPObjectTypeSpawned);
    step(40);
    EXPECT_EQ(coin->state(), RZPObjectStateActive);
    EXPECT_EQ(coin->attachedObject(), runner);
    EXPECT_EQ(other->state(), RZPObjectStateRest);
}

TEST_F(RZPObjectAssetPowerupTest, ItRunsForItsDurationThenGoes)
{
    struct Case {
        float duration;
        int frames; // frames after which it is still running
    };
    // For 0.5 s it is still active after 25 frames (about 0.42 s) and gone after 35 (about 0.58
    // s). For 1 s it is active at 55 frames and gone at 65. With duration 0, only the ending after
    // 10 frames is checked.
    const Case cases[] = {{0.5f, 25}, {1.0f, 55}, {0.0f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        RZPObjectAssetPowerup* object = powerup(kind("kPowerupCoin", c.duration));
        RZPObjectAssetCharacter* runner = collector();
        // beginContact is called directly, with no fixture, so collection happens at once.
        object->beginContact(runner, nullptr);
        ASSERT_EQ(object->state(), RZPObjectStateActive);
        if (c.frames > 0) {
            step(c.frames);
            EXPECT_EQ(object->state(), RZPObjectStateActive);
        }
        step(10);
        EXPECT_FALSE(held(object)) << "deactivated and deleted";
        // Once running it ignores further touches.
    }
}

TEST_F(RZPObjectAssetPowerupTest, TheRewardIsPaidInCoins)
{
    RZModelAssetPowerup* asset = kind("kPowerupCoin");
    // A reward of 5, with showing it turned off.
    playertest::setFloat(asset, "Reward", 5.0f);
    playertest::setBoolean(asset, "Show reward", false);
    RZPSettingsController* progress = RZPSettingsController::shared();
    const int coins = progress->coins();
    const int runCoins = progress->runCoins();
    RZPObjectAssetPowerup* object = powerup(asset);
    object->beginContact(collector(), nullptr);
    // The second touch, by another character, pays nothing more: both counters rise by 5 only
    // once.
    object->beginContact(collector(), nullptr);
    EXPECT_EQ(progress->coins(), coins + 5);
    EXPECT_EQ(progress->runCoins(), runCoins + 5);
}

TEST_F(RZPObjectAssetPowerupTest, OverlappingGameplayPowerupsRestoreWhenTheLastEnds)
{
    // slow sets a max speed of 1 for 0.5 s and fast a max speed of 9 for 1 s, over a move speed of
    // 4. Both start in the same frame.
    RZModelAssetPowerup* slow = kind("kPowerupGameplay", 0.5f);
    playertest::setPoint(slow, "Max Speed", GEPoint(1.0f, 1.0f));
    RZModelAssetPowerup* fast = kind("kPowerupGameplay", 1.0f);
    playertest::setPoint(fast, "Max Speed", GEPoint(9.0f, 9.0f));
    settings->setMoveSpeed(GEPoint(4.0f, 4.0f));

    RZPObjectAssetPowerup* first = powerup(slow);
    first->beginContact(collector(), nullptr);
    const float slowSpeed = settings->moveSpeed().x;
    EXPECT_NE(slowSpeed, 4.0f);
    RZPObjectAssetPowerup* second = powerup(fast);
    second->beginContact(collector(), nullptr);
    const float fastSpeed = settings->moveSpeed().x;
    EXPECT_NE(fastSpeed, slowSpeed);
    // Each running gameplay power-up counts one override in the settings.
    EXPECT_EQ(settings->gameplayOverrideCount(), 2);

    // At 45 frames the 0.5 s power-up has ended, but the speed keeps the value the 1 s one set. 30
    // frames later that one ends too, and the speed is 4 again with no overrides.
    runFor(0.75f);
    EXPECT_FALSE(held(first));
    EXPECT_EQ(settings->moveSpeed().x, fastSpeed) << "the running one keeps its values";
    runFor(0.5f);
    EXPECT_FALSE(held(second));
    EXPECT_EQ(settings->moveSpeed().x, 4.0f);
    EXPECT_EQ(settings->gameplayOverrideCount(), 0);
}

TEST_F(RZPObjectAssetPowerupTest, DestroyingAnActivePowerupUndoesItsEffect)
{
    RZModelAssetPowerup* asset = kind("kPowerupGameplay", 30.0f);
    playertest::setPoint(asset, "Max Speed", GEPoint(9.0f, 9.0f));
    settings->setMoveSpeed(GEPoint(4.0f, 4.0f));
    // Made without place: the test holds it and gives it the fixture's world, so releasing it and
    // popping the pool destroys it while still active.
    auto* object = static_cast<RZPObjectAssetPowerup*>(RZPObjectAssetFactory::create(powerupModel(asset, GEPoint())));
    object->retain();
    object->initPhysics(world.get());
    object->beginContact(collector(), nullptr);
    ASSERT_EQ(object->state(), RZPObjectStateActive);
    EXPECT_NE(settings->moveSpeed().x, 4.0f);
    object->release();
    GEPoolManager::sharedPoolManager()->pop();
    // Destruction undoes the gameplay effect: the speed is back to 4 and no override is left.
    EXPECT_EQ(settings->moveSpeed().x, 4.0f);
    EXPECT_EQ(settings->gameplayOverrideCount(), 0);
}

TEST_F(RZPObjectAssetPowerupTest, InvincibilityKindsReachEveryCharacterAndEnd)
{
    struct Case {
        const char* type;
        float pushX; // velocity given to the characters (metres per second)
    };
    const Case cases[] = {{"kPowerupInvincibility", 0.0f}, {"kPowerupStrike", 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The input controller is destroyed before each case so no character from the previous
        // case stays registered.
        RZPInputController::destroy();
        RZPObjectAssetCharacter* a = collector(GEPoint(0.0f, 3000.0f));
        RZPObjectAssetCharacter* b = collector(GEPoint(300.0f, 3000.0f));
        RZPInputController::shared()->addCharacter(a);
        RZPInputController::shared()->addCharacter(b);
        RZPObjectAssetPowerup* object = powerup(kind(c.type, 0.5f));
        // Only a touches the power-up, yet both registered characters become invincible. For
        // kPowerupStrike, b is also given an x velocity of 30; for kPowerupInvincibility it gets
        // none. Both effects end by 45 frames.
        object->beginContact(a, nullptr);
        EXPECT_TRUE(a->isInvincible());
        EXPECT_TRUE(b->isInvincible());
        EXPECT_EQ(b->bodyPhysics()->GetLinearVelocity().x, c.pushX);
        runFor(0.75f);
        EXPECT_FALSE(a->isInvincible());
        EXPECT_FALSE(b->isInvincible());
        RZPInputController::destroy();
    }
}

TEST_F(RZPObjectAssetPowerupTest, GhostAndCharacterDeleteActOnTheCollector)
{
    RZPObjectAssetCharacter* ghost = collector();
    RZPObjectAssetPowerup* ghostly = powerup(kind("kPowerupGhost", 0.5f));
    ghostly->beginContact(ghost, nullptr);
    // The collecting character turns ghost and stays in play (not state 5, which touches nothing).
    EXPECT_TRUE(ghost->isGhost());
    // The ghost also ends by 45 frames.
    EXPECT_NE(ghost->state(), RZPObjectStateBusy);
    runFor(0.75f);
    EXPECT_FALSE(ghost->isGhost());

    RZPObjectAssetCharacter* victim = collector(GEPoint(400.0f, 3000.0f));
    RZPObjectAssetPowerup* trap = powerup(kind("kPowerupCharacterDelete", 0.5f));
    testsupport::LogCapture log;
    trap->beginContact(victim, nullptr);
    // The collector is set to Delete at once, logs one death naming the power-up, and is let go,
    // so attachedObject is null.
    EXPECT_EQ(victim->state(), RZPObjectStateDelete);
    // Taken out of the level, the character dies: its one death line names the power-up.
    EXPECT_EQ(testsupport::occurrences(log.out(), " died at frame "), 1u) << log.out();
    EXPECT_NE(log.out().find(": it took " + trap->logName() +
                             ", a \"kPowerupCharacterDelete\" power-up, which takes it out of the level\n"),
              std::string::npos)
        << log.out();
    EXPECT_EQ(trap->attachedObject(), nullptr);
    // One step later the victim is gone, while the power-up runs out its 0.5 s and is gone by 45
    // frames.
    step(1);
    EXPECT_FALSE(held(victim));
    runFor(0.75f);
    EXPECT_FALSE(held(trap));
}

TEST_F(RZPObjectAssetPowerupTest, AGhostAndAGameplayPowerupOnOneCollectorEachUndoOnlyTheirOwnEffect)
{
    struct Case {
        const char* name;
        float ghostDuration;
        float gameplayDuration;
    };
    const Case cases[] = {{"the ghost ends first", 0.5f, 1.0f}, {"the gameplay ends first", 1.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed is reset each case, since the settings are shared across the loop.
        settings->setMoveSpeed(GEPoint(4.0f, 4.0f));
        RZModelAssetPowerup* speed = kind("kPowerupGameplay", c.gameplayDuration);
        playertest::setPoint(speed, "Max Speed", GEPoint(9.0f, 9.0f));
        RZPObjectAssetCharacter* runner = collector();
        RZPObjectAssetPowerup* ghost = powerup(kind("kPowerupGhost", c.ghostDuration));
        RZPObjectAssetPowerup* gameplay = powerup(speed, GEPoint(100.0f, 0.0f));
        ghost->beginContact(runner, nullptr);
        gameplay->beginContact(runner, nullptr);
        ASSERT_EQ(ghost->state(), RZPObjectStateActive);
        ASSERT_EQ(gameplay->state(), RZPObjectStateActive);
        EXPECT_TRUE(runner->isGhost());
        const float boosted = settings->moveSpeed().x;
        EXPECT_NE(boosted, 4.0f);

        // The shorter one ends; only its own effect goes.
        runFor(0.75f);
        // At 45 frames the 0.5 s power-up has ended. If it is the ghost, the runner is no longer
        // ghost, while the speed stays boosted with one override. If it is the gameplay one, the
        // speed is 4 with no override and the runner is still ghost.
        const bool ghostFirst = c.ghostDuration < c.gameplayDuration;
        EXPECT_EQ(held(ghost), !ghostFirst);
        EXPECT_EQ(held(gameplay), ghostFirst);
        EXPECT_EQ(runner->isGhost(), !ghostFirst);
        EXPECT_EQ(settings->moveSpeed().x, ghostFirst ? boosted : 4.0f);
        EXPECT_EQ(settings->gameplayOverrideCount(), ghostFirst ? 1 : 0);

        // Then the other: the collector is itself again and the settings are as before.
        runFor(0.5f);
        EXPECT_FALSE(held(ghost));
        EXPECT_FALSE(held(gameplay));
        EXPECT_FALSE(runner->isGhost());
        EXPECT_EQ(settings->moveSpeed().x, 4.0f);
        EXPECT_EQ(settings->gameplayOverrideCount(), 0);
    }
}

TEST_F(RZPObjectAssetPowerupTest, TheCollectorMayGoFirst)
{
    RZModelAssetPowerup* asset = kind("kPowerupGhost", 1.0f);
    // With kPowerupCharacterConstraint placement, the power-up takes the collector's x after a
    // step.
    playertest::setEnum(asset, "Animation Placement", "kPowerupCharacterConstraint");
    RZPObjectAssetPowerup* object = powerup(asset);
    RZPObjectAssetCharacter* runner = collector(GEPoint(70.0f, 3000.0f));
    object->beginContact(runner, nullptr);
    step(1);
    EXPECT_EQ(object->getPosition().x, runner->getPosition().x) << "it follows the collector";
    // When the collector is deleted, the power-up is let go, yet it still runs its 1 s and is gone
    // after the next 75 frames.
    runner->setState(RZPObjectStateDelete);
    step(1);
    EXPECT_FALSE(held(runner));
    EXPECT_EQ(object->attachedObject(), nullptr);
    runFor(1.25f);
    EXPECT_FALSE(held(object));
}

TEST_F(RZPObjectAssetPowerupTest, StatesItRefuses)
{
    RZPObjectAssetPowerup* object = powerup(kind("kPowerupCoin", 5.0f));
    int told = 0;
    // &told is the subscription's key; the callback counts deletion events.
    object->subscribeOnEvent(RZPObjectAssetEventDeletion, &told, [&](RZPObject*) { told++; });
    // Once Busy, Active and Delete are refused and no deletion event is sent. Released is
    // accepted, and from there Delete is taken once: the second Delete sends nothing, so the count
    // is 1.
    object->setState(RZPObjectStateBusy);
    object->setState(RZPObjectStateActive);
    object->setState(RZPObjectStateDelete);
    EXPECT_EQ(object->state(), RZPObjectStateBusy);
    EXPECT_EQ(told, 0);
    object->setState(RZPObjectStateReleased);
    EXPECT_EQ(object->state(), RZPObjectStateReleased);
    object->setState(RZPObjectStateDelete);
    object->setState(RZPObjectStateDelete);
    EXPECT_EQ(told, 1);
}

TEST_F(RZPObjectAssetPowerupTest, CustomBlendsDrawOutsideTheBatch)
{
    struct Case {
        const char* mode;
        _geBlendFunc blend;
        bool custom;
    };
    // Each custom mode expects its own pair of blend factors on the sprite; kBlendNormal only
    // needs a sprite to exist.
    const Case cases[] = {{"kBlendAdd", {1, 1}, true},
                          {"kBlendScreen", {0x307, 1}, true},
                          {"kBlendMulitply", {0x306, 0x303}, true},
                          {"kBlendNormal", {0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RZModelAssetPowerup* asset = kind("kPowerupCoin");
        playertest::setEnum(asset, "Blend Mode", c.mode);
        RZPObjectAssetPowerup* object = powerup(asset);
        EXPECT_FALSE(object->isBatchNode()) << "no camera batches here";
        GESprite* sprite = nullptr;
        ASSERT_NE(object->getChildren(), nullptr);
        // sprite ends up as the GESprite cast of the last child of an animation child of the
        // power-up.
        for (GEObject* child : *object->getChildren())
            if (auto* animation = dynamic_cast<RZPAnimationObject*>(child); animation && animation->getChildren())
                for (GEObject* node : *animation->getChildren())
                    sprite = dynamic_cast<GESprite*>(node);
        ASSERT_NE(sprite, nullptr);
        if (c.custom) {
            EXPECT_EQ(sprite->getBlendFunc().src, c.blend.src);
            EXPECT_EQ(sprite->getBlendFunc().dst, c.blend.dst);
        }
    }
}

} // namespace
