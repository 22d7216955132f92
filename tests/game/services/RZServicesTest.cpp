#include "game/services/RZServices.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(RZServicesTest, EveryScorePlaceholderIsReplacedOnce)
{
    struct Case {
        const char* shareTemplate;
        const char* score;
        const char* expected;
    };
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
    playertest::RecordingServicesPlatform platform;
    testsupport::LogCapture log;
    // Without a platform only the log lines are written.
    RZServices::shared()->loadingDidComplete();
    RZServices::setPlatform(&platform);
    RZServices::shared()->loadingDidComplete();
    RZServices::shared()->showCustomFullScreenAd();
    RZServices::setPlatform(nullptr);
    RZServices::purgeShared();
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"loadingDidComplete", "showCustomFullscreenAd"}));
    EXPECT_NE(log.out().find("[Quorvel] - loading complete\n"), std::string::npos);
    EXPECT_NE(log.out().find("[Quorvel] - showing custom Ad\n"), std::string::npos);
}

} // namespace
