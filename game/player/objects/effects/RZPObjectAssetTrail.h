#pragma once
// A ribbon drawn as a textured triangle strip: its head follows the node's place, and every point
// it leaves behind drifts along the node's x axis and sideways by a wave, so the ribbon streams
// away behind a moving object (usually one it hangs under through a linker, whose state it copies).
// A "Length" of 0 or less draws nothing and adds no point.
//
// Geometry is drawn from client-side arrays: vertex array object 0 is bound first.
#include <cstdint>

#include "game/player/objects/RZPObjectAsset.h"

namespace ge {
class GEGLProgram;
class GETexture2D;
}
class RZModelObjectAssetTrail;

class RZPObjectAssetTrail : public RZPObjectAsset {
public:
    // The texture of a trail whose model has no image of its own.
    static constexpr const char* kTrailMapFile = "data/fx/trailMap.png";

    static constexpr int kMaxPoints = 40;

    explicit RZPObjectAssetTrail(RZModelObjectAssetTrail* model);
    ~RZPObjectAssetTrail() override;

    // Inserts points, drifts them, moves the head, copies a linked parent's state.
    void update(float dt) override;
    void draw() override;
    // The base square.
    ge::GERect contentRect() override;
    // No body: every point starts at the node's place in the camera node's space.
    void initPhysics(b2World* world) override;
    // False: the trail draws itself.
    bool isBatchNode() override;

    int pointCount() const { return m_nPointCount; }
    const ge::GEPoint* points() const { return m_points; }
    const float* waveOffsets() const { return m_waveOffsets; }
    float phase() const { return m_fPhase; }

private:
    ge::GEGLProgram* m_pShaderProgram;
    RZModelObjectAssetTrail* m_pTrailModel;
    ge::GEPoint m_points[kMaxPoints];
    float m_waveOffsets[kMaxPoints];
    int32_t m_nPointCount;
    float m_fTime;
    float m_fPhase;
    ge::GETexture2D* m_pTexture;
};
