/*
 * Runs a playable character as a dynamic physics body. Input actions only set flags and vectors;
 * update reads them each frame to set the body's velocity and spin from the general settings, or,
 * in fixed-position mode, moves a target that a mouse joint pulls the body towards. Each frame two
 * ray casts under the body decide whether it stands on ground, which resets jumps and switches it
 * between rest and active. setState picks which animation children show and which sounds play, and
 * death runs through an optional death animation before Delete. initPhysics must come before
 * update: it makes the body dynamic, filters its fixtures, adds the joint and builds the bullet
 * spawner from made-up models.
 */
#include "game/player/objects/RZPObjectAssetCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/nodes/GEDirector.h"
#include "game/model/RZLog.h"
#include "game/model/RZProgress.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/objects/RZModelAsset.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAssetUnit.h"
#include "game/player/objects/RZPObjectMaker.h"
#include "game/player/objects/RZPScreenProtocol.h"

using namespace ge;

namespace {

// Metres per second: a character rising faster than this from the ground its ray finds is still
// taking off, not standing on it.
constexpr float kTakeOffRiseSpeed = 0.1f;

// The placed model of a character's bullets. Every bullet retains the model it was made from, and
// bullets may fly on after their character is gone; the model keeps the made-up obstacle it names
// alive for as long as any of them needs it (model references do not retain on their own).
class BulletUnitModel final : public RZModelObjectAssetUnit {
public:
    // The retained member is filled before setAsset is called, so the obstacle this model names is
    // held by the model itself.
    explicit BulletUnitModel(RZModelAssetObstacle* asset) : m_pOwnedAsset(asset) { setAsset(m_pOwnedAsset); }

private:
    GERetained<RZModelAssetObstacle> m_pOwnedAsset;
};

// An animation object without children counts as having no frames, so an empty animation never
// stands in for the idle one.
bool hasFrames(RZPAnimationObject* animation)
{
    return animation && animation->childrenCount() > 0;
}

void show(RZPAnimationObject* animation, bool visible)
{
    if (animation)
        animation->setVisible(visible);
}

bool isShowing(RZPAnimationObject* animation)
{
    return animation && animation->isVisible();
}

// The channel is written only when there is a sound, so it keeps its earlier value otherwise.
void playOnce(RZModelSound* sound, int32_t* channel)
{
    if (sound)
        *channel = sound->play(false);
}

void stopSound(RZModelSound* sound, int32_t channel)
{
    if (sound)
        sound->stop(channel);
}

} // namespace

// asset stays null until ReportFixture accepts a fixture; a null asset afterwards means no ground
// was found.
RZPObjectAssetCharacterRaycastCallback::RZPObjectAssetCharacterRaycastCallback(RZPObjectAssetCharacter* character)
    : asset(nullptr), character(character)
{
}

// Box2D ray-cast contract: returning -1 ignores the fixture and goes on, while returning the
// fraction clips the ray at this hit, so the last fixture accepted is the closest one. Sensors,
// fixtures with no object, the character itself and anything that destroys characters are never
// taken as ground.
float RZPObjectAssetCharacterRaycastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&,
                                                            float fraction)
{
    auto* hit = rzUserData<RZPObjectAsset>(fixture);
    if (fixture->IsSensor() || !hit || hit == character || hit->destroyType() == RZPObjectAssetDestroyCharacters ||
        hit->destroyType() == RZPObjectAssetDestroyAll)
        return -1.0f;
    asset = hit;
    return fraction;
}

// Without a model the character still gets its type, collision and destroy settings, but no
// animations and no preloaded sounds.
RZPObjectAssetCharacter::RZPObjectAssetCharacter(RZModelObjectAssetCharacter* model)
    : RZPObjectAsset(model), m_fLeanMultiplier(1.0f), m_pCharacterModel(model),
      m_nJumpSoundChannel(-1), m_nDeathSoundChannel(-1), m_nShootSoundChannel(-1), m_pMouseJoint(nullptr),
      m_pAnchorBody(nullptr), m_uFlags(0), m_fJumpTimer(0.0f), m_nJumpCount(0), m_fTilt(0.0f), m_bInvincible(false), m_bGroundBegun(false), m_bTakingOff(false)
{
    m_uType = RZPObjectTypeCharacter;
    m_nCollisionType = RZPObjectAssetCollisionCharacter;
    m_nDestroyType = RZPObjectAssetDestroyEnemies;
    // Not fixed movement, so setLinearVelocity reaches the body rather than being stored.
    m_bFixedMovement = false;
    if (!model)
        return;
    // Only the idle animation starts visible; the others wait for a state that shows them.
    m_pIdleAnimation = makeAnimation(model->idleAnimation(), true);
    m_pShootingAnimation = makeAnimation(model->shootingAnimation(), false);
    m_pJumpAnimation = makeAnimation(model->jumpAnimation(), false);
    m_pMoveAnimation = makeAnimation(model->moveAnimation(), false);
    // The jump animation plays once. Its end brings back idle only when the up force is not tied
    // to the ground; otherwise it stays until the next state change hides it.
    if (m_pJumpAnimation && m_pJumpAnimation->animation()) {
        m_pJumpAnimation->setLooped(false);
        if (!m_pGeneralSettings || !m_pGeneralSettings->isUpForceFromGround())
            m_pJumpAnimation->setAnimationCallback(this, void_selector(RZPObjectAssetCharacter::jumpAnimationDidEnd));
    }
    if (RZModelSound* sound = model->deathSound())
        sound->preload();
    if (RZModelSound* sound = model->groundCollisionSound())
        sound->preload();
}

