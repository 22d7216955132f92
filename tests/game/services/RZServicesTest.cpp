/*
 * Tests the shared services object: score placeholder substitution, the calls it forwards to an
 * installed platform, and how the general settings decide which services act. The fixture tests
 * compare the fixture's `services.calls` list of call strings with what each case expects, after
 * rebuilding settings through makeGeneralSettings. The first two tests have no fixture, and the
 * second installs its own local platform and detaches it itself.
 */
#include "game/services/RZServices.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/RZPSettingsController.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(RZServicesTest, EveryScorePlaceholderIsReplacedOnce)
{
    struct Case {
        const char* shareTemplate;
        const char* score;
        const char* expected;
    };
    // In "[[SCORE]][[SCORE]]" with "7" both markers become "7", giving "77". An unterminated
    // "[[SCORE]" is no marker and stays as it is.
    const Case cases[] = {
        {"I ran [[SCORE]] m! Beat [[SCORE]]?", "123", "I ran 123 m! Beat 123?"},
        {"No placeholder here", "5", "No placeholder here"},
        {"[[SCORE]][[SCORE]]", "7", "77"},
        {"", "1", ""},
        // An inserted text is never searched again, even when it holds the placeholder.
        {"a[[SCORE]]b", "[[SCORE]]", "a[[SCORE]]b"},
        {"[[SCORE]", "9", "[[SCORE]"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shareTemplate);
        EXPECT_EQ(RZServices::replaceScore(test.shareTemplate, test.score), test.expected);
    }
}

TEST(RZServicesTest, TheShellHearsOfCompletedLoadingAndCustomAds)
{
    // The recorder lives on this test's stack, so it is detached and the shared instance purged
    // before the test ends, leaving no later test with this configured instance.
    playertest::RecordingServicesPlatform platform;
    testsupport::LogCapture log;
    // Without a platform only the log lines are written.
    RZServices::shared()->loadingDidComplete();
    // Only calls made after this point reach the recorder, which is why loadingDidComplete is
    // recorded once though it ran twice.
    RZServices::setPlatform(&platform);
    RZServices::shared()->loadingDidComplete();
    RZServices::shared()->showCustomFullScreenAd();
    RZServices::setPlatform(nullptr);
    RZServices::purgeShared();
    // The expected strings follow the recorder's spelling "showCustomFullscreenAd", not the method
    // name showCustomFullScreenAd.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"loadingDidComplete", "showCustomFullscreenAd"}));
    EXPECT_NE(log.out().find("[Quorvel] - loading complete\n"), std::string::npos);
    EXPECT_NE(log.out().find("[Quorvel] - showing custom Ad\n"), std::string::npos);
}

} // namespace

