#include "game/services/RZAdController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/services/RZServices.h"
#include "tests/support/DirectorFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace ge;
using playertest::RecordingAdapter;

namespace {

// Receives the rewarded-video callback.
class Receiver : public GEObject {
public:
    void rewarded() { rewards++; }
    int rewards = 0;
};

class RZAdControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RZModelController::shared()->clean();
        RZPSettingsController::resetShared();
        RZServices::setPlatform(&services);
        controller = RZAdController::shared();
    }
    void TearDown() override
    {
        RZAdController::purgeShared();
        RZServices::setPlatform(nullptr);
        RZServices::purgeShared();
        RZPSettingsController::resetShared();
        GEPoolManager::sharedPoolManager()->pop();
        RZModelController::shared()->clean();
        RZModelController::shared()->releaseLoadedModels();
        EngineTest::TearDown();
    }

    // The adapter classes that recorded the call, in the order they were made.
    std::vector<std::string> adaptersThatGot(const std::string& call, std::initializer_list<const char*> names)
    {
        std::vector<std::string> found;
        for (const char* name : names)
            if (adapters[name].count(call) > 0)
                found.push_back(name);
        return found;
    }

    playertest::RecordingAdapters adapters;
    playertest::RecordingServicesPlatform services;
    RZAdController* controller = nullptr;
};

