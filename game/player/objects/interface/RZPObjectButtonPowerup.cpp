#include "game/player/objects/interface/RZPObjectButtonPowerup.h"

#include "game/model/interface/RZModelObjectButtonPowerup.h"

using namespace ge;

RZPObjectButtonPowerup* RZPObjectButtonPowerup::create(GENode* normal, GENode* selected, GENode* disabled)
{
    auto* button = new RZPObjectButtonPowerup();
    if (!button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

RZPObjectButtonPowerup::RZPObjectButtonPowerup()
    : m_pButtonModel(nullptr), m_pPowerupAsset(nullptr), m_pAmountLabel(nullptr), m_pRefillLabel(nullptr),
      m_fCooldown(0.0f)
{
}

RZPObjectButtonPowerup::~RZPObjectButtonPowerup() = default;

// TODO(runtime): visibility, cooldown, enabled state, labels.
void RZPObjectButtonPowerup::update(float dt)
{
    RZPObjectButton::update(dt);
}

// TODO(runtime): cooldown, then the activate target.
void RZPObjectButtonPowerup::activate() {}

// TODO(runtime): labels, asset, refill timer.
void RZPObjectButtonPowerup::setModel(RZModelObjectButtonPowerup* model)
{
    m_pButtonModel = model;
}

// TODO(runtime): a refill timer when the model refills.
void RZPObjectButtonPowerup::powerupDidActivated() {}
