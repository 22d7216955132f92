#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEScheduler.h"
#include "game/model/RZProgress.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/player/RZPSettingsController.h"
#include "host/storage/Folders.h"
#include "host/storage/UserDefaultsStore.h"
#include "host/system/WallClock.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using host::UserDefaultsStore;

namespace {

constexpr int64_t kStart = 1700000000; // seconds since the epoch on the test's clock

// The player's progress on a temporary documents folder and a manual wall clock; the interface
// fixture gives one power-up button (maximum refill 2) for power-up 401.
class RZPSettingsControllerTest : public modeltest::ModelDirectorFixture {
protected:
    void SetUp() override
    {
        ModelDirectorFixture::SetUp();
        host::setDocumentsFolder(documents.str());
        host::setCachesFolder(caches.str());
        relaunchStore();
        now = kStart;
        RZPSettingsController::setClock([this] { return now; });
        loadFixture("interface");
        powerup = model<RZModelAssetPowerup>(401);
        ASSERT_NE(powerup, nullptr);
    }

    void TearDown() override
    {
        RZPSettingsController::resetShared();
        RZPSettingsController::setClock({});
        GEUserDefault::purgeSharedUserDefault();
        UserDefaultsStore::resetStandard();
        host::setDocumentsFolder("");
        host::setCachesFolder("");
        ModelDirectorFixture::TearDown();
    }

    // The next launch: the store is read again from its file.
    void relaunchStore()
    {
        GEUserDefault::purgeSharedUserDefault();
        UserDefaultsStore::resetStandard();
    }

    // A fresh controller over the store as the file holds it.
    RZPSettingsController* relaunch()
    {
        RZPSettingsController::resetShared();
        relaunchStore();
        return RZPSettingsController::shared();
    }

    std::shared_ptr<UserDefaultsStore> store() { return UserDefaultsStore::standard(); }

    // One tick of the refill timer after the clock moved on by the seconds.
    void tickAfter(int64_t seconds)
    {
        now += seconds;
        runScheduler(1.5f);
    }

    testsupport::TempDir documents;
    testsupport::TempDir caches;
    int64_t now = kStart;
    RZModelAssetPowerup* powerup = nullptr;
};

TEST_F(RZPSettingsControllerTest, FreshControllerLoadsDefaults)
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    EXPECT_FALSE(settings->isLoaded());
    testsupport::LogCapture log;
    settings->load();
    EXPECT_TRUE(settings->isLoaded());
    EXPECT_EQ(settings->coins(), 0);
    EXPECT_EQ(settings->bestDistance(), 0.0f);
    EXPECT_EQ(settings->checkpointPosition(), GEPoint(0, 0));
    // Only character 0 is unlocked ("locked" answers whether it is unlocked).
    EXPECT_TRUE(settings->isCharacterLocked(0));
    EXPECT_FALSE(settings->isCharacterLocked(1));
    // The inventory holds each power-up button's maximum refill (2.9 truncated).
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 2);
    EXPECT_EQ(settings->powerupInventoryAmount(nullptr), 0);
    EXPECT_NE(log.out().find("[RZPSettingsController] - refill - 2"), std::string::npos);
    EXPECT_FALSE(settings->isMuteSound());
}

TEST_F(RZPSettingsControllerTest, SaveIsRefusedUntilLoaded)
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->setCoins(50);
    testsupport::LogCapture log;
    settings->save();
    EXPECT_EQ(log.out(), "[Quorvel] - [RZPSettingsController] - need to call load first\n");
    EXPECT_FALSE(store()->contains("RZP_Coins"));
    EXPECT_FALSE(std::filesystem::exists(documents.path() / UserDefaultsStore::kFileName));
}

