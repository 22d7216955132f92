#include "game/player/objects/effects/GEParallaxScrollOffset.h"

namespace ge {

// TODO(runtime): new, init, autorelease.
GEParallaxScrollOffset* GEParallaxScrollOffset::create()
{
    return nullptr;
}

// TODO(runtime): create, then initWithNode.
GEParallaxScrollOffset* GEParallaxScrollOffset::scrollWithNode(GENode*, const GEPoint&, const GEPoint&, const GEPoint&,
                                                               const GEPoint&)
{
    return nullptr;
}

GEParallaxScrollOffset::GEParallaxScrollOffset() : m_pChild(nullptr) {}

GEParallaxScrollOffset::~GEParallaxScrollOffset()
{
    GE_SAFE_RELEASE(m_pChild);
}

// TODO(runtime): zero values.
bool GEParallaxScrollOffset::init()
{
    return false;
}

// TODO(runtime): store the values and place the node.
bool GEParallaxScrollOffset::initWithNode(GENode*, const GEPoint&, const GEPoint&, const GEPoint&, const GEPoint&)
{
    return false;
}

void GEParallaxScrollOffset::setChild(GENode* child)
{
    GE_SAFE_RETAIN(child);
    GE_SAFE_RELEASE(m_pChild);
    m_pChild = child;
}

} // namespace ge
