/*
 * Drives the iAd adapter over the simulated iAd. It covers banner load and show, the banner frame
 * for each device and orientation, an interstitial covering the game until closed, and a banner
 * tap's action pausing the director. It also covers failover to the backup networks: AdMob for
 * banners and Facebook for interstitials. Once a failed flag is set on the iAd adapter, the
 * controller sends later iAd requests of that kind straight to the backup. Checks go through
 * captured log lines, pixels at the banner row, the overlay's view tree, and the presentation and
 * load counts.
 */
#include "app/ads/RZAdIAd.h"

#include <gtest/gtest.h>

#include "app/ads/RZAdHeyzap.h"
#include "app/ads/RZAdQuietNetworks.h"
#include "app/ads/simulation/AdSimulation.h"
#include "app/ads/simulation/SimulatedIAd.h"
#include "engine/nodes/GEDirector.h"
#include "tests/app/ads/AdTestSupport.h"

using namespace adtest;
using app::ads::kBannerColour;
using app::ads::kCloseButtonColour;
using app::ads::kFullScreenColour;

namespace {

class RZAdIAdTest : public AdNetworksTest {
protected:
    static constexpr int kBannerRow = kHeight - 3; // inside the 32-point landscape phone banner
    static constexpr int kEdgeColumn = 5;          // left of the banner's label
};

TEST_F(RZAdIAdTest, ABannerRequestedBeforeItsAdLoadedShowsWhenTheAdArrivesAndHidesOnRequest)
{
    // The colour drawn there before any banner, used to tell when the banner is gone.
    const Pixel background = drawnPixel(kEdgeColumn, kBannerRow);
    RZAdIAd::shared()->initAdNetork();
    testsupport::LogCapture log;
    // The request comes before any ad has loaded, so the view is added to the tree but kept
    // hidden.
    controller->showBanner("kiAd");
    // In the view, but hidden: nothing drawn, touches go to the game.
    ASSERT_NE(RZAdIAd::shared()->bannerView, nullptr);
    EXPECT_NE(RZAdIAd::shared()->bannerView->superview(), nullptr);
    EXPECT_FALSE(controller->isBannerVisible());
    EXPECT_TRUE(near(drawnPixel(kEdgeColumn, kBannerRow), background));

    // The load arrives after one latency, logged as will load and then did load, and the banner
    // now shows.
    wait(kLatency);
    EXPECT_NE(log.out().find("[RZAdIAdDelegate] will load banner"), std::string::npos);
    EXPECT_NE(log.out().find("[RZAdIAdDelegate] did load banner"), std::string::npos);
    EXPECT_TRUE(controller->isBannerVisible());
    EXPECT_TRUE(near(drawnPixel(kEdgeColumn, kBannerRow), pixelOf(kBannerColour)));
    // The banner is a bottom strip only: the rest of the view is the game's.
    EXPECT_TRUE(near(pixel(kEdgeColumn, kHeight - 40), background));
    EXPECT_TRUE(tapReachesGame());

    controller->hideBanner();
    EXPECT_FALSE(controller->isBannerVisible());
    EXPECT_TRUE(near(drawnPixel(kEdgeColumn, kBannerRow), background));
    // Shown again: the same view, at once, since its ad has loaded.
    auto first = RZAdIAd::shared()->bannerView;
    controller->showBanner("kiAd");
    EXPECT_EQ(RZAdIAd::shared()->bannerView, first);
    EXPECT_TRUE(near(drawnPixel(kEdgeColumn, kBannerRow), pixelOf(kBannerColour)));
}

TEST_F(RZAdIAdTest, TheBannerFrameFollowsTheDeviceAndOrientation)
{
    struct Case {
        host::DeviceKind device;
        const char* orientation;
        float height;
    };
    // Phones get 32 in landscape and 50 in portrait, tablets 66 either way. The frame always spans
    // the full width at the bottom, so y = kHeight - height.
    const Case cases[] = {
        {host::DeviceKind::phone, "RZPScreenOrientationLandscape", 32},
        {host::DeviceKind::phone, "RZPScreenOrientationPortrait", 50},
        {host::DeviceKind::tablet, "RZPScreenOrientationLandscape", 66},
        {host::DeviceKind::tablet, "RZPScreenOrientationPortrait", 66},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.orientation);
        // Installed again for each case, so initBanner builds a new view for this device and these
        // settings.
        install(1.0);
        host::setDeviceKind(test.device);
        makeGeneralSettings("pub", std::string(test.orientation) == "RZPScreenOrientationPortrait");
        RZAdIAd::shared()->initBanner();
        ASSERT_NE(RZAdIAd::shared()->bannerView, nullptr);
        const app::ui::OverlayRect frame = RZAdIAd::shared()->bannerView->frame();
        EXPECT_EQ(frame.x, 0);
        EXPECT_EQ(frame.width, kWidth);
        EXPECT_EQ(frame.height, test.height);
        EXPECT_EQ(frame.y, kHeight - test.height);
    }
}

