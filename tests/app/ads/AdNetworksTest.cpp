/*
 * Checks how the installed ad networks map onto the controller and how the networks without a
 * client behave. Each network key is looked up for its banner and interstitial adapter, and a
 * reinstall must hand out adapters with cleared flags. Every clientless adapter is then driven
 * through its full set of show and hide calls. The captured log, the request flags and the
 * overlay's view tree show that these calls only print a fixed line or stay silent, and never show
 * anything. The fixture's SetUp has already installed the networks at fill rate 1.0, so controller
 * is set before each test body runs.
 */
#include "app/ads/AdNetworks.h"

#include <gtest/gtest.h>

#include "app/ads/RZAdHeyzap.h"
#include "app/ads/RZAdIAd.h"
#include "app/ads/RZAdQuietNetworks.h"
#include "tests/app/ads/AdTestSupport.h"

using namespace adtest;

namespace {

// No setup of its own: the fixture's install at fill rate 1.0 is all these tests need.
class AdNetworksInstallTest : public AdNetworksTest {};

TEST_F(AdNetworksInstallTest, EveryNetworkKeyReachesItsSharedAdapter)
{
    // One row per network key: the adapter expected as banner and as interstitial, null where the
    // key gives none.
    struct Case {
        const char* key;
        RZAdObject* banner;
        RZAdObject* interstitial;
    };
    // kChartboost and kPlayhaven have only an interstitial adapter (kPlayhaven's is the Upsight
    // one), and kNoAds has neither.
    const Case cases[] = {
        {"kAdMob", RZAdAdMob::shared(), RZAdAdMob::shared()},
        {"kiAd", RZAdIAd::shared(), RZAdIAd::shared()},
        {"kChartboost", nullptr, RZAdChartboost::shared()},
        {"kVungle", RZAdVungle::shared(), RZAdVungle::shared()},
        {"kRevMob", RZAdRevMob::shared(), RZAdRevMob::shared()},
        {"kPlayhaven", nullptr, RZAdUpsight::shared()},
        {"kAppLovin", RZAdAppLovin::shared(), RZAdAppLovin::shared()},
        {"kLeadBolt", RZAdLeadBolt::shared(), RZAdLeadBolt::shared()},
        {"kMoPub", RZAdMoPub::shared(), RZAdMoPub::shared()},
        {"kFacebook", RZAdFacebook::shared(), RZAdFacebook::shared()},
        {"kHeyzap", RZAdHeyzap::shared(), RZAdHeyzap::shared()},
        {"kNoAds", nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        EXPECT_EQ(controller->bannerObject(test.key), test.banner);
        EXPECT_EQ(controller->intesrtitialObject(test.key), test.interstitial);
    }
    // An unknown adapter name gives null, not some default adapter.
    EXPECT_EQ(RZAdController::adapter("RZAdUnknown"), nullptr);

    // Taken down and installed again: fresh adapters, flags cleared.
    RZAdIAd::shared()->bannerFailed = true;
    // install purges the networks before installing them again, so the flag set on the old iAd
    // adapter must not show up on the shared adapter afterwards.
    install(1.0);
    EXPECT_FALSE(RZAdIAd::shared()->bannerFailed);
    EXPECT_EQ(controller->bannerObject("kiAd"), RZAdIAd::shared());
}

TEST_F(AdNetworksInstallTest, TheNetworksWithoutAClientLogOrDoNothingAndNeverShow)
{
    // The log line expected from each call, or null where the adapter must print nothing for it.
    struct Case {
        RZAdObject* adapter;
        const char* showBanner;
        const char* hideBanner;
        const char* showInterstitial;
    };
    // AdMob and Facebook log each call with a fixed line; every other adapter listed is entirely
    // silent.
    const Case cases[] = {
        {RZAdAdMob::shared(), "[RZAdAdMob] show banner", "[RZAdAdMob] hide banner", "[RZAdAdMob] show interstitial"},
        {RZAdFacebook::shared(), "[RZAdFacebook] show banner", "[RZAdFacebook] hide banner",
         "[RZAdFacebook] show interstitial"},
        {RZAdAppLovin::shared(), nullptr, nullptr, nullptr},
        {RZAdChartboost::shared(), nullptr, nullptr, nullptr},
        {RZAdLeadBolt::shared(), nullptr, nullptr, nullptr},
        {RZAdMoPub::shared(), nullptr, nullptr, nullptr},
        {RZAdRevMob::shared(), nullptr, nullptr, nullptr},
        {RZAdUpsight::shared(), nullptr, nullptr, nullptr},
        {RZAdVungle::shared(), nullptr, nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.showBanner ? test.showBanner : "quiet");
        RZAdObject* adapter = test.adapter;
        // A fresh capture for each adapter, so each expectation covers only that adapter's calls.
        testsupport::LogCapture log;
        adapter->initAdNetork();
        adapter->initBanner();
        adapter->initInterstitial();
        adapter->showBanner();
        adapter->showInterstitial();
        adapter->showRewardedVideo();
        // Even right after showBanner and showRewardedVideo, neither a visible banner nor a video
        // is reported.
        EXPECT_FALSE(adapter->isBannerVisisble());
        EXPECT_FALSE(adapter->isRewardedVideoAvialable());
        adapter->hideBanner();
        adapter->hideInterstitial();
        std::string expected;
        // The expected text follows the order the lines are printed: show banner, show
        // interstitial, then hide banner, each with the log prefix. Null entries are skipped, so a
        // quiet network expects an empty log.
        for (const char* line : {test.showBanner, test.showInterstitial, test.hideBanner})
            if (line)
                expected += std::string("[Quorvel] - ") + line + "\n";
        EXPECT_EQ(log.out(), expected);
        EXPECT_EQ(log.err(), "");
        // No flag either: the controller's "already visible" never fires for them.
        EXPECT_FALSE(adapter->bannerRequested || adapter->interstitialRequested || adapter->bannerFailed ||
                     adapter->interstitialFailed || adapter->bannerInitialized || adapter->interstitialInitialized);
        // No call added anything to the overlay's view tree.
        EXPECT_TRUE(overlay->rootView().subviews().empty());
    }
    // The screens' two banner calls in a row both reach a quiet network.
    testsupport::LogCapture log;
    // The quiet adapter sets no request flag, so the second call is not taken as a repeat and
    // reaches the adapter too.
    controller->showBanner("kAdMob");
    controller->showBanner("kAdMob");
    EXPECT_EQ(log.out().find("banner already visible"), std::string::npos);
}

} // namespace
