/*
 * Builds the on-screen button's behaviour on top of the sprite menu item. selected and unselected
 * run the base image switch, then call the pressed or released callback on the retained listener.
 * update counts the time the button is visible and starts the fade once. setUserObject keeps the
 * key-table entry matched to the model's key, and the destructor removes that entry.
 */
#include "game/player/objects/interface/RZPObjectButton.h"

#include "engine/base/GEArray.h"
#include "engine/nodes/GEActionInterval.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/player/RZPInputController.h"

using namespace ge;

namespace {
// Seconds of the autohide fade.
constexpr float kAutohideFadeTime = 2.0f;
}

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
    : m_pPressedCallback(nullptr), m_pReleasedCallback(nullptr), m_fAutohideTime(0.0f),
      m_fAutohideElapsed(0.0f), m_bAutohidden(false), m_nKeyboardKey(-1)
{
}

RZPObjectButton::~RZPObjectButton()
{
    if (m_nKeyboardKey != -1)
        RZPInputController::removeKeyBinding(m_nKeyboardKey, this);
}

void RZPObjectButton::update(float dt)
{
    GEMenuItemSprite::update(dt);
    // The timer counts only while the button is visible and autohide is above 0. Once faded, the
    // button stays autohidden and is not counted again.
    if (m_fAutohideTime <= 0.0f || !isVisible() || m_bAutohidden)
        return;
    m_fAutohideElapsed += dt;
    if (m_fAutohideElapsed < m_fAutohideTime)
        return;
    // Only the child images fade. The button's own visibility and enabled state are left as they
    // are.
    if (GEArray* images = getChildren()) {
        for (unsigned int i = 0; i < images->count(); i++)
            static_cast<GENode*>(images->objectAtIndex(i))->runAction(GEFadeOut::create(kAutohideFadeTime));
    }
    m_bAutohidden = true;
}

void RZPObjectButton::setUserObject(GEObject* userObject)
{
    // The old binding is removed first. A new model with another key, or with none, then leaves no
    // stale entry in the key table.
    if (m_nKeyboardKey != -1) {
        RZPInputController::removeKeyBinding(m_nKeyboardKey, this);
        m_nKeyboardKey = -1;
    }
    GEMenuItemSprite::setUserObject(userObject);
    auto* model = userObject ? geDynamicCast<RZModelObjectButton>(userObject) : nullptr;
    if (model && model->keyboardKey() != -1) {
        m_nKeyboardKey = model->keyboardKey();
        RZPInputController::addKeyBinding(m_nKeyboardKey, this);
    }
}

void RZPObjectButton::selected()
{
    GEMenuItemSprite::selected();
    // The check comes after the base call, so a disabled button still switches images but calls
    // nothing. The callback is a member pointer invoked on the listener.
    if (isEnabled() && m_pListener && m_pPressedCallback)
        (m_pListener->*m_pPressedCallback)(this);
}

void RZPObjectButton::unselected()
{
    GEMenuItemSprite::unselected();
    if (isEnabled() && m_pListener && m_pReleasedCallback)
        (m_pListener->*m_pReleasedCallback)(this);
}

void RZPObjectButton::setAutohide(float seconds)
{
    m_fAutohideTime = seconds;
}

void RZPObjectButton::setTarget(GEObject* listener, ObjectFunction pressed, ObjectFunction released)
{
    m_pListener.set(listener);
    m_pPressedCallback = pressed;
    m_pReleasedCallback = released;
}
