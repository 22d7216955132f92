#include "game/player/objects/effects/RZPObjectAssetLight.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/math/kmGL.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GETextureCache.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/effects/RZEffectDrawing.h"

using namespace ge;

namespace {

// How far each corner is pushed outwards (metres), so that a ray aimed at it passes the shape.
constexpr float kCornerPush = 0.005f;
// A hit this much farther than the corner it was aimed at lies behind the corner: a shadow edge.
constexpr float kShadowEdgeSlack = 0.05f;
// The half size of the box that finds the shapes containing the light's centre.
constexpr float kInsideProbe = 0.05f;
// Points per metre over the texture's span: 0.03 rather than 1/40, so that the square's corners
// lie beyond the texture's edge.
constexpr float kTextureScale = 0.03f;

// The first object vertices: the corners of the light's square.
constexpr int kSquareCorners = 4;

// Where a ray from the centre in the direction leaves the square of half side r.
b2Vec2 reachOfSquare(const b2Vec2& direction, float r)
{
    const float largest = std::max(std::fabs(direction.x), std::fabs(direction.y));
    return largest > 0.0f ? (r / largest) * direction : b2Vec2(0.0f, 0.0f);
}

b2Vec2 normalisedOrSelf(const b2Vec2& v)
{
    const float length = v.Length();
    return length < FLT_EPSILON ? v : b2Vec2(v.x / length, v.y / length);
}

// A fixture whose shadow counts: its object casts shadows and it is no sensor (a sensor is
// walked through, so it neither darkens what lies behind it nor the light inside it).
bool castsShadow(b2Fixture* fixture)
{
    if (fixture->IsSensor())
        return false;
    RZPObjectAsset* asset = rzUserData<RZPObjectAsset>(fixture);
    return asset && asset->isCastShadow();
}

} // namespace

bool RZLightFixturesQueryCallback::ReportFixture(b2Fixture* fixture)
{
    if (castsShadow(fixture) && fixtures.size() < static_cast<size_t>(RZPObjectAssetLight::kMaxFixtures))
        fixtures.push_back(fixture);
    return true;
}

float RZLightFixturesRaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& hitPoint, const b2Vec2&,
                                                    float fraction)
{
    if (!castsShadow(fixture))
        return -1.0f;
    hit = true;
    point = hitPoint;
    return fraction;
}

RZPObjectAssetLight::RZPObjectAssetLight(RZModelObjectAssetLight* model)
    : RZPObjectAsset(model), m_pLightModel(model), m_nColorUniform(-1), m_pShaderProgram(nullptr),
      m_pWorld(nullptr), m_fanVertices(), m_objectVertices(), m_offsets(), m_texCoords(), m_nObjectVertexCount(0),
      m_pTexture(nullptr), m_nFanVertexCount(0), m_queryBox(), m_lightCentre(0.0f, 0.0f), m_color{1.0f, 1.0f, 1.0f, 1.0f},
      m_fRadius(1.0f)
{
    m_uType = RZPObjectTypeEffect;
    m_nCollisionType = RZPObjectAssetCollisionNone;
    m_bFixedMovement = true;
    m_pShaderProgram = GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTexture_uColor);
    if (m_pShaderProgram)
        m_nColorUniform = m_pShaderProgram->getUniformLocationForName("u_color");
    m_pTexture = GETextureCache::sharedTextureCache()->addImage(kLightMapFile);
    if (model) {
        const _geColor4F color = model->color();
        m_color[0] = color.r;
        m_color[1] = color.g;
        m_color[2] = color.b;
        m_color[3] = color.a;
        m_fRadius = model->radius();
    }
    m_query.fixtures.reserve(kMaxFixtures);
}

RZPObjectAssetLight::~RZPObjectAssetLight() = default;

void RZPObjectAssetLight::addFanVertex(const b2Vec2& vertex)
{
    // One entry stays free for the vertex that closes the fan when it is drawn.
    if (m_nFanVertexCount < kMaxFanVertices - 1)
        m_fanVertices[m_nFanVertexCount++] = vertex;
}

void RZPObjectAssetLight::addObjectVertex(const b2Vec2& vertex, const b2Vec2& offset)
{
    if (m_nObjectVertexCount >= kMaxObjectVertices)
        return;
    m_objectVertices[m_nObjectVertexCount] = vertex;
    m_offsets[m_nObjectVertexCount] = offset;
    m_nObjectVertexCount++;
}

