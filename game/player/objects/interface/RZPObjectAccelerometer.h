#pragma once
// The tilt control: the accelerometer's delegate while it lives; tilting moves the characters
// ("kControlTypeMove", absolute or relative) or leans them (rotate, landscape only). It becomes the
// delegate when it enters the running scene; leaving the scene and its destructor clear the
// accelerometer's delegate only when it is still the delegate (another control may have taken it).
// The relative move hands the characters a new move vector only when the tilt changes, so a device
// held still does not wipe, thirty times a second, the move another control (the joystick) gives.
#include "engine/platform/GEAccelerometer.h"
#include "game/player/objects/interface/RZPObjectManipulator.h"

class RZModelObjectAccelerometer;

class RZPObjectAccelerometer : public RZPObjectManipulator, public ge::GEAccelerometerDelegate {
public:
    // Sets the model. Autoreleased.
    static RZPObjectAccelerometer* create(RZModelObject* model);

    RZPObjectAccelerometer();
    ~RZPObjectAccelerometer() override;

    void setModel(RZModelObject* model) override;
    float sensitivity() override;
    void didAccelerate(ge::GEAcceleration* acceleration) override;
    void onEnter() override;
    void onExit() override;
    // True while this control receives the samples.
    bool isDelegate() const;

private:
    void resignDelegate();

    RZModelObjectAccelerometer* m_pAccelerometerModel;
    // The relative move vector last handed to the characters, once one was.
    ge::GEPoint m_obLastMoveVector;
    bool m_bMoveVectorSent = false;
};