TEST_F(RZAdIAdTest, AFailedBannerHandsOverToTheBackupForGood)
{
    // With fill rate 0, the banner load fails.
    install(0.0);
    RZAdIAd::shared()->initAdNetork();
    testsupport::LogCapture log;
    controller->showBanner("kiAd");
    wait(kLatency);
    const std::string lines = log.out();
    EXPECT_NE(lines.find("[RZAdIAdDelegate] banner load error: "), std::string::npos);
    EXPECT_NE(lines.find("[RZAdController] banner show backup kAdMob"), std::string::npos);
    EXPECT_NE(lines.find("[RZAdAdMob] show banner"), std::string::npos);
    // AdMob becomes the current banner, iAd's view leaves the tree, and iAd's failed flag stays
    // set.
    EXPECT_EQ(controller->currentBannerObject(), RZAdAdMob::shared());
    EXPECT_TRUE(RZAdIAd::shared()->bannerFailed);
    EXPECT_EQ(RZAdIAd::shared()->bannerView->superview(), nullptr);

    // Later requests for iAd go straight to the backup.
    controller->hideBanner();
    log.clear();
    // The failed flag sends this request to the backup right away, logged as a banner failure for
    // kiAd.
    controller->showBanner("kiAd");
    EXPECT_NE(log.out().find("[RZAdController] banner did fail for kiAd"), std::string::npos);
    EXPECT_EQ(controller->currentBannerObject(), RZAdAdMob::shared());
}

TEST_F(RZAdIAdTest, ALateFailureOfANetworkNoLongerInChargeLeavesTheCurrentBannerAlone)
{
    // Heyzap is the banner in charge when iAd's own banner load fails after the latency.
    install(0.0);
    RZAdIAd::shared()->initAdNetork(); // its banner will fail to load
    RZAdHeyzap::shared()->initAdNetork();
    controller->showBanner("kHeyzap");
    testsupport::LogCapture log;
    wait(kLatency);
    // The failure is logged, but no backup is shown and Heyzap's banner is neither replaced nor
    // hidden.
    EXPECT_NE(log.out().find("[RZAdController] banner did fail for kiAd"), std::string::npos);
    EXPECT_EQ(log.out().find("banner show backup"), std::string::npos);
    EXPECT_EQ(controller->currentBannerObject(), RZAdHeyzap::shared());
    EXPECT_EQ(log.out().find("[RZAdHeyzap] hide banner"), std::string::npos);
}

TEST_F(RZAdIAdTest, AnInterstitialCoversTheGameUntilItsCloseButtonIsTapped)
{
    RZAdIAd::shared()->initAdNetork();
    // Waits for the interstitial to load, so the show is accepted at once.
    wait(kLatency);
    testsupport::LogCapture log;
    controller->showInterstitial("kiAd");
    ASSERT_TRUE(RZAdIAd::shared()->interstitial && RZAdIAd::shared()->interstitial->isShowing());
    EXPECT_TRUE(near(drawnPixel(kWidth / 2, kHeight / 6), pixelOf(kFullScreenColour)));
    // A point 16 pixels above the close button's centre is drawn in the close button's colour.
    EXPECT_TRUE(near(pixel(int(kCloseX), int(AdNetworksTest::kCloseY) - 16), pixelOf(kCloseButtonColour)));
    // The game gets no touch while the ad covers it.
    EXPECT_FALSE(tapReachesGame());

    tap(0, kCloseX, kCloseY);
    EXPECT_NE(log.out().find("[RZAdIAdDelegate] interstitial did finish"), std::string::npos);
    // Closing releases the interstitial and removes its view, and the frame goes back to black.
    EXPECT_EQ(RZAdIAd::shared()->interstitial, nullptr);
    EXPECT_TRUE(overlay->rootView().subviews().empty());
    EXPECT_TRUE(tapReachesGame());
    EXPECT_TRUE(near(drawnPixel(kWidth / 2, kHeight / 6), {0, 0, 0, 255}));
}

