/*
 * Every hook does nothing by default; only the parent pointer is stored, unretained.
 */
#include "game/player/objects/components/RZComponent.h"

RZComponent::RZComponent() : m_pParentObject(nullptr) {}

RZComponent::~RZComponent() = default;

void RZComponent::setModel(RZModelComponent*) {}

void RZComponent::setParentObject(RZPObjectAsset* parent)
{
    m_pParentObject = parent;
}

void RZComponent::parentDidUpdateSate() {}

void RZComponent::update(float) {}
