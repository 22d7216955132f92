#pragma once
// A placed light: its radius, its colour and whether the characters cast shadows in it. It needs
// no asset: a 10 x 10 collision polygon of its own and a content size of 60 x 60.
#include "engine/base/GETypes.h"
#include "game/model/objects/RZModelObjectAssetShaped.h"

class RZModelObjectAssetLight : public RZModelObjectAssetShaped {
public:
    explicit RZModelObjectAssetLight(const ge::GEString& className = "RZModelObjectAssetLight");

    RZModelObject* duplicated() override;

    // "Radius" at time 0.
    float radius() const;
    // Four floats, used as stored (0 to 255 by default).
    ge::_geColor4F color() const;
    bool isCastShadow() const;

private:
    RZPAttributeFloat* m_pRadius;
    RZPAttributeColor* m_pColor;
    RZPAttributeBoolean* m_pCastShadow;
};
