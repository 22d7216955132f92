#pragma once
// A button that sells: a quantity of the power-up asset named in "Powerup Selection", or the
// removal of ads; paid with coins or by watching a rewarded video.
#include <cstdint>

#include "game/model/interface/RZModelObjectButton.h"

class RZModelSound;

// "Type" and "Purchase Method", read once: Unknown for a key the class does not offer.
enum class RZPurchaseType { Unknown = -1, Powerup, RemoveAds };
enum class RZPurchaseMethod { Unknown = -1, InGameCurrency, RewardedVideos };

class RZModelObjectButtonPurchase : public RZModelObjectButton {
public:
    explicit RZModelObjectButtonPurchase(const ge::GEString& className = "RZModelObjectButtonPurchase");

    // Authoring: "Type" and "Purchase Method" show or hide the attributes that depend on them.
    void attributeDidUpdated(RZPAttribute* attribute) override;
    RZModelObject* duplicated() override;

    // kPurchasePowerup or kPurchaseRemoveAds.
    ge::GEString actionType() const;
    RZPurchaseType actionKind() const;
    // True for kRewardedVideos.
    bool isRewardedVideo() const;
    bool isBuyAndUse() const;
    // Values at time 0.
    float price() const;
    float visibilityThreshold() const;
    float showEvery() const;
    // Whole number (truncated toward zero).
    int quantity() const;
    RZModelSound* purchaseCompleteSound() const;
    RZModelSpriteContainer* pucrhaseCompleteSprite() const;

    // Counts the setups of buttons made from this model (run time only, never stored).
    int32_t showCounter;

private:
    RZPAttributeEnum* m_pType;
    RZPAttributeFloat* m_pVisibilityThreshold;
    RZPAttributeFloat* m_pShowEvery;
    RZPAttributeBoolean* m_pBuyAndUse;
    RZPAttributeFloat* m_pQuantity;
    RZPAttributeSound* m_pCompleteSound;
    RZPAttributeSprite* m_pCompleteImage;
    RZPAttributeEnum* m_pPurchaseMethod;
    RZPAttributeFloat* m_pPrice;
    RZPAttributeEnum* m_pAdNetwork;
};
