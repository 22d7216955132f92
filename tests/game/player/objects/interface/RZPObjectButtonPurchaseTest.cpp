/*
 * Tests for the purchase button: a show-every count over repeated builds of its screen,
 * rewarded-video offers that show only while a video is ready, coin purchases of power-ups, of a
 * coin bag or of ad removal, payment when a rewarded video ends, and a run-distance threshold that
 * hides the offer. The fixture registers a shield power-up (7201) and a coin power-up (7202) that
 * rewards 50. offer builds a model whose key is the power-up id, or empty for remove-ads, and
 * button sets that model on a bare button. Purchases go through didPurchase or a screen's
 * purchaseButtonAction and end up in the settings controller.
 */
#include "game/player/objects/interface/RZPObjectButtonPurchase.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEScene.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelObjectButtonPurchase.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/services/RZAdController.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;
using playertest::makeButtonModel;
using playertest::makeScreenModel;
using playertest::setBoolean;
using playertest::setEnum;
using playertest::setFloat;
using screentest::UpdatingScreen;

namespace {

class RZPObjectButtonPurchaseTest : public playertest::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        shield = new RZModelAssetPowerup();
        screentest::setModelId(shield, 7201);
        RZModelController::shared()->addModel(shield);
        shield->release();
        coinBag = new RZModelAssetPowerup();
        screentest::setModelId(coinBag, 7202);
        // The coin type and its 50 reward make a buy-and-use purchase pay coins back instead of
        // adding to the inventory.
        setEnum(coinBag, "Powerup Type", "kPowerupCoin");
        setFloat(coinBag, "Reward", 50.0f);
        RZModelController::shared()->addModel(coinBag);
        coinBag->release();
    }

    RZModelObjectButtonPurchase* offer(RZModelAssetPowerup* powerup, const std::string& type, const std::string& method,
                                       float price, float quantity, bool buyAndUse, RZModelScreen* screen = nullptr)
    {
        auto* model = static_cast<RZModelObjectButtonPurchase*>(makeButtonModel(
            "RZModelObjectButtonPurchase", powerup ? std::to_string(powerup->id()) : "", GEPoint(300, 300), screen));
        setEnum(model, "Type", type);
        setEnum(model, "Purchase Method", method);
        setFloat(model, "Price", price);
        setFloat(model, "Quantity", quantity);
        setBoolean(model, "Buy And Use", buyAndUse);
        return model;
    }

    RZPObjectButtonPurchase* button(RZModelObjectButtonPurchase* model)
    {
        RZPObjectButtonPurchase* made = RZPObjectButtonPurchase::create(GENode::create(), nullptr, nullptr);
        made->setModel(model);
        return made;
    }

    RZModelAssetPowerup* shield = nullptr;
    RZModelAssetPowerup* coinBag = nullptr;
};

TEST_F(RZPObjectButtonPurchaseTest, AButtonShowsOnEveryNthBuildingOfItsScreen)
{
    RZModelScreen* screenModel = makeScreenModel("RZPScreenShop");
    RZModelObjectButtonPurchase* model =
        offer(shield, "kPurchasePowerup", "kInGameCurrency", 10, 1, false, screenModel);
    setFloat(model, "Show Every", 3.0f);
    std::vector<bool> shown;
    // Every pass builds and cleans up a fresh screen, yet a Show Every of 3 shows the button only
    // on the 3rd, 6th and 9th build, so the count runs across builds.
    for (int i = 0; i < 9; i++) {
        UpdatingScreen* screen = UpdatingScreen::make("RZPScreenShop");
        ASSERT_NE(screen, nullptr);
        shown.push_back(screen->getButton(std::to_string(shield->id()))->isVisible());
        screen->cleanup();
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false, false, true}));
}

TEST_F(RZPObjectButtonPurchaseTest, RewardedOffersShowOnlyWhileAVideoIsReady)
{
    RZModelObjectButtonPurchase* model = offer(shield, "kPurchasePowerup", "kRewardedVideos", 0, 2, false);
    makeScreenModel("RZPScreenAny");
    // No adapter has a rewarded video ready yet, so the first button stays hidden.
    RZAdController::shared()->initAdNetworks();
    EXPECT_FALSE(button(model)->isVisible());
    // Once the adapter reports a ready video, a newly built button is visible.
    adapters["RZAdHeyzap"].rewardedVideoReady = true;
    EXPECT_TRUE(button(model)->isVisible());
    // A remove-ads offer is hidden once the ads are gone.
    RZPSettingsController::shared()->setRemoveAds(true);
    EXPECT_FALSE(button(offer(nullptr, "kPurchaseRemoveAds", "kInGameCurrency", 5, 1, false))->isVisible());
}

