/*
 * Defines the joystick model: a sensitivity and a control style, with the name attribute hidden in
 * the editor. controlStyleKind maps the stored key through the table. Its other-key reading
 * records that an unknown key is read as relative.
 */
#include "game/model/interface/RZModelObjectManipulator.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

namespace {

constexpr auto kControlStyleKeys =
    rzEnumKeys<RZManipulatorStyle>({{RZManipulatorStyle::Absolute, "Absolute", "kControlStyleAbsolute"},
                                    {RZManipulatorStyle::Relative, "Relative", "kControlStyleRelative"}});

} // namespace

RZModelObjectManipulator::RZModelObjectManipulator(const GEString& className) : RZModelObject(className, "Untitled")
{
    // The name attribute stays in the data; only its editor row is hidden.
    m_pNameAttribute->hide();
    m_pSensitivity = addFloatAttribute("Sensitivity", 1.0f);
    m_pControlStyle = addEnumAttribute("Control Style", kControlStyleKeys);
    // Describes how a key outside the table is read; controlStyleKind itself answers Unknown for
    // it.
    m_pControlStyle->setOtherKeyReading("\"kControlStyleRelative\"");
}

RZModelObject* RZModelObjectManipulator::duplicated()
{
    return registeredCopy(new RZModelObjectManipulator(className()));
}

float RZModelObjectManipulator::sensitivity() const { return m_pSensitivity->value(0.0f); }
GEString RZModelObjectManipulator::controlStyle() const { return m_pControlStyle->stringValue(); }
RZManipulatorStyle RZModelObjectManipulator::controlStyleKind() const
{
    return m_pControlStyle->selectedKind(kControlStyleKeys);
}
