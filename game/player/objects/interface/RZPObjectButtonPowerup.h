#pragma once
// A button that fires a power-up on the running scene screen: it shows the inventory amount, waits
// out its cooldown between presses, shows the refill countdown and starts refill timers, and is
// visible only once the run distance reaches its share of the best distance.
#include <cstdint>
#include <string>

#include "game/player/objects/interface/RZPObjectButton.h"

namespace ge {
class GELabelBMFont;
}
class RZModelAssetPowerup;
class RZModelObjectButtonPowerup;

class RZPObjectButtonPowerup : public RZPObjectButton {
public:
    static RZPObjectButtonPowerup* create(ge::GENode* normal, ge::GENode* selected, ge::GENode* disabled);

    RZPObjectButtonPowerup();
    ~RZPObjectButtonPowerup() override;

    // Visibility by distance, cooldown, enabled state and labels.
    void update(float dt) override;
    // Ignored during the cooldown; otherwise starts it and runs the activate target.
    void activate() override;

    // The amount and refill labels, the sold asset, a refill timer when below the maximum.
    void setModel(RZModelObjectButtonPowerup* model);
    // After every press that reached the screen: a refill timer when the model refills.
    void powerupDidActivated();

    RZModelObjectButtonPowerup* model() const { return m_pButtonModel; }
    RZModelAssetPowerup* powerupAsset() const { return m_pPowerupAsset; }
    ge::GELabelBMFont* amountLabel() const { return m_pAmountLabel; }
    ge::GELabelBMFont* refillLabel() const { return m_pRefillLabel; }
    float cooldown() const { return m_fCooldown; }

    // The refill countdown's text: "%02d:%02d:%02d" (hours, minutes, seconds; 0 for negatives).
    static std::string refillTimeText(int64_t seconds);

private:
    // A label of the first font, centred above its anchor at the offset from the button's centre;
    // null when the data has no usable font.
    ge::GELabelBMFont* makeLabel(const ge::GEPoint& offset);
    void scheduleRefill();

    RZModelObjectButtonPowerup* m_pButtonModel;
    RZModelAssetPowerup* m_pPowerupAsset;
    ge::GELabelBMFont* m_pAmountLabel;
    ge::GELabelBMFont* m_pRefillLabel;
    float m_fCooldown;
};
