#include "game/player/objects/RZPObjectAssetPowerup.h"

#include "engine/base/GEString.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"

using namespace ge;

// TODO(runtime): idle animation with its blend, reward label, policy, duration.
RZPObjectAssetPowerup::RZPObjectAssetPowerup(RZModelObjectAssetPowerup* model)
    : RZPObjectAsset(model), m_pPowerupModel(model), m_pIdleAnimation(nullptr), m_pStartAnimation(nullptr),
      m_bRewardShowing(false), m_fRewardTime(0.0f), m_pRewardLabel(nullptr), m_bCharacterConstraint(false),
      m_bScreenConstraint(false), m_bNextCheckpointRequest(false), m_bEndGameRequest(false), m_fTimeLeft(0.0f),
      m_nStartSoundChannel(-1), m_nEndSoundChannel(-1), m_nActivationPolicy(RZPPowerupActivationFree)
{
    m_uType = RZPObjectTypePowerup;
    m_nCollisionType = RZPObjectAssetCollisionCharacter;
    m_bFixedMovement = true;
}

// TODO(runtime): deactivate an active power-up; release the animations and the label.
RZPObjectAssetPowerup::~RZPObjectAssetPowerup() = default;

// TODO(runtime): duration, reward label, placement, requests.
void RZPObjectAssetPowerup::update(float dt)
{
    RZPObjectAsset::update(dt);
}

// TODO(runtime): the idle animation follows.
void RZPObjectAssetPowerup::setZOrder(int zOrder)
{
    RZPObjectAsset::setZOrder(zOrder);
}

// TODO(runtime): the activation policy and deactivation.
void RZPObjectAssetPowerup::setState(RZPObjectState state)
{
    RZPObjectAsset::setState(state);
}

// TODO(runtime): woken up when it has a body.
void RZPObjectAssetPowerup::wakeUp() {}

// TODO(runtime): the idle animation's batch mode.
bool RZPObjectAssetPowerup::isBatchNode()
{
    return true;
}

// TODO(runtime): a sensor body when there is an idle animation.
void RZPObjectAssetPowerup::initPhysics(b2World*) {}

// TODO(runtime): collected by a character that was not spawned.
void RZPObjectAssetPowerup::beginContact(RZPObjectAsset*, b2Contact*) {}

void RZPObjectAssetPowerup::endContact(RZPObjectAsset*, b2Contact*) {}

// TODO(runtime): the model's "Powerup Type".
GEString RZPObjectAssetPowerup::powerupType()
{
    return GEString();
}

// TODO(runtime): animation, sound, reward, camera, coins and the type's effect.
void RZPObjectAssetPowerup::activatePowerup() {}

// TODO(runtime): end sound and the type's undo.
void RZPObjectAssetPowerup::deactivatePowerup() {}

// TODO(runtime): hide the start animation; show the characters again for replace behaviour.
void RZPObjectAssetPowerup::startAnimationDidEnd() {}
