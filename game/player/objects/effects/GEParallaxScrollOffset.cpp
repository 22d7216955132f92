/*
 * Builds the scroll records of a parallax node. create runs init, which zeroes every value and
 * clears the sprite. scrollWithNode then calls initWithNode, which stores the sprite's values and
 * moves the sprite to its given position with a (0, 0) anchor. The buffer is zeroed by init and
 * left alone by initWithNode.
 */
#include "game/player/objects/effects/GEParallaxScrollOffset.h"

namespace ge {

GEParallaxScrollOffset* GEParallaxScrollOffset::create()
{
    auto* offset = new GEParallaxScrollOffset();
    // On a failed init the object is deleted rather than autoreleased, and the caller gets null.
    if (!offset->init()) {
        delete offset;
        return nullptr;
    }
    offset->autorelease();
    return offset;
}

GEParallaxScrollOffset* GEParallaxScrollOffset::scrollWithNode(GENode* node, const GEPoint& ratio,
                                                               const GEPoint& position, const GEPoint& scrollOffset,
                                                               const GEPoint& relativeVelocity)
{
    GEParallaxScrollOffset* offset = create();
    // A null from create is passed straight back; initWithNode always returns true, so its result
    // is not checked.
    if (offset)
        offset->initWithNode(node, ratio, position, scrollOffset, relativeVelocity);
    return offset;
}

GEParallaxScrollOffset::GEParallaxScrollOffset() = default;

GEParallaxScrollOffset::~GEParallaxScrollOffset() = default;

bool GEParallaxScrollOffset::init()
{
    if (!GELayer::init())
        return false;
    m_obScrollOffset = GEPoint(0.0f, 0.0f);
    m_obOrigPosition = GEPoint(0.0f, 0.0f);
    m_obRelVelocity = GEPoint(0.0f, 0.0f);
    m_obRatio = GEPoint(0.0f, 0.0f);
    m_obBuffer = GEPoint(0.0f, 0.0f);
    setPosition(GEPoint(0.0f, 0.0f));
    setChild(nullptr);
    return true;
}

bool GEParallaxScrollOffset::initWithNode(GENode* node, const GEPoint& ratio, const GEPoint& position,
                                          const GEPoint& scrollOffset, const GEPoint& relativeVelocity)
{
    m_obRatio = ratio;
    m_obScrollOffset = scrollOffset;
    m_obRelVelocity = relativeVelocity;
    m_obOrigPosition = position;
    // A null node is allowed: the values are still stored and the record keeps no sprite.
    if (node) {
        node->setPosition(position);
        node->setAnchorPoint(GEPoint(0.0f, 0.0f));
    }
    setChild(node);
    return true;
}

void GEParallaxScrollOffset::setChild(GENode* child)
{
    m_pChild.set(child);
}

} // namespace ge
