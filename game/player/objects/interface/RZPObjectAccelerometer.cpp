#include "game/player/objects/interface/RZPObjectAccelerometer.h"

#include "game/model/interface/RZModelObjectAccelerometer.h"

using namespace ge;

// TODO(runtime): become the delegate, set the model, autorelease.
RZPObjectAccelerometer* RZPObjectAccelerometer::create(RZModelObject*)
{
    return nullptr;
}

RZPObjectAccelerometer::RZPObjectAccelerometer() : m_pAccelerometerModel(nullptr) {}

// TODO(runtime): clear the delegate when it is still this control.
RZPObjectAccelerometer::~RZPObjectAccelerometer() = default;

// TODO(runtime): keep the model, then the base's.
void RZPObjectAccelerometer::setModel(RZModelObject* model)
{
    RZPObjectManipulator::setModel(model);
}

// TODO(runtime): the model's sensitivity.
float RZPObjectAccelerometer::sensitivity()
{
    return RZPObjectManipulator::sensitivity();
}

// TODO(runtime): move or lean the characters.
void RZPObjectAccelerometer::didAccelerate(GEAcceleration*) {}