// A null model animation gives an empty pointer, which every helper below treats as no animation.
// The child takes the character's z order both as its own and in addChild.
GERetained<RZPAnimationObject> RZPObjectAssetCharacter::makeAnimation(RZModelAnimation* animation, bool visible)
{
    if (!animation)
        return {};
    GERetained<RZPAnimationObject> object(RZPAnimationObject::create(animation, this, true));
    object->setZOrder(getZOrder());
    addChild(object, getZOrder());
    object->setVisible(visible);
    return object;
}

RZPObjectAssetCharacter::~RZPObjectAssetCharacter()
{
    // The world is taken from the body or else the anchor. The joint is destroyed before the
    // anchor body because destroying a body also destroys its joints in Box2D, which would leave
    // the joint pointer dangling. In a locked world nothing is destroyed here and the pointers are
    // only cleared.
    b2World* world = m_pBody ? m_pBody->GetWorld() : m_pAnchorBody ? m_pAnchorBody->GetWorld() : nullptr;
    if (world && !rzIsWorldLocked(world)) {
        if (m_pMouseJoint)
            world->DestroyJoint(m_pMouseJoint);
        if (m_pAnchorBody)
            world->DestroyBody(m_pAnchorBody);
    }
    m_pMouseJoint = nullptr;
    m_pAnchorBody = nullptr;
}

bool RZPObjectAssetCharacter::isFixedPositionMode() const
{
    // Without general settings the character is never in fixed-position mode.
    return m_pGeneralSettings && m_pGeneralSettings->isFixedPosition();
}

