/*
 * Checks the screen button and its power-up, purchase and social subclasses against the
 * "interface" fixture, which SetUp loads before each test, and against fresh defaults. The tests
 * cover values read from the fixture and connections resolved to other models. They also cover
 * attributes a subclass renames or hides, and visibility refreshed by attributeDidUpdated. The
 * last test reads each enumerated choice through expectReadings, pairing every offered key and one
 * stray key with the value the getter must give.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/model/interface/RZModelObjectButtonFacebook.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/interface/RZModelObjectButtonPurchase.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::attributeNamed;

namespace {

class RZModelObjectButtonTest : public modeltest::ModelControllerFixture {
protected:
    // The base SetUp runs first, so the fixture loads on top of what it prepares.
    void SetUp() override
    {
        ModelControllerFixture::SetUp();
        loadFixture("interface");
    }
};

TEST_F(RZModelObjectButtonTest, ScreenButton)
{
    auto* fresh = make<RZModelObjectButton>();
    EXPECT_EQ(fresh->action().m_sString, "");
    // A fresh button has no key sub-dictionary at all and reads -1, unlike the fixture's start
    // button below.
    EXPECT_EQ(fresh->keyboardKey(), -1);
    EXPECT_TRUE(fresh->isBlockingTouch());
    EXPECT_TRUE(fresh->isStickToEdge());

    auto* start = model<RZModelObjectButton>(212);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->action().m_sString, "kStartButton");
    // A present key sub-dictionary without "value" reads 0, not -1.
    EXPECT_EQ(start->keyboardKey(), 0);
    EXPECT_TRUE(start->isBlockingTouch());
    // The action text kStartButton is not the id of a power-up, so no power-up is selected.
    EXPECT_EQ(start->selectedPowerup(), nullptr);
}

TEST_F(RZModelObjectButtonTest, PowerupButtonRenamesItsActionAndNamesAPowerup)
{
    auto* button = model<RZModelObjectButtonPowerup>(213);
    ASSERT_NE(button, nullptr);
    // "Action" is gone, and its text lives in "Powerup Selection" under the shown name "Action
    // Selection". action() returns that text, here the id 401, which selectedPowerup resolves to
    // the power-up model.
    EXPECT_EQ(attributeNamed(button, "Action"), nullptr);
    RZPAttribute* selection = attributeNamed(button, "Powerup Selection");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->displayName().m_sString, "Action Selection");
    EXPECT_EQ(button->action().m_sString, "401");
    EXPECT_EQ(button->selectedPowerup(), model<RZModelAssetPowerup>(401));
    EXPECT_EQ(button->maxRefills(), 2);     // 2.9
    EXPECT_EQ(button->refillTimeout(), 0);  // 0.5: never refills by time
    EXPECT_FALSE(button->isAboveCharacter());
    EXPECT_EQ(button->labelScale(), 0.5f);
    EXPECT_FALSE(button->isUnlimitedUse());

    auto* fresh = make<RZModelObjectButtonPowerup>();
    EXPECT_EQ(fresh->maxRefills(), 3);
    EXPECT_TRUE(fresh->isAboveCharacter());
    // A selection that names a model of another kind names no power-up.
    fresh->initWithDictionary(modeltest::dict({{"Powerup Selection",
                                                modeltest::dict({{"selectedStringValue", modeltest::text("303")}})}}));
    EXPECT_EQ(fresh->selectedPowerup(), nullptr);
    // Authoring: unlimited use hides the refill attributes.
    auto* unlimited = static_cast<RZPAttributeBoolean*>(attributeNamed(fresh, "Unlimited Use"));
    unlimited->setValue(true);
    // attributeDidUpdated follows the set, so the visibility check sees unlimited use turned on.
    fresh->attributeDidUpdated(unlimited);
    EXPECT_FALSE(attributeNamed(fresh, "Max Refill")->isVisible());
}

TEST_F(RZModelObjectButtonTest, PurchaseAndSocialButtons)
{
    auto* purchase = model<RZModelObjectButtonPurchase>(214);
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->actionType().m_sString, "kPurchaseRemoveAds");
    EXPECT_TRUE(purchase->isRewardedVideo());
    EXPECT_EQ(purchase->showEvery(), 3.0f);
    EXPECT_EQ(purchase->quantity(), 4);
    EXPECT_EQ(purchase->purchaseCompleteSound(), model<RZModelSound>(303));
    EXPECT_EQ(purchase->pucrhaseCompleteSprite(), model<RZModelSpriteContainer>(305));
    EXPECT_EQ(purchase->showCounter, 0);
    // The purchase button resolves its selection to the same power-up 401.
    EXPECT_EQ(purchase->selectedPowerup(), model<RZModelAssetPowerup>(401));
    EXPECT_FALSE(attributeNamed(purchase, "Ad Network")->isVisible());

    auto* fresh = make<RZModelObjectButtonPurchase>();
    EXPECT_EQ(fresh->actionType().m_sString, "kPurchasePowerup");
    EXPECT_FALSE(fresh->isRewardedVideo());
    EXPECT_EQ(fresh->quantity(), 1);
    EXPECT_EQ(fresh->showEvery(), 1.0f);

    auto* social = model<RZModelObjectButtonFacebook>(215);
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->facebookURL().m_sString, "https://example.invalid/page");
    EXPECT_EQ(social->facebookID().m_sString, "12345");
    // On a fresh social button the inherited Action attribute is already hidden.
    EXPECT_FALSE(attributeNamed(make<RZModelObjectButtonFacebook>(), "Action")->isVisible());
    EXPECT_TRUE(social->duplicated()->isKindOf("RZModelObjectButtonFacebook"));
}

// A purchase button's type and method, and a power-up button's layering, are read once: each
// offered key gives its value, any other the fallback (no type, coins, under the character).
TEST_F(RZModelObjectButtonTest, EveryOfferedPurchaseAndLayeringKeyGivesItsValue)
{
    auto* purchase = make<RZModelObjectButtonPurchase>();
    // kPurchaseCoins is not offered by "Type" and falls back to Unknown.
    modeltest::expectReadings(purchase, "Type", &RZModelObjectButtonPurchase::actionKind,
                              {{"kPurchasePowerup", RZPurchaseType::Powerup},
                               {"kPurchaseRemoveAds", RZPurchaseType::RemoveAds},
                               {"kPurchaseCoins", RZPurchaseType::Unknown}});
    // Only the exact key kRewardedVideos reads true. The near-identical kRewardedVideo reads false
    // like any other stray key.
    modeltest::expectReadings(purchase, "Purchase Method", &RZModelObjectButtonPurchase::isRewardedVideo,
                              {{"kInGameCurrency", false}, {"kRewardedVideos", true}, {"kRewardedVideo", false}});
    auto* button = make<RZModelObjectButtonPowerup>();
    // An empty selection gives false, the same as kUnderCharacter, while a fresh button reads true
    // from its default.
    modeltest::expectReadings(button, "Layering", &RZModelObjectButtonPowerup::isAboveCharacter,
                              {{"kAboveCharacter", true}, {"kUnderCharacter", false}, {"", false}});
}

} // namespace
