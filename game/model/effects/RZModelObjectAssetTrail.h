#pragma once
// A placed trail: a textured ribbon that follows its object.
#include "game/model/effects/RZModelObjectAssetRibbon.h"

class RZModelObjectAssetTrail : public RZModelObjectAssetRibbon {
public:
    explicit RZModelObjectAssetTrail(const ge::GEString& className = "RZModelObjectAssetTrail");

    RZModelObject* duplicated() override;
};
