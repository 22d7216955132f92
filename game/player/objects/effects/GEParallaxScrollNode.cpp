#include "game/player/objects/effects/GEParallaxScrollNode.h"

#include <cmath>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/render/GESprite.h"
#include "game/player/objects/effects/GEParallaxScrollOffset.h"

namespace ge {

namespace {

// The node's extent along each axis. A mirrored node (negative scale) covers as much as an
// unmirrored one, so every length below is taken from the scale's magnitude.
GESize scaledSize(const GENode* node)
{
    const GESize& size = node->getContentSize();
    return GESize(size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY()));
}

// The jump of a child that left the scroll area on one axis: opposite to its movement, by the
// scroll offset; 0 when it has not left.
float wrapJump(float moved, float position, float extent, float limit, float scrollOffset)
{
    if (moved < 0.0f && position + extent < 0.0f)
        return std::fabs(scrollOffset);
    if (moved > 0.0f && position > limit)
        return -std::fabs(scrollOffset);
    return 0.0f;
}

} // namespace

GEParallaxScrollNode* GEParallaxScrollNode::create()
{
    auto* node = new GEParallaxScrollNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

GEParallaxScrollNode::GEParallaxScrollNode() : m_fSpritesAngle(0.0f) {}

GEParallaxScrollNode::~GEParallaxScrollNode() = default;

bool GEParallaxScrollNode::init()
{
    if (!GELayer::init())
        return false;
    m_pScrollOffsets.set(GEArray::create());
    m_obScrollSize = GEDirector::sharedDirector()->getWinSize();
    setAnchorPoint(GEPoint(0.0f, 0.0f));
    m_fSpritesAngle = 0.0f;
    return true;
}

void GEParallaxScrollNode::addChild(GESprite* sprite, int zOrder, const GEPoint& ratio, const GEPoint& position,
                                    const GEPoint& scrollOffset, const GEPoint& relativeVelocity)
{
    if (!sprite || !m_pScrollOffsets)
        return;
    const GESize size = scaledSize(sprite);
    const GEPoint centre(position.x + size.width * 0.5f, position.y + size.height * 0.5f);
    GEParallaxScrollOffset* record =
        GEParallaxScrollOffset::scrollWithNode(sprite, ratio, centre, scrollOffset, relativeVelocity);
    if (!record)
        return;
    m_pScrollOffsets->addObject(record);
    sprite->setAnchorPoint(GEPoint(0.5f, 0.5f));
    sprite->setRotation(m_fSpritesAngle);
    GELayer::addChild(sprite, zOrder);
}

void GEParallaxScrollNode::addInfiniteScrollWithObjects(GEArray* sprites, int zOrder, const GEPoint& ratio,
                                                        const GEPoint& position, const GEPoint& direction,
                                                        const GEPoint& relativeVelocity, const GEPoint& gap)
{
    if (!sprites)
        return;
    // Every sprite jumps by the length of the whole row when it wraps.
    GEPoint scrollOffset(0.0f, 0.0f);
    for (GEObject* object : *sprites) {
        const GESize size = scaledSize(static_cast<GENode*>(object));
        scrollOffset.x += size.width + gap.x * direction.x;
        scrollOffset.y += size.height + gap.y * direction.y;
    }
    GEPoint current = position;
    for (GEObject* object : *sprites) {
        auto* sprite = static_cast<GESprite*>(object);
        const GESize size = scaledSize(sprite);
        addChild(sprite, zOrder, ratio, current, scrollOffset, relativeVelocity);
        current.x += direction.x * (gap.x + size.width);
        current.y += direction.y * (gap.y + size.height);
    }
}

void GEParallaxScrollNode::updateWithVelocity(const GEPoint& velocity, float time)
{
    if (!m_pScrollOffsets)
        return;
    const GEPoint scaled(velocity.x * 32.0f, velocity.y * 32.0f);
    for (GEObject* object : *m_pScrollOffsets) {
        auto* record = static_cast<GEParallaxScrollOffset*>(object);
        GENode* child = record->getChild();
        if (!child)
            continue;
        const GEPoint& relative = record->getRelVelocity();
        const GEPoint& ratio = record->getRatio();
        const GEPoint moved(time * (scaled.x + relative.x * 32.0f) * ratio.x,
                            time * (scaled.y + relative.y * 32.0f) * ratio.y);
        // A movement that is no number would leave the sprite nowhere: it stays where it is.
        if (!std::isfinite(moved.x) || !std::isfinite(moved.y))
            continue;
        GEPoint position(child->getPositionX() + moved.x, child->getPositionY() + moved.y);
        const GESize size = scaledSize(child);
        const GEPoint& scrollOffset = record->getScrollOffset();
        position.x += wrapJump(moved.x, position.x, size.width, m_obScrollSize.width, scrollOffset.x);
        position.y += wrapJump(moved.y, position.y, size.height, m_obScrollSize.height, scrollOffset.y);
        child->setPosition(position);
    }
}

} // namespace ge
