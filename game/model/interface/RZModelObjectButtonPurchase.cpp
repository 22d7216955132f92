/*
 * Builds the purchase button's attributes on top of the button base and answers the runtime's
 * reads of them. Each key table pairs an enum value with its editor label and stored key.
 * actionKind and isRewardedVideo read the selected key through these tables, so a stored key
 * outside a table reads Unknown. attributeDidUpdated keeps the editor's attribute list consistent:
 * "Type" shows or hides the power-up fields, and "Purchase Method" swaps "Price" for "Ad Network".
 * showCounter starts at 0 and is left to the runtime.
 */
#include "game/model/interface/RZModelObjectButtonPurchase.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"

using namespace ge;

namespace {

// actionKind looks up the selected "Type" key here; kPurchasePowerup gives Powerup and
// kPurchaseRemoveAds gives RemoveAds.
constexpr auto kTypeKeys = rzEnumKeys<RZPurchaseType>({{RZPurchaseType::Powerup, "Action", "kPurchasePowerup"},
                                                      {RZPurchaseType::RemoveAds, "Remove Ads", "kPurchaseRemoveAds"}});
constexpr auto kPurchaseMethodKeys =
    rzEnumKeys<RZPurchaseMethod>({{RZPurchaseMethod::InGameCurrency, "In Game Currency", "kInGameCurrency"},
                                  {RZPurchaseMethod::RewardedVideos, "Rewarded Videos", "kRewardedVideos"}});

} // namespace

RZModelObjectButtonPurchase::RZModelObjectButtonPurchase(const GEString& className)
    : RZModelObjectButton(className), showCounter(0)
{
    // The base's action attribute becomes the power-up choice. attributeDidUpdated shows it only
    // while "Type" selects a power-up.
    renameActionToPowerupSelection();
    m_pType = addEnumAttribute("Type", kTypeKeys);
    m_pType->setOtherKeyReading("neither of them: the button sells nothing");
    m_pVisibilityThreshold = addFloatAttribute("Visibility Threshold", 0.0f);
    m_pShowEvery = addFloatAttribute("Show Every", 1.0f);
    m_pBuyAndUse = addBooleanAttribute("Buy And Use", false);
    m_pQuantity = addFloatAttribute("Quantity", 1.0f);
    m_pCompleteSound = addSoundAttribute("Complete Sound", {.connectable = true});
    m_pCompleteImage = addSpriteAttribute("Complete Image", {.connectable = true});
    m_pPurchaseMethod = addEnumAttribute("Purchase Method", kPurchaseMethodKeys);
    m_pPrice = addFloatAttribute("Price", 0.0f);
    // It starts hidden and offers a single network; attributeDidUpdated shows it only for rewarded
    // videos.
    m_pAdNetwork = addEnumAttribute("Ad Network", {{"HeyZap", "kHeyzap"}}, nullptr, {.hidden = true});
}

void RZModelObjectButtonPurchase::attributeDidUpdated(RZPAttribute* attribute)
{
    // Example: switching "Type" to kPurchaseRemoveAds makes actionKind RemoveAds, so Action,
    // Quantity and Buy And Use are all hidden. An unknown key reads Unknown and hides them as
    // well.
    if (attribute == m_pType) {
        const bool sellsPowerup = actionKind() == RZPurchaseType::Powerup;
        for (RZPAttribute* dependent : {static_cast<RZPAttribute*>(m_pAction), static_cast<RZPAttribute*>(m_pQuantity),
                                        static_cast<RZPAttribute*>(m_pBuyAndUse)}) {
            if (sellsPowerup)
                dependent->show();
            else
                dependent->hide();
        }
    } else if (attribute == m_pPurchaseMethod) {
        // Any method other than kRewardedVideos, an unknown key included, hides "Ad Network" and
        // shows "Price".
        bool rewarded = isRewardedVideo();
        if (rewarded) {
            m_pAdNetwork->show();
            m_pPrice->hide();
        } else {
            m_pAdNetwork->hide();
            m_pPrice->show();
        }
    }
}

RZModelObject* RZModelObjectButtonPurchase::duplicated()
{
    // The copy is built with this object's class name, so a subclass name is kept, and is then
    // passed through registeredCopy.
    return registeredCopy(new RZModelObjectButtonPurchase(className()));
}

GEString RZModelObjectButtonPurchase::actionType() const { return m_pType->stringValue(); }
RZPurchaseType RZModelObjectButtonPurchase::actionKind() const { return m_pType->selectedKind(kTypeKeys); }
bool RZModelObjectButtonPurchase::isRewardedVideo() const
{
    return m_pPurchaseMethod->selectedKind(kPurchaseMethodKeys) == RZPurchaseMethod::RewardedVideos;
}
bool RZModelObjectButtonPurchase::isBuyAndUse() const { return m_pBuyAndUse->value(); }
float RZModelObjectButtonPurchase::price() const { return m_pPrice->value(0.0f); }
float RZModelObjectButtonPurchase::visibilityThreshold() const { return m_pVisibilityThreshold->value(0.0f); }
float RZModelObjectButtonPurchase::showEvery() const { return m_pShowEvery->value(0.0f); }
int RZModelObjectButtonPurchase::quantity() const { return m_pQuantity->intValue(0.0f); }
RZModelSound* RZModelObjectButtonPurchase::purchaseCompleteSound() const { return m_pCompleteSound->value(); }
RZModelSpriteContainer* RZModelObjectButtonPurchase::pucrhaseCompleteSprite() const { return m_pCompleteImage->value(); }
