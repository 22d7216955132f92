#pragma once
// One sprite of a parallax scroll node with its scroll values: how far it jumps when it wraps,
// the position it was given, its own velocity and its parallax ratio per axis.
#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "engine/nodes/GELayer.h"

namespace ge {

class GEParallaxScrollOffset : public GELayer {
public:
    static GEParallaxScrollOffset* create();
    // create, then initWithNode.
    static GEParallaxScrollOffset* scrollWithNode(GENode* node, const GEPoint& ratio, const GEPoint& position,
                                                  const GEPoint& scrollOffset, const GEPoint& relativeVelocity);

    GEParallaxScrollOffset();
    ~GEParallaxScrollOffset() override;

    // Every value zero, position zero.
    bool init() override;
    // Stores the values, moves the node to the position with anchor (0, 0) and keeps the node.
    bool initWithNode(GENode* node, const GEPoint& ratio, const GEPoint& position, const GEPoint& scrollOffset,
                      const GEPoint& relativeVelocity);

    virtual void setScrollOffset(const GEPoint& offset) { m_obScrollOffset = offset; }
    virtual const GEPoint& getScrollOffset() const { return m_obScrollOffset; }
    virtual void setOrigPosition(const GEPoint& position) { m_obOrigPosition = position; }
    virtual const GEPoint& getOrigPosition() const { return m_obOrigPosition; }
    virtual void setRelVelocity(const GEPoint& velocity) { m_obRelVelocity = velocity; }
    virtual const GEPoint& getRelVelocity() const { return m_obRelVelocity; }
    virtual void setRatio(const GEPoint& ratio) { m_obRatio = ratio; }
    virtual const GEPoint& getRatio() const { return m_obRatio; }
    virtual void setBuffer(const GEPoint& buffer) { m_obBuffer = buffer; }
    virtual const GEPoint& getBuffer() const { return m_obBuffer; }
    // The sprite.
    virtual void setChild(GENode* child);
    virtual GENode* getChild() const { return m_pChild; }

private:
    GEPoint m_obScrollOffset;
    GEPoint m_obOrigPosition;
    GEPoint m_obRelVelocity;
    GEPoint m_obRatio;
    GEPoint m_obBuffer;
    ge::GERetained<GENode> m_pChild;
};

} // namespace ge
