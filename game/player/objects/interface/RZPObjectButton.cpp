#include "game/player/objects/interface/RZPObjectButton.h"

using namespace ge;

RZPObjectButton* RZPObjectButton::create(GENode* normal, GENode* selected, GENode* disabled)
{
    auto* button = new RZPObjectButton();
    if (!button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

RZPObjectButton::RZPObjectButton()
    : m_pPressedCallback(nullptr), m_pReleasedCallback(nullptr), m_pListener(nullptr), m_fAutohideTime(0.0f),
      m_fAutohideElapsed(0.0f), m_bAutohidden(false)
{
}

// TODO(runtime): leave the key table.
RZPObjectButton::~RZPObjectButton() = default;

// TODO(runtime): the autohide fade.
void RZPObjectButton::update(float dt)
{
    GEMenuItemSprite::update(dt);
}

// TODO(runtime): enter the key table for a model with a keyboard key.
void RZPObjectButton::setUserObject(GEObject* userObject)
{
    GEMenuItemSprite::setUserObject(userObject);
}

// TODO(runtime): then the pressed callback.
void RZPObjectButton::selected()
{
    GEMenuItemSprite::selected();
}

// TODO(runtime): then the released callback.
void RZPObjectButton::unselected()
{
    GEMenuItemSprite::unselected();
}

void RZPObjectButton::setAutohide(float seconds)
{
    m_fAutohideTime = seconds;
}

void RZPObjectButton::setTarget(GEObject* listener, ObjectFunction pressed, ObjectFunction released)
{
    m_pListener = listener;
    m_pPressedCallback = pressed;
    m_pReleasedCallback = released;
}
