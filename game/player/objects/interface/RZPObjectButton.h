#pragma once
// An on-screen button: a sprite menu item alone in its own menu (tag 100) with pressed and
// released callbacks on one listener (control buttons, bound to the input controller's
// forwarders), an activate target (screen buttons, called on a release inside), and an autohide
// fade. A button whose model names a keyboard key is entered in the input controller's key table
// while it lives.
//
// The pressed/released listener is retained: control buttons are bound to the input controller,
// which the game field destroys when it goes, and a button must never call a controller that is
// gone (a field made while another one still lives, then dropped, destroys the shared controller).
#include "engine/base/GERetained.h"
#include "engine/nodes/GEMenuItem.h"
#include "engine/nodes/GESelector.h"

namespace ge {
class GENode;
}

class RZPObjectButton : public ge::GEMenuItemSprite {
public:
    // The tag of the menu each button sits in alone.
    static constexpr int kButtonMenuTag = 100;

    // A button of those images (selected and disabled may be null), no target yet. Autoreleased.
    static RZPObjectButton* create(ge::GENode* normal, ge::GENode* selected, ge::GENode* disabled);

    RZPObjectButton();
    // Leaves the key table.
    ~RZPObjectButton() override;

    // The autohide fade: a 2-second fade-out of every image once the button was visible for the
    // autohide time.
    void update(float dt) override;
    // Stores the model; a model with a keyboard key enters the key table.
    void setUserObject(ge::GEObject* userObject) override;
    // The image switch, then the pressed callback (enabled buttons with a listener only).
    void selected() override;
    // The image switch back, then the released callback.
    void unselected() override;
    virtual void setAutohide(float seconds);

    // Control buttons: the listener (retained) and its pressed and released callbacks.
    void setTarget(ge::GEObject* listener, ge::ObjectFunction pressed, ge::ObjectFunction released);
    // Screen buttons: the activate target.
    using ge::GEMenuItemSprite::setTarget;

    float autohide() const { return m_fAutohideTime; }
    ge::GEObject* listener() const { return m_pListener; }
    bool isAutohidden() const { return m_bAutohidden; }

protected:
    ge::ObjectFunction m_pPressedCallback;
    ge::ObjectFunction m_pReleasedCallback;
    ge::GERetained<ge::GEObject> m_pListener;
    float m_fAutohideTime;
    float m_fAutohideElapsed;
    bool m_bAutohidden;
    // The key under which the button is in the key table; -1 when it is in none.
    int m_nKeyboardKey;
};
