#pragma once
// The tilt control: the accelerometer's delegate while it lives; tilting moves the characters
// ("kControlTypeMove", absolute or relative) or leans them (rotate, landscape only). Its
// destructor clears the accelerometer's delegate only when it is still the delegate.
#include "engine/platform/GEAccelerometer.h"
#include "game/player/objects/interface/RZPObjectManipulator.h"

class RZModelObjectAccelerometer;

class RZPObjectAccelerometer : public RZPObjectManipulator, public ge::GEAccelerometerDelegate {
public:
    // Becomes the delegate, sets the model. Autoreleased.
    static RZPObjectAccelerometer* create(RZModelObject* model);

    RZPObjectAccelerometer();
    ~RZPObjectAccelerometer() override;

    void setModel(RZModelObject* model) override;
    float sensitivity() override;
    void didAccelerate(ge::GEAcceleration* acceleration) override;

private:
    RZModelObjectAccelerometer* m_pAccelerometerModel;
};
