#include "game/player/objects/effects/RZPObjectAssetTrail.h"

#include <cmath>

#include "engine/math/kmGL.h"
#include "engine/render/GEShaderCache.h"
#include "game/model/RZRandom.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/player/objects/effects/RZEffectDrawing.h"
#include "game/player/objects/effects/RZNoise.h"

using namespace ge;

namespace {

constexpr float kHalfPi = 1.57079632679f;

float distanceBetween(const GEPoint& a, const GEPoint& b)
{
    const GEPoint d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

RZPObjectAssetTrail::RZPObjectAssetTrail(RZModelObjectAssetTrail* model)
    : RZPObjectAsset(model), m_pShaderProgram(nullptr), m_pTrailModel(model), m_points(), m_waveOffsets(),
      m_nPointCount(0), m_fTime(0.0f), m_fPhase(0.0f), m_pTexture(nullptr)
{
    m_uType = RZPObjectTypeEffect;
    m_nCollisionType = RZPObjectAssetCollisionNone;
    m_bFixedMovement = true;
    m_pShaderProgram = GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTexture);
    m_fPhase = static_cast<float>(rzRandom()) / 2147483648.0f * 100.0f;
    m_pTexture = rzEffectTexture(model ? model->texture() : nullptr, kTrailMapFile);
}

RZPObjectAssetTrail::~RZPObjectAssetTrail() = default;

void RZPObjectAssetTrail::update(float dt)
{
    RZPObject::update(dt);
    if (!m_pTrailModel)
        return;
    m_fTime += dt * 0.5f;

    if (m_nPointCount == 0) {
        m_points[1] = m_points[0];
        m_nPointCount = 2;
    }

    // Points enter at the head, evenly spaced on the line from the newest point to the head, one
    // per segment of "Length" / 40 (at most 32 a frame). A length of 0 or less has no segments.
    const float segment = m_pTrailModel->length() / 40.0f;
    const float distance = distanceBetween(m_points[0], m_points[1]);
    if (segment > 0.0f && distance > segment) {
        const float segments = distance / segment;
        const int count = segments >= 32.0f ? 32 : static_cast<int>(segments);
        if (count >= 2) {
            const GEPoint head = m_points[0];
            const GEPoint newest = m_points[1];
            const float waveScale = m_pTrailModel->waveLength() / 50.0f;
            for (int k = 1; k < count; k++) {
                m_points[0] = newest + (head - newest) * (static_cast<float>(k) / count);
                for (int j = m_nPointCount; j >= 1; j--) {
                    m_points[j] = m_points[j - 1];
                    m_waveOffsets[j] = m_waveOffsets[j - 1];
                }
                m_nPointCount++;
                m_waveOffsets[0] = static_cast<float>(noise1((m_fTime + m_fPhase) * waveScale) *
                                                      m_pTrailModel->waveHeight() / 50.0f);
                if (m_nPointCount == kMaxPoints)
                    m_nPointCount = kMaxPoints - 1;
            }
        }
    }

    // Older points stream along the node's x axis and sideways (its y axis) by their wave.
    const float angle = getRotation() * 0.017453292f + kHalfPi;
    const GEPoint along(std::sin(angle), std::cos(angle));
    const GEPoint across(std::sin(angle - kHalfPi), std::cos(angle - kHalfPi));
    const GEPoint drift = along * (m_pTrailModel->speed() * 0.0166f);
    for (int i = 1; i < m_nPointCount; i++)
        m_points[i] = m_points[i] + drift + across * m_waveOffsets[i];

    // The head in the camera node's space, as the spine's other points and the draw take it.
    m_points[0] = rzPositionInCameraSpace(this);

    // A trail that hangs under an object lives and dies with it.
    if (m_bLinked)
        if (auto* parent = geDynamicCast<RZPObject>(m_pParent))
            setState(parent->state());
}

void RZPObjectAssetTrail::draw()
{
    if (!m_pTrailModel || m_eState == RZPObjectStateDead || m_eState == RZPObjectStateDelete || m_nPointCount < 2)
        return;
    const float segment = m_pTrailModel->length() / 40.0f;
    if (!(segment > 0.0f))
        return;

    // The texture slides by one step while the head covers one segment.
    const float shift = 0.025f * (segment - distanceBetween(m_points[0], m_points[1])) / segment;
    const float startWidth = m_pTrailModel->startWidth();
    const float endWidth = m_pTrailModel->endWidth();
    GEPoint vertices[2 * kMaxPoints];
    GEPoint texCoords[2 * kMaxPoints];
    for (int i = 0; i + 1 < m_nPointCount; i++) {
        const GEPoint direction = m_points[i] - m_points[i + 1];
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        const GEPoint normal = length > 0.0f ? GEPoint(-direction.y / length, direction.x / length) : GEPoint(1.0f, 0.0f);
        // 39 steps from head to tail, not 40.
        const float u = static_cast<float>(i) / 39.0f - shift;
        const float width = startWidth * (1.0f - u) + endWidth * u;
        vertices[2 * i] = m_points[i] + normal * width;
        vertices[2 * i + 1] = m_points[i] - normal * width;
        texCoords[2 * i] = GEPoint(u, 0.0f);
        texCoords[2 * i + 1] = GEPoint(u, 1.0f);
    }

    // The spine is in the camera node's space: undo the node's own placement.
    kmGLPushMatrix();
    kmMat4 matrix;
    const GEAffineTransform toNode = GEAffineTransformInvert(rzNodeToCameraTransform(this));
    CGAffineToGL(toNode, matrix.mat);
    kmGLMultMatrix(&matrix);
    rzDrawEffectGeometry(m_pShaderProgram, m_pTexture, RZEffectPrimitive::TriangleStrip, &vertices[0].x,
                         &texCoords[0].x, 2 * m_nPointCount - 2);
    kmGLPopMatrix();
}

GERect RZPObjectAssetTrail::contentRect()
{
    return RZPObject::contentRect();
}

void RZPObjectAssetTrail::initPhysics(b2World*)
{
    const GEPoint start = rzPositionInCameraSpace(this);
    for (GEPoint& point : m_points)
        point = start;
}

bool RZPObjectAssetTrail::isBatchNode()
{
    return false;
}
