/*
 * Holds child attributes in a retained array and forwards update, show, hide and match to them in
 * array order. It reads no data of its own, because each child reads its own sub-dictionary
 * through the model.
 */
#include "game/model/attributes/RZPAttributeGroup.h"

#include "engine/base/GEArray.h"

using namespace ge;

RZPAttributeGroup::RZPAttributeGroup(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeGroup, valueType), m_pChildren(GERetained<GEArray>::adopt(new GEArray()))
{
    m_pChildren->init();
}

RZPAttributeGroup::~RZPAttributeGroup() = default;

void RZPAttributeGroup::addAttribute(RZPAttribute* attribute)
{
    // A group inside itself would forward its calls without end.
    if (attribute && attribute != this)
        m_pChildren->addObject(attribute);
}

void RZPAttributeGroup::update(float dt)
{
    for (GEObject* child : *m_pChildren)
        child->update(dt);
}

void RZPAttributeGroup::initWithDictionary(GEDictionary*)
{
}

void RZPAttributeGroup::initConnectionsWithDictionary(GEDictionary*)
{
}

void RZPAttributeGroup::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeGroup>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    unsigned int count = m_pChildren->count();
    // Children are paired by index only. With 3 children here and 2 in the source, child 2 is left
    // unchanged. With 2 here and 3 there, the source's third child is ignored.
    for (unsigned int i = 0; i < count && i < source->m_pChildren->count(); i++) {
        static_cast<RZPAttribute*>(m_pChildren->objectAtIndex(i))
            ->match(static_cast<RZPAttribute*>(source->m_pChildren->objectAtIndex(i)));
    }
}

void RZPAttributeGroup::show()
{
    RZPAttribute::show();
    // The casts rely on every child being an attribute, which addAttribute's parameter type
    // ensures for the children added through it.
    for (GEObject* child : *m_pChildren)
        static_cast<RZPAttribute*>(child)->show();
}

void RZPAttributeGroup::hide()
{
    RZPAttribute::hide();
    for (GEObject* child : *m_pChildren)
        static_cast<RZPAttribute*>(child)->hide();
}
