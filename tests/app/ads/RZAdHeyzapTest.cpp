/*
 * Drives the mediation (Heyzap) adapter end to end over the simulated mediation client. It covers
 * interstitial load and show, banner placement, rewarded videos and their target, closing with
 * escape, and the delayed director restart after an ad hides. The fixture installs the networks at
 * fill rate 1.0 with a half-second latency and three-second videos. start() then adds a screen and
 * inits the controller's networks, so the first rewarded video is ready. Time passes only through
 * wait and frames on the manual clock, and results are read from captured log lines, drawn pixels,
 * whether taps reach the game, and the client's ad on screen.
 */
#include "app/ads/RZAdHeyzap.h"

#include <gtest/gtest.h>

#include "app/ads/RZAdHeyzapDelegate.h"
#include "app/ads/simulation/SimulatedMediationClient.h"
#include "engine/nodes/GEDirector.h"
#include "game/model/interface/RZModelScreen.h"
#include "host/system/MainThreadQueue.h"
#include "tests/app/ads/AdTestSupport.h"

using namespace adtest;
using app::ads::kBannerColour;
using app::ads::kFullScreenColour;
using app::ads::SimulatedMediationClient;

namespace {

class RZAdHeyzapTest : public AdNetworksTest {
protected:
    // Starts the networks of one screen without ads (so only the mediation adapter, as the
    // rewarded adapter) and lets its first rewarded video arrive.
    void start()
    {
        auto* screen = new RZModelScreen("RZPScreenMainMenu");
        RZModelController::shared()->addModel(screen);
        screen->autorelease();
        controller->initAdNetworks();
        // The first rewarded video arrives one latency after the networks start.
        wait(kLatency);
    }
    // Without a director the frames stop: run what the main-thread queue has due by then.
    static void drainQueueAfter(double seconds)
    {
        host::MainThreadQueue& queue = host::MainThreadQueue::shared();
        // The offset is taken as microseconds, so 2.1 s runs everything queued up to 2,100,000
        // past the queue's now.
        queue.drain(queue.now() + int64_t(seconds * 1e6));
    }
    static ge::GEDisplayLinkDirector* displayLinkDirector()
    {
        // dynamic_cast yields null if the shared director is of another kind.
        return dynamic_cast<ge::GEDisplayLinkDirector*>(ge::GEDirector::sharedDirector());
    }
};

// Receives the rewarded-video callback.
class Receiver : public ge::GEObject {
public:
    // Counts calls, so a test can check that the reward fired exactly once.
    void rewarded() { rewards++; }
    int rewards = 0;
};

TEST_F(RZAdHeyzapTest, WithoutAPublisherIdTheClientIsNotStartedAndRequestsFailCleanly)
{
    // Drops the fixture's general settings, so the ones made below, without a publisher id key,
    // are the only ones left.
    RZModelController::shared()->clean();
    RZModelController::shared()->releaseLoadedModels();
    makeGeneralSettings("");
    testsupport::LogCapture log;
    RZAdHeyzap::shared()->initAdNetork();
    EXPECT_NE(log.out().find("[RZAdHeyzap] no publisher id"), std::string::npos);
    EXPECT_FALSE(SimulatedMediationClient::shared().isStarted());

    // Requests still go through the controller. After the latency they must log the not-started
    // error, trigger no interstitial load and add no view.
    controller->showInterstitial("kHeyzap");
    controller->showBanner("kHeyzap");
    wait(kLatency);
    EXPECT_NE(log.out().find("Error = the mediation client is not started"), std::string::npos);
    EXPECT_EQ(SimulatedMediationClient::shared().interstitialLoadCount(), 0);
    EXPECT_FALSE(controller->isBannerVisible());
    EXPECT_FALSE(controller->isRewardedVideoAvialable());
    EXPECT_TRUE(overlay->rootView().subviews().empty());
}

TEST_F(RZAdHeyzapTest, AnInterstitialShowsAfterItsLoadAndItsEndRestartsTheDirectorOnce)
{
    start();
    testsupport::LogCapture log;
    // The interstitial is only requested here. Until its load arrives after the latency, taps
    // still reach the game.
    controller->showInterstitial("kHeyzap");
    EXPECT_NE(log.out().find("[RZAdHeyZap] show interstitial"), std::string::npos);
    EXPECT_TRUE(tapReachesGame());
    wait(kLatency);
    EXPECT_NE(log.err().find("did recive with tag: default"), std::string::npos);
    EXPECT_NE(log.err().find("did show with tag: default"), std::string::npos);
    // Mid-width, a sixth of the way down, lies inside the full-screen ad, which now takes the
    // game's taps.
    EXPECT_TRUE(near(drawnPixel(kWidth / 2, kHeight / 6), pixelOf(kFullScreenColour)));
    EXPECT_FALSE(tapReachesGame());
    // The tap swallowed just above is reported as a click.
    EXPECT_NE(log.err().find("did clicked with tag: default"), std::string::npos);

    // Closing hides the ad at once, but the director restart waits. No restart line has appeared 1
    // s later, and one has appeared by 2.1 s.
    tap(0, kCloseX, kCloseY);
    EXPECT_NE(log.err().find("did Hide Ad with tag - layout: default"), std::string::npos);
    EXPECT_TRUE(tapReachesGame());
    wait(1.0);
    EXPECT_EQ(log.err().find("dispatched_frame buffer layout"), std::string::npos);
    wait(1.1);
    EXPECT_NE(log.err().find("dispatched_frame buffer layout"), std::string::npos);
    EXPECT_TRUE(displayLinkDirector()->isAnimationRunning());
}

TEST_F(RZAdHeyzapTest, TheDelayedRestartBringsAStoppedDirectorBackAndRunsOnceForAdsClosedInARow)
{
    RZAdHeyzapDelegate delegate;
    testsupport::LogCapture log;
    // A second hide 1 s after the first, before the first one's restart is due. The 2.1 s wait
    // covers both, yet the restart line appears once, so the pending restart runs only once for
    // the pair.
    delegate.didHideAdWithTag("default");
    wait(1.0);
    delegate.didHideAdWithTag("default");
    wait(2.1);
    size_t first = log.err().find("dispatched_frame buffer layout");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.err().find("dispatched_frame buffer layout", first + 1), std::string::npos);

