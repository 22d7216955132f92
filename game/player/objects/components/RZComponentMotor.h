#pragma once
// Drives its object at a set linear and angular velocity every frame; on each press of the action
// button ("kEventButton") or each contact that begins on the object ("kEventCollision") the
// velocities are multiplied by the model's multipliers (compounding).
#include "engine/base/GEGeometry.h"
#include "game/player/objects/components/RZComponent.h"

namespace ge {
class GEObject;
}
class RZModelComponentMotor;
class RZPObject;

class RZComponentMotor : public RZComponent {
public:
    RZComponentMotor();
    // Logs "[RZComponentMotor] deallocate" and leaves the input controller's subscribers.
    ~RZComponentMotor() override;

    // Takes the velocities; "kEventButton" subscribes buttonPressEvent to action 11.
    void setModel(RZModelComponent* model) override;
    // "kEventCollision" subscribes collisionEvent to the parent's collision event.
    void setParentObject(RZPObjectAsset* parent) override;
    // Hands the velocities to the parent (setLinearVelocity, setAngularVelocity).
    void update(float dt) override;

    // Both multiply the velocities; the argument is ignored.
    void buttonPressEvent(ge::GEObject* sender);
    void collisionEvent(RZPObject* sender);

    ge::GEPoint linearVelocity() const { return m_obLinearVelocity; }
    float angularVelocity() const { return m_fAngularVelocity; }

private:
    ge::GEPoint m_obLinearVelocity;
    float m_fAngularVelocity;
    RZModelComponentMotor* m_pMotorModel;
};
