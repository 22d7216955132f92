#include "game/player/objects/effects/RZPObjectAssetFlag.h"

#include "game/model/effects/RZModelObjectAssetFlag.h"

using namespace ge;

// TODO(runtime): texture, program, phase.
RZPObjectAssetFlag::RZPObjectAssetFlag(RZModelObjectAssetFlag* model)
    : RZPObjectAsset(model), m_pFlagModel(model), m_pTexture(nullptr), m_pShaderProgram(nullptr), m_fPhase(0.0f)
{
    m_uType = RZPObjectTypeEffect;
    m_nCollisionType = RZPObjectAssetCollisionNone;
    m_bFixedMovement = true;
}

RZPObjectAssetFlag::~RZPObjectAssetFlag() = default;

// TODO(runtime): the phase moves by the speed.
void RZPObjectAssetFlag::update(float dt)
{
    RZPObject::update(dt);
}

// TODO(runtime): the strip.
void RZPObjectAssetFlag::draw() {}

GERect RZPObjectAssetFlag::contentRect()
{
    return RZPObject::contentRect();
}

bool RZPObjectAssetFlag::isBatchNode()
{
    return false;
}