void RZPObjectAssetCharacter::update(float dt)
{
    // Placement is copied from the body first, so RZPObject::update and everything below see this
    // frame's physics position.
    if (m_pBody) {
        setPosition(rzToPoints(m_pBody->GetPosition()));
        setRotation(rzAngleToRotation(m_pBody->GetAngle()));
    }
    RZPObject::update(dt);
    // The increment is rebuilt every frame from zero; it records the velocity this frame added.
    m_obFrameVelocityIncrement = GEPointZero;
    RZModelGeneralSettings* settings = m_pGeneralSettings;
    if (m_pBody && settings) {
        const bool fixedPosition = isFixedPositionMode();
        // Ground is not tested in fixed-position mode or while busy, so the grounded flag keeps
        // its last value then.
        if (!fixedPosition && m_eState != RZPObjectStateBusy)
            updateGroundedState();

        // While the jump is held, the vertical velocity is replaced by the up force each frame,
        // not added to it, and the horizontal velocity is kept. The hold ends by itself after
        // upForceDuration; for example, 0.3 s at dt 1/60 gives about 18 frames of lift.
        if (m_uFlags & RZPObjectAssetCharacterFlagJumpHeld) {
            const GEPoint up = settings->upForce();
            m_pBody->SetLinearVelocity(b2Vec2(m_pBody->GetLinearVelocity().x, up.y));
            m_obFrameVelocityIncrement = GEPoint(m_obFrameVelocityIncrement.x + up.x, m_obFrameVelocityIncrement.y + up.y);
            m_fJumpTimer += dt;
            if (m_fJumpTimer >= settings->upForceDuration())
                m_uFlags &= ~RZPObjectAssetCharacterFlagJumpHeld;
        }

        // The left lean is tested against -5 and the right one against +5, as the game was tuned.
        const bool left = m_uFlags & RZPObjectAssetCharacterFlagRotateLeftHeld;
        const bool right = m_uFlags & RZPObjectAssetCharacterFlagRotateRightHeld;
        if (left && m_pBody->GetAngularVelocity() > -5.0f)
            m_pBody->SetAngularVelocity(m_pBody->GetAngularVelocity() + settings->leftLeanForce() * m_fLeanMultiplier);
        if (right && m_pBody->GetAngularVelocity() < 5.0f)
            m_pBody->SetAngularVelocity(m_pBody->GetAngularVelocity() - settings->rightLeanForce() * m_fLeanMultiplier);
        // With no lean held, spin decays geometrically: a rotationScale of 0.9 keeps 90% of the
        // angular velocity each frame.
        if (!left && !right)
            m_pBody->SetAngularVelocity(m_pBody->GetAngularVelocity() * settings->rotationScale());

        // The gameplay angle in degrees becomes a unit vector with y negated: 0 gives (1, 0) and
        // 90 gives (0, -1).
        const float a = settings->gameplayAngleDirection() * kRZRadiansPerDegree;
        const GEPoint d(std::cos(a), std::sin(-a));
        const GEPoint speed = settings->moveSpeed();
        const float gameSpeed = settings->gameSpeedCurrent();
        if (fixedPosition) {
            if (settings->isForcedMovement()) {
                // The 60 makes gameSpeed a per-frame step at 60 fps: gameSpeed 2, direction (1, 0)
                // and dt 1/60 move the target 2 points right, plus the move vector scaled by
                // moveSpeed.
                m_obTargetPosition.x += m_obMoveVector.x * speed.x + dt * gameSpeed * d.x * 60.0f;
                m_obTargetPosition.y += m_obMoveVector.y * speed.y + dt * gameSpeed * d.y * 60.0f;
            }
            if (m_pMouseJoint) {
                // The target is in points and the joint wants metres; only a point
                // rzIsPhysicsPoint accepts reaches the joint, otherwise the old target stays.
                const b2Vec2 target = rzToPhysics(m_obTargetPosition);
                if (rzIsPhysicsPoint(target))
                    m_pMouseJoint->SetTarget(target);
            }
            if (m_pCharacterModel && m_pCharacterModel->isAutoTilt()) {
                // x velocity is clamped to ±20 and mapped to a lean of up to a quarter turn,
                // blended 60/40 with the last tilt. For example, vx 10 from tilt 0 gives -π/4 ×
                // 0.6 ≈ -0.47 rad. The angular velocity then closes the gap to it with a gain of
                // 20.
                const float t = std::clamp(m_pBody->GetLinearVelocity().x, -20.0f, 20.0f);
                m_fTilt = (t / 20.0f * (-static_cast<float>(M_PI) / 2.0f)) * 0.6f + m_fTilt * 0.4f;
                m_pBody->SetAngularVelocity((m_fTilt - m_pBody->GetAngle()) * 20.0f);
            }
        } else {
            GEPoint& increment = m_obFrameVelocityIncrement;
            if (gameSpeed != 0.0f && settings->isForcedMovement()) {
                increment.x += gameSpeed * d.x;
                increment.y += gameSpeed * d.y;
            }
            // Steering is added every frame on top of the body's current velocity, scaled by
            // moveSpeed and 1.25.
            increment.x += m_obMoveVector.x * speed.x * 1.25f;
            increment.y += m_obMoveVector.y * speed.y * 1.25f;
            b2Vec2 velocity = m_pBody->GetLinearVelocity() + b2Vec2(increment.x, increment.y);
            // A speed component of zero or less leaves that axis unclamped; a positive one caps it
            // both ways, e.g. speed.x 8 keeps vx within -8..8.
            if (speed.x > 0.0f)
                velocity.x = std::clamp(velocity.x, -speed.x, speed.x);
            if (speed.y > 0.0f)
                velocity.y = std::clamp(velocity.y, -speed.y, speed.y);
            // The friction drag applies only in the air, multiplying the velocity every frame, so
            // 0.95 loses 5% a frame.
            if (!(m_uFlags & RZPObjectAssetCharacterFlagGrounded)) {
                const GEPoint drag = settings->characterFriction();
                velocity.x *= drag.x;
                velocity.y *= drag.y;
            }
            // A non-finite velocity is never handed to Box2D; the body keeps its velocity for that
            // frame.
            if (std::isfinite(velocity.x) && std::isfinite(velocity.y))
                m_pBody->SetLinearVelocity(velocity);
        }
    }
    // A kill flagged since the last frame becomes a death here, once per flag. The cause is
    // cleared even when setState refuses the death (for an invincible or already dead character),
    // so it never names a later death.
    if (m_bKilled) {
        m_bKilled = false;
        setState(RZPObjectStateDead);
        m_sDeathCause.clear();
    }
}

// The animation children follow the character's z order, the death animation included.
void RZPObjectAssetCharacter::setZOrder(int zOrder)
{
    RZPObjectAsset::setZOrder(zOrder);
    for (RZPAnimationObject* animation :
         {m_pIdleAnimation, m_pShootingAnimation, m_pJumpAnimation, m_pDeathAnimation, m_pMoveAnimation})
        if (animation)
            animation->setZOrder(zOrder);
}

// Answers the stored position that update copied from the body.
const GEPoint& RZPObjectAssetCharacter::getPosition() const
{
    return m_obPosition;
}

// The character node always reports itself visible; setVisible and setHidden act on its animation
// children.
bool RZPObjectAssetCharacter::isVisible() const
{
    return true;
}

void RZPObjectAssetCharacter::draw() {}

