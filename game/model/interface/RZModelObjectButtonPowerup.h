#pragma once
// A button that activates a power-up asset (named by its decimal id in "Powerup Selection") from
// an inventory that refills over time, up to a maximum, and shows the count beside it.
#include "engine/base/GEGeometry.h"
#include "game/model/interface/RZModelObjectButton.h"

class RZModelObjectButtonPowerup : public RZModelObjectButton {
public:
    explicit RZModelObjectButtonPowerup(const ge::GEString& className = "RZModelObjectButtonPowerup");

    // Authoring: "Unlimited Use" hides the refill attributes.
    void attributeDidUpdated(RZPAttribute* attribute) override;
    RZModelObject* duplicated() override;

    ge::GEPoint labelOffset() const;
    float labelScale() const;
    bool isUnlimitedUse() const;
    bool refillAtStart() const;
    // A percentage of the best distance.
    float visibilityThreshold() const;
    float coolDownTime() const;
    // Whole numbers (truncated toward zero): uses, and minutes per refilled use.
    int maxRefills() const;
    int refillTimeout() const;
    // True for "kAboveCharacter", false for any other key.
    bool isAboveCharacter() const;

private:
    RZPAttributePoint* m_pLabelOffset;
    RZPAttributeFloat* m_pLabelScale;
    RZPAttributeEnum* m_pLayering;
    RZPAttributeGroup* m_pRefill;
    RZPAttributeBoolean* m_pUnlimitedUse;
    RZPAttributeFloat* m_pMaxRefill;
    RZPAttributeFloat* m_pRefillTimeout;
    RZPAttributeBoolean* m_pRefillAtStart;
    RZPAttributeFloat* m_pVisibilityThreshold;
    RZPAttributeFloat* m_pCooldownTime;
};
