#include "game/player/objects/components/RZComponentMotor.h"

RZComponentMotor::RZComponentMotor() : m_fAngularVelocity(0.0f), m_pMotorModel(nullptr) {}

// TODO(runtime): log "[RZComponentMotor] deallocate" and actionUnSubscribe this component.
RZComponentMotor::~RZComponentMotor() = default;

// TODO(runtime): keep the model and its velocities; subscribe to action 11 for "kEventButton".
void RZComponentMotor::setModel(RZModelComponent* model)
{
    RZComponent::setModel(model);
}

// TODO(runtime): subscribe collisionEvent to the parent's collision event for "kEventCollision".
void RZComponentMotor::setParentObject(RZPObjectAsset* parent)
{
    RZComponent::setParentObject(parent);
}

// TODO(runtime): hand the velocities to the parent every frame.
void RZComponentMotor::update(float) {}

// TODO(runtime): multiply the velocities by the model's multipliers.
void RZComponentMotor::buttonPressEvent(ge::GEObject*) {}

// TODO(runtime): as buttonPressEvent.
void RZComponentMotor::collisionEvent(RZPObject*) {}
