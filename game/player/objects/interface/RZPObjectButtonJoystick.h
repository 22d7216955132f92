#pragma once
// The touch joystick: a targeted touch handler at priority 0 that swallows its touches and moves
// the input controller's characters (absolute: by the finger's movement; relative: by the vector
// from where the touch began). It is a touch handler while it is in the running scene: it registers
// when it enters and leaves the touch dispatcher when it exits (the dispatcher retains its handlers,
// so a registration made outside the scene would keep a joystick of a scene that never ran alive
// and moving the characters).
#include "engine/base/GEGeometry.h"
#include "engine/nodes/GETouchDelegateProtocol.h"
#include "game/player/objects/interface/RZPObjectManipulator.h"

class RZPObjectButtonJoystick : public RZPObjectManipulator, public ge::GETouchDelegate {
public:
    // Sets the model. Autoreleased.
    static RZPObjectButtonJoystick* create(RZModelObject* model);

    RZPObjectButtonJoystick();
    ~RZPObjectButtonJoystick() override;

    bool geTouchBegan(ge::GETouch* touch, ge::GEEvent* event) override;
    void geTouchMoved(ge::GETouch* touch, ge::GEEvent* event) override;
    void geTouchEnded(ge::GETouch* touch, ge::GEEvent* event) override;
    // A cancelled touch (the window lost the focus) ends the move like a lifted finger.
    void geTouchCancelled(ge::GETouch* touch, ge::GEEvent* event) override;
    // Registers at priority 0, swallowing its touches.
    void onEnter() override;
    // Removes the touch registration.
    void onExit() override;

    ge::GEPoint startPoint() const { return m_obStartPoint; }

private:
    ge::GEPoint m_obStartPoint;
};
