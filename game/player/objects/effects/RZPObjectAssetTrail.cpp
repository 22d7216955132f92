#include "game/player/objects/effects/RZPObjectAssetTrail.h"

#include "game/model/effects/RZModelObjectAssetTrail.h"

using namespace ge;

// TODO(runtime): program, texture, phase.
RZPObjectAssetTrail::RZPObjectAssetTrail(RZModelObjectAssetTrail* model)
    : RZPObjectAsset(model), m_pShaderProgram(nullptr), m_pTrailModel(model), m_points(), m_waveOffsets(),
      m_nPointCount(0), m_fTime(0.0f), m_fPhase(0.0f), m_pTexture(nullptr)
{
    m_uType = RZPObjectTypeEffect;
    m_nCollisionType = RZPObjectAssetCollisionNone;
    m_bFixedMovement = true;
}

RZPObjectAssetTrail::~RZPObjectAssetTrail() = default;

// TODO(runtime): points, drift, head, linked state.
void RZPObjectAssetTrail::update(float dt)
{
    RZPObject::update(dt);
}

// TODO(runtime): the strip.
void RZPObjectAssetTrail::draw() {}

GERect RZPObjectAssetTrail::contentRect()
{
    return RZPObject::contentRect();
}

// TODO(runtime): every point at the node's place in camera space.
void RZPObjectAssetTrail::initPhysics(b2World*) {}

bool RZPObjectAssetTrail::isBatchNode()
{
    return false;
}
