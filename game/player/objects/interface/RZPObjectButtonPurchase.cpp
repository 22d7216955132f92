#include "game/player/objects/interface/RZPObjectButtonPurchase.h"

#include "game/model/interface/RZModelObjectButtonPurchase.h"

using namespace ge;

RZPObjectButtonPurchase* RZPObjectButtonPurchase::create(GENode* normal, GENode* selected, GENode* disabled)
{
    auto* button = new RZPObjectButtonPurchase();
    if (!button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

RZPObjectButtonPurchase::RZPObjectButtonPurchase()
    : m_pPurchaseModel(nullptr), m_pPowerupAsset(nullptr), m_bPurchaseInProgress(false)
{
}

RZPObjectButtonPurchase::~RZPObjectButtonPurchase() = default;

// TODO(runtime): visibility by the run distance.
void RZPObjectButtonPurchase::update(float dt)
{
    RZPObjectButton::update(dt);
}

// TODO(runtime): sold asset, visibility, show counter.
void RZPObjectButtonPurchase::setModel(RZModelObjectButtonPurchase* model)
{
    m_pPurchaseModel = model;
}

// TODO(runtime): pay, deliver, save, sound and image.
void RZPObjectButtonPurchase::didPurchase() {}