void RZPObjectAssetCharacter::setState(RZPObjectState state)
{
    // Invincibility blocks only entering Dead; Delete still goes through.
    if (state == RZPObjectStateDead && m_bInvincible)
        return;
    // Once dead, only Delete is accepted, so landing or shooting cannot change what the death
    // shows.
    if (m_eState == RZPObjectStateDead && state != RZPObjectStateDelete)
        return;
    // A character whose death has ended is on its way out of the level: nothing brings it back.
    // (Its body, which touches nothing while dead, may cross the ground as the death ends, and
    // a landing would otherwise set it to rest, revive it and let it die a second time.)
    if (m_eState == RZPObjectStateDelete)
        return;
    // A living character taken out of the level at once dies too, without its death's show: the
    // one line says why, when whoever took it out gave the cause (a teleport that sends it on
    // gives none: it goes on as its copy).
    if (state == RZPObjectStateDelete && m_eState != RZPObjectStateDead && !m_sDeathCause.empty())
        logDeath();
    // Held for the whole call, since the base setState calls out to children and subscribers that
    // may release this object.
    retain();
    RZPObjectAsset::setState(state);
    const bool moving = m_uFlags & RZPObjectAssetCharacterFlagMoving;
    RZModelObjectAssetCharacter* model = m_pCharacterModel;
    switch (state) {
    case RZPObjectStateRest: {
        // Shooting shows its animation in rest only when that animation has frames and the
        // shooting flag is still set; idle fills in when it does not show.
        const bool shooting = hasFrames(m_pShootingAnimation) && (m_uFlags & RZPObjectAssetCharacterFlagShooting);
        show(m_pShootingAnimation, shooting);
        if (moving) {
            show(m_pIdleAnimation, false);
            show(m_pMoveAnimation, true);
        } else {
            show(m_pIdleAnimation, !isShowing(m_pShootingAnimation));
            show(m_pMoveAnimation, false);
        }
        show(m_pJumpAnimation, false);
        // Shooting's looping sound is stopped on the channel saved when it started.
        stopSound(model ? model->shootSound() : nullptr, m_nShootSoundChannel);
        break;
    }
    case RZPObjectStateActive:
        show(m_pIdleAnimation, !hasFrames(m_pMoveAnimation));
        show(m_pMoveAnimation, true);
        show(m_pShootingAnimation, false);
        show(m_pJumpAnimation, false);
        break;
    case RZPObjectStateShooting:
        if (m_pShootingAnimation)
            show(m_pIdleAnimation, false);
        // The shooting animation restarts only when a move animation with frames is not already
        // showing, so moving keeps its own animation while it shoots.
        if (!(hasFrames(m_pMoveAnimation) && isShowing(m_pMoveAnimation)) && m_pShootingAnimation) {
            m_pShootingAnimation->reset();
            show(m_pShootingAnimation, true);
        }
        show(m_pJumpAnimation, false);
        // Played looping, and the channel is kept so rest and death can stop it.
        if (RZModelSound* sound = model ? model->shootSound() : nullptr)
            m_nShootSoundChannel = sound->play(true);
        break;
    case RZPObjectStateJump:
        // Each jump restarts the jump animation from its first frame; idle shows instead when it
        // has no frames.
        show(m_pIdleAnimation, !hasFrames(m_pJumpAnimation));
        show(m_pMoveAnimation, false);
        show(m_pShootingAnimation, false);
        if (m_pJumpAnimation) {
            m_pJumpAnimation->reset();
            show(m_pJumpAnimation, true);
        }
        playOnce(model ? model->jumpSound() : nullptr, &m_nJumpSoundChannel);
        break;
    case RZPObjectStateDead:
        enterDeath();
        break;
    default:
        break;
    }
    release();
}

// Runs once per death, from setState's Dead case.
void RZPObjectAssetCharacter::enterDeath()
{
    RZModelObjectAssetCharacter* model = m_pCharacterModel;
    logDeath();
    // Clearing the move vector stops steering input from pushing the dead body.
    m_obMoveVector = GEPointZero;
    RZModelAnimation* death = model ? model->deathAnimation() : nullptr;
    // The death animation is made on the first death only and kept; its end calls
    // deathAnimationDidEnd, which moves on to Delete.
    if (death && !m_pDeathAnimation) {
        m_pDeathAnimation.set(RZPAnimationObject::create(death, this, true));
        m_pDeathAnimation->setLooped(false);
        m_pDeathAnimation->setZOrder(getZOrder());
        m_pDeathAnimation->setAnimationCallback(this, void_selector(RZPObjectAssetCharacter::deathAnimationDidEnd));
        addChild(m_pDeathAnimation, getZOrder());
    }
    show(m_pIdleAnimation, !m_pDeathAnimation);
    show(m_pMoveAnimation, false);
    show(m_pJumpAnimation, false);
    show(m_pShootingAnimation, false);

    if (RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared())
        field->stopBackgroundMusic();
    if (RZPSceneProtocol* scene = RZPSceneProtocol::running()) {
        if (model) {
            scene->cameraFlash(model->deathCameraFlash());
            scene->cameraShake(model->deathCameraShake());
        }
    }
    playOnce(model ? model->deathSound() : nullptr, &m_nDeathSoundChannel);
    stopSound(model ? model->shootSound() : nullptr, m_nShootSoundChannel);

    if (m_pDeathAnimation) {
        m_pDeathAnimation->reset();
        show(m_pDeathAnimation, true);
    } else {
        // With no death animation the character goes straight to Delete; the state is already
        // Dead, so setState accepts it.
        setState(RZPObjectStateDelete);
    }
}