TEST_F(RZAdControllerTest, NetworkKeysNameTheirAdapters)
{
    struct Case {
        const char* key;
        const char* banner;
        const char* interstitial;
    };
    const Case cases[] = {
        {"kNoAds", nullptr, nullptr},           {"kAdMob", "RZAdAdMob", "RZAdAdMob"},
        {"kiAd", "RZAdIAd", "RZAdIAd"},         {"kChartboost", nullptr, "RZAdChartboost"},
        {"kVungle", "RZAdVungle", "RZAdVungle"}, {"kRevMob", "RZAdRevMob", "RZAdRevMob"},
        {"kPlayhaven", nullptr, "RZAdUpsight"}, {"kAppLovin", "RZAdAppLovin", "RZAdAppLovin"},
        {"kLeadBolt", "RZAdLeadBolt", "RZAdLeadBolt"}, {"kMoPub", "RZAdMoPub", "RZAdMoPub"},
        {"kFacebook", "RZAdFacebook", "RZAdFacebook"}, {"kHeyzap", "RZAdHeyzap", "RZAdHeyzap"},
        {"NULL", nullptr, nullptr},             {"kUnknown", nullptr, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        EXPECT_EQ(controller->bannerObject(test.key), test.banner ? &adapters[test.banner] : nullptr);
        EXPECT_EQ(controller->intesrtitialObject(test.key), test.interstitial ? &adapters[test.interstitial] : nullptr);
    }
    EXPECT_EQ(controller->bannerObject(nullptr), nullptr);
    // Without the shell's adapters there is nothing to show.
    RZAdController::setAdapterLookup(nullptr);
    EXPECT_EQ(controller->bannerObject("kiAd"), nullptr);
}

TEST_F(RZAdControllerTest, TheCustomKeyAsksTheServicesAndYieldsNothing)
{
    controller->showInterstitial("kCustom");
    EXPECT_EQ(controller->currentInterstitialObject(), nullptr);
    EXPECT_EQ(services.calls, std::vector<std::string>{"showCustomFullscreenAd"});
}

TEST_F(RZAdControllerTest, ASecondBannerRequestWhileOneIsVisibleDoesNothing)
{
    testsupport::LogCapture log;
    controller->showBanner("kiAd");
    controller->showBanner("kiAd");
    EXPECT_EQ(adapters["RZAdIAd"].count("showBanner"), 1);
    EXPECT_NE(log.out().find("[RZAdController] banner already visible"), std::string::npos);
    EXPECT_TRUE(controller->isBannerVisible());
    controller->hideBanner();
    EXPECT_FALSE(controller->isBannerVisible());
    // Hidden, the banner adapter stays current and shows again on request.
    EXPECT_EQ(controller->currentBannerObject(), &adapters["RZAdIAd"]);
    controller->showBanner("kiAd");
    EXPECT_EQ(adapters["RZAdIAd"].count("showBanner"), 2);
}

TEST_F(RZAdControllerTest, FailuresChainToTheBackupNetworks)
{
    // An iAd banner that fails while requested: AdMob is prepared and shown instead.
    controller->showBanner("kiAd");
    controller->bannerDidFail("kiAd");
    EXPECT_EQ(adapters["RZAdAdMob"].count("initBanner"), 1);
    EXPECT_EQ(adapters["RZAdIAd"].count("hideBanner"), 1);
    EXPECT_EQ(adapters["RZAdAdMob"].count("showBanner"), 1);
    EXPECT_EQ(controller->currentBannerObject(), &adapters["RZAdAdMob"]);

    // Interstitials: iAd -> Facebook -> AdMob -> nothing.
    controller->showInterstitial("kiAd");
    controller->interstitialDidFail("kiAd");
    EXPECT_EQ(controller->currentInterstitialObject(), &adapters["RZAdFacebook"]);
    controller->interstitialDidFail("kFacebook");
    EXPECT_EQ(controller->currentInterstitialObject(), &adapters["RZAdAdMob"]);
    controller->interstitialDidFail("kAdMob");
    EXPECT_EQ(controller->currentInterstitialObject(), nullptr);
    EXPECT_EQ(adapters["RZAdFacebook"].count("initInterstitial"), 1);
    EXPECT_EQ(adapters["RZAdAdMob"].count("showInterstitial"), 1);

    // A failure while nothing is requested only prepares the backup.
    controller->hideBanner();
    controller->bannerDidFail("kFacebook");
    EXPECT_EQ(adapters["RZAdAdMob"].count("initBanner"), 2);
    EXPECT_EQ(adapters["RZAdAdMob"].count("showBanner"), 1);
}

TEST_F(RZAdControllerTest, InitStartsTheNetworksTheScreensNameThenTheRewardedAdapter)
{
    auto screen = [](const char* name, const char* banner, const char* interstitial) {
        RZModelScreen* model = playertest::makeScreenModel(name);
        playertest::setEnum(model, "Ad Banner", banner);
        playertest::setEnum(model, "Ad Interstitial", interstitial);
    };
    screen("A", "kAdMob", "kAdMob");
    screen("B", "kNoAds", "kChartboost");
    screen("C", "kChartboost", "kPlayhaven");
    controller->initAdNetworks();
    // AdMob once for the screen that names it twice; Chartboost only as an interstitial.
    EXPECT_EQ(adapters["RZAdAdMob"].count("initAdNetork"), 1);
    EXPECT_EQ(adapters["RZAdChartboost"].count("initAdNetork"), 1);
    EXPECT_EQ(adapters["RZAdUpsight"].count("initAdNetork"), 1);
    EXPECT_EQ(adapters["RZAdHeyzap"].count("initAdNetork"), 1);
    EXPECT_EQ(adaptersThatGot("initAdNetork", {"RZAdIAd", "RZAdVungle", "RZAdFacebook", "RZAdMoPub"}),
              std::vector<std::string>{});
}

TEST_F(RZAdControllerTest, WithAdsRemovedNothingStartsButRewardedVideosStillWork)
{
    RZModelScreen* model = playertest::makeScreenModel("A");
    playertest::setEnum(model, "Ad Banner", "kAdMob");
    RZPSettingsController::shared()->setRemoveAds(true);
    controller->initAdNetworks();
    EXPECT_TRUE(adapters["RZAdAdMob"].calls.empty());
    EXPECT_TRUE(adapters["RZAdHeyzap"].calls.empty());

    adapters["RZAdHeyzap"].rewardedVideoReady = true;
    EXPECT_FALSE(controller->isRewardedVideoAvialable());
    controller->showRewardedVideo();
    EXPECT_EQ(adapters["RZAdHeyzap"].calls, std::vector<std::string>{"showRewardedVideo"});
    EXPECT_TRUE(controller->isRewardedVideoAvialable());
}

TEST_F(RZAdControllerTest, TheRewardedTargetIsKeptWhileItsVideoIsPendingAndRewardedOnce)
{
    adapters["RZAdHeyzap"].rewardedVideoReady = true;
    controller->rewardedVideoDidEnd(); // no target: nothing to call
    auto* receiver = new Receiver();
    controller->setTarget(receiver, void_selector(Receiver::rewarded));
    EXPECT_EQ(receiver->retainCount(), 2u);
    controller->showRewardedVideo();
    // The receiver's owner lets go while the video plays: the reward still arrives.
    receiver->release();
    ASSERT_EQ(receiver->retainCount(), 1u);
    bool destroyed = false;
    struct Watch : GEObject {
        bool* flag;
        explicit Watch(bool* flag) : flag(flag) {}
        ~Watch() override { *flag = true; }
    };
    auto* watch = new Watch(&destroyed);
    controller->setTarget(watch, nullptr); // replaces (and releases) the receiver
    watch->release();
    EXPECT_FALSE(destroyed);
    controller->rewardedVideoDidEnd(); // no callback: nothing is called, the target is let go
    EXPECT_TRUE(destroyed);

    receiver = new Receiver();
    controller->setTarget(receiver, void_selector(Receiver::rewarded));
    controller->rewardedVideoDidEnd();
    controller->rewardedVideoDidEnd();
    EXPECT_EQ(receiver->rewards, 1);
    EXPECT_EQ(receiver->retainCount(), 1u);
    EXPECT_FALSE(controller->hasRewardedTarget());

    // A failure lets the target go without its callback; so does clearing it.
    for (int way = 0; way < 2; way++) {
        SCOPED_TRACE(way);
        controller->setTarget(receiver, void_selector(Receiver::rewarded));
        if (way == 0)
            controller->rewardedVideoDidFail();
        else
            controller->clearTarget(receiver);
        controller->rewardedVideoDidEnd();
        EXPECT_EQ(receiver->rewards, 1);
        EXPECT_EQ(receiver->retainCount(), 1u);
    }

    // No video to show: the target is let go at once.
    adapters["RZAdHeyzap"].rewardedVideoReady = false;
    controller->setTarget(receiver, void_selector(Receiver::rewarded));
    controller->showRewardedVideo();
    EXPECT_FALSE(controller->hasRewardedTarget());
    EXPECT_EQ(receiver->retainCount(), 1u);

    // A target still pending when the controller goes is released with it.
    controller->setTarget(receiver, void_selector(Receiver::rewarded));
    RZAdController::purgeShared();
    EXPECT_EQ(receiver->retainCount(), 1u);
    receiver->release();
}

TEST_F(RZAdControllerTest, AFailureFailsOverOnlyWhenTheFailedNetworkIsInCharge)
{
    // A late iAd banner failure while the mediation banner is on screen: AdMob is prepared, but
    // the mediation banner stays.
    controller->showBanner("kHeyzap");
    controller->bannerDidFail("kiAd");
    EXPECT_EQ(adapters["RZAdAdMob"].count("initBanner"), 1);
    EXPECT_EQ(adapters["RZAdHeyzap"].count("hideBanner"), 0);
    EXPECT_EQ(adapters["RZAdAdMob"].count("showBanner"), 0);
    EXPECT_EQ(controller->currentBannerObject(), &adapters["RZAdHeyzap"]);

    // The same for interstitials: Facebook is in charge, iAd's failure leaves it be.
    controller->showInterstitial("kFacebook");
    controller->interstitialDidFail("kiAd");
    EXPECT_EQ(adapters["RZAdFacebook"].count("hideInterstitial"), 0);
    EXPECT_EQ(adapters["RZAdFacebook"].count("showInterstitial"), 1);
    EXPECT_EQ(controller->currentInterstitialObject(), &adapters["RZAdFacebook"]);
    // A failure report with the custom key shows no custom ad.
    controller->interstitialDidFail("kCustom");
    EXPECT_TRUE(services.calls.empty());
}

} // namespace