TEST_F(RZPSettingsControllerTest, SavedProgressComesBackAfterARelaunch)
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->load();
    settings->setCoins(120);
    settings->setBestDistance(4567.5f);
    settings->setBestCoinsSession(33);
    settings->setRunCoins(9); // never saved
    settings->setCheckpointPosition(GEPoint(10, -20));
    settings->setCheckpointCameraPosition(GEPoint(30, 40));
    settings->setCheckpointDistance(800.0f);
    settings->setCheckpointLevelId(101);
    settings->setCheckpointLevelPosition(1500.0f);
    settings->setSelectedCharacter(2);
    settings->unlockCharacter(2);
    settings->setRemoveAds(true);
    settings->setMuteSound(true);
    settings->setFullscreen(true);
    settings->setLowPerformanceMode(true); // never saved
    settings->setPowerupInventoryAmount(powerup, 1);
    settings->scheduleRefillTimer(401, 5, 3);
    settings->save();

    // The keys as stored.
    EXPECT_EQ(store()->integerForKey("RZP_Coins"), 120);
    EXPECT_EQ(store()->stringForKey("RZP_RefillPowerup_0"), "401:3:300:" + std::to_string(kStart));
    EXPECT_EQ(store()->integerForKey("RZP_RefillPowerup_count"), 1);
    EXPECT_EQ(store()->stringForKey("RZP_Inventory_0"), "401:1");
    EXPECT_EQ(store()->integerForKey("RZP_Inventory_count"), 1);
    EXPECT_EQ(store()->stringForKey("RZP_CharacterUnlock_1"), "2:1");
    EXPECT_EQ(store()->integerForKey("RZP_CharacterUnlock_count"), 2);
    EXPECT_EQ(store()->floatForKey("RZP_BestCoinsSession"), 33.0f);
    EXPECT_EQ(store()->boolForKey("RZP_removeAds"), true);

    RZPSettingsController* next = relaunch();
    next->load();
    EXPECT_EQ(next->coins(), 120);
    EXPECT_EQ(next->bestDistance(), 4567.5f);
    EXPECT_EQ(next->bestCoinsSession(), 33);
    EXPECT_EQ(next->runCoins(), 0);
    EXPECT_EQ(next->checkpointPosition(), GEPoint(10, -20));
    EXPECT_EQ(next->checkpointCameraPosition(), GEPoint(30, 40));
    EXPECT_EQ(next->checkpointDistance(), 800.0f);
    EXPECT_EQ(next->checkpointLevelId(), 101);
    EXPECT_EQ(next->checkpointLevelPosition(), 1500.0f);
    EXPECT_EQ(next->selectedCharacter(), 2);
    EXPECT_TRUE(next->isCharacterLocked(2));
    EXPECT_TRUE(next->removeAds());
    EXPECT_TRUE(next->isMuteSound());
    EXPECT_TRUE(next->isFullscreen());
    EXPECT_FALSE(next->isLowPerformanceMode());
    // The stored amount replaces the button's default; the timer runs on.
    EXPECT_EQ(next->powerupInventoryAmount(powerup), 1);
    EXPECT_EQ(next->powerupRefillTime(401), 300);
}

TEST_F(RZPSettingsControllerTest, RefillTimersAddOneUnitPerExpiry)
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->load();
    settings->setPowerupInventoryAmount(powerup, 1);
    settings->scheduleRefillTimer(401, 5, 3);
    // A second timer for the same power-up is not started; one at its maximum neither.
    settings->scheduleRefillTimer(401, 1, 3);
    EXPECT_EQ(settings->powerupRefillTime(401), 300);
    settings->scheduleRefillTimer(402, 5, 0);
    EXPECT_EQ(settings->refillTimers().count(402u), 0u);

    tickAfter(299);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 1);
    EXPECT_EQ(settings->powerupRefillTime(401), 1);
    tickAfter(1);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 2);
    EXPECT_EQ(settings->powerupRefillTime(401), 300); // counted from now
    tickAfter(300);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 3);
    EXPECT_TRUE(settings->refillTimers().empty());
    EXPECT_EQ(settings->powerupRefillTime(401), 0);
}

