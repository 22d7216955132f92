#include <gtest/gtest.h>

#include <string>

#include "engine/base/GEArray.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/media/RZModelSound.h"
#include "game/player/RZPSettingsController.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::dict;
using modeltest::text;

namespace {

class RZModelScreenTest : public modeltest::ModelDirectorFixture {};

TEST_F(RZModelScreenTest, KeysChildrenAndDefaults)
{
    auto* fresh = make<RZModelScreen>();
    EXPECT_EQ(fresh->name().m_sString, "Untitled");
    EXPECT_EQ(fresh->adNetworkBanner().m_sString, "kNoAds");
    EXPECT_EQ(fresh->adNetworkFullscreen().m_sString, "kNoAds");
    EXPECT_EQ(fresh->backgroundLevelSection().m_sString, "kNoBackground");
    EXPECT_EQ(fresh->adBannerFrequency(), 1.0f);
    EXPECT_TRUE(fresh->loopMusic());
    EXPECT_TRUE(fresh->isAutohideUi());
    EXPECT_FALSE(fresh->isMuted());

    testsupport::LogCapture log;
    loadFixture("interface");
    auto* menu = model<RZModelScreen>(201);
    auto* bare = model<RZModelScreen>(202);
    ASSERT_TRUE(menu && bare);
    EXPECT_EQ(menu->keyText(), "RZPScreenMainMenu");
    EXPECT_EQ(menu->adNetworkBanner().m_sString, "kAdMob");
    EXPECT_EQ(menu->adNetworkFullscreen().m_sString, "kChartboost");
    EXPECT_EQ(menu->backgroundLevelSection().m_sString, "102");
    EXPECT_EQ(menu->backgroundMusic(), model<RZModelSound>(303));
    // Eleven children; the unknown id is skipped.
    EXPECT_EQ(menu->childrenCount(), 11u);
    EXPECT_EQ(static_cast<RZModel*>(menu->children()->objectAtIndex(0))->id(), 211u);
    // No key: the empty key; a banner sub-dictionary without a selection: the empty network.
    EXPECT_EQ(bare->keyText(), "");
    EXPECT_EQ(bare->adNetworkBanner().m_sString, "");
    EXPECT_EQ(bare->childrenCount(), 0u);
    EXPECT_NE(log.out().find("[RZModelScreen] warning no children for restore connection"), std::string::npos);
}

TEST_F(RZModelScreenTest, ChildrenThatAreNoPlacedObjectsAreSkipped)
{
    // A screen among its own children would retain itself and never be freed.
    auto* screen = makeWithId<RZModelScreen>(7001);
    auto* other = makeWithId<RZModelScreen>(7002);
    controller->addModel(screen);
    controller->addModel(other);
    testsupport::LogCapture log;
    screen->initConnectionsWithDictionary(dict({{"children", modeltest::array({text("7001"), text("7002")})}}));
    EXPECT_EQ(screen->childrenCount(), 0u);
    EXPECT_NE(log.out().find("[RZModelScreen] child 7001 skipped: RZModelScreen is no placed object"),
              std::string::npos);
}

TEST_F(RZModelScreenTest, BannerPrediction)
{
    struct Case {
        const char* network;
        const char* frequency;
        int counter;
        bool adsRemoved;
        bool shows;
    };
    const Case cases[] = {
        // The next showing counts up to the frequency.
        {"kAdMob", "3", 2, false, true},
        {"kAdMob", "3", 1, false, false},
        {"kAdMob", "3", 0, false, false},
        {"kAdMob", "0.5", 0, false, true}, // truncated to 0: every showing
        {"kNoAds", "1", 5, false, false},
        {"kAdMob", "1", 0, true, false},
        // The counter's limit does not overflow.
        {"kAdMob", "1e30", 2147483647, false, true},
        {"kAdMob", "1e30", 2147483640, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.network << " " << c.frequency << " " << c.counter);
        auto* screen = make<RZModelScreen>();
        screen->initWithDictionary(dict({{"key", text("RZPScreenGameOver")},
                                         {"Ad Banner", dict({{"selectedStringValue", text(c.network)}})},
                                         {"Ad Banner Freq.", dict({{"value", text(c.frequency)}})}}));
        screen->bannerVisitCounter = c.counter;
        RZPSettingsController::shared()->setRemoveAds(c.adsRemoved);
        testsupport::LogCapture log;
        EXPECT_EQ(screen->isBannerWillShow(), c.shows);
        EXPECT_EQ(log.out(), c.shows ? "[Quorvel] - [RZPScreen] banner will show for: RZPScreenGameOver\n" : "");
    }
}

// Whether a screen asks for an ad at all is read from its keys' place: only "kNoAds" (offered
// first by both) asks for none; any other key, one the class does not offer included, goes to the
// ad controller as before.
TEST_F(RZModelScreenTest, OnlyTheNoAdsKeyAsksForNoAd)
{
    auto* screen = make<RZModelScreen>();
    modeltest::expectReadings(screen, "Ad Interstitial", &RZModelScreen::hasAdInterstitial,
                              {{"kNoAds", false}, {"kChartboost", true}, {"kAppLovin", true}, {"kLeadBolt", true},
                               {"kPlayhaven", true}, {"kVungle", true}, {"kMoPub", true}, {"kAdMob", true},
                               {"kRevMob", true}, {"kiAd", true}, {"kFacebook", true}, {"kHeyzap", true},
                               {"kCustom", true}, {"kNoAd", true}, {"NULL", true}});
    modeltest::expectReadings(screen, "Ad Banner", &RZModelScreen::hasAdBanner,
                              {{"kNoAds", false}, {"kRevMob", true}, {"kiAd", true}, {"kAdMob", true},
                               {"kAppLovin", true}, {"kFacebook", true}, {"kHeyzap", true}, {"kChartboost", true}});
}

} // namespace
