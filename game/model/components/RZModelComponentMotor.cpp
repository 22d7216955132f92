/*
 * Models a motor as a linear and an angular velocity, an event choice and two multipliers. The
 * multipliers start hidden, and attributeDidUpdated shows them whenever the chosen event is
 * anything but None, hiding them again when it goes back to None. The getters sample each value at
 * time 0; eventType gives the stored key text and eventKind maps it through the three-key table.
 */
#include "game/model/components/RZModelComponentMotor.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

namespace {

constexpr auto kEventKeys = rzEnumKeys<RZComponentEvent>({{RZComponentEvent::None, "None", "kEventNone"},
                                                         {RZComponentEvent::Button, "Button", "kEventButton"},
                                                         {RZComponentEvent::Collision, "Collision", "kEventCollision"}});

} // namespace

RZModelComponentMotor::RZModelComponentMotor() : RZModelComponent("RZModelComponentMotor", "Motor")
{
    // Both velocities default to zero, so a new motor moves nothing until authored; the
    // multipliers default to 1, which leaves a velocity as it is.
    m_pLinearVelocity = addPointAttribute("Linear Velocity", GEPoint(0.0f, 0.0f), {.variated = true});
    m_pAngularVelocity = addFloatAttribute("Angular Velocity", 0.0f, {.variated = true});
    m_pEvent = addEnumAttribute("Event", kEventKeys);
    // Hidden at construction; only an edit of Event runs attributeDidUpdated, which can show them.
    m_pLinearMultiplier = addPointAttribute("Linear Multiplier", GEPoint(1.0f, 1.0f), {.hidden = true});
    m_pAngularMultiplier = addFloatAttribute("Angular Multiplier", 1.0f, {.hidden = true});
}

void RZModelComponentMotor::attributeDidUpdated(RZPAttribute* attribute)
{
    // Edits of any other attribute leave the multipliers' visibility alone.
    if (attribute != m_pEvent)
        return;
    // Any key but "kEventNone", one the motor does not offer included.
    const bool hasEvent = eventKind() != RZComponentEvent::None;
    // Both multipliers follow one rule: choosing Button or Collision shows both, and choosing None
    // hides both.
    for (RZPAttribute* multiplier : {static_cast<RZPAttribute*>(m_pLinearMultiplier),
                                     static_cast<RZPAttribute*>(m_pAngularMultiplier)}) {
        if (hasEvent)
            multiplier->show();
        else
            multiplier->hide();
    }
}

GEPoint RZModelComponentMotor::linearVelocity() const
{
    return m_pLinearVelocity->value(0.0f);
}

float RZModelComponentMotor::angularVelocity() const
{
    return m_pAngularVelocity->value(0.0f);
}

GEPoint RZModelComponentMotor::linearMultiplier() const
{
    return m_pLinearMultiplier->value(0.0f);
}

float RZModelComponentMotor::angularMultiplier() const
{
    return m_pAngularMultiplier->value(0.0f);
}

GEString RZModelComponentMotor::eventType() const
{
    return m_pEvent->stringValue();
}

RZComponentEvent RZModelComponentMotor::eventKind() const
{
    return m_pEvent->selectedKind(kEventKeys);
}