    // The animation was stopped while the ad was up: its end starts it again.
    delegate.didHideAdWithTag("default");
    // The animation is stopped after the hide but before the restart is due; the restart must turn
    // it back on.
    displayLinkDirector()->stopAnimation();
    wait(2.1);
    EXPECT_TRUE(displayLinkDirector()->isAnimationRunning());
    // The director is gone (its frames with it): the restart does nothing.
    delegate.didHideAdWithTag("default");
    // Ending the director takes effect on the next frame. After that no frames run the queue,
    // which is why it is drained by hand.
    ge::GEDirector::sharedDirector()->end();
    frames(1);
    ASSERT_EQ(ge::GEDirector::existingDirector(), nullptr);
    log.clear();
    drainQueueAfter(2.1);
    // The restart still logs its line, but it does not bring a director back.
    EXPECT_NE(log.err().find("dispatched_frame buffer layout"), std::string::npos);
    EXPECT_EQ(ge::GEDirector::existingDirector(), nullptr);
}

TEST_F(RZAdHeyzapTest, OneBannerIsPlacedAndABannerHiddenWhilePlacedNeverShows)
{
    start();
    testsupport::LogCapture log;
    // Show, hide, show in a row: one placing line but two showing lines, because the second show
    // finds the placement still pending.
    controller->showBanner("kHeyzap");
    controller->hideBanner();
    controller->showBanner("kHeyzap");
    // The second show finds the placement pending: it only logs.
    const std::string lines = log.out();
    EXPECT_EQ(lines.find("-------- placing BANNER"), lines.rfind("-------- placing BANNER"));
    EXPECT_NE(lines.find("showing heyzap banner"), lines.rfind("showing heyzap banner"));
    wait(kLatency);
    EXPECT_NE(log.out().find("------- banner did SHOW saccessfully: "), std::string::npos);
    EXPECT_TRUE(controller->isBannerVisible());
    // Five pixels in and three up from the bottom lies inside the banner strip.
    EXPECT_TRUE(near(drawnPixel(5, kHeight - 3), pixelOf(kBannerColour)));

    // Hidden while its placement is on the way: the banner that arrives is taken down at once.
    controller->hideBanner();
    EXPECT_FALSE(controller->isBannerVisible());
    // The placement is started and hidden before it arrives, so the banner that lands after the
    // latency is taken down at once: nothing is placed, added to the view tree or drawn.
    controller->showBanner("kHeyzap");
    controller->hideBanner();
    wait(kLatency);
    EXPECT_FALSE(controller->isBannerVisible());
    EXPECT_EQ(RZAdHeyzap::shared()->placedBanner(), nullptr);
    EXPECT_TRUE(overlay->rootView().subviews().empty());
    EXPECT_FALSE(near(drawnPixel(5, kHeight - 3), pixelOf(kBannerColour)));
}

