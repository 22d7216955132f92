#pragma once
// A strip fixed in its node's own space whose wave grows from the pole end to the tip and runs
// along it; drawn in every state. It keeps the asset's static sensor body.
//
// Geometry is drawn from client-side arrays: vertex array object 0 is bound first.
#include "game/player/objects/RZPObjectAsset.h"

namespace ge {
class GEGLProgram;
class GETexture2D;
}
class RZModelObjectAssetFlag;

class RZPObjectAssetFlag : public RZPObjectAsset {
public:
    // The texture of a flag whose model has no image of its own.
    static constexpr const char* kFlagMapFile = "data/fx/flagMap.png";

    explicit RZPObjectAssetFlag(RZModelObjectAssetFlag* model);
    ~RZPObjectAssetFlag() override;

    // Moves the wave's phase (no asset update).
    void update(float dt) override;
    void draw() override;
    // The base square.
    ge::GERect contentRect() override;
    // False: the flag draws itself.
    bool isBatchNode() override;

    float phase() const { return m_fPhase; }

private:
    RZModelObjectAssetFlag* m_pFlagModel;
    ge::GETexture2D* m_pTexture;
    ge::GEGLProgram* m_pShaderProgram;
    float m_fPhase;
};
