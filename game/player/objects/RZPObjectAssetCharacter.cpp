#include "game/player/objects/RZPObjectAssetCharacter.h"

#include "game/model/actors/RZModelObjectAssetCharacter.h"

using namespace ge;

RZPObjectAssetCharacterRaycastCallback::RZPObjectAssetCharacterRaycastCallback(RZPObjectAssetCharacter* character)
    : asset(nullptr), character(character)
{
}

// TODO(runtime): keep the nearest acceptable hit.
float RZPObjectAssetCharacterRaycastCallback::ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float)
{
    return -1.0f;
}

// TODO(runtime): animations, sound preloads.
RZPObjectAssetCharacter::RZPObjectAssetCharacter(RZModelObjectAssetCharacter* model)
    : RZPObjectAsset(model), m_fLeanMultiplier(1.0f), m_pIdleAnimation(nullptr), m_pShootingAnimation(nullptr),
      m_pJumpAnimation(nullptr), m_pDeathAnimation(nullptr), m_pMoveAnimation(nullptr), m_pCharacterModel(model),
      m_nJumpSoundChannel(-1), m_nDeathSoundChannel(-1), m_nShootSoundChannel(-1), m_pMouseJoint(nullptr),
      m_pAnchorBody(nullptr), m_uFlags(0), m_fJumpTimer(0.0f), m_nJumpCount(0), m_fTilt(0.0f), m_bInvincible(false),
      m_pBulletAsset(nullptr), m_pBulletModel(nullptr)
{
    m_uType = RZPObjectTypeCharacter;
    m_nCollisionType = RZPObjectAssetCollisionCharacter;
    m_nDestroyType = RZPObjectAssetDestroyEnemies;
}

// TODO(runtime): release animations, joint, anchor body and bullet models.
RZPObjectAssetCharacter::~RZPObjectAssetCharacter() = default;

// TODO(runtime): follow the body, ground test, jump, lean, movement, killed flag.
void RZPObjectAssetCharacter::update(float dt)
{
    RZPObjectAsset::update(dt);
}

// TODO(runtime): every animation follows.
void RZPObjectAssetCharacter::setZOrder(int zOrder)
{
    RZPObjectAsset::setZOrder(zOrder);
}

const GEPoint& RZPObjectAssetCharacter::getPosition() const
{
    return m_obPosition;
}

bool RZPObjectAssetCharacter::isVisible() const
{
    return true;
}

void RZPObjectAssetCharacter::draw() {}

// TODO(runtime): refusals, animations and sounds by state.
void RZPObjectAssetCharacter::setState(RZPObjectState state)
{
    RZPObjectAsset::setState(state);
}

// TODO(runtime): moved to the mouse joint's target in fixed-position mode.
b2AABB RZPObjectAssetCharacter::physicsBoundingBox()
{
    return RZPObjectAsset::physicsBoundingBox();
}

float RZPObjectAssetCharacter::damage()
{
    return m_bInvincible ? 100.0f : 0.0f;
}

// TODO(runtime): the model's switch.
bool RZPObjectAssetCharacter::isCastShadow()
{
    return true;
}

// TODO(runtime): hides the idle and move animations.
void RZPObjectAssetCharacter::setHidden(bool) {}

// TODO(runtime): dynamic body, filter, mouse joint, bullet spawner.
void RZPObjectAssetCharacter::initPhysics(b2World* world)
{
    RZPObjectAsset::initPhysics(world);
}

void RZPObjectAssetCharacter::beginContact(RZPObjectAsset* other, b2Contact* contact)
{
    RZPObjectAsset::beginContact(other, contact);
}

// TODO(runtime): dead contacts off, destroy collisions, slope friction.
void RZPObjectAssetCharacter::preSolve(RZPObjectAsset*, b2Contact*, const b2Manifold*) {}

// TODO(runtime): move vector, facing, move/idle animation.
void RZPObjectAssetCharacter::setMoveVector(const GEPoint& vector)
{
    m_obMoveVector = vector;
}

// TODO(runtime): the jump rules.
void RZPObjectAssetCharacter::actionJumpPressed() {}

void RZPObjectAssetCharacter::actionJumpReleased()
{
    m_uFlags &= ~RZPObjectAssetCharacterFlagJumpHeld;
}

void RZPObjectAssetCharacter::actionRotateLeftPressed()
{
    m_uFlags |= RZPObjectAssetCharacterFlagRotateLeftHeld;
}

void RZPObjectAssetCharacter::actionRotateLeftReleased()
{
    m_uFlags &= ~RZPObjectAssetCharacterFlagRotateLeftHeld;
}

void RZPObjectAssetCharacter::actionRotateRightPressed()
{
    m_uFlags |= RZPObjectAssetCharacterFlagRotateRightHeld;
}

void RZPObjectAssetCharacter::actionRotateRightReleased()
{
    m_uFlags &= ~RZPObjectAssetCharacterFlagRotateRightHeld;
}

// TODO(runtime): flag and state 2 / 0.
void RZPObjectAssetCharacter::setShooting(bool) {}

void RZPObjectAssetCharacter::setInvincibilityMode(bool invincible)
{
    m_bInvincible = invincible;
}

// TODO(runtime): target position or move vector by the move speed.
void RZPObjectAssetCharacter::move(float, float) {}

// TODO(runtime): move or set the body's velocity.
void RZPObjectAssetCharacter::applyForce(float, float) {}

// TODO(runtime): move the body and the bodies joined to it.
void RZPObjectAssetCharacter::setPhysicsPosition(const GEPoint&) {}

void RZPObjectAssetCharacter::setTargetPosition(const GEPoint& position)
{
    m_obTargetPosition = position;
}

// TODO(runtime): jump count, landing sound, bounce, state 0 or 1.
void RZPObjectAssetCharacter::setGrounded(bool) {}

// TODO(runtime): the two rays under the body.
void RZPObjectAssetCharacter::updateGroundedState() {}

// TODO(runtime): hide the jump animation, show the idle one.
void RZPObjectAssetCharacter::jumpAnimationDidEnd() {}

// TODO(runtime): 4 -> 7.
void RZPObjectAssetCharacter::deathAnimationDidEnd() {}
