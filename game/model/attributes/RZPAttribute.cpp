/*
 * Holds the behaviour that every attribute kind shares. It provides a factory that builds the
 * subclass for a type code and reads and writes the "visible" flag in a dictionary. It lists the
 * dictionary keys an attribute reads and forwards connection notices to the owning model. It also
 * keeps a link source free of cycles. Subclasses override the dictionary, connection and cleanup
 * hooks, which here do nothing or handle only "visible". An attribute's owner is either a model or
 * another attribute, and ownerModel follows at most one such step.
 */
#include "game/model/attributes/RZPAttribute.h"

#include <typeinfo>

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModel.h"
#include "game/model/RZRandom.h"
#include "game/model/attributes/RZPAttributeAction.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

// Example: a draw of 0 gives -1, and a draw of 2^30 gives 2^30 / 2^31 * 2 - 1 = 0, so the factor
// lies in [-1, 1).
double RZPAttribute::randomFactor()
{
    // A draw is uniform in [0, 2^31 - 1]; in double the factor stays below 1 even for the largest.
    return static_cast<double>(rzRandom()) * (1.0 / 2147483648.0) * 2.0 - 1.0;
}

// A new attribute starts visible, advanced, editable, connectable and of input direction, with no
// link source.
RZPAttribute::RZPAttribute(GEObject* owner, RZPAttributeType type, RZPAttributeValueType valueType)
    : m_pLinkSource(nullptr),
      m_pOwner(owner),
      m_bVisible(true),
      m_bAdvanced(true),
      m_nDirection(RZPAttributeDirectionIn),
      m_nType(type),
      m_nValueType(valueType),
      m_bConnectable(true),
      m_bEditable(true)
{
}

RZPAttribute::~RZPAttribute() = default;

// Returns a newly made attribute of the subclass for the code; a code outside the listed types
// gives null.
RZPAttribute* RZPAttribute::createAttribute(GEObject* owner, RZPAttributeType type, RZPAttributeValueType valueType)
{
    switch (type) {
    case RZPAttributeTypeFloat:
        return new RZPAttributeFloat(owner, valueType);
    case RZPAttributeTypePoint:
        return new RZPAttributePoint(owner, valueType);
    case RZPAttributeTypeSprite:
        return new RZPAttributeSprite(owner, valueType);
    case RZPAttributeTypeAction:
        return new RZPAttributeAction(owner, valueType);
    case RZPAttributeTypeString:
        return new RZPAttributeString(owner, valueType);
    case RZPAttributeTypeEnum:
        return new RZPAttributeEnum(owner, valueType);
    case RZPAttributeTypeShape:
        return new RZPAttributeShape(owner, valueType);
    case RZPAttributeTypeAnimation:
        return new RZPAttributeAnimation(owner, valueType);
    case RZPAttributeTypePath:
        return new RZPAttributePath(owner, valueType);
    case RZPAttributeTypeAsset:
        return new RZPAttributeAsset(owner, valueType);
    case RZPAttributeTypeGroup:
        return new RZPAttributeGroup(owner, valueType);
    case RZPAttributeTypeColor:
        return new RZPAttributeColor(owner, valueType);
    case RZPAttributeTypeBoolean:
        return new RZPAttributeBoolean(owner, valueType);
    case RZPAttributeTypeSound:
        return new RZPAttributeSound(owner, valueType);
    case RZPAttributeTypeKey:
        return new RZPAttributeKey(owner, valueType);
    }
    return nullptr;
}

GEDictionary* RZPAttribute::mergeContainers(GEDictionary* target, GEDictionary* source)
{
    // Null on either side gives null and leaves target unchanged; otherwise each element of source
    // is put into target under the same key, and target is returned.
    if (!target || !source)
        return nullptr;
    // source's key type, checked for each element, decides whether its int key or its text key is
    // used.
    for (GEDictElement* element = source->firstElement(); element; element = element->next()) {
        if (source->getType() == GEDictionary::kGEDictInt)
            target->setObject(element->getObject(), element->getIntKey());
        else
            target->setObject(element->getObject(), std::string(element->getStrKey()));
    }
    return target;
}

void RZPAttribute::initWithDictionary(GEDictionary* dictionary)
{
    const GEString* visible = rzTextObjectForKey(dictionary, "visible");
    // A missing or empty "visible" text leaves the attribute visible, and only a text whose
    // boolValue is false hides it. getDictionary writes "0" only when hidden, so a saved attribute
    // reloads with the same flag.
    m_bVisible = !visible || visible->length() == 0 || visible->boolValue();
}

void RZPAttribute::initConnectionsWithDictionary(GEDictionary*)
{
}

void RZPAttribute::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    // The plain reading lists "visible", while the connection reading lists nothing at this level.
    if (!connections)
        keys.push_back("visible");
}