void RZPObjectAssetLight::update(float dt)
{
    if (!m_pLightModel)
        return;
    RZPObject::update(dt);
    m_nFanVertexCount = 0;
    m_nObjectVertexCount = 0;
    if (!m_pWorld || !isVisible())
        return;

    addFanVertex(b2Vec2(0.0f, 0.0f));
    const float r = m_fRadius;
    // A light of no (or no sane) radius, or one standing nowhere, lights nothing: no ray is cast.
    if (!(r > 0.0f) || !rzIsPhysicsCoordinate(r))
        return;
    m_obCentre = rzPositionInCameraSpace(this);
    m_lightCentre = rzToPhysics(m_obCentre);
    m_queryBox.lowerBound = m_lightCentre - b2Vec2(r, r);
    m_queryBox.upperBound = m_lightCentre + b2Vec2(r, r);
    if (!rzIsPhysicsPoint(m_queryBox.lowerBound) || !rzIsPhysicsPoint(m_queryBox.upperBound))
        return;

    addObjectVertex(b2Vec2(-r, -r), b2Vec2(0.0f, 0.0f));
    addObjectVertex(b2Vec2(-r, r), b2Vec2(0.0f, 0.0f));
    addObjectVertex(b2Vec2(r, r), b2Vec2(0.0f, 0.0f));
    addObjectVertex(b2Vec2(r, -r), b2Vec2(0.0f, 0.0f));

    const bool shadows =
        m_pLightModel->isCastShadow() && !RZPSettingsController::shared()->isLowPerformanceMode();
    if (!shadows) {
        for (int i = 0; i < m_nObjectVertexCount; i++)
            addFanVertex(kRZPointsPerMetre * m_objectVertices[i]);
        return;
    }

    // A light inside a shadow-casting shape is dark.
    b2AABB probe;
    probe.lowerBound = m_lightCentre - b2Vec2(kInsideProbe, kInsideProbe);
    probe.upperBound = m_lightCentre + b2Vec2(kInsideProbe, kInsideProbe);
    m_query.fixtures.clear();
    m_pWorld->QueryAABB(&m_query, probe);
    for (b2Fixture* fixture : m_query.fixtures) {
        if (fixture->TestPoint(m_lightCentre)) {
            m_nFanVertexCount = 1;
            return;
        }
    }

    m_query.fixtures.clear();
    m_pWorld->QueryAABB(&m_query, m_queryBox);
    updateObjectVertices(m_query.fixtures);

    for (int i = 0; i < m_nObjectVertexCount; i++) {
        const b2Vec2& corner = m_objectVertices[i];
        const b2Vec2& push = m_offsets[i];
        const b2Vec2 direction = normalisedOrSelf(corner);
        // Each ray runs to the edge of the light's square, so that whatever nothing blocks is lit
        // up to the square (the square's own corners end their rays exactly on themselves).
        const b2Vec2 reach = i < kSquareCorners ? corner : reachOfSquare(direction, r);
        RZLightFixturesRaycastCallback ray;
        rzRayCast(m_pWorld, &ray, m_lightCentre, m_lightCentre + reach);
        if (ray.hit) {
            const b2Vec2 hit = ray.point - m_lightCentre;
            // A hit behind the corner: the corner itself and the edge of its shadow.
            if (hit.Length() > corner.Length() + kShadowEdgeSlack)
                addFanVertex(kRZPointsPerMetre * (corner - push));
            addFanVertex(kRZPointsPerMetre * hit);
        } else {
            addFanVertex(kRZPointsPerMetre * corner);
            if (i >= kSquareCorners)
                addFanVertex(kRZPointsPerMetre * (reach + push));
        }
    }
}

