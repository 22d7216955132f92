#pragma once
// A gatekeeper: lets a fixed number of objects through; every object beyond it is removed. Its
// own collision circle fits 60 x 60.
#include "game/model/objects/RZModelObjectAssetShaped.h"

class RZModelObjectAssetGatekeeper : public RZModelObjectAssetShaped {
public:
    explicit RZModelObjectAssetGatekeeper(const ge::GEString& className = "RZModelObjectAssetGatekeeper");

    RZModelObject* duplicated() override;

    // "Passed Amount" at time 0.
    float passAmount() const;

private:
    RZPAttributeFloat* m_pPassedAmount;
};
