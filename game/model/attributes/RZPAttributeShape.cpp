#include "game/model/attributes/RZPAttributeShape.h"

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelRegistry.h"

using namespace ge;

RZPAttributeShape::RZPAttributeShape(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeShape, valueType), m_pValue(nullptr), m_nShapeType(RZPShapeTypeNone)
{
}

RZPAttributeShape::~RZPAttributeShape()
{
    GE_SAFE_RELEASE(m_pValue);
}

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
    const GEString* shapeType = rzTextObjectForKey(dictionary, "shapeType");
    if (!shapeType || shapeType->length() == 0)
        return;
    m_nShapeType = shapeType->intValue();
    RZModel* shape = createShapeModel(m_nShapeType);
    if (shape)
        shape->initWithDictionary(dictionary);
    GE_SAFE_RELEASE(m_pValue);
    // The new shape's creation reference becomes the attribute's.
    m_pValue = shape;
}

void RZPAttributeShape::setValue(RZModel* shape)
{
    if (shape != m_pValue) {
        GE_SAFE_RETAIN(shape);
        GE_SAFE_RELEASE(m_pValue);
        m_pValue = shape;
    }
    if (shape && shape->isKindOf("RZModelPolygon"))
        m_nShapeType = RZPShapeTypePolygon;
    else if (shape && shape->isKindOf("RZModelCircle"))
        m_nShapeType = RZPShapeTypeCircle;
    else
        m_nShapeType = RZPShapeTypeNone;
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