TEST_F(RZAdHeyzapTest, ARewardedVideoCountsDownThenRewardsItsTargetOnceAndLetsItGo)
{
    start();
    ASSERT_TRUE(controller->isRewardedVideoAvialable());
    auto* receiver = new Receiver();
    // The controller retains the target, so its count goes from 1 to 2.
    controller->setTarget(receiver, void_selector(Receiver::rewarded));
    EXPECT_EQ(receiver->retainCount(), 2u);
    testsupport::LogCapture log;
    controller->showRewardedVideo();
    // A reference to the client's on-screen pointer, so the same video can be inspected while it
    // plays.
    const auto& video = SimulatedMediationClient::shared().adOnScreen();
    ASSERT_NE(video, nullptr);
    // One frame lets the show and start-audio callbacks arrive.
    frames(1);
    EXPECT_NE(log.err().find("did show with tag: rewarded"), std::string::npos);
    EXPECT_NE(log.err().find("------ will start audio"), std::string::npos);
    // A 3 s video just shown reports 3 seconds left, and 2 after one more second.
    EXPECT_EQ(video->secondsLeft(), 3);
    // While it plays there is no close button: a tap there does nothing.
    EXPECT_TRUE(video->closeButton()->isHidden());
    // The close button is hidden while the video counts down, so this tap leaves the ad on screen.
    tap(0, kCloseX, kCloseY);
    EXPECT_NE(SimulatedMediationClient::shared().adOnScreen(), nullptr);
    wait(1.0);
    EXPECT_EQ(video->secondsLeft(), 2);
    EXPECT_EQ(receiver->rewards, 0);

    // About 3 s in, the video completes. The target is rewarded once, the audio finishes, and the
    // controller lets the target go, so its count is back to 1.
    wait(2.0);
    EXPECT_EQ(receiver->rewards, 1);
    EXPECT_NE(log.err().find("did complete with tag: rewarded"), std::string::npos);
    EXPECT_NE(log.err().find("------ did finish audio"), std::string::npos);
    EXPECT_EQ(receiver->retainCount(), 1u);
    EXPECT_FALSE(controller->hasRewardedTarget());
    // The close button, shown now, removes the ad without a second reward.
    tap(0, kCloseX, kCloseY);
    EXPECT_EQ(SimulatedMediationClient::shared().adOnScreen(), nullptr);
    EXPECT_EQ(receiver->rewards, 1);
    EXPECT_TRUE(tapReachesGame());
    // The next video was fetched while this one played.
    EXPECT_TRUE(controller->isRewardedVideoAvialable());
    receiver->release();
}

