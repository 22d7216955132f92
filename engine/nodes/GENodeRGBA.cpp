/*
 * Holds the colour and opacity arithmetic that every GERGBANode instantiation calls, along with
 * the GENodeRGBA factory and init. A setter asks the parent-value helpers for the inherited value,
 * multiplies it in, and then hands the result to the children helpers, which recurse through each
 * child's own update.
 */
#include "engine/nodes/GENodeRGBA.h"

namespace ge {

// Truncates toward zero: parent 128 and own 200 give 128 × 200 / 255 = 100.39, so 100 is shown.
unsigned char geMultiplyChannel(unsigned char parent, unsigned char own)
{
    return static_cast<unsigned char>(static_cast<double>(parent) * static_cast<double>(own) / 255.0);
}

unsigned char geParentOpacityForCascade(const GENode* parent)
{
    const auto* rgba = dynamic_cast<const GERGBAProtocol*>(parent);
    return rgba && rgba->isCascadeOpacityEnabled() ? rgba->getDisplayedOpacity() : 255;
}

_geColor3B geParentColorForCascade(const GENode* parent)
{
    const auto* rgba = dynamic_cast<const GERGBAProtocol*>(parent);
    return rgba && rgba->isCascadeColorEnabled() ? rgba->getDisplayedColor() : geWHITE;
}

void geCascadeOpacityToChildren(GENode* node, unsigned char displayedOpacity)
{
    GEArray* children = node->getChildren();
    if (!children)
        return;
    // A child without the interface is skipped, and so are its descendants. A child passes the
    // value further down only if its own cascade flag is set.
    for (unsigned int i = 0; i < children->count(); i++) {
        if (auto* rgba = dynamic_cast<GERGBAProtocol*>(children->objectAtIndex(i)))
            rgba->updateDisplayedOpacity(displayedOpacity);
    }
}

void geCascadeColorToChildren(GENode* node, const _geColor3B& displayedColor)
{
    GEArray* children = node->getChildren();
    if (!children)
        return;
    for (unsigned int i = 0; i < children->count(); i++) {
        if (auto* rgba = dynamic_cast<GERGBAProtocol*>(children->objectAtIndex(i)))
            rgba->updateDisplayedColor(displayedColor);
    }
}

GENodeRGBA* GENodeRGBA::create()
{
    auto* node = new GENodeRGBA();
    // A failed init releases the only reference and returns null. On success the node is
    // autoreleased, so a caller who keeps it must retain it or add it as a child.
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

GENodeRGBA::GENodeRGBA() = default;

GENodeRGBA::~GENodeRGBA() = default;

bool GENodeRGBA::init()
{
    if (!GENode::init())
        return false;
    // Runs after the base init so that a re-init also clears the colour, opacity and cascade
    // flags.
    resetColorAndOpacity();
    return true;
}

} // namespace ge