void RZPAttribute::appendOwnReadKeys(std::vector<const char*>& keys, bool connections, bool ownInConnections,
                                     std::initializer_list<const char*> own) const
{
    // Example: with own = {"value"} and ownInConnections false, the plain reading lists "visible"
    // and "value", and the connection reading lists nothing.
    RZPAttribute::appendReadKeys(keys, connections);
    if (connections == ownInConnections)
        keys.insert(keys.end(), own);
}

const char* RZPAttribute::typeName(RZPAttributeType type)
{
    switch (type) {
    case RZPAttributeTypeFloat:
        return "Float";
    case RZPAttributeTypePoint:
        return "Point";
    case RZPAttributeTypeSprite:
        return "Sprite";
    case RZPAttributeTypeAction:
        return "Action";
    case RZPAttributeTypeString:
        return "String";
    case RZPAttributeTypeEnum:
        return "Enum";
    case RZPAttributeTypeShape:
        return "Shape";
    case RZPAttributeTypeAnimation:
        return "Animation";
    case RZPAttributeTypePath:
        return "Path";
    case RZPAttributeTypeAsset:
        return "Asset";
    case RZPAttributeTypeGroup:
        return "Group";
    case RZPAttributeTypeColor:
        return "Color";
    case RZPAttributeTypeBoolean:
        return "Boolean";
    case RZPAttributeTypeSound:
        return "Sound";
    case RZPAttributeTypeKey:
        return "Key";
    }
    return "?";
}

GEDictionary* RZPAttribute::getDictionary()
{
    // A non-editable attribute writes nothing and returns null rather than an empty dictionary;
    // getConnectionDictionary does the same.
    if (!m_bEditable)
        return nullptr;
    GEDictionary* dictionary = GEDictionary::create();
    if (!m_bVisible)
        dictionary->setObject(GEString::create("0"), "visible");
    return dictionary;
}

GEDictionary* RZPAttribute::getConnectionDictionary()
{
    if (!m_bEditable)
        return nullptr;
    return GEDictionary::create();
}

void RZPAttribute::cleanup()
{
}

void RZPAttribute::attributeDidChanged()
{
}

RZModel* RZPAttribute::ownerModel() const
{
    // The owner is the model itself, or an attribute whose own owner is the model; an attribute
    // nested two levels or more below the model gets null.
    if (auto* model = geDynamicCast<RZModel>(m_pOwner))
        return model;
    if (auto* attribute = geDynamicCast<RZPAttribute>(m_pOwner))
        return geDynamicCast<RZModel>(attribute->m_pOwner);
    return nullptr;
}

const GEString* RZPAttribute::numberText(GEDictionary* dictionary, const char* key, bool integer) const
{
    const GEString* text = rzTextObjectForKey(dictionary, key);
    // The check runs only when a model owns the attribute, with a label naming the attribute and
    // the key; the text is returned whether or not it passes.
    if (const RZModel* model = ownerModel())
        model->checkNumberText("\"" + m_sName + "\" \"" + key + "\"", text, integer);
    return text;
}

void RZPAttribute::attributeDidConnected()
{
    // An attribute for which ownerModel finds no model is connected without any report.
    if (RZModel* model = ownerModel())
        model->attributeDidConnected(this);
}

void RZPAttribute::attributeWillDisconnected()
{
    if (RZModel* model = ownerModel())
        model->attributeWillDisconnected(this);
}

bool RZPAttribute::setLinkSource(RZPAttribute* source)
{
    // Walks the chain from source and refuses when it reaches this attribute. Example: with A
    // linked to B, B->setLinkSource(A) steps to A and then to A's source, which is B, so it
    // returns false. A null source always succeeds and clears the link.
    for (RZPAttribute* step = source; step; step = step->m_pLinkSource) {
        if (step == this)
            return false;
    }
    m_pLinkSource = source;
    return true;
}

void RZPAttribute::match(RZPAttribute* other)
{
    // Attributes match by position in models of one class; an attribute of another class would
    // hand over a type code that does not describe this object.
    if (!other || typeid(*other) != typeid(*this))
        return;
    // Copies the type codes and flags, but not the name, the owner or the direction.
    m_nValueType = other->m_nValueType;
    m_bVisible = other->m_bVisible;
    m_bEditable = other->m_bEditable;
    m_bAdvanced = other->m_bAdvanced;
    m_nType = other->m_nType;
    m_bConnectable = other->m_bConnectable;
    // A source that would lead back here is not taken (see setLinkSource).
    setLinkSource(other->m_pLinkSource);
}

void RZPAttribute::show()
{
    // show and hide only set the flag; no model is notified, unlike connection changes.
    m_bVisible = true;
}

void RZPAttribute::hide()
{
    m_bVisible = false;
}

void RZPAttribute::print()
{
}
