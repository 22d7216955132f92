#pragma once
// A motor: the velocity and turning speed it gives its object, and the event (the action button
// or a contact) on which both are multiplied.
#include "engine/base/GEGeometry.h"
#include "game/model/components/RZModelComponent.h"

class RZModelComponentMotor : public RZModelComponent {
public:
    RZModelComponentMotor();

    // Authoring: the multipliers show only when an event is chosen.
    void attributeDidUpdated(RZPAttribute* attribute) override;

    // Values at time 0 without their variations.
    ge::GEPoint linearVelocity() const;
    float angularVelocity() const;
    ge::GEPoint linearMultiplier() const;
    float angularMultiplier() const;
    // kEventNone, kEventButton or kEventCollision.
    ge::GEString eventType() const;
    RZComponentEvent eventKind() const;

private:
    RZPAttributePoint* m_pLinearVelocity;
    RZPAttributeFloat* m_pAngularVelocity;
    RZPAttributeEnum* m_pEvent;
    RZPAttributePoint* m_pLinearMultiplier;
    RZPAttributeFloat* m_pAngularMultiplier;
};
