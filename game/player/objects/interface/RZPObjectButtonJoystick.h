#pragma once
// The touch joystick: a targeted touch handler at priority 0 that swallows its touches and moves
// the input controller's characters (absolute: by the finger's movement; relative: by the vector
// from where the touch began). It leaves the touch dispatcher when it leaves the scene.
#include "engine/base/GEGeometry.h"
#include "engine/nodes/GETouchDelegateProtocol.h"
#include "game/player/objects/interface/RZPObjectManipulator.h"

class RZPObjectButtonJoystick : public RZPObjectManipulator, public ge::GETouchDelegate {
public:
    // Registers with the touch dispatcher, sets the model. Autoreleased.
    static RZPObjectButtonJoystick* create(RZModelObject* model);

    RZPObjectButtonJoystick();
    ~RZPObjectButtonJoystick() override;

    bool geTouchBegan(ge::GETouch* touch, ge::GEEvent* event) override;
    void geTouchMoved(ge::GETouch* touch, ge::GEEvent* event) override;
    void geTouchEnded(ge::GETouch* touch, ge::GEEvent* event) override;
    // Removes the touch registration.
    void onExit() override;

private:
    ge::GEPoint m_obStartPoint;
};
