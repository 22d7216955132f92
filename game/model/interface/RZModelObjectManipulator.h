#pragma once
// The joystick: its sensitivity and whether it reads the finger absolutely or relative to where
// the touch began.
#include "game/model/objects/RZModelObject.h"

// "Control Style", read once: Unknown for a key the class does not offer.
enum class RZManipulatorStyle { Unknown = -1, Absolute, Relative };

class RZModelObjectManipulator : public RZModelObject {
public:
    explicit RZModelObjectManipulator(const ge::GEString& className = "RZModelObjectManipulator");

    RZModelObject* duplicated() override;

    // "Sensitivity" at time 0.
    float sensitivity() const;
    // kControlStyleAbsolute or kControlStyleRelative.
    ge::GEString controlStyle() const;
    RZManipulatorStyle controlStyleKind() const;

protected:
    RZPAttributeFloat* m_pSensitivity;
    RZPAttributeEnum* m_pControlStyle;
};
