#include "game/player/objects/effects/GEParallaxScrollNode.h"

#include "engine/base/GEArray.h"

namespace ge {

// TODO(runtime): new, init, autorelease.
GEParallaxScrollNode* GEParallaxScrollNode::create()
{
    return nullptr;
}

GEParallaxScrollNode::GEParallaxScrollNode() : m_pScrollOffsets(nullptr), m_fSpritesAngle(0.0f) {}

GEParallaxScrollNode::~GEParallaxScrollNode()
{
    GE_SAFE_RELEASE(m_pScrollOffsets);
}

// TODO(runtime): records, scroll size, anchor.
bool GEParallaxScrollNode::init()
{
    return false;
}

// TODO(runtime): record and child.
void GEParallaxScrollNode::addChild(GESprite*, int, const GEPoint&, const GEPoint&, const GEPoint&, const GEPoint&) {}

// TODO(runtime): lay out and add the sprites.
void GEParallaxScrollNode::addInfiniteScrollWithObjects(GEArray*, int, const GEPoint&, const GEPoint&, const GEPoint&,
                                                        const GEPoint&, const GEPoint&)
{
}

// TODO(runtime): move and wrap.
void GEParallaxScrollNode::updateWithVelocity(const GEPoint&, float) {}

} // namespace ge
