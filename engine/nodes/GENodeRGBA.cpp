#include "engine/nodes/GENodeRGBA.h"

namespace ge {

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
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

GENodeRGBA::GENodeRGBA()
    : m_displayedOpacity(255), m_realOpacity(255), m_displayedColor(geWHITE), m_realColor(geWHITE),
      m_cascadeColorEnabled(false), m_cascadeOpacityEnabled(false)
{
}

GENodeRGBA::~GENodeRGBA() = default;

bool GENodeRGBA::init()
{
    if (!GENode::init())
        return false;
    m_displayedOpacity = m_realOpacity = 255;
    m_displayedColor = m_realColor = geWHITE;
    m_cascadeOpacityEnabled = m_cascadeColorEnabled = false;
    return true;
}

void GENodeRGBA::setOpacity(unsigned char opacity)
{
    m_displayedOpacity = m_realOpacity = opacity;
    if (m_cascadeOpacityEnabled)
        updateDisplayedOpacity(geParentOpacityForCascade(getParent()));
}

void GENodeRGBA::updateDisplayedOpacity(unsigned char parentOpacity)
{
    m_displayedOpacity = geMultiplyChannel(parentOpacity, m_realOpacity);
    if (m_cascadeOpacityEnabled)
        geCascadeOpacityToChildren(this, m_displayedOpacity);
}

void GENodeRGBA::setColor(const _geColor3B& color)
{
    m_displayedColor = m_realColor = color;
    if (m_cascadeColorEnabled)
        updateDisplayedColor(geParentColorForCascade(getParent()));
}

void GENodeRGBA::updateDisplayedColor(const _geColor3B& parentColor)
{
    m_displayedColor.r = geMultiplyChannel(parentColor.r, m_realColor.r);
    m_displayedColor.g = geMultiplyChannel(parentColor.g, m_realColor.g);
    m_displayedColor.b = geMultiplyChannel(parentColor.b, m_realColor.b);
    if (m_cascadeColorEnabled)
        geCascadeColorToChildren(this, m_displayedColor);
}

} // namespace ge
