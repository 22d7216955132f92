#pragma once
// A plain node with colour and opacity: the base of tinted and faded nodes. Setting a value on a
// node with cascading on takes the parent's displayed value into account (255 or white when the
// parent does not cascade); propagating passes the new displayed value on to the children that
// have the colour-and-opacity interface. Enabling a cascade flag recomputes nothing.
#include "engine/nodes/GENode.h"
#include "engine/nodes/GERGBAProtocol.h"

namespace ge {

class GENodeRGBA : public GENode, public GERGBAProtocol {
public:
    static GENodeRGBA* create();

    GENodeRGBA();
    ~GENodeRGBA() override;

    bool init() override;

    unsigned char getOpacity() const override { return m_realOpacity; }
    unsigned char getDisplayedOpacity() const override { return m_displayedOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return m_cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_cascadeOpacityEnabled = enabled; }

    const _geColor3B& getColor() const override { return m_realColor; }
    const _geColor3B& getDisplayedColor() const override { return m_displayedColor; }
    void setColor(const _geColor3B& color) override;
    void updateDisplayedColor(const _geColor3B& parentColor) override;
    bool isCascadeColorEnabled() const override { return m_cascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_cascadeColorEnabled = enabled; }

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    unsigned char m_displayedOpacity;
    unsigned char m_realOpacity;
    _geColor3B m_displayedColor;
    _geColor3B m_realColor;
    bool m_cascadeColorEnabled;
    bool m_cascadeOpacityEnabled;
};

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

} // namespace ge