namespace {

// The services against the recording platform, with general settings of the test's values.
class RZServicesPlatformTest : public playertest::PlayerTest {
protected:
    // Only the score type goes in as a general value; the map becomes the platform values, so an
    // empty map leaves each platform service without its setting.
    void settings(const std::string& scoreType, std::map<std::string, std::string> platformValues)
    {
        screentest::makeGeneralSettings({{"scoreType", scoreType}}, platformValues);
    }
};

TEST_F(RZServicesPlatformTest, TheScoreOfTheScoreTypeIsSharedAndReported)
{
    struct Case {
        const char* scoreType;
        float distance;
        int coins;
        std::vector<std::string> expected;
    };
    // Distance 123.9 is reported as 123, so it is cut to a whole number, not rounded; "Coins" uses
    // the coin count 7; "Stars" sends nothing at all.
    const Case cases[] = {
        {"Distance", 123.9f, 7, {"share 123 m, beat 123!", "reportScore board.main 123"}},
        {"Coins", 123.9f, 7, {"share 7 m, beat 7!", "reportScore board.main 7"}},
        {"Stars", 123.9f, 7, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.scoreType);
        // Settings are rebuilt on each pass so a case sees only its own score type; the template
        // holds two markers to show both are replaced.
        settings(test.scoreType, {{"shareMessageTemplate", "[[SCORE]] m, beat [[SCORE]]!"}, {"leaderboardId", "board.main"}});
        RZPSettingsController::shared()->setRunDistance(test.distance);
        RZPSettingsController::shared()->setRunCoins(test.coins);
        services.calls.clear();
        testsupport::LogCapture log;
        RZServices::shared()->shareScore();
        RZServices::shared()->submitScore();
        EXPECT_EQ(services.calls, test.expected);
        // The screenshot and submit log lines are checked only where something was sent.
        if (!test.expected.empty()) {
            EXPECT_NE(log.err().find("Taking SCREENSHOT"), std::string::npos);
            EXPECT_NE(log.err().find("Submitting score for identifier: board.main"), std::string::npos);
            EXPECT_NE(log.err().find("Submitting score success [board.main]"), std::string::npos);
        }
    }
}

TEST_F(RZServicesPlatformTest, MissingPlatformValuesTurnTheirServicesOff)
{
    // No values at all for the platform: review, share, scores and the leaderboard do nothing.
    settings("Distance", {});
    // The trailing underscore avoids clashing with the fixture's member `services`, the recording
    // platform.
    RZServices* services_ = RZServices::shared();
    services_->openReviewUrl();
    services_->shareScore();
    services_->submitScore();
    services_->showLeaderboard();
    services_->loginGameServices();
    EXPECT_FALSE(services_->isGameServiceEnabled());
    EXPECT_EQ(services.calls, std::vector<std::string>{});

    // Rebuilding the settings with a leaderboard id turns the game service on for the same shared
    // instance, without fetching it again.
    settings("Distance", {{"reviewLink", "https://example.com/review"}, {"leaderboardId", "board.main"}});
    testsupport::LogCapture log;
    services_->openReviewUrl();
    EXPECT_TRUE(services_->isGameServiceEnabled());
    EXPECT_NE(log.err().find("open url: https://example.com/review"), std::string::npos);
    // With the platform's own flag off the service is disabled despite the leaderboard id, so
    // setting and platform must both allow it.
    services.gameServices = false;
    EXPECT_FALSE(services_->isGameServiceEnabled());
    EXPECT_EQ(services.calls, std::vector<std::string>{"openUrl https://example.com/review"});
}

TEST_F(RZServicesPlatformTest, TheLeaderboardSignsThePlayerInOnce)
{
    settings("Distance", {{"leaderboardId", "board.main"}});
    RZServices* services_ = RZServices::shared();
    // The first showLeaderboard asks the platform to authenticate; the second finds the player
    // signed in, so "authenticate" appears once before two board calls.
    EXPECT_FALSE(services_->isAuthenticated());
    services_->showLeaderboard();
    EXPECT_TRUE(services_->isAuthenticated());
    services_->showLeaderboard();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"authenticate", "showLeaderboard board.main",
                                                         "showLeaderboard board.main"}));
}

TEST_F(RZServicesPlatformTest, TheWarningDialogAnswersItsTargetUntilTheTargetLeaves)
{
    auto* recorder = screentest::CallRecorder::create();
    struct Answer : ge::GEObject {
        void answered(bool ok) { answers.push_back(ok); }
        std::vector<bool> answers;
    };
    auto* target = new Answer();
    RZServices* services_ = RZServices::shared();
    const auto callback = static_cast<RZServices::WarningFunction>(&Answer::answered);
    services_->showWarningMessage("Reset everything?", target, callback);
    EXPECT_EQ(services.calls, std::vector<std::string>{"alert Warning|Reset everything?|Cancel|OK"});
    // The recorder keeps the alert's answer handler; calling it with 0 or 1 acts as Cancel or OK,
    // which reach the target as false and true.
    ASSERT_TRUE(services.alertAnswer);
    services.alertAnswer(0);
    services.alertAnswer(1);
    EXPECT_EQ(target->answers, (std::vector<bool>{false, true}));
    // Clearing an unrelated object changes nothing: the next OK still arrives, a third answer.
    services_->clearWarningTarget(recorder);
    services.alertAnswer(1);
    EXPECT_EQ(target->answers.size(), 3u);
    // Once the real target is cleared the handler still exists but delivers nothing, so the count
    // stays at three.
    services_->clearWarningTarget(target);
    services.alertAnswer(1);
    EXPECT_EQ(target->answers.size(), 3u);
    target->release();
}

TEST_F(RZServicesPlatformTest, MemoryFiguresAreLoggedAndAFailureSaysSo)
{
    testsupport::LogCapture log;
    // The recorder's memory figures appear with three decimals; without a platform the call logs a
    // failure to stderr and still prints zeros.
    RZServices::shared()->printMemoryStat();
    EXPECT_NE(log.out().find("[Quorvel] - [ mem ] used 100.000 free:50.000\n"), std::string::npos);
    RZServices::setPlatform(nullptr);
    RZServices::shared()->printMemoryStat();
    EXPECT_NE(log.err().find("Failed to fetch vm statistics"), std::string::npos);
    EXPECT_NE(log.out().find("[Quorvel] - [ mem ] used 0.000 free:0.000\n"), std::string::npos);
}

} // namespace
