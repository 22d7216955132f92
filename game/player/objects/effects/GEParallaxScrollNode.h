#pragma once
// A layer that holds sprites together with their scroll records and moves them by a velocity,
// wrapping every sprite that leaves the scroll size to the other end.
//
// Background layers are drawn back to front, and the front ones are mostly opaque at the bottom
// (hills over mountains over the sky). The window rows of a sprite that the opaque bottom rows of
// sprites drawn after it cover are scissored away: they would be painted over, so no pixel changes
// and the rasterizer fills them once instead of twice.
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "engine/math/kmMat4.h"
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

    // A parallax node in a stack of them drawn back to front, with the matrix that takes its
    // parent's coordinates to clip space when it is drawn.
    struct Stacked {
        GEParallaxScrollNode* node;
        kmMat4 parentToClip;
    };
    // Works out, with the viewport in force now, which window rows of each node's sprites the
    // opaque bottom rows of the sprites drawn after them (in the same node or a later one) cover;
    // each node's next visit, in the same frame, leaves those rows undrawn.
    static void coverEachOther(const std::vector<Stacked>& stack);

    void visit() override;
    // The window row below which the last visit left the child undrawn; 0 when it was drawn whole.
    int coveredRowsOf(const GENode* child) const;

protected:
    void visitChild(GENode* child) override;

private:
    struct Cover {
        const GESprite* child;
        int firstRow; // the lowest window row drawn
    };
    const Cover* coverOf(const GENode* child) const;

    // The covers for a visit in the director's frame they were worked out in, and those of the
    // last visit.
    std::vector<Cover> m_covers;
    std::vector<Cover> m_lastCovers;
    unsigned int m_uCoverFrame = 0;
    // The viewport the covers were worked out in: the scissor spans its width.
    int m_viewportLeft = 0;
    int m_viewportWidth = 0;
    int m_viewportTop = 0;

    // GEParallaxScrollOffset records.
    ge::GERetained<GEArray> m_pScrollOffsets;
    GESize m_obScrollSize;
    float m_fSpritesAngle;
};

} // namespace ge
