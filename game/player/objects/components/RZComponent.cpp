#include "game/player/objects/components/RZComponent.h"

#include "game/model/components/RZModelComponent.h"
#include "game/player/objects/components/RZComponentIsoJump.h"
#include "game/player/objects/components/RZComponentMotor.h"

RZComponent* RZComponent::create(RZModelComponent* model)
{
    if (!model)
        return nullptr;
    RZComponent* component = nullptr;
    if (model->isKindOf("RZModelComponentMotor"))
        component = new RZComponentMotor();
    else if (model->isKindOf("RZModelComponentIsoJump"))
        component = new RZComponentIsoJump();
    if (component)
        component->setModel(model);
    return component;
}

RZComponent::RZComponent() : m_pParentObject(nullptr) {}

RZComponent::~RZComponent() = default;

void RZComponent::setModel(RZModelComponent*) {}

void RZComponent::setParentObject(RZPObjectAsset* parent)
{
    m_pParentObject = parent;
}

void RZComponent::parentDidUpdateSate() {}

void RZComponent::update(float) {}
