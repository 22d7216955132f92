#pragma once
// Everything placed in a scene (a level section, a screen, an animation): a transform of
// position, rotation, scale and opacity (each an attribute that can vary at random and follow an
// animation curve), an integer z depth, and the virtual readers through which the runtime reads
// the object while it makes and updates its nodes. Each class keeps a direct pointer to every
// attribute it adds, so that the per-frame readers never search by name.
#include <cstdint>

#include "engine/base/GEGeometry.h"
#include "game/model/RZModel.h"

class RZModelSpriteContainer;

class RZModelObject : public RZModel {
public:
    RZModelObject(const ge::GEString& className, const ge::GEString& name);

    // The base reading, then "zDepth" (a missing key gives 0).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getDictionary() override;
    // The base copy of the attribute values, then the z depth.
    void match(RZModel* other) override;

    // A copy of the same class under a fresh id, registered with the model controller and
    // autoreleased (the controller's class array holds it); null for classes that are never
    // copied. Authoring only.
    virtual RZModelObject* duplicated();
    virtual float opacity(float t) const;
    // Each setter sets its attribute so that its value at time 0 is the given one.
    virtual void setPosition(const ge::GEPoint& position);
    virtual ge::GEPoint position(float t) const;
    virtual void setRotation(float angle);
    // Degrees.
    virtual float rotation(float t) const;
    virtual ge::GEPoint scale(float t) const;
    virtual void setScale(const ge::GEPoint& scale);
    virtual bool isSpawner() const { return false; }
    virtual float spawnRate() const { return 0.0f; }
    // The object's image; null in the base.
    virtual RZModelSpriteContainer* sprite() const { return nullptr; }
    // The image's own opacity; 1 without an image.
    virtual float opacity() const;
    // The image's source size; 100 x 100 without an image.
    virtual ge::GESize contentSize() const;

    // The stored values plus their random variations (no curve), drawn anew at each call: the
    // runtime calls them once when it makes an object. A point draws x first, then y.
    ge::GEPoint positionVariated() const;
    float rotationVariated() const;
    ge::GEPoint scaleVariated() const;
    // position(t) moved with the visible screen's edges: an x beyond 0.7 of the interface width
    // (1136 in landscape, 640 in portrait) keeps its distance to the right edge, one below 0.3 of
    // it its distance to the left edge; y likewise with the height. Interface elements that stick
    // to an edge are placed with it.
    ge::GEPoint autoAlignedPosition(float t) const;

    int32_t zDepth() const { return m_nZDepth; }
    void setZDepth(int32_t zDepth) { m_nZDepth = zDepth; }

protected:
    // The copy that duplicated() answers: made by the caller with the class's default name,
    // registered, matched with this model and autoreleased.
    template <typename Copy>
    Copy* registeredCopy(Copy* copy)
    {
        registerCopy(copy);
        return copy;
    }

    RZPAttributeGroup* m_pTransform;
    RZPAttributePoint* m_pPosition;
    RZPAttributeFloat* m_pRotation;
    RZPAttributePoint* m_pScale;
    RZPAttributeFloat* m_pOpacity;
    int32_t m_nZDepth;

private:
    void registerCopy(RZModel* copy);
};