TEST_F(RZPSettingsControllerTest, ATimerThatExpiredLongAgoAddsOneUnit)
{
    store()->setString("RZP_RefillPowerup_0", "401:3:300:" + std::to_string(kStart - 7200));
    store()->setInteger("RZP_RefillPowerup_count", 1);
    store()->setString("RZP_Inventory_0", "401:0");
    store()->setInteger("RZP_Inventory_count", 1);
    store()->setFloat("RZP_BestCoinsSession", 12.9f);
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->load();
    EXPECT_EQ(settings->bestCoinsSession(), 12);
    EXPECT_EQ(settings->powerupRefillTime(401), -6900);
    tickAfter(0);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 1);
    EXPECT_EQ(settings->powerupRefillTime(401), 300);
}

// Without a clock of its own the controller reads the program's (host::wallClockSeconds): a run
// that ties that clock to its frames times its refills by them.
TEST_F(RZPSettingsControllerTest, WithoutAClockOfItsOwnTheProgramsClockTimesTheRefills)
{
    RZPSettingsController::setClock({});
    int64_t programDate = kStart + 5000;
    host::setWallClock([&programDate] { return programDate; });
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->load();
    settings->setPowerupInventoryAmount(powerup, 1);
    settings->scheduleRefillTimer(401, 5, 3);
    EXPECT_EQ(settings->refillTimers().at(401u).start, kStart + 5000);
    programDate += 299;
    EXPECT_EQ(settings->powerupRefillTime(401), 1);
    host::setWallClock({});
}

// Whatever a damaged store holds, what the controller keeps is sane.
TEST_F(RZPSettingsControllerTest, DamagedStoreValuesAreClampedOrDropped)
{
    store()->setInteger("RZP_Coins", -5);
    store()->setFloat("RZP_BestDistance", INFINITY);
    store()->setFloat("RZP_BestCoinsSession", 1e30f);
    store()->setFloat("RZP_checkpoint.position.x", -1e38f);
    store()->setInteger("RZP_selectedCharacter", -4);
    const char* timers[] = {
        "abc",                                  // no number
        "1:2",                                  // missing fields read 0: kept
        "7:2:3:4:5",                            // a field too many
        "-1:2:3:4",                             // no power-up has a negative id
        "8:3:300:99999999999999999999",         // beyond 64 bits
        "9:3:300:4102444800",                   // starts in the year 2100: counts from now
        "10:-5:-9:0",                           // negative maximum and duration
        "11:3:99999999:0",                      // a duration of years
        "",
    };
    int count = 0;
    for (const char* timer : timers)
        store()->setString("RZP_RefillPowerup_" + std::to_string(count++), timer);
    store()->setInteger("RZP_RefillPowerup_count", count);
    store()->setString("RZP_Inventory_0", "401:-7");
    store()->setString("RZP_Inventory_1", "x:1");
    store()->setString("RZP_Inventory_2", "402:99999999999");
    store()->setInteger("RZP_Inventory_count", 3);
    store()->setString("RZP_CharacterUnlock_0", "3:1");
    store()->setString("RZP_CharacterUnlock_1", "4:oops");
    store()->setInteger("RZP_CharacterUnlock_count", -2); // negative: no entries

    testsupport::LogCapture log;
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->load();
    EXPECT_EQ(settings->coins(), 0);
    EXPECT_EQ(settings->bestDistance(), RZPSettingsController::kMaxDistance);
    EXPECT_EQ(settings->bestCoinsSession(), INT_MAX);
    EXPECT_EQ(settings->checkpointPosition().x, -RZPSettingsController::kMaxDistance);
    EXPECT_EQ(settings->selectedCharacter(), 0);
    EXPECT_NE(log.out().find("[RZPSettingsController] selected character -4 unknown: the first character is selected"),
              std::string::npos);
    EXPECT_FALSE(settings->isCharacterLocked(3));

    const auto& loaded = settings->refillTimers();
    EXPECT_EQ(loaded.size(), 4u);
    ASSERT_EQ(loaded.count(1u), 1u);
    EXPECT_EQ(loaded.at(1u).duration, 0);
    ASSERT_EQ(loaded.count(9u), 1u);
    EXPECT_EQ(loaded.at(9u).start, kStart);
    ASSERT_EQ(loaded.count(10u), 1u);
    EXPECT_EQ(loaded.at(10u).maxAmount, 0);
    EXPECT_EQ(loaded.at(10u).duration, 0);
    EXPECT_EQ(loaded.at(11u).duration, RZPSettingsController::kMaxRefillDuration);
    for (uint32_t dropped : {7u, 8u})
        EXPECT_EQ(loaded.count(dropped), 0u) << dropped;
    EXPECT_NE(log.out().find("RZP_RefillPowerup_0 dropped: malformed refill timer \"abc\""), std::string::npos);
    EXPECT_NE(log.out().find("RZP_Inventory_1 dropped"), std::string::npos);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 0);
    EXPECT_EQ(settings->inventory().at(402u), 1000000);

    // The next ticks stay defined and saving writes sane values back.
    tickAfter(1);
    settings->save();
    relaunch()->load();
    EXPECT_EQ(RZPSettingsController::shared()->coins(), 0);
    EXPECT_TRUE(std::isfinite(RZPSettingsController::shared()->bestDistance()));

    // A count far beyond any real store reads a bounded number of entries.
    RZPSettingsController* next = relaunch();
    store()->setInteger("RZP_Inventory_count", INT_MAX);
    log.clear();
    next->load();
    EXPECT_NE(log.out().find("invenotory count: 4096"), std::string::npos);
}

