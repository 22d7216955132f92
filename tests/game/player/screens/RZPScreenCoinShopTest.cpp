#include "game/player/screens/RZPScreenCoinShop.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEScene.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenPause.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;

namespace {

class RZPScreenCoinShopTest : public screentest::MenuTest {
protected:
    // The shop's screen model: its back button at the first place, and a custom-vector label.
    RZModelScreen* shopModel()
    {
        RZModelScreen* shop = screenModel("RZPScreenCoinShop", {"kBackButton"});
        screentest::installFixtureFont(root.str());
        auto* label = new RZModelObjectLabel();
        playertest::setEnum(label, "Action", "kCustomVector");
        playertest::attribute<RZPAttributeString>(label, "Text")->setValue("SHOP");
        label->setPosition(GEPoint(568, 500));
        RZModelController::shared()->addModel(label);
        shop->children()->addObject(label);
        label->release();
        return shop;
    }

    // A shop built now and shown as the director's scene, one frame in.
    RZPScreenCoinShop* openShop()
    {
        auto* shop = new RZPScreenCoinShop();
        EXPECT_TRUE(shop->init());
        GEScene* scene = GEScene::create();
        scene->addChild(shop);
        shop->release();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        return shop;
    }

    // Where the shop shows the button of each model, left to right as the models are given; the
    // x of a hidden one is NAN.
    static std::vector<float> shownAt(RZPScreenCoinShop* shop, const std::vector<RZModelObjectButton*>& models)
    {
        std::vector<float> xs;
        for (RZModelObjectButton* model : models) {
            float x = NAN;
            for (const auto& [made, node] : shop->nodeMap())
                if (made == model && node->isVisible())
                    x = node->getPositionX();
            xs.push_back(x);
        }
        return xs;
    }

    static RZPScreenCoinShop* shopOver(RZPScreen* screen)
    {
        for (unsigned int i = 0; screen && i < screen->getChildrenCount(); i++)
            if (auto* shop = geDynamicCast<RZPScreenCoinShop>(screen->getChildren()->objectAtIndex(i)))
                return shop;
        return nullptr;
    }
};

TEST_F(RZPScreenCoinShopTest, TheShopOpensOverThePauseAndItsBackGivesThePauseItsInterfaceBack)
{
    shopModel();
    screenModel("RZPScreenGameField", {"kPauseButton"});
    // The pause's shop button at the second place.
    screenModel("RZPScreenPause", {"kContinueButton", "kCoinShopButton"});
    RZPScreenGameField* field = runGameField();
    ASSERT_NE(field, nullptr);
    field->pauseButtonAction(nullptr);
    auto* pause = geDynamicCast<RZPScreenPause>(field->getChildByTag(RZPScreen::kPauseTag));
    ASSERT_NE(pause, nullptr);
    screentest::tap(buttonPoint(1));
    RZPScreenCoinShop* shop = shopOver(pause);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getZOrder(), 10000);
    EXPECT_TRUE(screentest::showsText(shop, "SHOP"));
    pause->setUiLayerVisible(false);

    screentest::tap(buttonPoint(0));
    EXPECT_EQ(shopOver(pause), nullptr);
    EXPECT_TRUE(pause->uiLayer()->isVisible());
    // The field is still paused under its pause overlay.
    EXPECT_TRUE(field->isPaused());
}

TEST_F(RZPScreenCoinShopTest, OffersNotShownLeaveNoGapInTheirRowTheShownOnesCloseUp)
{
    RZModelScreen* model = shopModel();
    // A row of four offers 100 points apart (centred on 550): the second shows on every second
    // building of the shop, the fourth only while the run distance is below 10. A fifth offer
    // stands alone in a row below, shown on every second building.
    std::vector<RZModelObjectButton*> row;
    for (int i = 0; i < 4; i++) {
        row.push_back(playertest::makeButtonModel("RZModelObjectButtonPurchase", "1",
                                                  GEPoint(400.0f + 100.0f * float(i), 270.0f), model));
        playertest::setBoolean(row.back(), "Stick To Edge", false);
    }
    playertest::setFloat(row[1], "Show Every", 2.0f);
    playertest::setFloat(row[3], "Visibility Threshold", 10.0f);
    RZModelObjectButton* alone =
        playertest::makeButtonModel("RZModelObjectButtonPurchase", "1", GEPoint(550.0f, 150.0f), model);
    playertest::setBoolean(alone, "Stick To Edge", false);
    playertest::setFloat(alone, "Show Every", 2.0f);
    const float gone = NAN;
    const auto expectShown = [&](RZPScreenCoinShop* shop, const std::vector<float>& expected) {
        const std::vector<float> xs = shownAt(shop, row);
        ASSERT_EQ(xs.size(), expected.size());
        for (size_t i = 0; i < xs.size(); i++) {
            SCOPED_TRACE(i);
            if (std::isnan(expected[i]))
                EXPECT_TRUE(std::isnan(xs[i])) << xs[i];
            else
                EXPECT_FLOAT_EQ(xs[i], expected[i]);
        }
    };

    // First building: the second offer is missing; the three others stand one step apart around
    // the row's centre, not with a hole where it would be.
    RZPScreenCoinShop* shop = openShop();
    expectShown(shop, {450.0f, gone, 550.0f, 650.0f});
    EXPECT_TRUE(std::isnan(shownAt(shop, {alone})[0]));
    // Second building: the whole row, each offer at its own place.
    shop = openShop();
    expectShown(shop, {400.0f, 500.0f, 600.0f, 700.0f});
    EXPECT_FLOAT_EQ(shownAt(shop, {alone})[0], 550.0f);
    // An offer that goes while the shop is open: the row closes up at the next update.
    RZPSettingsController::shared()->setRunDistance(20.0f);
    frame();
    frame();
    expectShown(shop, {450.0f, 550.0f, 650.0f, gone});
    // And opens again when it comes back.
    RZPSettingsController::shared()->setRunDistance(0.0f);
    frame();
    frame();
    expectShown(shop, {400.0f, 500.0f, 600.0f, 700.0f});
}

} // namespace