void RZPObjectAssetCharacter::logDeath()
{
    // One line a death, for whoever made the level: which character, the frame (as a scripted
    // run counts its taps), where in the level, the distance the game over will show and why.
    const std::string cause = std::exchange(m_sDeathCause, std::string());
    const RZModelAsset* asset = m_pCharacterModel ? m_pCharacterModel->asset() : nullptr;
    // Falls back to "a character" when the model or its asset is missing.
    const std::string who = asset ? asset->logName() + " \"" + asset->name().m_sString + "\"" : "a character";
    char where[160];
    std::snprintf(where, sizeof where, " died at frame %u, at (%.0f, %.0f) in the level, run distance %d: ",
                  GEDirector::sharedDirector()->getTotalFrames(), static_cast<double>(getPosition().x),
                  static_cast<double>(getPosition().y), RZProgress::wholeDistance(RZProgress::runDistance()));
    // Whole: a cause naming a unit and its asset may run past what RZLog keeps.
    RZLogLine("[RZPObjectAssetCharacter] " + who + where + (cause.empty() ? "it was killed" : cause));
}

b2AABB RZPObjectAssetCharacter::physicsBoundingBox()
{
    // In fixed-position mode the box moves by the gap between the joint target and the body's
    // centre, so it covers where the body is being pulled: a target 2 m to the right shifts both
    // bounds 2 m right.
    b2AABB box = RZPObjectAsset::physicsBoundingBox();
    if (m_pMouseJoint && m_pBody) {
        const b2Vec2 shift = m_pMouseJoint->GetTarget() - m_pBody->GetWorldCenter();
        box.lowerBound += shift;
        box.upperBound += shift;
    }
    return box;
}

float RZPObjectAssetCharacter::damage()
{
    // Only an invincible character deals damage, a fixed 100.
    return m_bInvincible ? 100.0f : 0.0f;
}

bool RZPObjectAssetCharacter::isCastShadow()
{
    return m_pCharacterModel && m_pCharacterModel->isCastShadow();
}

bool RZPObjectAssetCharacter::isBatchNode()
{
    // True only when every existing animation among idle, shooting, jump and move is in batch
    // mode; the death animation is not checked, and none at all gives true.
    for (RZPAnimationObject* animation : {m_pIdleAnimation, m_pShootingAnimation, m_pJumpAnimation, m_pMoveAnimation})
        if (animation && !animation->isBatchMode())
            return false;
    return true;
}

void RZPObjectAssetCharacter::setHidden(bool hidden)
{
    // Hiding touches only idle and move; a jump, shooting or death animation that shows keeps
    // showing.
    if (hidden) {
        show(m_pIdleAnimation, false);
        show(m_pMoveAnimation, false);
        return;
    }
    // Shown again as it shows itself on the ground: the move animation while it moves (when that
    // has frames), else the idle one, unless a jump, shooting or death animation stands in for
    // them. A dead character keeps what its death shows.
    if (m_eState == RZPObjectStateDead || m_eState == RZPObjectStateDelete)
        return;
    const bool moveShows = hasFrames(m_pMoveAnimation) && (m_uFlags & RZPObjectAssetCharacterFlagMoving);
    const bool standIn = (hasFrames(m_pJumpAnimation) && isShowing(m_pJumpAnimation)) ||
                         (hasFrames(m_pShootingAnimation) && isShowing(m_pShootingAnimation));
    show(m_pMoveAnimation, moveShows);
    show(m_pIdleAnimation, !moveShows && !standIn);
}

void RZPObjectAssetCharacter::initPhysics(b2World* world)
{
    // A second call, or one without a world, does nothing.
    if (!world || m_pBody)
        return;
    RZPObjectAsset::initPhysics(world);
    // The joint target starts at the current position even when the base makes no body.
    m_obTargetPosition = m_obPosition;
    if (!m_pBody)
        return;
    // The base made a static body; the character needs a dynamic one, with a mass of at least 1.
    setBodyType(b2_dynamicBody);
    b2Filter filter;
    // Category 2 with mask 1 lets the character touch only category-1 fixtures. The shared
    // negative group means two character fixtures never collide with each other, and sensors are
    // turned off whatever the model's collision type says.
    filter.categoryBits = 2;
    filter.maskBits = 1;
    filter.groupIndex = -1;
    for (b2Fixture* fixture = m_pBody->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixture->SetFilterData(filter);
        fixture->SetSensor(false);
    }
    if (m_pGeneralSettings && m_pGeneralSettings->isFixedRotation())
        m_pBody->SetFixedRotation(true);

    // In fixed-position mode a static anchor at the origin holds a mouse joint that pulls the body
    // to the target position that update moves. Its maximum force of 10000 bounds how hard the
    // pull can be.
    if (isFixedPositionMode()) {
        b2BodyDef anchor;
        anchor.type = b2_staticBody;
        anchor.position.SetZero();
        m_pAnchorBody = world->CreateBody(&anchor);
        b2MouseJointDef joint;
        joint.bodyA = m_pAnchorBody;
        joint.bodyB = m_pBody;
        joint.target = rzToPhysics(m_obTargetPosition);
        joint.maxForce = 10000.0f;
        rzSetMouseJointSpring(joint, 10.0f, 1.0f);
        m_pMouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&joint));
    }
    makeBulletSpawner(world);
}

