#include "game/player/screens/RZPScreenCoinShop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEScene.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenPause.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;

namespace {

class RZPScreenCoinShopTest : public screentest::MenuTest {
protected:
    // The shop's screen model: its back button at the first place, and a custom-vector label.
    void shopModel()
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

} // namespace
