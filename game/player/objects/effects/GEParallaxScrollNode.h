#pragma once
// A layer that holds sprites together with their scroll records and moves them by a velocity,
// wrapping every sprite that leaves the scroll size to the other end.
#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "engine/nodes/GELayer.h"

namespace ge {

class GEArray;
class GESprite;

class GEParallaxScrollNode : public GELayer {
public:
    static GEParallaxScrollNode* create();

    GEParallaxScrollNode();
    ~GEParallaxScrollNode() override;

    // Empty records, scroll size = window size, anchor (0, 0), sprites' angle 0.
    bool init() override;
    // Adds the sprite at z with its scroll record (the position moved by half its scaled size).
    void addChild(GESprite* sprite, int zOrder, const GEPoint& ratio, const GEPoint& position,
                  const GEPoint& scrollOffset, const GEPoint& relativeVelocity);
    using GELayer::addChild;
    // Lays the sprites out one after the other along the direction with the gap between them;
    // each wraps by the sum of all widths and gaps.
    void addInfiniteScrollWithObjects(GEArray* sprites, int zOrder, const GEPoint& ratio, const GEPoint& position,
                                      const GEPoint& direction, const GEPoint& relativeVelocity, const GEPoint& gap);
    // Moves every sprite by time x (32 x velocity + 32 x its relative velocity) x its ratio, wrapping.
    void updateWithVelocity(const GEPoint& velocity, float time);

    const GESize& scrollSize() const { return m_obScrollSize; }
    void setScrollSize(const GESize& size) { m_obScrollSize = size; }
    float spritesAngle() const { return m_fSpritesAngle; }
    void setSpritesAngle(float angle) { m_fSpritesAngle = angle; }
    GEArray* scrollOffsets() const { return m_pScrollOffsets; }

private:
    // GEParallaxScrollOffset records.
    ge::GERetained<GEArray> m_pScrollOffsets;
    GESize m_obScrollSize;
    float m_fSpritesAngle;
};

} // namespace ge
