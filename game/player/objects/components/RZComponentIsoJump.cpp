#include "game/player/objects/components/RZComponentIsoJump.h"

RZComponentIsoJump::RZComponentIsoJump()
    : m_pGroundAnimation(nullptr), m_pLeftRightAnimation(nullptr), m_pUpDownAnimation(nullptr), m_bJumping(false),
      m_bHeld(false), m_bRising(false), m_fJumpTime(0.0f), m_fTimeoutTimer(0.0f), m_nJumpCount(0),
      m_pJumpModel(nullptr)
{
}

// TODO(runtime): actionUnSubscribe this component; release the three animations.
RZComponentIsoJump::~RZComponentIsoJump() = default;

// TODO(runtime): keep the model; subscribe to actions 11 and 12 for "kEventButton".
void RZComponentIsoJump::setModel(RZModelComponent* model)
{
    RZComponent::setModel(model);
}

// TODO(runtime): make the three jump animations under the parent.
void RZComponentIsoJump::setParentObject(RZPObjectAsset* parent)
{
    RZComponent::setParentObject(parent);
}

// TODO(runtime): cut a jump short when the parent dies.
void RZComponentIsoJump::parentDidUpdateSate() {}

// TODO(runtime): move the jump animations, apply gravity, land, pick animations and frames.
void RZComponentIsoJump::update(float) {}

// TODO(runtime): start a jump when the count allows.
void RZComponentIsoJump::buttonPressEvent(ge::GEObject*) {}

// TODO(runtime): end the held and rising phases.
void RZComponentIsoJump::buttonReleaseEvent(ge::GEObject*) {}

// TODO(runtime): start or restart a jump.
void RZComponentIsoJump::startJumpAction() {}

// TODO(runtime): end the jump sequence.
void RZComponentIsoJump::endJumpAction() {}
