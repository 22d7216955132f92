#pragma once
// The Action and Path attributes. No model reads either from data; an action holds a curve and a
// callback that its update fires while the curve is above 0 at the owner model's time.
#include "game/model/attributes/RZPAttribute.h"

class RZAnimationCurve;

// A member function of the object that owns the attribute reached through the links.
using RZPAttributeActionCallback = void (ge::GEObject::*)();

class RZPAttributeAction : public RZPAttribute {
public:
    RZPAttributeAction(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);
    ~RZPAttributeAction() override;

    // With a curve and a callback: when the curve at the owner model's time is above 0, follows
    // the link sources while the current attribute has one and its direction is 1, then calls
    // the callback on the owner of the attribute reached.
    void update(float dt) override;

    void setCallback(RZPAttributeActionCallback callback) { m_callback = callback; }
    // Takes ownership of the curve (null removes it).
    void setCurve(RZAnimationCurve* curve);
    RZAnimationCurve* curve() const { return m_pCurve; }

private:
    RZPAttributeActionCallback m_callback;
    RZAnimationCurve* m_pCurve;
};

class RZPAttributePath : public RZPAttribute {
public:
    RZPAttributePath(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);
};
