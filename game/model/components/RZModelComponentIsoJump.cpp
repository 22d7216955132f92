/*
 * Describes a jump as twelve attributes: two point vectors, four floats, two switches, an event
 * choice and three connectable animations, each read back through its own getter. Point and float
 * getters sample their attribute at time 0. The event attribute offers only the None and Button
 * keys; eventType returns the stored key text, while eventKind looks that key up in the same table
 * that built the attribute.
 */
#include "game/model/components/RZModelComponentIsoJump.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelAnimation.h"

using namespace ge;

namespace {

// The jump offers no collision event.
constexpr auto kEventKeys = rzEnumKeys<RZComponentEvent>({{RZComponentEvent::None, "None", "kEventNone"},
                                                         {RZComponentEvent::Button, "Button", "kEventButton"}});

} // namespace

// The defaults describe a single jump: velocity (0, 50) against gravity (0, 100), speed 1,
// duration 0.75, timeout 0.25, count 1, continuous jumping off.
RZModelComponentIsoJump::RZModelComponentIsoJump() : RZModelComponent("RZModelComponentIsoJump", "Iso Jump")
{
    m_pJumpVelocity = addPointAttribute("Jump Velocity", GEPoint(0.0f, 50.0f));
    m_pJumpGravity = addPointAttribute("Jump Gravity", GEPoint(0.0f, 100.0f));
    m_pJumpSpeed = addFloatAttribute("Jump Speed", 1.0f);
    m_pJumpDuration = addFloatAttribute("Jump Duration", 0.75f);
    m_pJumpTimeout = addFloatAttribute("Jump Timeout", 0.25f);
    // The count is stored as a float, so callers that need a whole number of jumps must convert it
    // themselves.
    m_pJumpCount = addFloatAttribute("Jump Count", 1.0f);
    m_pContinuousJump = addBooleanAttribute("Continuous Jump", false);
    // Built from kEventKeys, the table eventKind also reads, so the keys authors can pick and the
    // keys eventKind recognises are the same.
    m_pEvent = addEnumAttribute("Event", kEventKeys);
    m_pJumpLeftRight = addAnimationAttribute("Jump Left/Right", {.connectable = true});
    m_pJumpUpDown = addAnimationAttribute("Jump Up/Down", {.connectable = true});
    m_pSynchronizeAnimation = addBooleanAttribute("Syncronize Animation", false);
    m_pGround = addAnimationAttribute("Ground", {.connectable = true});
}

// Each point getter samples at time 0; with the default velocity this returns (0, 50).
GEPoint RZModelComponentIsoJump::jumpVelocity() const { return m_pJumpVelocity->value(0.0f); }
GEPoint RZModelComponentIsoJump::jumpGravity() const { return m_pJumpGravity->value(0.0f); }
float RZModelComponentIsoJump::jumpSpeed() const { return m_pJumpSpeed->value(0.0f); }
float RZModelComponentIsoJump::jumpDuration() const { return m_pJumpDuration->value(0.0f); }
float RZModelComponentIsoJump::jumpTimeout() const { return m_pJumpTimeout->value(0.0f); }
float RZModelComponentIsoJump::jumpCount() const { return m_pJumpCount->value(0.0f); }
bool RZModelComponentIsoJump::isContinuosJump() const { return m_pContinuousJump->value(); }
GEString RZModelComponentIsoJump::eventType() const { return m_pEvent->stringValue(); }
// Looks the stored key up in kEventKeys: kEventButton gives Button, while kEventCollision, which
// the motor offers, has no entry in this table.
RZComponentEvent RZModelComponentIsoJump::eventKind() const { return m_pEvent->selectedKind(kEventKeys); }
RZModelAnimation* RZModelComponentIsoJump::jumpLeftRightAnimation() const { return m_pJumpLeftRight->value(); }
RZModelAnimation* RZModelComponentIsoJump::jumpUpDownAnimation() const { return m_pJumpUpDown->value(); }
bool RZModelComponentIsoJump::syncAnimation() const { return m_pSynchronizeAnimation->value(); }
RZModelAnimation* RZModelComponentIsoJump::groundAnimation() const { return m_pGround->value(); }