void RZPObjectAssetCharacter::makeBulletSpawner(b2World* world)
{
    RZModelAnimation* bullet = m_pCharacterModel ? m_pCharacterModel->bulletAnimation() : nullptr;
    // Built only once, and only when the bullet animation has at least one frame.
    if (!bullet || bullet->childrenCount() < 1 || m_pBulletModel)
        return;
    // Made-up models: this character keeps them for its spawner, and every bullet keeps the model
    // (which keeps the obstacle), so bullets still flying when the character goes stay whole.
    m_pBulletAsset = GERetained<RZModelAssetObstacle>::adopt(new RZModelAssetObstacle(bullet->name()));
    m_pBulletAsset->setIdleAnimation(bullet);
    m_pBulletAsset->setDamage(1.0f);
    m_pBulletModel = GERetained<RZModelObjectAssetUnit>::adopt(new BulletUnitModel(m_pBulletAsset));
    m_pBulletModel->setPosition(GEPointZero);
    m_pBulletModel->setZDepth(1000);
    // Bullets leave at 60 along x, one every 0.25 at the spawner's rate, pass through everything
    // and damage enemies.
    m_pBulletModel->setLinearVelocity(GEPoint(60.0f, 0.0f));
    m_pBulletModel->setSpawnRate(0.25f);
    m_pBulletModel->setCollisionType("kNoCollision");
    m_pBulletModel->setDestroyType("kDestroyEnemyCollision");
    m_pBulletModel->setSpawnAction("kShootingSpawning");
    m_pBulletModel->setSpawner(true);

    RZPObjectAsset* spawner = RZPObjectMaker::create(m_pBulletModel);
    if (!spawner)
        return;
    // The retain keeps the spawner alive while it moves between parents. It sits under the camera
    // node for initPhysics, as the scene places every object, and is then moved under the
    // character so it follows it. m_pCharacterModel cannot be null here, since the bullet
    // animation came from it.
    spawner->retain();
    spawner->setSpawner(true);
    RZPInputController::shared()->associateSpawnerWithCharacter(spawner, this);
    if (m_pCameraNode)
        m_pCameraNode->addChild(spawner, m_pCharacterModel->zDepth());
    spawner->setCameraNode(m_pCameraNode);
    spawner->initPhysics(world);
    // Typed as a character after its physics exist; preSolve lets contacts with such units and
    // with spawners pass through.
    spawner->setType(RZPObjectTypeCharacter);
    if (m_pCameraNode)
        spawner->removeFromParentAndCleanup(false);
    addChild(spawner);
    spawner->release();
}

void RZPObjectAssetCharacter::beginContact(RZPObjectAsset* other, b2Contact* contact)
{
    RZPObjectAsset::beginContact(other, contact);
}

void RZPObjectAssetCharacter::preSolve(RZPObjectAsset* other, b2Contact* contact, const b2Manifold*)
{
    if (!contact)
        return;
    // A dead or busy character passes through everything, ground included.
    if (m_eState == RZPObjectStateDead || m_eState == RZPObjectStateBusy) {
        contact->SetEnabled(false);
        return;
    }
    if (!other)
        return;
    // A ghost passes through what destroys characters; the ground and the walls stay solid.
    if (isGhost() && (other->destroyType() == RZPObjectAssetDestroyCharacters ||
                      other->destroyType() == RZPObjectAssetDestroyAll)) {
        contact->SetEnabled(false);
        return;
    }
    // Destroy rules run before the pass-through test below, so bullets and spawners still deal and
    // take damage.
    if (m_nDestroyType != RZPObjectAssetDestroyNone || other->destroyType() != RZPObjectAssetDestroyNone)
        performDestroyCollision(this, other);
    if ((other->hasType(RZPObjectTypeCharacter) && other->hasType(RZPObjectTypeUnit)) || other->isSpawner()) {
        contact->SetEnabled(false);
        return;
    }
    // The world manifold is kept for later reads. Friction scales with how flat the contact is: a
    // floor normal (0, 1) gives the full platform friction, a wall normal (1, 0) gives none, and
    // normal x 0.6 gives 40%.
    contact->GetWorldManifold(&m_worldManifold);
    const float platformFriction = m_pGeneralSettings ? m_pGeneralSettings->platformFriction() : 0.0f;
    contact->SetFriction((1.0f - std::fabs(m_worldManifold.normal.x)) * platformFriction);
}

void RZPObjectAssetCharacter::setMoveVector(const GEPoint& vector)
{
    m_obMoveVector = vector;
    // A zero vector only clears the moving flag and leaves the animations as they are.
    if (vector.x == 0.0f && vector.y == 0.0f) {
        m_uFlags &= ~RZPObjectAssetCharacterFlagMoving;
        return;
    }
    m_uFlags |= RZPObjectAssetCharacterFlagMoving;
    if (m_pGeneralSettings && m_pGeneralSettings->autoImageDirection()) {
        // The ±0.1 dead zone keeps small stick noise from flipping the image; the sign of scale x
        // is taken as the facing.
        if ((vector.x > 0.1f && getScaleX() < 0.0f) || (vector.x < -0.1f && getScaleX() > 0.0f))
            setScaleX(-getScaleX());
    }
    if (m_eState == RZPObjectStateBusy)
        return;
    // The move animation shows only when the vertical part is larger: (0.2, 0.9) shows it, (1, 0)
    // shows idle.
    const bool moveShows = hasFrames(m_pMoveAnimation) && std::fabs(vector.y) > std::fabs(vector.x);
    show(m_pMoveAnimation, moveShows);
    show(m_pIdleAnimation, !moveShows);
}

