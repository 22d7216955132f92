#pragma once
// A button that sells a quantity of a power-up or the removal of ads, paid with coins or by
// watching a rewarded video; shown on every Nth building of its screen ("Show Every"). A purchase
// happens at most once per button. The ad controller's rewarded-video target is dropped when the
// button goes, so a video that ends later calls nothing.
#include "game/player/objects/interface/RZPObjectButton.h"

class RZModelAssetPowerup;
class RZModelObjectButtonPurchase;

class RZPObjectButtonPurchase : public RZPObjectButton {
public:
    static RZPObjectButtonPurchase* create(ge::GENode* normal, ge::GENode* selected, ge::GENode* disabled);

    RZPObjectButtonPurchase();
    ~RZPObjectButtonPurchase() override;

    // Hidden from the visibility threshold of the run distance on.
    void update(float dt) override;

    // The sold asset, the remove-ads and rewarded-video visibility, the show counter.
    void setModel(RZModelObjectButtonPurchase* model);
    // A coin purchase, or the end of the rewarded video (the ad controller's callback).
    void didPurchase();

    RZModelObjectButtonPurchase* model() const { return m_pPurchaseModel; }
    RZModelAssetPowerup* powerupAsset() const { return m_pPowerupAsset; }
    bool isPurchaseInProgress() const { return m_bPurchaseInProgress; }

private:
    RZModelObjectButtonPurchase* m_pPurchaseModel;
    RZModelAssetPowerup* m_pPowerupAsset;
    bool m_bPurchaseInProgress;
};