TEST_F(RZAdHeyzapTest, WithoutAVideoTheTargetIsLetGoAndNothingShows)
{
    // With fill rate 0, no rewarded video ever loads.
    install(0.0);
    start();
    EXPECT_FALSE(controller->isRewardedVideoAvialable());
    auto* receiver = new Receiver();
    controller->setTarget(receiver, void_selector(Receiver::rewarded));
    // With no video to show, the target is released at once and nothing appears.
    controller->showRewardedVideo();
    EXPECT_EQ(receiver->retainCount(), 1u);
    EXPECT_FALSE(controller->hasRewardedTarget());
    EXPECT_EQ(SimulatedMediationClient::shared().adOnScreen(), nullptr);
    receiver->release();
}

TEST_F(RZAdHeyzapTest, AVideoThatFailsToShowLetsItsTargetGo)
{
    start();
    ASSERT_TRUE(controller->isRewardedVideoAvialable());
    auto* receiver = new Receiver();
    controller->setTarget(receiver, void_selector(Receiver::rewarded));
    // No scene to show it over.
    ge::GEDirector::sharedDirector()->end();
    frames(1);
    testsupport::LogCapture log;
    controller->showRewardedVideo();
    // Without a director no frames run the queue, so it is drained by hand to deliver the failure.
    drainQueueAfter(0.1);
    EXPECT_NE(log.err().find("did fial with tag: rewarded -- no running scene"), std::string::npos);
    EXPECT_FALSE(controller->hasRewardedTarget());
    EXPECT_EQ(receiver->rewards, 0);
    EXPECT_EQ(receiver->retainCount(), 1u);
    receiver->release();
}

// Escape closes the ad on top exactly as its close button does, a rewarded video also while it
// still counts down: closed early, it rewards nothing and lets its target go.
struct EscapeCase {
    const char* name;
    bool video;
    // From the ad's arrival; the fixture's videos last 3 s.
    double watchedSeconds;
    // Rewards expected by the time the ad is closed, plus one more second.
    int rewards;
};

class RZAdHeyzapEscapeTest : public RZAdHeyzapTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(RZAdHeyzapEscapeTest, EscapeClosesTheAdAsItsCloseButtonDoes)
{
    const EscapeCase& c = GetParam();
    start();
    auto* receiver = new Receiver();
    testsupport::LogCapture log;
    // A video can show at once because start() has loaded one; an interstitial has to load first.
    if (c.video) {
        ASSERT_TRUE(controller->isRewardedVideoAvialable());
        controller->setTarget(receiver, void_selector(Receiver::rewarded));
        controller->showRewardedVideo();
    } else {
        controller->showInterstitial("kHeyzap");
        wait(kLatency);
    }
    ASSERT_NE(SimulatedMediationClient::shared().adOnScreen(), nullptr);
    // The interstitial is closed after 0.2 s, and a video either at 1 s, while it still counts
    // down, or at 3.5 s, past its 3 s end.
    wait(c.watchedSeconds);
    EXPECT_FALSE(tapReachesGame());
    // Escape acts on the top modal and returns true when there was one to dismiss.
    EXPECT_TRUE(overlay->dismissTopModal());
    EXPECT_EQ(SimulatedMediationClient::shared().adOnScreen(), nullptr);
    const std::string tag = c.video ? "rewarded" : "default";
    EXPECT_NE(log.err().find("did Hide Ad with tag - layout: " + tag), std::string::npos);
    // A second of frames lets anything that follows the close run before rewards and release are
    // checked.
    wait(1.0);
    EXPECT_EQ(receiver->rewards, c.rewards);
    EXPECT_FALSE(controller->hasRewardedTarget());
    EXPECT_EQ(receiver->retainCount(), 1u);
    EXPECT_TRUE(tapReachesGame());
    // With the ad gone no modal is left, so a second escape dismisses nothing.
    EXPECT_FALSE(overlay->dismissTopModal());
    receiver->release();
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Table, RZAdHeyzapEscapeTest,
                         testing::Values(EscapeCase{"Interstitial", false, 0.2, 0},
                                         EscapeCase{"VideoClosedEarly", true, 1.0, 0},
                                         EscapeCase{"VideoWatchedToTheEnd", true, 3.5, 1}),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

} // namespace
