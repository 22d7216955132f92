#pragma once
// Colour and opacity with cascading, added to any node class. GENodeRGBA (on GENode) and
// GELayerRGBA (on GELayer) both take their colour behaviour from here, so the two cascade alike.
// Setting a value on a node with cascading on takes the parent's displayed value into account
// (255 or white when the parent does not cascade); propagating passes the new displayed value on
// to the children that have the colour-and-opacity interface. Enabling a cascade flag recomputes
// nothing.
#include "engine/nodes/GENode.h"
#include "engine/nodes/GERGBAProtocol.h"

namespace ge {

// The cascade arithmetic shared by every colour-and-opacity node: parent x own / 255, computed in
// double precision and truncated toward zero.
unsigned char geMultiplyChannel(unsigned char parent, unsigned char own);

// The displayed opacity or colour a node inherits from parent: the parent's displayed value when
// the parent has the interface and cascades, else 255 / white.
unsigned char geParentOpacityForCascade(const GENode* parent);
_geColor3B geParentColorForCascade(const GENode* parent);

// Passes a displayed value on to the children of node that have the interface, in array order.
void geCascadeOpacityToChildren(GENode* node, unsigned char displayedOpacity);
void geCascadeColorToChildren(GENode* node, const _geColor3B& displayedColor);

template <class Base>
class GERGBANode : public Base, public GERGBAProtocol {
public:
    unsigned char getOpacity() const override { return m_realOpacity; }
    unsigned char getDisplayedOpacity() const override { return m_displayedOpacity; }
    void setOpacity(unsigned char opacity) override
    {
        m_displayedOpacity = m_realOpacity = opacity;
        if (m_cascadeOpacityEnabled)
            updateDisplayedOpacity(geParentOpacityForCascade(this->getParent()));
    }
    void updateDisplayedOpacity(unsigned char parentOpacity) override
    {
        m_displayedOpacity = geMultiplyChannel(parentOpacity, m_realOpacity);
        if (m_cascadeOpacityEnabled)
            geCascadeOpacityToChildren(this, m_displayedOpacity);
    }
    bool isCascadeOpacityEnabled() const override { return m_cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_cascadeOpacityEnabled = enabled; }

    const _geColor3B& getColor() const override { return m_realColor; }
    const _geColor3B& getDisplayedColor() const override { return m_displayedColor; }
    void setColor(const _geColor3B& color) override
    {
        m_displayedColor = m_realColor = color;
        if (m_cascadeColorEnabled)
            updateDisplayedColor(geParentColorForCascade(this->getParent()));
    }
    void updateDisplayedColor(const _geColor3B& parentColor) override
    {
        m_displayedColor.r = geMultiplyChannel(parentColor.r, m_realColor.r);
        m_displayedColor.g = geMultiplyChannel(parentColor.g, m_realColor.g);
        m_displayedColor.b = geMultiplyChannel(parentColor.b, m_realColor.b);
        if (m_cascadeColorEnabled)
            geCascadeColorToChildren(this, m_displayedColor);
    }
    bool isCascadeColorEnabled() const override { return m_cascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_cascadeColorEnabled = enabled; }

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    // Both opacities 255, both colours white, no cascading (what init gives every such node).
    void resetColorAndOpacity()
    {
        m_displayedOpacity = m_realOpacity = 255;
        m_displayedColor = m_realColor = geWHITE;
        m_cascadeOpacityEnabled = m_cascadeColorEnabled = false;
    }

    unsigned char m_displayedOpacity = 255;
    unsigned char m_realOpacity = 255;
    _geColor3B m_displayedColor = geWHITE;
    _geColor3B m_realColor = geWHITE;
    bool m_cascadeOpacityEnabled = false;
    bool m_cascadeColorEnabled = false;
};

} // namespace ge