void RZPObjectAssetCharacter::actionJumpPressed()
{
    RZModelGeneralSettings* settings = m_pGeneralSettings;
    const bool grounded = m_uFlags & RZPObjectAssetCharacterFlagGrounded;
    // Ground-only jumping refuses a first jump in the air, but once a jump has been counted
    // further presses pass this test and fall to the counter below.
    if (settings && settings->isUpForceFromGround() && !grounded && m_nJumpCount == 0)
        return;
    const float counter = settings ? settings->upForceCounter() : 0.0f;
    // A counter of 0 allows unlimited jumps. A counter of 2 refuses a third press until a landing
    // resets the count.
    if (counter > 0.0f && static_cast<float>(m_nJumpCount) >= counter)
        return;
    m_fJumpTimer = 0.0f;
    m_nJumpCount++;
    m_uFlags |= RZPObjectAssetCharacterFlagJumpHeld;
    // Marks the take-off so updateGroundedState does not land the character on the ground it is
    // leaving.
    m_bTakingOff = true;
    setState(RZPObjectStateJump);
}

void RZPObjectAssetCharacter::actionJumpReleased()
{
    // Letting go ends the up force early; the jump otherwise stops at upForceDuration.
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

void RZPObjectAssetCharacter::setShooting(bool shooting)
{
    if (shooting) {
        m_uFlags |= RZPObjectAssetCharacterFlagShooting;
        setState(RZPObjectStateShooting);
    } else {
        m_uFlags &= ~RZPObjectAssetCharacterFlagShooting;
        setState(RZPObjectStateRest);
    }
}

void RZPObjectAssetCharacter::setInvincibilityMode(bool invincible)
{
    // Checked by setState, which then ignores Dead, and by damage.
    m_bInvincible = invincible;
}

void RZPObjectAssetCharacter::setGhostMode(bool ghost)
{
    // Counted, so overlapping ghost periods each need their own end; the count never goes below
    // zero.
    if (ghost)
        m_nGhosts++;
    else if (m_nGhosts > 0)
        m_nGhosts--;
}

// Adds to the target position in fixed-position mode and to the move vector otherwise,
// accumulating rather than replacing. Without settings the speed is zero and nothing changes.
void RZPObjectAssetCharacter::move(float a, float b)
{
    const GEPoint speed = m_pGeneralSettings ? m_pGeneralSettings->moveSpeed() : GEPointZero;
    GEPoint& point = isFixedPositionMode() ? m_obTargetPosition : m_obMoveVector;
    point.x += a * speed.x;
    point.y += b * speed.y;
}

void RZPObjectAssetCharacter::applyForce(float a, float b)
{
    // In fixed-position mode the values go through move; otherwise they replace the body's linear
    // velocity outright.
    if (isFixedPositionMode()) {
        move(a, b);
        return;
    }
    if (m_pBody)
        m_pBody->SetLinearVelocity(b2Vec2(a, b));
}

// Teleports the body and moves every body jointed to it (the anchor in fixed-position mode) by the
// same offset, so the joint does not pull it back. The joint target itself is not moved. A point
// rzIsPhysicsPoint rejects or a locked world leaves everything where it was.
void RZPObjectAssetCharacter::setPhysicsPosition(const GEPoint& position)
{
    if (!m_pBody)
        return;
    const b2Vec2 target = rzToPhysics(position);
    if (!rzIsPhysicsPoint(target) || rzIsWorldLocked(m_pBody->GetWorld())) {
        RZLog("[RZPObjectAssetCharacter] physics position (%f, %f) refused", position.x, position.y);
        return;
    }
    const b2Vec2 offset = target - m_pBody->GetPosition();
    m_pBody->SetTransform(target, m_pBody->GetAngle());
    for (b2JointEdge* edge = m_pBody->GetJointList(); edge; edge = edge->next) {
        b2Body* other = edge->other;
        if (other && other != m_pBody)
            other->SetTransform(other->GetPosition() + offset, other->GetAngle());
    }
}

void RZPObjectAssetCharacter::setTargetPosition(const GEPoint& position)
{
    m_obTargetPosition = position;
}

void RZPObjectAssetCharacter::setGrounded(bool grounded)
{
    // Leaving the ground only clears the flag; the jump count is not touched.
    if (!grounded) {
        m_uFlags &= ~RZPObjectAssetCharacterFlagGrounded;
        return;
    }
    // Every grounded frame resets the jump count, not only the landing one.
    m_nJumpCount = 0;
    // Landing is the change from not grounded to grounded: it plays the ground sound and applies
    // the bounce velocity (unless dead), then picks active or rest; setState refuses that choice
    // for a dead character.
    if (!(m_uFlags & RZPObjectAssetCharacterFlagGrounded)) {
        if (m_eState != RZPObjectStateDead && m_eState != RZPObjectStateDelete) {
            if (RZModelSound* sound = m_pCharacterModel ? m_pCharacterModel->groundCollisionSound() : nullptr)
                sound->play(false);
            const GEPoint bounce = m_pGeneralSettings ? m_pGeneralSettings->bounceForce() : GEPointZero;
            if ((bounce.x != 0.0f || bounce.y != 0.0f) && m_pBody)
                m_pBody->SetLinearVelocity(b2Vec2(bounce.x, bounce.y));
        }
        setState((m_uFlags & RZPObjectAssetCharacterFlagMoving) ? RZPObjectStateActive : RZPObjectStateRest);
    }
    m_uFlags |= RZPObjectAssetCharacterFlagGrounded;
}

void RZPObjectAssetCharacter::updateGroundedState()
{
    b2Fixture* fixture = m_pBody ? m_pBody->GetFixtureList() : nullptr;
    b2AABB box;
    // With no fixture or box, the character counts as in the air and forgets its ground.
    if (!fixture || !rzFixtureAABB(fixture, 0, &box)) {
        m_groundAsset.reset();
        setGrounded(false);
        return;
    }
    const float t = m_pGeneralSettings ? m_pGeneralSettings->jumpGroundThreshold() : 0.0f;
    b2World* world = m_pBody->GetWorld();
    RZPObjectAssetCharacterRaycastCallback callback(this);
    // Two diagonal rays cross the bottom edge, each from t above it on one side to t below it on
    // the other; the mirrored ray runs only when the first misses. For example, a box x 1..2 with
    // bottom 0 and t 0.1 casts (1, 0.1)→(2, -0.1), then (2, 0.1)→(1, -0.1). These are metres.
    rzRayCast(world, &callback, b2Vec2(box.lowerBound.x, box.lowerBound.y + t),
              b2Vec2(box.upperBound.x, box.lowerBound.y - t));
    if (!callback.asset)
        rzRayCast(world, &callback, b2Vec2(box.upperBound.x, box.lowerBound.y + t),
                  b2Vec2(box.lowerBound.x, box.lowerBound.y - t));
    RZPObjectAsset* hit = callback.asset;
    if (!hit) {
        m_groundAsset.reset();
        m_bTakingOff = false;
        setGrounded(false);
        return;
    }
    // A jump that still touches its ground lands only once it is no longer held and no longer
    // rises from that ground (a blocked jump, or one that falls back at once).
    b2Body* groundBody = hit->bodyPhysics();
    const b2Vec2 groundVelocity =
        groundBody ? groundBody->GetLinearVelocityFromWorldPoint(m_pBody->GetPosition()) : b2Vec2(0.0f, 0.0f);
    // Speed is measured against the ground's own velocity at the character, so a platform carrying
    // it upward does not count as rising; the take-off threshold is 0.1 m/s.
    const bool rising = m_pBody->GetLinearVelocity().y - groundVelocity.y > kTakeOffRiseSpeed;
    if (m_bTakingOff && !(m_uFlags & RZPObjectAssetCharacterFlagJumpHeld) && !rising)
        m_bTakingOff = false;
    // One begin per ground contact: the ray finds the same ground every frame, and a begin each
    // frame would, for one, make collision motors add their push again and again.
    retain();
    // A new ground clears m_bGroundBegun, so the character's own beginContact can run once for it
    // below.
    if (!m_groundAsset.refersTo(hit)) {
        m_groundAsset = hit;
        m_bGroundBegun = false;
        hit->retain();
        hit->beginContact(this, nullptr);
        hit->release();
    }
    // The one-way test is taken again each frame: a character that rises through a one-way
    // platform lands on it once it is above.
    RZPObjectAsset* ground = m_groundAsset.get();
    bool passed = false;
    if (ground) {
        // A unit answers its own collisionTest against this character; other objects answer
        // isCollisionTestPassed.
        auto* unit = dynamic_cast<RZPObjectAssetUnit*>(ground);
        passed = unit ? unit->collisionTest(this) : ground->isCollisionTestPassed();
    }
    // Only ground that passes the test, collides with characters and is no decoration begins
    // contact or lands the character.
    if (ground && passed && ground->collisionType() == RZPObjectAssetCollisionCharacter &&
        ground->assetType() != RZPObjectAssetTypeDecoration) {
        if (!m_bGroundBegun) {
            m_bGroundBegun = true;
            beginContact(ground, nullptr);
        }
        // Rising past a platform (through a one-way one, or grazing an edge) is no landing: it
        // would give back the jumps already used in the air.
        if (!m_bTakingOff && !rising)
            setGrounded(true);
    }
    release();
}

void RZPObjectAssetCharacter::jumpAnimationDidEnd()
{
    // Hands the picture back to idle once a one-shot jump animation ends.
    show(m_pJumpAnimation, false);
    show(m_pIdleAnimation, true);
}

void RZPObjectAssetCharacter::deathAnimationDidEnd()
{
    // Only a character still in Dead moves on to Delete; one already deleted stays as it is.
    if (m_eState == RZPObjectStateDead)
        setState(RZPObjectStateDelete);
}
