/*
 * Adds a Control Type choice, Move or Rotate, to the manipulator and keeps the inherited Control
 * Style attribute's visibility in step with it: hidden for Rotate, shown otherwise. The rule runs
 * after loading from a dictionary and after each edit of Control Type; construction alone does not
 * run it.
 */
#include "game/model/interface/RZModelObjectAccelerometer.h"

#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

namespace {

constexpr auto kControlTypeKeys =
    rzEnumKeys<RZAccelerometerControl>({{RZAccelerometerControl::Move, "Move", "kControlTypeMove"},
                                        {RZAccelerometerControl::Rotate, "Rotate", "kControlTypeRotate"}});

} // namespace

RZModelObjectAccelerometer::RZModelObjectAccelerometer(const GEString& className)
    : RZModelObjectManipulator(className)
{
    m_pControlType = addEnumAttribute("Control Type", kControlTypeKeys);
    // The runtime moves the characters only for "kControlTypeMove".
    m_pControlType->setOtherKeyReading("\"kControlTypeRotate\"");
}

void RZModelObjectAccelerometer::initWithDictionary(GEDictionary* dictionary)
{
    RZModelObjectManipulator::initWithDictionary(dictionary);
    // Runs after the base read, so the check sees the loaded Control Type rather than the
    // constructor's default.
    updateControlStyleVisibility();
}

void RZModelObjectAccelerometer::attributeDidUpdated(RZPAttribute* attribute)
{
    if (attribute == m_pControlType)
        updateControlStyleVisibility();
}

void RZModelObjectAccelerometer::updateControlStyleVisibility()
{
    // Any kind but Rotate, Unknown included, shows the style, so only an exact Rotate match hides
    // it.
    if (controlKind() == RZAccelerometerControl::Rotate)
        m_pControlStyle->hide();
    else
        m_pControlStyle->show();
}

RZModelObject* RZModelObjectAccelerometer::duplicated()
{
    return registeredCopy(new RZModelObjectAccelerometer(className()));
}

GEString RZModelObjectAccelerometer::controlType() const { return m_pControlType->stringValue(); }
RZAccelerometerControl RZModelObjectAccelerometer::controlKind() const
{
    return m_pControlType->selectedKind(kControlTypeKeys);
}
