#pragma once
// The jump of isometric levels: the object stays on the ground plane (busy, state 5, and hidden)
// while its jump animations rise above it and fall back under the model's gravity; holding the
// action button lengthens the rising phase up to "Jump Timeout", "Jump Duration" bounds the whole
// sequence, "Jump Count" allows jumps in the air, "Continuous Jump" jumps again on landing while
// the button is held, "Syncronize Animation" picks the animations' frame from the velocity.
#include <cstdint>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "game/player/objects/components/RZComponent.h"

namespace ge {
class GEObject;
}
class RZModelComponentIsoJump;
class RZPAnimationObject;

class RZComponentIsoJump : public RZComponent {
public:
    RZComponentIsoJump();
    // Leaves the input controller's subscribers and releases the three animations.
    ~RZComponentIsoJump() override;

    // "kEventButton" subscribes buttonPressEvent to action 11 and buttonReleaseEvent to 12.
    void setModel(RZModelComponent* model) override;
    // Makes the ground, left/right and up/down animations (children of the parent, hidden).
    void setParentObject(RZPObjectAsset* parent) override;
    // A parent that dies (4 or 7) in the air ends the jump without a state change.
    void parentDidUpdateSate() override;
    void update(float dt) override;

    void buttonPressEvent(ge::GEObject* sender);
    void buttonReleaseEvent(ge::GEObject* sender);
    // Starts (or restarts, in the air) a jump: parent state 5 and hidden.
    void startJumpAction();
    // Ends the jump sequence: parent state 6 and shown again.
    void endJumpAction();

    RZPAnimationObject* groundAnimation() const { return m_pGroundAnimation; }
    RZPAnimationObject* leftRightAnimation() const { return m_pLeftRightAnimation; }
    RZPAnimationObject* upDownAnimation() const { return m_pUpDownAnimation; }
    bool isJumping() const { return m_bJumping; }
    int32_t jumpCount() const { return m_nJumpCount; }

private:
    ge::GERetained<RZPAnimationObject> m_pGroundAnimation;
    ge::GERetained<RZPAnimationObject> m_pLeftRightAnimation;
    ge::GERetained<RZPAnimationObject> m_pUpDownAnimation;
    bool m_bJumping;
    bool m_bHeld;
    bool m_bRising;
    float m_fJumpTime;
    float m_fTimeoutTimer;
    int32_t m_nJumpCount;
    ge::GEPoint m_obVelocity;
    RZModelComponentIsoJump* m_pJumpModel;
};