// What the game writes is held to the ranges a store may hold, so a save never writes what a
// load would have to repair: a coin sum past INT32_MAX, a spend past zero, a distance that is not
// a finite number.
TEST_F(RZPSettingsControllerTest, WritesKeepEveryValueWithinWhatAStoreMayHold)
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    const float kMax = RZPSettingsController::kMaxDistance;
    struct CoinCase {
        int64_t written;
        int32_t held;
    };
    for (const CoinCase& c : {CoinCase{42, 42}, CoinCase{-3, 0}, CoinCase{int64_t(INT32_MAX) + 10, INT32_MAX}}) {
        SCOPED_TRACE(c.written);
        settings->setCoins(c.written);
        settings->setRunCoins(c.written);
        settings->setBestCoinsSession(c.written);
        EXPECT_EQ(settings->coins(), c.held);
        EXPECT_EQ(settings->runCoins(), c.held);
        EXPECT_EQ(settings->bestCoinsSession(), c.held);
    }
    struct DistanceCase {
        float written;
        float distance;
        float coordinate;
    };
    for (const DistanceCase& c : {DistanceCase{12.5f, 12.5f, 12.5f}, DistanceCase{-7.0f, 0.0f, -7.0f},
                                  DistanceCase{NAN, 0.0f, 0.0f}, DistanceCase{INFINITY, 0.0f, 0.0f},
                                  DistanceCase{3e38f, kMax, kMax}, DistanceCase{-3e38f, 0.0f, -kMax}}) {
        SCOPED_TRACE(c.written);
        settings->setRunDistance(c.written);
        settings->setBestDistance(c.written);
        settings->setCheckpointDistance(c.written);
        settings->setCheckpointLevelPosition(c.written);
        settings->setCheckpointPosition(GEPoint(c.written, 1.0f));
        settings->setCheckpointCameraPosition(GEPoint(1.0f, c.written));
        EXPECT_EQ(settings->runDistance(), c.distance);
        EXPECT_EQ(settings->bestDistance(), c.distance);
        EXPECT_EQ(settings->checkpointDistance(), c.distance);
        EXPECT_EQ(settings->checkpointLevelPosition(), c.coordinate);
        EXPECT_EQ(settings->checkpointPosition().x, c.coordinate);
        EXPECT_EQ(settings->checkpointCameraPosition().y, c.coordinate);
    }
    // A sum that goes past the largest balance stays there and is saved so.
    settings->load();
    settings->setCoins(INT32_MAX);
    settings->addCoins(5);
    settings->save();
    EXPECT_EQ(store()->integerForKey("RZP_Coins"), INT32_MAX);
}

