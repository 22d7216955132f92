#pragma once
// The base of the joystick and the accelerometer control: the manipulator model and whether it
// reads the input absolutely ("kControlStyleAbsolute") or relative to where it began.
#include "engine/nodes/GENode.h"

class RZModelObject;
class RZModelObjectManipulator;

class RZPObjectManipulator : public ge::GENode {
public:
    RZPObjectManipulator();

    // Keeps the model and sets the absolute flag from its control style.
    virtual void setModel(RZModelObject* model);
    // The model's "Sensitivity".
    virtual float sensitivity();

    bool isAbsolute() const { return m_bAbsolute; }

protected:
    RZModelObjectManipulator* m_pManipulatorModel;
    bool m_bAbsolute;
};
