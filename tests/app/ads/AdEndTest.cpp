// How ads end over a running game: a request withdrawn before its ad loaded is never shown, every
// kind of simulated ad closes with a button a finger can hit, and after any ad closes the game's
// frames run again (its scheduled updates step), whatever stopped them while the ad was up.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ads/RZAdHeyzap.h"
#include "app/ads/RZAdHeyzapDelegate.h"
#include "app/ads/RZAdIAd.h"
#include "app/ads/simulation/SimulatedIAd.h"
#include "app/ads/simulation/SimulatedMediationClient.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENode.h"
#include "game/model/interface/RZModelScreen.h"
#include "tests/app/ads/AdTestSupport.h"

using namespace adtest;
using app::ads::AdFullScreenView;
using app::ads::SimulatedMediationClient;

namespace {

// Counts the scheduler's steps: the game's frames run while it counts.
class UpdateCounter : public ge::GENode {
public:
    static UpdateCounter* create()
    {
        auto* counter = new UpdateCounter();
        counter->autorelease();
        return counter;
    }
    void update(float) override { updates++; }
    int updates = 0;
};

class AdEndTest : public AdNetworksTest {
protected:
    void SetUp() override
    {
        AdNetworksTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        counter = UpdateCounter::create();
        game->addChild(counter);
        counter->scheduleUpdate();
    }

    // Starts the networks of one screen that asks for no ads: the mediation adapter as the
    // rewarded adapter, and the platform's ads.
    void start()
    {
        auto* screen = new RZModelScreen("RZPScreenMainMenu");
        RZModelController::shared()->addModel(screen);
        screen->autorelease();
        controller->initAdNetworks();
        RZAdIAd::shared()->initAdNetork();
        wait(kLatency);
    }

    // Whether the game's updates step over the next frames.
    bool gameSteps()
    {
        const int before = counter->updates;
        frames(3);
        return counter->updates > before;
    }

    UpdateCounter* counter = nullptr;
};

// Withdrawn by whatever the game does when the screen that asked goes: the ads hidden (a scene
// switch, going back, a child screen), or another screen's request for no ad or another network.
TEST_F(AdEndTest, AnInterstitialRequestWithdrawnWhileItLoadsIsNeverShown)
{
    struct Case {
        const char* name;
        std::function<void(RZAdController*)> leave;
        bool shown;
    };
    const Case cases[] = {
        {"ads hidden", [](RZAdController* c) { c->hideInterstitial(); }, false},
        {"next screen wants none", [](RZAdController* c) { c->showInterstitial("kNoAds"); }, false},
        {"next screen wants another network", [](RZAdController* c) { c->showInterstitial("kAdMob"); }, false},
        // Asked again before the ad arrived: the request stands again and the ad shows.
        {"hidden then asked again", [](RZAdController* c) {
             c->hideInterstitial();
             c->showInterstitial("kHeyzap");
         }, true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        controller->showInterstitial("kHeyzap");
        frames(10); // a sixth of the half-second load
        c.leave(controller);
        wait(kLatency);
        EXPECT_EQ(SimulatedMediationClient::shared().adOnScreen() != nullptr, c.shown);
        EXPECT_EQ(log.err().find("did show with tag: default") != std::string::npos, c.shown);
        EXPECT_EQ(log.err().find("did fial with tag: default -- the request was withdrawn") != std::string::npos,
                  !c.shown);
        EXPECT_EQ(tapReachesGame(), !c.shown);
        if (const auto& ad = SimulatedMediationClient::shared().adOnScreen())
            ad->close();
        wait(2.1); // the restart after the closed ad
    }
}

// Each kind of full-screen ad: it is opened over the running game, closed with its button (a
// square of at least 44 points, hit near its edge), and afterwards the game's frames run and its
// touches arrive. The platform's banner action pauses the director while it is up; under the
// mediation client's ads something stopped the director's animation (as the platform's display
// link stops under a full-screen ad): the ad's end brings the frames back.
TEST_F(AdEndTest, AfterEveryKindOfAdClosesTheGamesFramesRunAgain)
{
    struct Case {
        const char* name;
        // Opens the ad; returns it.
        std::function<std::shared_ptr<AdFullScreenView>(RZAdController*)> open;
        bool mediation;
    };
    const Case cases[] = {
        {"mediation interstitial",
         [this](RZAdController* c) {
             c->showInterstitial("kHeyzap");
             wait(kLatency);
             return SimulatedMediationClient::shared().adOnScreen();
         },
         true},
        {"rewarded video",
         [this](RZAdController* c) {
             c->showRewardedVideo();
             wait(kVideoSeconds + 0.1);
             return SimulatedMediationClient::shared().adOnScreen();
         },
         true},
        {"platform interstitial",
         [](RZAdController* c) {
             c->showInterstitial("kiAd");
             return RZAdIAd::shared()->interstitial ? RZAdIAd::shared()->interstitial->view() : nullptr;
         },
         false},
        {"platform banner action",
         [this](RZAdController* c) {
             c->showBanner("kiAd");
             wait(kLatency);
             tap(0, kWidth / 2, kHeight - 3);
             return RZAdIAd::shared()->bannerView ? RZAdIAd::shared()->bannerView->actionView() : nullptr;
         },
         false},
    };
    start();
    auto* director = dynamic_cast<ge::GEDisplayLinkDirector*>(ge::GEDirector::sharedDirector());
    ASSERT_NE(director, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept here: the ad lets go of its view when it closes.
        const std::shared_ptr<AdFullScreenView> ad = c.open(controller);
        ASSERT_NE(ad, nullptr);
        const app::ui::OverlayRect close = ad->closeButton()->frame();
        EXPECT_GE(close.width, 44.0f);
        EXPECT_GE(close.height, 44.0f);
        EXPECT_FALSE(tapReachesGame());
        if (c.mediation)
            director->stopAnimation();
        // A finger landing 20 points from the button's centre still closes it.
        tap(0, close.x + close.width / 2 - 20, close.y + close.height / 2 + 20);
        EXPECT_EQ(ad->superview(), nullptr);
        wait(RZAdHeyzapDelegate::kRestartDelaySeconds + 0.1);
        EXPECT_TRUE(director->isAnimationRunning());
        EXPECT_FALSE(director->isPaused());
        EXPECT_TRUE(gameSteps());
        EXPECT_TRUE(tapReachesGame());
        controller->hideBanner();
    }
}

} // namespace
