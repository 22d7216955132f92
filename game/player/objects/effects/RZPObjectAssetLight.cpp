#include "game/player/objects/effects/RZPObjectAssetLight.h"

#include "game/model/effects/RZModelObjectAssetLight.h"

using namespace ge;

// TODO(runtime): append casting fixtures, at most 100.
bool RZLightFixturesQueryCallback::ReportFixture(b2Fixture*)
{
    return true;
}

// TODO(runtime): keep the nearest casting, non-sensor hit.
float RZLightFixturesRaycastCallback::ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float)
{
    return -1.0f;
}

// TODO(runtime): program, colour uniform, texture, colour and radius from the model.
RZPObjectAssetLight::RZPObjectAssetLight(RZModelObjectAssetLight* model)
    : RZPObjectAsset(model), m_pLightModel(model), m_nColorUniform(-1), m_pShaderProgram(nullptr),
      m_pWorld(nullptr), m_fanVertices(), m_objectVertices(), m_offsets(), m_texCoords(), m_nObjectVertexCount(0),
      m_pTexture(nullptr), m_nFanVertexCount(0), m_queryBox(), m_lightCentre(0.0f, 0.0f), m_color{1.0f, 1.0f, 1.0f, 1.0f},
      m_fRadius(1.0f)
{
    m_uType = RZPObjectTypeEffect;
    m_bFixedMovement = true;
}

RZPObjectAssetLight::~RZPObjectAssetLight() = default;

// TODO(runtime): the fan from the rays.
void RZPObjectAssetLight::update(float dt)
{
    RZPObject::update(dt);
}

// TODO(runtime): draw the sorted, closed fan.
void RZPObjectAssetLight::draw() {}

// TODO(runtime): 7 forgets the model.
void RZPObjectAssetLight::setState(RZPObjectState state)
{
    RZPObject::setState(state);
}

// TODO(runtime): the light's square in camera space.
GERect RZPObjectAssetLight::contentRect()
{
    return GERect();
}

bool RZPObjectAssetLight::isBatchNode()
{
    return false;
}

void RZPObjectAssetLight::initPhysics(b2World* world)
{
    m_pWorld = world;
}

// TODO(runtime): polygon vertices and circle tangent points.
void RZPObjectAssetLight::updateObjectVertices(const std::vector<b2Fixture*>&) {}

// TODO(runtime): decreasing angle, NaN-safe.
bool RZPObjectAssetLight::compareVertexDirection(const b2Vec2&, const b2Vec2&)
{
    return false;
}