TEST_F(RZAdIAdTest, ARefusedPresentationFailsTheNetworkOverToTheBackup)
{
    RZAdIAd::shared()->initAdNetork();
    testsupport::LogCapture log;
    // Asked before the ad has loaded: refused; the network has failed and the request goes to
    // the backup.
    controller->showInterstitial("kiAd");
    EXPECT_NE(log.out().find("[RZAdController] show interstitial for kFacebook"), std::string::npos);
    EXPECT_NE(log.out().find("[RZAdFacebook] show interstitial"), std::string::npos);
    EXPECT_TRUE(RZAdIAd::shared()->interstitialFailed);
    // The load that arrives afterwards is not shown: the request went elsewhere.
    wait(kLatency);
    // The ad that loads afterwards is not shown, because the request already went to the backup.
    EXPECT_FALSE(RZAdIAd::shared()->interstitial->isShowing());

    // Later requests go straight to the backup, without asking for a presentation.
    const int requests = app::ads::rootViewControllerAds::presentationRequestCount();
    log.clear();
    controller->showInterstitial("kiAd");
    EXPECT_NE(log.out().find("[RZAdController] show interstitial for kFacebook"), std::string::npos);
    EXPECT_EQ(app::ads::rootViewControllerAds::presentationRequestCount(), requests);
    EXPECT_FALSE(RZAdIAd::shared()->interstitial->isShowing());
    EXPECT_EQ(controller->currentInterstitialObject(), RZAdFacebook::shared());
}

TEST_F(RZAdIAdTest, WithoutARunningSceneNoPresentationIsRequestedFrameAfterFrame)
{
    RZAdIAd::shared()->initAdNetork();
    // The ended director is gone after one frame, so there is no running scene.
    ge::GEDirector::sharedDirector()->end();
    frames(1);
    ASSERT_EQ(ge::GEDirector::existingDirector(), nullptr);
    testsupport::LogCapture log;
    const int requests = app::ads::rootViewControllerAds::presentationRequestCount();
    const uint64_t loads = app::ads::AdSimulation::shared().loadCount();
    // Over 2 s of frames neither a presentation nor a load is requested; only the log line records
    // it.
    controller->showInterstitial("kiAd");
    wait(2.0);
    EXPECT_EQ(app::ads::rootViewControllerAds::presentationRequestCount(), requests);
    EXPECT_EQ(app::ads::AdSimulation::shared().loadCount(), loads);
    EXPECT_NE(log.out().find("[RZAdIAd] no running scene: interstitial not requested"), std::string::npos);
    EXPECT_TRUE(overlay->rootView().subviews().empty());
}

TEST_F(RZAdIAdTest, ABannerTapOpensItsActionWhichPausesTheDirectorUntilClosed)
{
    RZAdIAd::shared()->initAdNetork();
    controller->showBanner("kiAd");
    wait(kLatency);
    ge::GEDirector* director = ge::GEDirector::sharedDirector();
    // A tap on the banner opens its action view, which pauses the director and keeps touches from
    // the game. The close button ends the action and resumes the director, and the banner stays
    // visible.
    tap(0, kWidth / 2, kBannerRow);
    EXPECT_TRUE(director->isPaused());
    ASSERT_NE(RZAdIAd::shared()->bannerView->actionView(), nullptr);
    EXPECT_FALSE(tapReachesGame());
    tap(0, kCloseX, kCloseY);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(RZAdIAd::shared()->bannerView->actionView(), nullptr);
    EXPECT_TRUE(controller->isBannerVisible());
}

TEST_F(RZAdIAdTest, AFailedInterstitialLoadChainsToTheBackupsOnce)
{
    install(0.0);
    RZAdIAd::shared()->initAdNetork();
    controller->showInterstitial("kiAd"); // refused: not loaded; Facebook takes the request
    testsupport::LogCapture log;
    wait(kLatency);
    // The failure was reported at the refusal, once; Facebook, in charge now, is left alone.
    EXPECT_NE(log.out().find("[RZAdIAdDelegate] interstitial load error: "), std::string::npos);
    // The load error after the refusal is logged, but it is not reported to the controller again,
    // since the refusal already did that.
    EXPECT_EQ(log.out().find("[RZAdController] interstitial did fail for kiAd"), std::string::npos);
    EXPECT_EQ(controller->currentInterstitialObject(), RZAdFacebook::shared());
    EXPECT_TRUE(RZAdIAd::shared()->interstitialFailed);
    // From now on iAd requests go straight to the backup.
    log.clear();
    controller->showInterstitial("kiAd");
    EXPECT_NE(log.out().find("[RZAdController] show interstitial for kFacebook"), std::string::npos);
}

} // namespace
