/*
 * Gives a placed asset object a fixed content size and a collision shape of its own, used in place
 * of any asset's shape. Subclass constructors pass in the size and the shape type, then call
 * makeShape and hideNameAndAsset where they need them.
 */
#include "game/model/objects/RZModelObjectAssetShaped.h"

#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/model/shapes/RZModelPolygon.h"

using namespace ge;

RZModelObjectAssetShaped::RZModelObjectAssetShaped(const GEString& className, const GESize& contentSize,
                                                   int shapeType)
    : RZModelObjectAsset(className), m_contentSize(contentSize), m_nShapeType(shapeType)
{
}

RZModelObjectAssetShaped::~RZModelObjectAssetShaped() = default;

void RZModelObjectAssetShaped::makeShape(const GESize& size)
{
    // Any type other than circle, including 0, makes a polygon here.
    if (m_nShapeType == RZPShapeTypeCircle)
        m_pShape = GERetained<RZModelPolygon>::adopt(new RZModelCircle());
    else
        m_pShape = GERetained<RZModelPolygon>::adopt(new RZModelPolygon("RZModelPolygon", ""));
    m_pShape->initialize(size, GEPoint(0.0f, 0.0f));
}

void RZModelObjectAssetShaped::hideNameAndAsset()
{
    m_pNameAttribute->hide();
    m_pNameAttribute->setEditable(false);
    m_pAsset->hide();
    m_pAsset->setEditable(false);
}

// Overrides the asset lookup: the object's own shape is returned even when an asset is set.
RZModelPolygon* RZModelObjectAssetShaped::collisionShape() const
{
    return m_pShape;
}
