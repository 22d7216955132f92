#include "game/player/objects/interface/RZPObjectButtonJoystick.h"

using namespace ge;

// TODO(runtime): register at priority 0 (swallowing), set the model, autorelease.
RZPObjectButtonJoystick* RZPObjectButtonJoystick::create(RZModelObject*)
{
    return nullptr;
}

RZPObjectButtonJoystick::RZPObjectButtonJoystick() = default;

RZPObjectButtonJoystick::~RZPObjectButtonJoystick() = default;

// TODO(runtime): remember the start point; claim.
bool RZPObjectButtonJoystick::geTouchBegan(GETouch*, GEEvent*)
{
    return false;
}

// TODO(runtime): move the characters.
void RZPObjectButtonJoystick::geTouchMoved(GETouch*, GEEvent*) {}

// TODO(runtime): zero move vector.
void RZPObjectButtonJoystick::geTouchEnded(GETouch*, GEEvent*) {}

// TODO(runtime): remove the touch registration.
void RZPObjectButtonJoystick::onExit()
{
    RZPObjectManipulator::onExit();
}
