/*
 * Builds the attribute's collision shape and writes it back. initWithDictionary reads "shapeType",
 * asks createShapeModel for a fresh model from the shape factory table, and lets that model read
 * the same dictionary; a GERetained holds the model by adopting its creation reference. setValue
 * instead takes a shape from outside and works out the type code from the shape's class.
 * getDictionary merges the shape's own dictionary into the attribute's and then writes
 * "shapeType", so both sit together as initWithDictionary expects them.
 */
#include "game/model/attributes/RZPAttributeShape.h"

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelRegistry.h"

using namespace ge;

RZPAttributeShape::RZPAttributeShape(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeShape, valueType), m_nShapeType(RZPShapeTypeNone)
{
}

RZPAttributeShape::~RZPAttributeShape() = default;

// Scans the factory table in order; the first entry with the matching type and a non-null create
// wins, and a type with no such entry gives null.
RZModel* RZPAttributeShape::createShapeModel(RZPShapeType shapeType)
{
    for (const RZShapeFactoryEntry& entry : rzShapeFactoryTable()) {
        if (entry.shapeType == shapeType && entry.create)
            return entry.create();
    }
    return nullptr;
}

void RZPAttributeShape::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    const GEString* shapeType = numberText(dictionary, "shapeType", true);
    if (!shapeType || shapeType->length() == 0)
        return;
    // An unknown code is still kept as the type while the shape stays null, so getDictionary
    // writes the code back with no shape keys.
    m_nShapeType = shapeType->intValue();
    RZModel* shape = createShapeModel(m_nShapeType);
    if (shape)
        shape->initWithDictionary(dictionary);
    // The new shape's creation reference becomes the attribute's.
    m_pValue = GERetained<RZModel>::adopt(shape);
}

void RZPAttributeShape::setValue(RZModel* shape)
{
    m_pValue.set(shape);
    if (shape && shape->isKindOf("RZModelPolygon"))
        m_nShapeType = RZPShapeTypePolygon;
    else if (shape && shape->isKindOf("RZModelCircle"))
        m_nShapeType = RZPShapeTypeCircle;
    else
        m_nShapeType = RZPShapeTypeNone;
    // Notifies even when the held shape and type are unchanged.
    attributeDidChanged();
}

GEDictionary* RZPAttributeShape::getDictionary()
{
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    if (!dictionary)
        return nullptr;
    if (m_pValue)
        mergeContainers(dictionary, m_pValue->getDictionary());
    dictionary->setObject(GEString::createWithFormat("%d", m_nShapeType), "shapeType");
    return dictionary;
}

void RZPAttributeShape::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    // The shape model reads the same dictionary: its points and one-way vector, and the id and
    // class name that a written-back shape carries.
    appendOwnReadKeys(keys, connections, false, {"shapeType", "points", "oneWayCollisionVector", "id", "className"});
}
