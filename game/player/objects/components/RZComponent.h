#pragma once
// A behaviour component: a small reusable behaviour attached to an asset object through the
// asset's component models, without a subclass. The object owns its components, calls their
// update every frame before its children update, and parentDidUpdateSate after every setState
// (also when the state did not change).
//
// Components are not engine objects: nothing retains them and nothing casts them to GEObject.
// Whoever calls a component back (the input controller's action subscribers, an asset's event
// subscribers) holds a typed callback with the component as its identity, and the component
// removes those subscriptions in its destructor.
//
// The object factory (RZPObjectAssetFactory::createComponent) makes the component of a component
// model; this base knows none of its subclasses.
class RZModelComponent;
class RZPObjectAsset;

class RZComponent {
public:
    RZComponent();
    virtual ~RZComponent();

    virtual void setModel(RZModelComponent* model);
    // Stores the parent (not retained: the parent owns the component).
    virtual void setParentObject(RZPObjectAsset* parent);
    virtual void parentDidUpdateSate();
    virtual void update(float dt);

    RZPObjectAsset* parentObject() const { return m_pParentObject; }

protected:
    RZPObjectAsset* m_pParentObject;
};
