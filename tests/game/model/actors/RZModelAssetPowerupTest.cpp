/*
 * Tests the power-up asset model and how it changes the shared general-settings model: its
 * defaults and readers, the kind each enumeration key maps to, and the save, apply and restore
 * cycle that puts a power-up's values on the settings and later brings back the earlier ones. The
 * fixture loads the "world" data set and fetches two power-up assets and the settings model by id.
 * gameplayValues flattens every gameplay-related setting into one text, so a whole settings state
 * can be compared before and after overlapping activations. One test reads settings on a worker
 * thread while the main thread applies and restores them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/base/GEArray.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::dict;
using modeltest::text;

namespace {

// A comparable text of the settings values the gameplay power-ups change.
std::string gameplayValues(const RZModelGeneralSettings& s)
{
    // snprintf stops at the buffer's end instead of writing past it, so a text longer than 511
    // characters would be compared by its first 511 only.
    char buffer[512];
    // %g prints six significant digits, so two states that differ only beyond that precision
    // compare equal.
    std::snprintf(buffer, sizeof(buffer),
                  "move %g,%g gravity %g,%g up %g,%g counter %g duration %g ground %d lean %g,%g speed %g..%g +%g "
                  "friction %g time %g velocity %g rotation %g bounce %g,%g restitution %g score %g air %g,%g "
                  "platform %g angle %g",
                  s.moveSpeed().x, s.moveSpeed().y, s.gravity().x, s.gravity().y, s.upForce().x, s.upForce().y,
                  s.upForceCounter(), s.upForceDuration(), s.isUpForceFromGround() ? 1 : 0, s.rightLeanForce(),
                  s.leftLeanForce(), s.gameSpeedMin(), s.gameSpeedMax(), s.gameSpeedIncrease(), s.friction(),
                  s.simulationTimeScale(), s.velocityScale(), s.rotationScale(), s.bounceForce().x, s.bounceForce().y,
                  s.restitution(), s.scoreMultiplier(), s.characterFriction().x, s.characterFriction().y,
                  s.platformFriction(), s.gameplayAngleDirection());
    return buffer;
}

// The model's attribute of that name (null without one).
RZPAttributeEnum* enumAttribute(RZModel* model, const std::string& name)
{
    // Walks the attributes by index; the null check covers a model whose attribute array is
    // missing.
    GEArray* attributes = model->attributes();
    for (unsigned int i = 0; attributes && i < attributes->count(); i++) {
        // geDynamicCast drops attributes of other types, so a same-named attribute that is not an
        // enumeration still gives null.
        auto* attribute = geDynamicCast<RZPAttributeEnum>(attributes->objectAtIndex(i));
        if (attribute && attribute->name().m_sString == name)
            return attribute;
    }
    return nullptr;
}

// Each test starts from the loaded "world" data and the three models below; tests that need a
// model with no data behind it make one instead.
class RZModelAssetPowerupTest : public modeltest::ModelControllerFixture {
protected:
    void SetUp() override
    {
        ModelControllerFixture::SetUp();
        loadFixture("world");
        gameplay = model<RZModelAssetPowerup>(41);
        coin = model<RZModelAssetPowerup>(42);
        settings = model<RZModelGeneralSettings>(1);
        // A fatal assertion in SetUp skips the test body, so no test runs against a null power-up
        // or a null settings model.
        ASSERT_TRUE(gameplay && coin && settings);
    }

    RZModelAssetPowerup* gameplay = nullptr;
    RZModelAssetPowerup* coin = nullptr;
    RZModelGeneralSettings* settings = nullptr;
};

TEST_F(RZModelAssetPowerupTest, ReadersDefaultsAndSpelling)
{
    auto* fresh = make<RZModelAssetPowerup>();
    // A freshly made asset carries the declared default keys, so these are what the readers return
    // before any data is read.
    EXPECT_EQ(fresh->name().m_sString, "Powerup");
    EXPECT_EQ(fresh->powerupType().m_sString, "kPowerupNone");
    EXPECT_EQ(fresh->constraintType().m_sString, "kPowerupCharacterConstraint");
    EXPECT_EQ(fresh->animationBehaviour().m_sString, "kOverlayBehaviour");
    EXPECT_EQ(fresh->animationRepeat().m_sString, "kLoopedAnimation");
    EXPECT_EQ(fresh->activationPolicy().m_sString, "kFreeActivationPolicy");
    EXPECT_EQ(fresh->blendMode().m_sString, "kBlendNormal");
    EXPECT_TRUE(fresh->showReward());
    EXPECT_EQ(fresh->duration(), 1.0f);
    EXPECT_EQ(fresh->appearanceChance(), 100);

    // Truncated whole numbers; the data's misspelt keys and values are matched as they stand.
    EXPECT_EQ(gameplay->reward(), 2);
    EXPECT_EQ(gameplay->appearanceChance(), 33);
    EXPECT_EQ(gameplay->activationPolicy().m_sString, "kDurationAddActivationPolicy");
    EXPECT_EQ(gameplay->blendMode().m_sString, "kBlendMulitply");
    EXPECT_EQ(gameplay->animationRepeat().m_sString, "kSinglrPlayAnimation");
    // With a Latin c the key is not the attribute's: the default stays.
    EXPECT_EQ(coin->appearanceChance(), 100);

    // The gameplay group shows for the Gameplay type only.
    GEDictionary* written = coin->getDictionary();
    // For a coin the written dictionary keeps the gameplay group but marks it with visible "0";
    // for the Gameplay type the group is left out of the written dictionary entirely, as the next
    // check shows.
    EXPECT_EQ(written->dictionaryForKey("Gameplay properties")->stringForKey("visible")->m_sString, "0");
    EXPECT_EQ(gameplay->getDictionary()->dictionaryForKey("Gameplay properties"), nullptr);

    // The placed power-up forwards to its asset; without one it answers nothing.
    auto* placed = model<RZModelObjectAssetPowerup>(71);
    ASSERT_NE(placed, nullptr);
    // These values come from the placed power-up's asset, so they match the gameplay asset's
    // readings above.
    EXPECT_EQ(placed->reward(), 2);
    EXPECT_EQ(placed->powerupType().m_sString, "kPowerupGameplay");
    EXPECT_EQ(placed->appearanceChance(), 33);
    auto* bare = make<RZModelObjectAssetPowerup>();
    // With no asset each forwarding reader falls back to zero, the empty key, null or false.
    EXPECT_EQ(bare->reward(), 0);
    EXPECT_EQ(bare->powerupType().m_sString, "");
    EXPECT_EQ(bare->startAnimation(), nullptr);
    EXPECT_FALSE(bare->isShowReward());
}

// The effect is read once from the type's key: each key the class offers gives its kind (the
// activation code switches on it instead of comparing texts), a key it does not offer gives
// Unknown, and a placed power-up answers for its asset.
TEST_F(RZModelAssetPowerupTest, EveryOfferedTypeKeyGivesItsKind)
{
    // The two last rows are keys the class does not offer: one with an extra letter and one empty;
    // both must give Unknown.
    const std::pair<const char*, RZPowerupKind> kinds[] = {
        {"kPowerupNone", RZPowerupKind::None},
        {"kPowerupCoin", RZPowerupKind::Coin},
        {"kPowerupKillAllEnemies", RZPowerupKind::KillAllEnemies},
        {"kPowerupInvincibility", RZPowerupKind::Invincibility},
        {"kPowerupMagnet", RZPowerupKind::Magnet},
        {"kPowerupStrike", RZPowerupKind::Strike},
        {"kPowerupCheckpoint", RZPowerupKind::Checkpoint},
        {"kPowerupNextCheckpoint", RZPowerupKind::NextCheckpoint},
        {"kPowerupRestartCheckpoint", RZPowerupKind::RestartCheckpoint},
        {"kPowerupGameplay", RZPowerupKind::Gameplay},
        {"kPowerupEndGame", RZPowerupKind::EndGame},
        {"kPowerupGhost", RZPowerupKind::Ghost},
        {"kPowerupCharacterDelete", RZPowerupKind::CharacterDelete},
        {"kPowerupMagnett", RZPowerupKind::Unknown},
        {"", RZPowerupKind::Unknown},
    };
    auto* fresh = make<RZModelAssetPowerup>();
    // The default key "kPowerupNone" already gives None before any key is set.
    EXPECT_EQ(fresh->powerupKind(), RZPowerupKind::None);
    RZPAttributeEnum* type = enumAttribute(fresh, "Powerup Type");
    ASSERT_NE(type, nullptr);
    for (const auto& [key, kind] : kinds) {
        SCOPED_TRACE(key);
        // The kind is read right after each key change, so it must follow a change made to the
        // attribute after the model was built.
        type->setStringValue(key);
        EXPECT_EQ(fresh->powerupKind(), kind);
        // A copy of the attribute, as a data file's reading gives it, reads the same.
        auto* copy = make<RZModelAssetPowerup>();
        RZPAttributeEnum* copied = enumAttribute(copy, "Powerup Type");
        ASSERT_NE(copied, nullptr);
        // Copies the attribute through its written dictionary, the same way a data file's entry
        // would reach it.
        copied->initWithDictionary(type->getDictionary());
        EXPECT_EQ(copy->powerupKind(), kind);
    }
    EXPECT_EQ(gameplay->powerupKind(), RZPowerupKind::Gameplay);
    EXPECT_EQ(model<RZModelObjectAssetPowerup>(71)->powerupKind(), RZPowerupKind::Gameplay);
    // A placed power-up with no asset gives Unknown, not None.
    EXPECT_EQ(make<RZModelObjectAssetPowerup>()->powerupKind(), RZPowerupKind::Unknown);
}

TEST_F(RZModelAssetPowerupTest, ApplyDividesIntoTheSettingsUnits)
{
    // saveSettings has to come before applySettings: restoreSettings brings back what the save
    // took.
    gameplay->saveSettings();
    gameplay->applySettings();
    // The expected numbers are the settings after applySettings has converted the power-up's data
    // values into the settings' units.
    EXPECT_FLOAT_EQ(settings->gameSpeedMin(), 3.0f);
    EXPECT_FLOAT_EQ(settings->gameSpeedMax(), 10.0f);
    EXPECT_FLOAT_EQ(settings->gameSpeedIncrease(), 0.1f);
    EXPECT_FLOAT_EQ(settings->simulationTimeScale(), 1.0f);
    EXPECT_EQ(settings->upForce(), GEPoint(0, 5));
    EXPECT_FLOAT_EQ(settings->characterFriction().x, 0.8f);
    EXPECT_FLOAT_EQ(settings->characterFriction().y, 1.0f);
    // Values the power-up leaves at 0 become 0.
    EXPECT_EQ(settings->gravity(), GEPoint(0, 0));
    gameplay->restoreSettings();
    // Restoring brings back the gravity that the fixture's settings had before the save.
    EXPECT_EQ(settings->gravity(), GEPoint(0, -50));
}

TEST_F(RZModelAssetPowerupTest, SnapshotKeepsThreeDecimals)
{
    // The snapshot keeps three decimals: -50.0004 is stored as "-50.000", so the restore sets
    // exactly -50 and drops the 0.0004.
    settings->setGravity(GEPoint(0, -50.0004f));
    gameplay->saveSettings();
    gameplay->applySettings();
    gameplay->restoreSettings();
    EXPECT_EQ(settings->gravity(), GEPoint(0, -50));
    EXPECT_EQ(settings->gameplaySnapshot()->stringForKey("gravity")->m_sString, "{0.000,-50.000}");
}

// Overlapping activations (two power-ups, or one power-up twice) never lose the values that were
// in force before the first of them.
TEST_F(RZModelAssetPowerupTest, OverlappingActivationsRestoreTheOriginals)
{
    auto* other = make<RZModelAssetPowerup>();
    // This power-up carries only Game Speed Min; its 500 shows up as 20 in the settings once
    // applied, as the end of this test checks.
    other->initWithDictionary(dict({{"Game Speed Min", dict({{"value", text("500")}})}}));
    // Captured before any activation; every order below must end back at this text.
    const std::string originals = gameplayValues(*settings);

    struct Step {
        RZModelAssetPowerup* powerup;
        bool activate;
    };
    // The orders are: ending in the order started, ending in reverse order, and one power-up
    // activated twice and then restored twice.
    const std::vector<std::vector<Step>> orders = {
        {{gameplay, true}, {other, true}, {gameplay, false}, {other, false}},
        {{gameplay, true}, {other, true}, {other, false}, {gameplay, false}},
        {{gameplay, true}, {gameplay, true}, {gameplay, false}, {gameplay, false}},
    };
    for (size_t order = 0; order < orders.size(); order++) {
        SCOPED_TRACE(order);
        const std::vector<Step>& steps = orders[order];
        for (size_t i = 0; i < steps.size(); i++) {
            if (steps[i].activate) {
                steps[i].powerup->saveSettings();
                steps[i].powerup->applySettings();
            } else {
                steps[i].powerup->restoreSettings();
            }
            // Until the last restore some power-up is still active, so the settings must differ
            // from the originals after every step but the last.
            if (i + 1 < steps.size()) {
                EXPECT_NE(gameplayValues(*settings), originals) << "step " << i;
            }
        }
        EXPECT_EQ(gameplayValues(*settings), originals);
        // The override count is not reset between orders, so any activation left over from one
        // order would show up in the next.
        EXPECT_EQ(settings->gameplayOverrideCount(), 0);
    }
    // While one is active its values stay in force when another one ends.
    gameplay->saveSettings();
    gameplay->applySettings();
    other->saveSettings();
    other->applySettings();
    gameplay->restoreSettings();
    EXPECT_FLOAT_EQ(settings->gameSpeedMin(), 20.0f);
    other->restoreSettings();
    EXPECT_EQ(gameplayValues(*settings), originals);
}

TEST_F(RZModelAssetPowerupTest, RestoreWithoutSaveAndWithoutSettingsChangesNothing)
{
    // Set before any save, so the value 7 is what a later save captures instead of the fixture's
    // value.
    settings->setGameSpeedMin(7.0f);
    gameplay->restoreSettings();
    EXPECT_FLOAT_EQ(settings->gameSpeedMin(), 7.0f);
    // Another power-up's restore does not end this one's activation.
    gameplay->saveSettings();
    gameplay->applySettings();
    // coin never saved, so its restore leaves gameplay's applied 3 and its one active activation
    // untouched.
    coin->restoreSettings();
    EXPECT_FLOAT_EQ(settings->gameSpeedMin(), 3.0f);
    EXPECT_EQ(gameplay->activeSettingsCount(), 1);
    // Ending the activation brings back the 7 that the save took.
    gameplay->restoreSettings();
    EXPECT_FLOAT_EQ(settings->gameSpeedMin(), 7.0f);

    // No settings model registered: nothing changes, nothing is counted.
    controller->clean();
    gameplay->saveSettings();
    gameplay->applySettings();
    gameplay->restoreSettings();
    EXPECT_EQ(gameplay->activeSettingsCount(), 0);
    EXPECT_FLOAT_EQ(settings->gameSpeedMin(), 7.0f);
}

// The game-field camera's worker reads the gameplay angle and the deletion thresholds while
// power-ups change the settings on the main thread (ThreadSanitizer checks this test).
TEST_F(RZModelAssetPowerupTest, WorkerReadsTheGameplayValuesWhilePowerupsChangeThem)
{
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::thread worker([&] {
        while (!done.load()) {
            // volatile keeps the compiler from removing reads whose results are never used, so the
            // reads actually reach the settings.
            volatile float angle = settings->gameplayAngleDirection();
            volatile float back = settings->backDeletionThreshold();
            volatile float sides = settings->sidesDeletionThreshold();
            volatile float direction = settings->gameplayDirection().x;
            (void)angle;
            (void)back;
            (void)sides;
            (void)direction;
            reads.fetch_add(1);
        }
    });
    auto* turning = make<RZModelAssetPowerup>();
    // This power-up changes only the game direction, so each cycle turns the gameplay angle and
    // then turns it back.
    turning->initWithDictionary(dict({{"Game Direction", dict({{"value", text("90")}})}}));
    for (int i = 0; i < 200; i++) {
        turning->saveSettings();
        turning->applySettings();
        // The thresholds are set while the override is active; the last pass sets 300 + 199 = 499
        // and 550 + 199 = 749.
        settings->setBackDeletionThreshold(static_cast<float>(300 + i));
        settings->setSidesDeletionThreshold(static_cast<float>(550 + i));
        turning->restoreSettings();
    }
    // The main loop may finish before the worker gets to run, so this waits for at least one read
    // before stopping the worker.
    while (reads.load() == 0)
        std::this_thread::yield();
    done.store(true);
    worker.join();
    // After the last restore the angle is back at 0, while the threshold of 499 set during the
    // activation stays, so the restore does not undo that setting.
    EXPECT_EQ(settings->gameplayAngleDirection(), 0.0f);
    EXPECT_EQ(settings->backDeletionThreshold(), 499.0f);
}

TEST_F(RZModelAssetPowerupTest, CoinEditGivesADefaultReward)
{
    auto* fresh = make<RZModelAssetPowerup>();
    RZPAttribute* type = modeltest::attributeNamed(fresh, "Powerup Type");
    ASSERT_NE(type, nullptr);
    // Only the selected key is given, so the reward has no value of its own from the data.
    fresh->initWithDictionary(dict({{"Powerup Type", dict({{"selectedStringValue", text("kPowerupCoin")}})}}));
    // Calling attributeDidUpdated after reading the type is what the test relies on for the coin's
    // default reward of 10.
    fresh->attributeDidUpdated(type);
    EXPECT_EQ(fresh->reward(), 10);
}

// The look and the activation rules are read once into kinds, which the runtime switches on at
// every activation: each offered key gives its kind, any other key Unknown (which the runtime
// treats as the normal blend, free placement, overlay, single play and free activation), and a
// placed power-up answers for its asset.
TEST_F(RZModelAssetPowerupTest, EveryOfferedKeyOfTheLookAndTheRulesGivesItsKind)
{
    auto* asset = make<RZModelAssetPowerup>();
    // Each table lists keys for the named attribute with the kind its reader must give; the last
    // entry of every table is a key the attribute does not offer.
    modeltest::expectReadings(asset, "Blend Mode", &RZModelAssetPowerup::blendModeKind,
                              {{"kBlendNormal", RZPowerupBlendMode::Normal},
                               {"kBlendMulitply", RZPowerupBlendMode::Multiply},
                               {"kBlendScreen", RZPowerupBlendMode::Screen},
                               {"kBlendAdd", RZPowerupBlendMode::Add},
                               {"kBlendMultiply", RZPowerupBlendMode::Unknown}});
    modeltest::expectReadings(asset, "Animation Placement", &RZModelAssetPowerup::constraintKind,
                              {{"kPowerupCharacterConstraint", RZPowerupPlacement::Character},
                               {"kPowerupFreeConstraint", RZPowerupPlacement::Free},
                               {"kPowerupScreenConstraint", RZPowerupPlacement::Screen},
                               {"", RZPowerupPlacement::Unknown}});
    modeltest::expectReadings(asset, "Animation Behaviour", &RZModelAssetPowerup::animationBehaviourKind,
                              {{"kOverlayBehaviour", RZPowerupAnimationBehaviour::Overlay},
                               {"kReplaceBehaviour", RZPowerupAnimationBehaviour::Replace},
                               {"Replace", RZPowerupAnimationBehaviour::Unknown}});
    modeltest::expectReadings(asset, "Animation Repeat", &RZModelAssetPowerup::animationRepeatKind,
                              {{"kLoopedAnimation", RZPowerupAnimationRepeat::Looped},
                               {"kSinglrPlayAnimation", RZPowerupAnimationRepeat::SinglePlay},
                               {"kSinglePlayAnimation", RZPowerupAnimationRepeat::Unknown}});
    // The attribute is looked up by exactly this name.
    modeltest::expectReadings(asset, "Activation Polcicy", &RZModelAssetPowerup::activationPolicyKind,
                              {{"kFreeActivationPolicy", RZPowerupActivation::Free},
                               {"kDurationAddActivationPolicy", RZPowerupActivation::DurationAdd},
                               {"kWaitForEndActivationPolicy", RZPowerupActivation::WaitForEnd},
                               {"kCancelPreviousActivationPolicy", RZPowerupActivation::CancelPrevious},
                               {"kCancelPrevious", RZPowerupActivation::Unknown}});

    // A placed power-up reads its asset's kinds, Unknown without a power-up asset.
    auto* placed = model<RZModelObjectAssetPowerup>(71);
    RZModelAssetPowerup* placedAsset = placed->powerupAsset();
    ASSERT_NE(placedAsset, nullptr);
    // Compared against the asset's own readings rather than fixed kinds, so the check holds
    // whatever keys the fixture data gives.
    EXPECT_EQ(placed->blendModeKind(), placedAsset->blendModeKind());
    EXPECT_EQ(placed->constraintKind(), placedAsset->constraintKind());
    EXPECT_EQ(placed->animationBehaviourKind(), placedAsset->animationBehaviourKind());
    EXPECT_EQ(placed->animationRepeatKind(), placedAsset->animationRepeatKind());
    EXPECT_EQ(placed->activationPolicyKind(), placedAsset->activationPolicyKind());
    auto* bare = make<RZModelObjectAssetPowerup>();
    // With no asset every kind reader gives Unknown.
    EXPECT_EQ(bare->blendModeKind(), RZPowerupBlendMode::Unknown);
    EXPECT_EQ(bare->constraintKind(), RZPowerupPlacement::Unknown);
    EXPECT_EQ(bare->animationBehaviourKind(), RZPowerupAnimationBehaviour::Unknown);
    EXPECT_EQ(bare->animationRepeatKind(), RZPowerupAnimationRepeat::Unknown);
    EXPECT_EQ(bare->activationPolicyKind(), RZPowerupActivation::Unknown);
}

} // namespace