void RZPObjectAssetLight::updateObjectVertices(const std::vector<b2Fixture*>& fixtures)
{
    if (m_nObjectVertexCount > kMaxObjectVertices - 6)
        return;
    for (b2Fixture* fixture : fixtures) {
        const b2Transform& transform = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            const int count = polygon->m_count;
            for (int i = 0; i < count; i++) {
                const b2Vec2 bend = normalisedOrSelf(polygon->m_normals[i] - polygon->m_normals[(i + 1) % count]);
                const b2Vec2 push = b2Mul(transform.q, kCornerPush * bend);
                addObjectVertex(b2Mul(transform, polygon->m_vertices[i]) + push - m_lightCentre, push);
            }
        } else if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            const b2Vec2 centre = b2Mul(transform, circle->m_p);
            const float radius = circle->m_radius;
            const b2Vec2 u = (1.0f / radius) * (m_lightCentre - centre);
            const float u2 = u.LengthSquared();
            // The light inside the circle sees no tangent.
            if (u2 < 1.0f)
                continue;
            const float root = std::sqrt(u2 - 1.0f);
            b2Vec2 first((u.x + u.y * root) / u2, 0.0f);
            b2Vec2 second((u.x - u.y * root) / u2, 0.0f);
            if (u.y == 0.0f) {
                first.y = std::sqrt(std::max(0.0f, 1.0f - first.x * first.x));
                second.y = -std::sqrt(std::max(0.0f, 1.0f - second.x * second.x));
            } else {
                first.y = (1.0f - u.x * first.x) / u.y;
                second.y = (1.0f - u.x * second.x) / u.y;
            }
            const b2Vec2 t1 = centre + radius * first;
            const b2Vec2 t2 = centre + radius * second;
            b2Vec2 push = t1 - t2;
            const float length = push.Length();
            push = length > 0.0f ? (kCornerPush / length) * push : b2Vec2(0.0f, 0.0f);
            addObjectVertex(t1 + push - m_lightCentre, push);
            addObjectVertex(t2 - push - m_lightCentre, -push);
        }
        if (m_nObjectVertexCount > kMaxObjectVertices - 6)
            return;
    }
}

bool RZPObjectAssetLight::compareVertexDirection(const b2Vec2& a, const b2Vec2& b)
{
    const float angleA = std::atan2(a.y, a.x);
    const float angleB = std::atan2(b.y, b.x);
    const bool nanA = std::isnan(angleA);
    const bool nanB = std::isnan(angleB);
    if (nanA || nanB)
        return !nanA && nanB;
    if (angleA != angleB)
        return angleA > angleB;
    // The same direction: the farther vertex first, so that equal directions keep one order.
    return a.LengthSquared() > b.LengthSquared();
}

void RZPObjectAssetLight::draw()
{
    if (!m_pLightModel || m_nFanVertexCount < 2)
        return;

    // The fan is measured in the camera node's space around the light: draw it there, at the
    // light's place, without the light's (or its parent's) rotation and scale.
    kmGLPushMatrix();
    if (m_pParent) {
        kmMat4 matrix;
        CGAffineToGL(GEAffineTransformInvert(rzNodeToCameraTransform(this)), matrix.mat);
        kmGLMultMatrix(&matrix);
        kmGLTranslatef(m_obCentre.x, m_obCentre.y, 0.0f);
    }

    std::sort(m_fanVertices + 1, m_fanVertices + m_nFanVertexCount, compareVertexDirection);
    m_fanVertices[m_nFanVertexCount] = m_fanVertices[1];
    const int count = m_nFanVertexCount + 1;
    m_texCoords[0] = b2Vec2(0.5f, 0.5f);
    for (int i = 1; i < count; i++) {
        const b2Vec2& v = m_fanVertices[i];
        m_texCoords[i] = b2Vec2(v.x * kTextureScale / m_fRadius + 0.5f, v.y * kTextureScale / m_fRadius + 0.5f);
    }
    // The colour's components run from 0 to 255; the uniform takes them premultiplied by alpha.
    const float alpha = m_color[3] / 255.0f;
    const float colour[4] = {m_color[0] / 255.0f * alpha, m_color[1] / 255.0f * alpha, m_color[2] / 255.0f * alpha,
                             alpha};
    rzDrawEffectGeometry(m_pShaderProgram, m_pTexture, RZEffectPrimitive::TriangleFan, &m_fanVertices[0].x,
                         &m_texCoords[0].x, count, m_nColorUniform, colour);
    kmGLPopMatrix();
}

void RZPObjectAssetLight::setState(RZPObjectState state)
{
    RZPObject::setState(state);
    if (state == RZPObjectStateDelete)
        m_pLightModel = nullptr;
}

GERect RZPObjectAssetLight::contentRect()
{
    if (!m_pLightModel)
        return GERect();
    const GEPoint centre = rzPositionInCameraSpace(this);
    const float half = kRZPointsPerMetre * m_fRadius;
    return GERect(centre.x - half, centre.y - half, 2.0f * half, 2.0f * half);
}

bool RZPObjectAssetLight::isBatchNode()
{
    return false;
}

void RZPObjectAssetLight::initPhysics(b2World* world)
{
    m_pWorld = world;
}
