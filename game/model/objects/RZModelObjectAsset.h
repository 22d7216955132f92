#pragma once
// A placed object that stands for an asset definition (RZModelAsset), which it names in its
// "Asset" attribute: it answers the asset's image, collision shape and components.
#include <vector>

#include "game/model/objects/RZModelObject.h"

class RZModelAsset;
class RZModelComponent;
class RZModelPolygon;
class RZModelSound;

class RZModelObjectAsset : public RZModelObject {
public:
    explicit RZModelObjectAsset(const ge::GEString& className);

    // The asset's image; null without an asset.
    RZModelSpriteContainer* sprite() const override;
    // The asset's collision shape and its type (0 without an asset).
    virtual RZModelPolygon* collisionShape() const;
    virtual int collisionShapeType() const;
    // Null here; the unit and the placed power-up answer their asset's idle sound.
    virtual RZModelSound* idleSound() const { return nullptr; }

    // The "Asset" value; null when unset or unresolved.
    RZModelAsset* asset() const;
    void setAsset(RZModelAsset* asset);
    // The asset's components; empty without an asset.
    std::vector<RZModelComponent*> componentList() const;

protected:
    // The asset when it is of the class the placed object needs, else null: a reference to an
    // asset of another kind reads as a missing asset.
    template <typename Asset>
    Asset* assetOfKind() const
    {
        return ge::geDynamicCast<Asset>(assetObject());
    }

    // The reader's answer on the asset of that kind; the result type's zero (null, false, 0, the
    // empty text) when the placed object has no asset of that kind.
    template <typename Asset, typename Result>
    Result fromAsset(Result (Asset::*reader)() const) const
    {
        const Asset* definition = assetOfKind<Asset>();
        return definition ? (definition->*reader)() : Result();
    }

    RZPAttributeAsset* m_pAsset;

private:
    ge::GEObject* assetObject() const;
};
