/*
 * Keeps a linear and an angular velocity taken from the model and hands both to the parent on
 * every update. A button press from the input controller, or a collision event from the parent,
 * multiplies them by the model's multipliers once per event. Only one event kind subscribes: the
 * button kind in setModel, and the collision kind in setParentObject once the parent is known.
 */
#include "game/player/objects/components/RZComponentMotor.h"

#include "game/model/RZLog.h"
#include "game/model/components/RZModelComponentMotor.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"

using namespace ge;

RZComponentMotor::RZComponentMotor() : m_fAngularVelocity(0.0f), m_pMotorModel(nullptr) {}

RZComponentMotor::~RZComponentMotor()
{
    RZLog("[RZComponentMotor] deallocate");
    // The parent's event records go with the parent, which owns this component; the input
    // controller outlives it and must forget it.
    if (RZPInputController* input = RZPInputController::existing())
        input->actionUnSubscribe(this);
}

void RZComponentMotor::setModel(RZModelComponent* model)
{
    RZComponent::setModel(model);
    m_pMotorModel = geDynamicCast<RZModelComponentMotor>(model);
    if (!m_pMotorModel)
        return;
    m_obLinearVelocity = m_pMotorModel->linearVelocity();
    m_fAngularVelocity = m_pMotorModel->angularVelocity();
    if (m_pMotorModel->eventKind() == RZComponentEvent::Button)
        RZPInputController::shared()->actionSubscribe(RZPInputControllerActionButtonPressed, this,
                                                      [this](GEObject* sender) { buttonPressEvent(sender); });
}

void RZComponentMotor::setParentObject(RZPObjectAsset* parent)
{
    RZComponent::setParentObject(parent);
    if (parent && m_pMotorModel && m_pMotorModel->eventKind() == RZComponentEvent::Collision)
        parent->subscribeOnEvent(RZPObjectAssetEventCollision, this, [this](RZPObject* sender) { collisionEvent(sender); });
}

void RZComponentMotor::update(float)
{
    if (!m_pParentObject)
        return;
    // Without a model, the velocities keep their constructed values and are still handed over each
    // frame.
    m_pParentObject->setLinearVelocity(m_obLinearVelocity);
    m_pParentObject->setAngularVelocity(m_fAngularVelocity);
}

void RZComponentMotor::buttonPressEvent(GEObject*)
{
    if (!m_pMotorModel)
        return;
    const GEPoint multiplier = m_pMotorModel->linearMultiplier();
    // Compounding: velocity (4, 0) with multiplier (1.5, 1) gives (6, 0) after one press and (9,
    // 0) after two; a multiplier of 0 stops that axis for good.
    m_obLinearVelocity = GEPoint(m_obLinearVelocity.x * multiplier.x, m_obLinearVelocity.y * multiplier.y);
    m_fAngularVelocity *= m_pMotorModel->angularMultiplier();
}

void RZComponentMotor::collisionEvent(RZPObject*)
{
    // A collision counts exactly as one button press.
    buttonPressEvent(nullptr);
}
