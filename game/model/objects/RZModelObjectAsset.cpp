/*
 * Forwards a placed object's image, collision shape, shape type and components to the asset named
 * by its connectable "Asset" attribute. When there is no asset, each answer is null, none or
 * empty.
 */
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/objects/RZModelObjectAsset.h"

#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/objects/RZModelAsset.h"

using namespace ge;

RZModelObjectAsset::RZModelObjectAsset(const GEString& className) : RZModelObject(className, "Untitled")
{
    m_pAsset = addAssetAttribute("Asset", {.connectable = true});
}

RZModelAsset* RZModelObjectAsset::asset() const
{
    return m_pAsset->value();
}

GEObject* RZModelObjectAsset::assetObject() const
{
    // Returns the same value as asset(), typed as a plain object so that assetOfKind can cast it
    // to a specific asset class.
    return m_pAsset->value();
}

void RZModelObjectAsset::setAsset(RZModelAsset* asset)
{
    m_pAsset->setValue(asset);
}

RZModelSpriteContainer* RZModelObjectAsset::sprite() const
{
    RZModelAsset* definition = asset();
    // Each forwarder checks for a missing asset before it asks the asset anything.
    return definition ? definition->sprite() : nullptr;
}

RZModelPolygon* RZModelObjectAsset::collisionShape() const
{
    RZModelAsset* definition = asset();
    return definition ? definition->collisionShape() : nullptr;
}

int RZModelObjectAsset::collisionShapeType() const
{
    RZModelAsset* definition = asset();
    return definition ? definition->collisionShapeType() : RZPShapeTypeNone;
}

std::vector<RZModelComponent*> RZModelObjectAsset::componentList() const
{
    RZModelAsset* definition = asset();
    return definition ? definition->componentList() : std::vector<RZModelComponent*>();
}
