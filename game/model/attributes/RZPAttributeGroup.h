#pragma once
// A group of attributes for the authoring side. Its children stay in the model's own list as
// well, so each reads its own sub-dictionary at model level; the group itself reads nothing.
#include "engine/base/GERetained.h"

#include "game/model/attributes/RZPAttribute.h"

namespace ge {
class GEArray;
}

class RZPAttributeGroup : public RZPAttribute {
public:
    RZPAttributeGroup(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);
    ~RZPAttributeGroup() override;

    void update(float dt) override;
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    // Child i matches the other group's child i, while the other group has one.
    void match(RZPAttribute* other) override;
    void show() override;
    void hide() override;

    void addAttribute(RZPAttribute* attribute);
    ge::GEArray* children() const { return m_pChildren; }

private:
    ge::GERetained<ge::GEArray> m_pChildren;
};
