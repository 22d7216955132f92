#pragma once
// The tilt control: tilting moves or turns the characters.
#include "game/model/interface/RZModelObjectManipulator.h"

// "Control Type", read once: Unknown for a key the class does not offer.
enum class RZAccelerometerControl { Unknown = -1, Move, Rotate };

class RZModelObjectAccelerometer : public RZModelObjectManipulator {
public:
    explicit RZModelObjectAccelerometer(const ge::GEString& className = "RZModelObjectAccelerometer");

    // RZModelObject's reading; then "Control Style" is hidden for kControlTypeRotate and shown
    // otherwise (authoring flag only).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    // The same on edits of "Control Type".
    void attributeDidUpdated(RZPAttribute* attribute) override;
    RZModelObject* duplicated() override;

    // kControlTypeMove or kControlTypeRotate.
    ge::GEString controlType() const;
    RZAccelerometerControl controlKind() const;

private:
    void updateControlStyleVisibility();

    RZPAttributeEnum* m_pControlType;
};
