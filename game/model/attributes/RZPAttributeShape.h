#pragma once
// A collision shape owned by the attribute: a polygon or circle model made from "shapeType" and
// read from the same sub-dictionary. Shape models are not registered with the model controller.
#include "engine/base/GERetained.h"

#include "game/model/attributes/RZPAttribute.h"

class RZModelPolygon;

// The "shapeType" code of the data.
using RZPShapeType = int32_t;
constexpr RZPShapeType RZPShapeTypeNone = 0;
constexpr RZPShapeType RZPShapeTypePolygon = 1;
constexpr RZPShapeType RZPShapeTypeCircle = 2;

class RZPAttributeShape : public RZPAttribute {
public:
    RZPAttributeShape(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);
    ~RZPAttributeShape() override;

    // "shapeType": missing or empty keeps the current shape and reads nothing else; otherwise a
    // new shape of that type (none for an unknown type) reads the sub-dictionary and replaces
    // the held one.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;

    // A new shape model for the type (owned by the caller), or null for an unknown type.
    static RZModel* createShapeModel(RZPShapeType shapeType);

    // Holds the shape and takes its type from its class name.
    void setValue(RZModel* shape);
    // The held shape, typed at the caller (which includes the shape classes' header).
    template <typename Shape = RZModelPolygon>
    Shape* value() const
    {
        return static_cast<Shape*>(m_pValue.get());
    }
    RZModel* shapeModel() const { return m_pValue; }
    RZPShapeType shapeType() const { return m_nShapeType; }

private:
    ge::GERetained<RZModel> m_pValue;
    RZPShapeType m_nShapeType;
};