TEST_F(RZPSettingsControllerTest, CorruptStoreFileGivesDefaultsAndIsKeptAside)
{
    documents.write(UserDefaultsStore::kFileName, "<plist><dict><key>RZP_Coins</key><integer>12");
    relaunchStore();
    RZPSettingsController* settings = relaunch();
    settings->load();
    EXPECT_EQ(settings->coins(), 0);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 2);
    settings->setCoins(7);
    settings->save();
    // The damaged file was moved aside, never overwritten; the new one reads back.
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(documents.path()))
        asides += entry.path().filename().string().rfind("UserDefaults.plist.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    relaunch()->load();
    EXPECT_EQ(RZPSettingsController::shared()->coins(), 7);
}

TEST_F(RZPSettingsControllerTest, ResetClearsProgressButKeepsSwitches)
{
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->load();
    settings->setCoins(10);
    settings->setBestDistance(5.0f);
    settings->setCheckpointLevelId(3);
    settings->setMuteSound(true);
    settings->setPowerupInventoryAmount(powerup, 0);
    settings->scheduleRefillTimer(401, 1, 2);
    settings->unlockCharacter(4);
    settings->reset();
    EXPECT_EQ(settings->coins(), 0);
    EXPECT_EQ(settings->bestDistance(), 0.0f);
    EXPECT_EQ(settings->checkpointLevelId(), 0);
    EXPECT_TRUE(settings->refillTimers().empty());
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 2);
    EXPECT_TRUE(settings->isMuteSound());
    EXPECT_TRUE(settings->isLoaded());
    EXPECT_TRUE(settings->isCharacterLocked(4)); // other unlocks stay
    EXPECT_FALSE(store()->contains("RZP_Coins")); // nothing saved

    // The destroyed controller's timer is gone from the scheduler.
    RZPSettingsController::resetShared();
    runScheduler(3.0f);
}

// The model and the services below the controller read its mute and remove-ads switches and the
// run in progress; once it is gone they read fresh progress and never make a controller (one made
// from below would start a refill timer on the director, during the program's end too).
TEST_F(RZPSettingsControllerTest, TheModelAndTheServicesReadTheLiveControllerAndNeverMakeOne)
{
    RZPSettingsController* first = RZPSettingsController::shared();
    first->setMuteSound(true);
    first->setRemoveAds(true);
    first->setRunDistance(1234.5f);
    first->setRunCoins(17);
    EXPECT_TRUE(RZProgress::isMuteSound());
    EXPECT_TRUE(RZProgress::removeAds());
    EXPECT_EQ(RZProgress::runDistance(), 1234.5f);
    EXPECT_EQ(RZProgress::runCoins(), 17);

    RZPSettingsController::resetShared();
    {
        testsupport::LogCapture log;
        EXPECT_FALSE(RZProgress::isMuteSound());
        EXPECT_FALSE(RZProgress::removeAds());
        EXPECT_EQ(RZProgress::runDistance(), 0.0f);
        EXPECT_EQ(RZProgress::runCoins(), 0);
        EXPECT_EQ(log.out().find("loadInventoryMap"), std::string::npos) << "a controller was made from below";
    }

    // The next controller is read, not what the first one held.
    RZPSettingsController* second = RZPSettingsController::shared();
    EXPECT_FALSE(RZProgress::isMuteSound());
    second->setRemoveAds(true);
    second->setRunCoins(3);
    EXPECT_TRUE(RZProgress::removeAds());
    EXPECT_EQ(RZProgress::runCoins(), 3);
}

} // namespace
