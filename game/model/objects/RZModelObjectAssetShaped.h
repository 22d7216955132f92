#pragma once
// A placed asset object that needs no asset: the light, trail, flag, path, teleport and
// gatekeeper carry their own collision shape (or none) and a fixed content size, so that the
// runtime places them like any other asset object.
#include "engine/base/GERetained.h"

#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/objects/RZModelObjectAsset.h"

class RZModelObjectAssetShaped : public RZModelObjectAsset {
public:
    ~RZModelObjectAssetShaped() override;

    ge::GESize contentSize() const override { return m_contentSize; }
    // The object's own shape (null for none) and its type: 1 polygon, 2 circle.
    RZModelPolygon* collisionShape() const override;
    int collisionShapeType() const override { return m_nShapeType; }

protected:
    // shapeType 1 makes a polygon and 2 a circle when makeShape runs; until then there is none.
    RZModelObjectAssetShaped(const ge::GEString& className, const ge::GESize& contentSize, int shapeType);
    // Makes the shape fitted to the size (a polygon for type 1, a circle for type 2) at the
    // origin. Called by the constructors where their attribute order puts it.
    void makeShape(const ge::GESize& size);
    // Hides "Name" and "Asset" and keeps them out of the written entry: these objects have no
    // asset and no name of their own.
    void hideNameAndAsset();

private:
    ge::GESize m_contentSize;
    int m_nShapeType;
    ge::GERetained<RZModelPolygon> m_pShape;
};
