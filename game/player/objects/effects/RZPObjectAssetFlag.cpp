/*
 * Draws a waving flag as one triangle strip of 20 columns. update moves a phase by the model's
 * speed. draw samples noise1 along the length at that phase, scales the wave by the distance from
 * the pole, and blends the start and end widths.
 */
#include "game/player/objects/effects/RZPObjectAssetFlag.h"

#include "engine/render/GEShaderCache.h"
#include "game/model/RZRandom.h"
#include "game/model/effects/RZModelObjectAssetFlag.h"
#include "game/player/objects/effects/RZEffectDrawing.h"
#include "game/player/objects/effects/RZNoise.h"

using namespace ge;

namespace {

constexpr int kColumns = 20;

} // namespace

RZPObjectAssetFlag::RZPObjectAssetFlag(RZModelObjectAssetFlag* model)
    : RZPObjectAsset(model), m_pFlagModel(model), m_pTexture(nullptr), m_pShaderProgram(nullptr), m_fPhase(0.0f)
{
    m_uType = RZPObjectTypeEffect;
    m_nCollisionType = RZPObjectAssetCollisionNone;
    m_bFixedMovement = true;
    m_pTexture = rzEffectTexture(model ? model->texture() : nullptr, kFlagMapFile);
    m_pShaderProgram = GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTexture);
    // When rzRandom gives values in [0, 2^31), dividing by 2^31 and mapping x to 2x - 1 puts the
    // starting phase in [-1, 1), so each flag starts at its own point of the wave.
    m_fPhase = static_cast<float>(rzRandom()) / 2147483648.0f * 2.0f - 1.0f;
}

RZPObjectAssetFlag::~RZPObjectAssetFlag() = default;

void RZPObjectAssetFlag::update(float dt)
{
    RZPObject::update(dt);
    // A positive speed runs the wave from the pole towards the tip.
    if (m_pFlagModel)
        m_fPhase += dt * -0.001f * m_pFlagModel->speed();
}

void RZPObjectAssetFlag::draw()
{
    if (!m_pFlagModel)
        return;
    const float length = m_pFlagModel->length();
    const float startWidth = m_pFlagModel->startWidth();
    const float endWidth = m_pFlagModel->endWidth();
    const float waveHeight = m_pFlagModel->waveHeight();
    const float waveScale = m_pFlagModel->waveLength() / 50.0f;
    GEPoint vertices[2 * kColumns];
    GEPoint texCoords[2 * kColumns];
    for (int i = 0; i < kColumns; i++) {
        // The last column lies at 0.95 of the length, not at the tip.
        const float t = static_cast<float>(i) / kColumns;
        // The factor t keeps the pole edge still and grows the wave towards the tip. For example,
        // waveLength 100 gives waveScale 2, and column 10 (t = 0.5) samples noise at (0.5 + 10 ×
        // phase) × 2.
        const float y = t * static_cast<float>(noise1((t + 10.0f * m_fPhase) * waveScale)) * waveHeight;
        const float width = startWidth * (1.0f - t) + endWidth * t;
        const float x = t * length;
        // Each column adds an upper then a lower vertex, the order a triangle strip needs for two
        // triangles per column step; the upper edge takes texture v = 0 and the lower edge v = 1.
        vertices[2 * i] = GEPoint(x, y + width);
        vertices[2 * i + 1] = GEPoint(x, y - width);
        texCoords[2 * i] = GEPoint(t, 0.0f);
        texCoords[2 * i + 1] = GEPoint(t, 1.0f);
    }
    rzDrawEffectGeometry(m_pShaderProgram, m_pTexture, RZEffectPrimitive::TriangleStrip, &vertices[0].x,
                         &texCoords[0].x, 2 * kColumns);
}

GERect RZPObjectAssetFlag::contentRect()
{
    return RZPObject::contentRect();
}

bool RZPObjectAssetFlag::isBatchNode()
{
    return false;
}