TEST_F(RZPObjectButtonPurchaseTest, CoinPurchasesPayOnceAndDeliverWhatTheyHaveBought)
{
    struct Case {
        const char* name;
        RZModelAssetPowerup* powerup;
        const char* type;
        bool buyAndUse;
        int coins;
        int expectedCoins;
        int expectedShields;
        bool adsRemoved;
    };
    // Price 60 for quantity 3: 100 coins leave 40 and give 3 shields; 59 coins buy nothing; the
    // coin bag used at once costs 60 and pays back its 50; the remove-ads offer takes all 60 and
    // hides its own button.
    const Case cases[] = {
        {"three shields", shield, "kPurchasePowerup", false, 100, 40, 3, false},
        {"too few coins", shield, "kPurchasePowerup", false, 59, 59, 0, false},
        {"a coin bag used at once", coinBag, "kPurchasePowerup", true, 60, 50, 0, false},
        // The editor offers "Buy And Use" only for power-ups: a remove-ads offer removes the ads.
        {"no ads", nullptr, "kPurchaseRemoveAds", false, 60, 0, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RZPSettingsController* settings = RZPSettingsController::shared();
        settings->setCoins(test.coins);
        // Ads and shield stock are reset so every case starts from the same state.
        settings->setRemoveAds(false);
        settings->setPowerupInventoryAmount(shield, 0);
        RZPObjectButtonPurchase* made =
            button(offer(test.powerup, test.type, "kInGameCurrency", 60, 3, test.buyAndUse));
        made->didPurchase();
        // A button sells once.
        settings->addCoins(1000);
        made->didPurchase();
        settings->addCoins(-1000);
        EXPECT_EQ(settings->coins(), test.expectedCoins);
        EXPECT_EQ(settings->powerupInventoryAmount(shield), test.expectedShields);
        EXPECT_EQ(settings->removeAds(), test.adsRemoved);
        EXPECT_EQ(made->isVisible(), !test.adsRemoved);
        // What was bought is saved.
        if (test.expectedCoins != test.coins) {
            EXPECT_EQ(GEUserDefault::sharedUserDefault()->getIntegerForKey("RZP_Coins"), test.expectedCoins);
            EXPECT_EQ(GEUserDefault::sharedUserDefault()->getBoolForKey("RZP_removeAds"), test.adsRemoved);
        }
    }
}

TEST_F(RZPObjectButtonPurchaseTest, ARewardedVideoPaysWhenItEndsAndNotAfterTheButtonWent)
{
    RZModelScreen* screenModel = makeScreenModel("RZPScreenShop");
    RZModelObjectButtonPurchase* model = offer(shield, "kPurchasePowerup", "kRewardedVideos", 0, 2, false, screenModel);
    RZModelScreen* other = makeScreenModel("RZPScreenOther");
    // Non-zero counters on two screens show that the end of the video resets both, not just the
    // screen that was showing.
    other->interstitialVisitCounter = 2;
    screenModel->interstitialVisitCounter = 1;
    RZAdController::shared()->initAdNetworks();
    adapters["RZAdHeyzap"].rewardedVideoReady = true;

    UpdatingScreen* screen = UpdatingScreen::make("RZPScreenShop");
    ASSERT_NE(screen, nullptr);
    // The test holds the screen so it can clean it up and release it at a moment it chooses.
    screen->retain();
    auto* made = static_cast<RZPObjectButtonPurchase*>(screen->getButton(std::to_string(shield->id())));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->model(), model);
    // A rewarded offer pays nothing on the press; it only asks the ad adapter to show a video.
    screen->purchaseButtonAction(made);
    EXPECT_EQ(adapters["RZAdHeyzap"].count("showRewardedVideo"), 1);
    EXPECT_EQ(RZPSettingsController::shared()->powerupInventoryAmount(shield), 0);

    RZAdController::shared()->rewardedVideoDidEnd();
    EXPECT_EQ(RZPSettingsController::shared()->powerupInventoryAmount(shield), 2);
    EXPECT_FALSE(made->isEnabled());
    // No interstitial right after the video, on any screen.
    EXPECT_EQ(other->interstitialVisitCounter, 0);
    EXPECT_EQ(screenModel->interstitialVisitCounter, 0);

    // A second video: the button is gone before it ends, and nothing is called.
    screen->purchaseButtonAction(made);
    // Cleanup, release and a drained pool remove the button before the video ends, so the end
    // delivers nothing and the stock stays at 2.
    screen->cleanup();
    screen->release();
    GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    RZAdController::shared()->rewardedVideoDidEnd();
    EXPECT_EQ(RZPSettingsController::shared()->powerupInventoryAmount(shield), 2);
}

TEST_F(RZPObjectButtonPurchaseTest, AThresholdHidesTheOfferOnceTheRunReachesIt)
{
    // With no threshold the offer shows at run 500; with a threshold of 300 it still shows at 299
    // and hides from 300 on.
    RZModelObjectButtonPurchase* model = offer(shield, "kPurchasePowerup", "kInGameCurrency", 10, 1, false);
    RZPObjectButtonPurchase* made = button(model);
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->setRunDistance(500);
    made->update(0.0f);
    EXPECT_TRUE(made->isVisible());
    setFloat(model, "Visibility Threshold", 300.0f);
    settings->setRunDistance(299);
    made->update(0.0f);
    EXPECT_TRUE(made->isVisible());
    settings->setRunDistance(300);
    made->update(0.0f);
    EXPECT_FALSE(made->isVisible());
}

} // namespace
