/*
 * Keeps a path's points as a plain vector beside its attributes. The points are read from the
 * "points" array of texts and written back as texts with three decimals. They are copied over by
 * hand in duplicated, because a fresh object starts with none.
 */
#include "game/model/level/RZModelObjectAssetPath.h"

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/attributes/RZPAttributeFloat.h"

using namespace ge;

RZModelObjectAssetPath::RZModelObjectAssetPath(const GEString& className)
    : RZModelObjectAssetShaped(className, GESize(30.0f, 30.0f), RZPShapeTypePolygon)
{
    m_pSearchRadius = addFloatAttribute("Search Radius", 10.0f);
}

void RZModelObjectAssetPath::initWithDictionary(GEDictionary* dictionary)
{
    RZModelObjectAssetShaped::initWithDictionary(dictionary);
    // A null dictionary or a missing "points" array leaves the points as they were.
    GEArray* points = dictionary ? dictionary->arrayForKey("points") : nullptr;
    if (!points)
        return;
    for (GEObject* object : *points) {
        auto* point = geDynamicCast<GEString>(object);
        m_points.push_back(point ? point->pointValue() : GEPoint());
    }
}

GEDictionary* RZModelObjectAssetPath::getDictionary()
{
    GEDictionary* dictionary = RZModelObjectAssetShaped::getDictionary();
    GEArray* points = GEArray::createWithCapacity(static_cast<unsigned int>(m_points.size()));
    for (const GEPoint& point : m_points)
        points->addObject(GEString::createWithFormat("{%.3f,%.3f}", point.x, point.y));
    dictionary->setObject(points, "points");
    return dictionary;
}

RZModelObject* RZModelObjectAssetPath::duplicated()
{
    auto* copy = registeredCopy(new RZModelObjectAssetPath(className()));
    copy->m_points = m_points;
    return copy;
}

float RZModelObjectAssetPath::searchRadius() const
{
    return m_pSearchRadius->value(0.0f);
}

void RZModelObjectAssetPath::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModelObjectAssetShaped::appendDataKeys(keys);
    keys.insert(keys.end(), {"points"});
}
