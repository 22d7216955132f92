#pragma once
// A placed flag: a textured strip waved by a wave.
#include "game/model/effects/RZModelObjectAssetRibbon.h"

class RZModelObjectAssetFlag : public RZModelObjectAssetRibbon {
public:
    explicit RZModelObjectAssetFlag(const ge::GEString& className = "RZModelObjectAssetFlag");

    RZModelObject* duplicated() override;
};
