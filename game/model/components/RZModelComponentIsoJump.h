#pragma once
// An isometric jump: the velocity, gravity, timing and animations of a jump drawn in a flat scene,
// started by the action button or on its own.
#include "engine/base/GEGeometry.h"
#include "game/model/components/RZModelComponent.h"

class RZModelAnimation;

class RZModelComponentIsoJump : public RZModelComponent {
public:
    RZModelComponentIsoJump();

    // Values at time 0.
    ge::GEPoint jumpVelocity() const;
    ge::GEPoint jumpGravity() const;
    float jumpSpeed() const;
    float jumpDuration() const;
    float jumpTimeout() const;
    float jumpCount() const;
    bool isContinuosJump() const;
    // kEventNone or kEventButton (a key the jump does not offer reads as Unknown).
    ge::GEString eventType() const;
    RZComponentEvent eventKind() const;
    RZModelAnimation* jumpLeftRightAnimation() const;
    RZModelAnimation* jumpUpDownAnimation() const;
    bool syncAnimation() const;
    RZModelAnimation* groundAnimation() const;

private:
    RZPAttributePoint* m_pJumpVelocity;
    RZPAttributePoint* m_pJumpGravity;
    RZPAttributeFloat* m_pJumpSpeed;
    RZPAttributeFloat* m_pJumpDuration;
    RZPAttributeFloat* m_pJumpTimeout;
    RZPAttributeFloat* m_pJumpCount;
    RZPAttributeBoolean* m_pContinuousJump;
    RZPAttributeEnum* m_pEvent;
    RZPAttributeAnimation* m_pJumpLeftRight;
    RZPAttributeAnimation* m_pJumpUpDown;
    RZPAttributeBoolean* m_pSynchronizeAnimation;
    RZPAttributeAnimation* m_pGround;
};
