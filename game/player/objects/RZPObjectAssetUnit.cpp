/*
 * Runs a level unit (platform, enemy, decoration or other) whose kinds, velocities, health and
 * spawn settings are read from its model when it is built. The idle animation is advanced while
 * the unit rests and the death animation while it is dead; a missing death animation sends the
 * unit straight to deletion. wakeUp only sets a request, and the next update turns the static body
 * into a moving one. Spawners build copies of their own model by timer, by distance travelled or
 * through the input controller. One-way collision results are kept per contact from beginContact
 * until endContact, and preSolve consults them on every step.
 */
#include "game/player/objects/RZPObjectAssetUnit.h"

#include <cmath>

#include "engine/base/GEArray.h"
#include "game/model/RZLog.h"
#include "game/model/RZRandom.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZSpriteUtils.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectMaker.h"
#include "game/player/objects/RZPScreenProtocol.h"

using namespace ge;

namespace {

// value + variable x (2u - 1), u a fresh draw of the game's generator in [0, 1).
float variated(float value, float variable)
{
    const float u = static_cast<float>(rzRandom()) / 2147483648.0f;
    // With value 10 and variable 2 the result lies in [8, 12); a variable of 0 returns the value
    // unchanged but still consumes one draw.
    return value + variable * (2.0f * u - 1.0f);
}

// Kinds the switch does not list fall back to the "other" type; the next two helpers map their
// unlisted kinds to "none" in the same way.
int32_t assetTypeOf(RZUnitObjectType kind)
{
    switch (kind) {
    case RZUnitObjectType::Platform:
        return RZPObjectAssetTypePlatform;
    case RZUnitObjectType::Enemy:
        return RZPObjectAssetTypeEnemy;
    case RZUnitObjectType::Decoration:
        return RZPObjectAssetTypeDecoration;
    default:
        return RZPObjectAssetTypeOther;
    }
}

int32_t destroyTypeOf(RZUnitDestroy kind)
{
    switch (kind) {
    case RZUnitDestroy::Character:
        return RZPObjectAssetDestroyCharacters;
    case RZUnitDestroy::Enemy:
        return RZPObjectAssetDestroyEnemies;
    case RZUnitDestroy::All:
        return RZPObjectAssetDestroyAll;
    default:
        return RZPObjectAssetDestroyNone;
    }
}

int32_t wakeUpTypeOf(RZUnitWakeUp kind)
{
    switch (kind) {
    case RZUnitWakeUp::ByDistance:
        return RZPObjectAssetWakeUpByDistance;
    case RZUnitWakeUp::ByCollision:
        return RZPObjectAssetWakeUpByCollision;
    default:
        return RZPObjectAssetWakeUpNone;
    }
}

// Midpoint of the box: lower (0, 0) and upper (4, 2) give (2, 1).
GEPoint boxCentre(const b2AABB& box)
{
    return GEPoint((box.lowerBound.x + box.upperBound.x) / 2.0f, (box.lowerBound.y + box.upperBound.y) / 2.0f);
}

} // namespace

// Without a model every field keeps these defaults. The collision test starts as passed, so a unit
// with no recorded contact collides normally.
RZPObjectAssetUnit::RZPObjectAssetUnit(RZModelObjectAssetUnit* model)
    : RZPObjectAsset(model), m_pUnitModel(model), m_nWakeUpSoundChannel(-1), m_nDeathSoundChannel(-1),
      m_fHealth(0.0f), m_fSleepDistance(0.0f),
      m_bWakeRequest(false), m_bCollisionTestPassed(true), m_bSpawnAutoRotate(false)
{
    m_uType = RZPObjectTypeUnit;
    if (!model)
        return;
    m_nAssetType = assetTypeOf(model->objectKind());
    m_bFixedMovement = model->movementKind() == RZUnitMovement::Fixed;
    // Each variated call takes a fresh draw from the shared generator, so reordering these calls
    // changes which values a given random sequence produces.
    if (m_bFixedMovement) {
        // The angular value is drawn first, then x, then y.
        m_fAngularVelocity = variated(model->angularVelocity(0.0f), model->angularVelocityVariable());
        const GEPoint linear = model->linearVelocity(0.0f);
        const GEPoint variable = model->linearVelocityVariable();
        const float x = variated(linear.x, variable.x);
        const float y = variated(linear.y, variable.y);
        m_obLinearVelocity = GEPoint(x, y);
    }
    m_nCollisionType = model->collisionKind() == RZUnitCollision::Character ? RZPObjectAssetCollisionCharacter
                                                                              : RZPObjectAssetCollisionNone;
    m_nDestroyType = destroyTypeOf(model->destroyKind());
    m_nWakeUpType = wakeUpTypeOf(model->wakeUpKind());
    m_nSleepType = model->sleepKind() == RZUnitSleep::ByDistance ? RZPObjectAssetSleepByDistance : RZPObjectAssetSleepNone;
    m_bDistanceBasedSpawning = model->spawnTriggerKind() == RZUnitSpawnTrigger::ByDistance;
    m_fSpawnDistance = model->spawnDistance();
    m_fHealth = model->health();
    m_fSleepDistance = model->sleepDistanceVariated();
    m_bSpawnAutoRotate = model->spawnAutoRotate();

    // The idle animation is updated by its owner, so it only moves when update advances it.
    // updateContentRect reads this animation and must therefore run after it is created.
    if (RZModelAnimation* idle = model->idleAnimation()) {
        m_pIdleAnimation.set(RZPAnimationObject::create(idle, this, true));
        m_pIdleAnimation->setUpdatedByOwner(true);
        addChild(m_pIdleAnimation, getZOrder());
    }
    updateContentRect();
}

RZPObjectAssetUnit::~RZPObjectAssetUnit() = default;

void RZPObjectAssetUnit::update(float dt)
{
    RZPObjectAsset::update(dt);

    // At most one animation advances per frame, chosen by state; in any other state neither moves.
    if (m_eState == RZPObjectStateDead && m_pDeathAnimation)
        m_pDeathAnimation->advance(dt);
    else if (m_eState == RZPObjectStateRest && m_pIdleAnimation)
        m_pIdleAnimation->advance(dt);

    // The request is consumed exactly once. Changing the body type here rather than inside wakeUp
    // keeps it out of beginContact, which runs while Box2D's world is locked.
    if (m_bWakeRequest) {
        m_bWakeRequest = false;
        if (m_pBody) {
            if (m_bFixedMovement) {
                // Units that destroy enemies or everything become dynamic bullets so continuous
                // collision catches fast hits; the rest become kinematic. Both ignore gravity and
                // cannot be spun by contacts.
                const bool bullet = m_nDestroyType == RZPObjectAssetDestroyEnemies || m_nDestroyType == RZPObjectAssetDestroyAll;
                setBodyType(bullet ? b2_dynamicBody : b2_kinematicBody);
                m_pBody->SetBullet(bullet);
                m_pBody->SetFixedRotation(true);
                m_pBody->SetGravityScale(0.0f);
            } else {
                setBodyType(b2_dynamicBody);
                // A physics unit draws a fresh push in its own frame and rotates it by the body
                // angle. At an angle of pi/2, (1, 0) becomes (0, 1). The push is added to the
                // current velocity, while the angular velocity replaces it; non-finite results are
                // skipped.
                const GEPoint linear = m_pUnitModel->linearVelocity(0.0f);
                const GEPoint variable = m_pUnitModel->linearVelocityVariable();
                const float x = variated(linear.x, variable.x);
                const float y = variated(linear.y, variable.y);
                const b2Vec2 push = b2Mul(b2Rot(m_pBody->GetAngle()), b2Vec2(x, y));
                if (std::isfinite(push.x) && std::isfinite(push.y))
                    m_pBody->SetLinearVelocity(m_pBody->GetLinearVelocity() + push);
                const float angular = variated(m_pUnitModel->angularVelocity(0.0f), m_pUnitModel->angularVelocityVariable());
                if (std::isfinite(angular))
                    m_pBody->SetAngularVelocity(angular);
            }
        }
    }

    if (m_eState == RZPObjectStateDead && m_pBody) {
        // The dead unit falls through everything.
        for (b2Fixture* fixture = m_pBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->SetSensor(true);
    }

    if (m_bSpawnEnabled && m_bSpawner && m_bWokenUp) {
        if (m_bDistanceBasedSpawning) {
            const GEAffineTransform t = nodeToParentTransform();
            const GEPoint p(t.tx, t.ty);
            const GEPoint delta(p.x - m_obLastSpawnPosition.x, p.y - m_obLastSpawnPosition.y);
            // A new copy is made each time the spawner has moved more than the spawn distance
            // since the last one. With auto-rotate, moving straight up (delta (0, d)) gives atan2
            // = pi/2 and an angle of 0, so copies line up with the travel direction.
            if (std::sqrt(delta.x * delta.x + delta.y * delta.y) > m_fSpawnDistance) {
                const float angle = m_bSpawnAutoRotate ? std::atan2(delta.y, delta.x) - static_cast<float>(M_PI) / 2.0f : 0.0f;
                spawnObject(-angle);
                m_obLastSpawnPosition = p;
                m_fSpawnTimer = 0.0f;
            }
        } else {
            // The timer is reloaded with the spawn rate at each spawn. With a rate of 0.5 and dt
            // of 0.1 a copy appears roughly every half second; a rate of 0 spawns on every frame.
            if (m_fSpawnTimer <= 0.0f) {
                m_fSpawnTimer = m_pUnitModel ? m_pUnitModel->spawnRate() : 0.0f;
                spawnObject(0.0f);
            }
            if (m_fSpawnTimer > 0.0f)
                m_fSpawnTimer -= dt;
        }
    }
}

void RZPObjectAssetUnit::setZOrder(int zOrder)
{
    RZPObjectAsset::setZOrder(zOrder);
    if (m_pIdleAnimation)
        m_pIdleAnimation->setZOrder(zOrder);
}

// Setting the current state again does nothing. The retain/release pair keeps this object
// referenced while the base and the nested setState(Delete) below run.
void RZPObjectAssetUnit::setState(RZPObjectState state)
{
    if (state == m_eState)
        return;
    retain();
    RZPObjectAsset::setState(state);
    if (state == RZPObjectStateDelete) {
        if (m_pDeathAnimation)
            m_pDeathAnimation->removeFromParent();
        if (RZModelSound* sound = m_pUnitModel ? m_pUnitModel->wakeUpSound() : nullptr)
            sound->stop(m_nWakeUpSoundChannel);
    } else if (state == RZPObjectStateDead) {
        if (m_pIdleAnimation)
            m_pIdleAnimation->removeFromParent();
        // The death animation is built only once, with deathAnimationDidEnd as its end callback.
        // Without a model animation the unit is deleted at once, but the death sound is still
        // played afterwards.
        RZModelAnimation* death = m_pUnitModel ? m_pUnitModel->deathAnimation() : nullptr;
        if (death && !m_pDeathAnimation) {
            m_pDeathAnimation.set(RZPAnimationObject::create(death, this, true));
            m_pDeathAnimation->setUpdatedByOwner(true);
            m_pDeathAnimation->setZOrder(getZOrder());
            m_pDeathAnimation->setAnimationCallback(this, void_selector(RZPObjectAssetUnit::deathAnimationDidEnd));
            addChild(m_pDeathAnimation, getZOrder());
        } else if (!death) {
            setState(RZPObjectStateDelete);
        }
        if (RZModelSound* sound = m_pUnitModel ? m_pUnitModel->deathSound() : nullptr)
            m_nDeathSoundChannel = sound->play(false);
    }
    release();
}

GERect RZPObjectAssetUnit::contentRect()
{
    // The base places a square on the unit's position in the camera node's space.
    const GERect square = RZPObject::contentRect();
    // m_obContentRect is centred on the origin, so the result is centred on the square. A midpoint
    // of (100, 50) with 40×20 content gives origin (80, 40).
    return GERect(square.getMidX() + m_obContentRect.origin.x, square.getMidY() + m_obContentRect.origin.y,
                  m_obContentRect.size.width, m_obContentRect.size.height);
}

void RZPObjectAssetUnit::wakeUp()
{
    if (m_bWokenUp)
        return;
    m_bWokenUp = true;
    if (RZModelSound* sound = m_pUnitModel ? m_pUnitModel->wakeUpSound() : nullptr)
        m_nWakeUpSoundChannel = sound->play(false);
    const RZUnitMovement movement = m_pUnitModel ? m_pUnitModel->movementKind() : RZUnitMovement::Unknown;
    const bool moves = movement == RZUnitMovement::Physics || movement == RZUnitMovement::Fixed;
    // Only a static body whose model moves, by physics or fixed, is set to wake; a spawner stays
    // where it is.
    if (m_pBody && moves && m_pBody->GetType() == b2_staticBody && !m_bSpawner)
        m_bWakeRequest = true;
}

void RZPObjectAssetUnit::setSpawner(bool spawner)
{
    RZPObjectAsset::setSpawner(spawner);
    if (!spawner) {
        if (m_pIdleAnimation)
            m_pIdleAnimation->setVisible(true);
        if (m_pDeathAnimation)
            m_pDeathAnimation->setVisible(true);
        return;
    }
    // A spawner hides its animations. Permanent spawning starts at once, the two shooting kinds
    // register for the shoot action and differ only in whether the timer resets on enable, and
    // jumping registers for the jump action.
    if (m_pIdleAnimation)
        m_pIdleAnimation->setVisible(false);
    if (m_pDeathAnimation)
        m_pDeathAnimation->setVisible(false);
    switch (m_pUnitModel ? m_pUnitModel->spawnActionKind() : RZUnitSpawnAction::Unknown) {
    case RZUnitSpawnAction::Permanent:
        setSpawnEnabled(true);
        break;
    case RZUnitSpawnAction::Shooting:
        m_bResetTimerOnEnable = true;
        RZPInputController::shared()->addSpawner(this, RZPInputControllerActionShoot);
        break;
    case RZUnitSpawnAction::SingleShooting:
        m_bResetTimerOnEnable = false;
        RZPInputController::shared()->addSpawner(this, RZPInputControllerActionShoot);
        break;
    case RZUnitSpawnAction::Jumping:
        RZPInputController::shared()->addSpawner(this, RZPInputControllerActionJump);
        break;
    default:
        break;
    }
}

float RZPObjectAssetUnit::damage()
{
    return m_pUnitModel ? m_pUnitModel->damage() : 0.0f;
}

float RZPObjectAssetUnit::health()
{
    return m_fHealth;
}

void RZPObjectAssetUnit::setHealth(float health)
{
    m_fHealth = health;
}

// Only units that collide cast a shadow.
bool RZPObjectAssetUnit::isCastShadow()
{
    return m_nCollisionType != RZPObjectAssetCollisionNone;
}

bool RZPObjectAssetUnit::isBatchNode()
{
    return !m_pIdleAnimation || m_pIdleAnimation->isBatchMode();
}

void RZPObjectAssetUnit::setHidden(bool hidden)
{
    // Only the animations are hidden; the body and its contacts stay.
    if (m_pIdleAnimation)
        m_pIdleAnimation->setVisible(!hidden);
    if (m_pDeathAnimation)
        m_pDeathAnimation->setVisible(!hidden);
}

void RZPObjectAssetUnit::initPhysics(b2World* world)
{
    // A unit without an idle animation gets no body at all.
    if (!m_pIdleAnimation)
        return;
    // A unit that never wakes, has zero velocities, moves fixed, and neither collides nor destroys
    // is pure decoration, so no body is built for it.
    const bool still = m_nWakeUpType == RZPObjectAssetWakeUpNone && m_fAngularVelocity == 0.0f &&
                       m_obLinearVelocity.x == 0.0f && m_obLinearVelocity.y == 0.0f && m_bFixedMovement &&
                       m_nCollisionType == RZPObjectAssetCollisionNone && m_nDestroyType == RZPObjectAssetDestroyNone;
    if (still)
        return;
    RZPObjectAsset::initPhysics(world);
    // A spawner's fixtures become sensors, so the spawner itself does not collide.
    if (m_pBody && m_bSpawner)
        for (b2Fixture* fixture = m_pBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->SetSensor(true);
}

void RZPObjectAssetUnit::beginContact(RZPObjectAsset* other, b2Contact* contact)
{
    RZPObjectAsset::beginContact(other, contact);
    if (!other || other->state() == RZPObjectStateDead || other->state() == RZPObjectStateDelete)
        return;
    // Either side having a destroy type is enough to run the destroy collision.
    if (m_nDestroyType != RZPObjectAssetDestroyNone || other->destroyType() != RZPObjectAssetDestroyNone)
        performDestroyCollision(this, other);
    if (other->hasType(RZPObjectTypeCharacter) && m_pBody && m_pBody->GetType() == b2_staticBody &&
        m_nWakeUpType == RZPObjectAssetWakeUpByCollision)
        wakeUp();
    // The one-way result is stored against this contact, so preSolve can keep applying it for as
    // long as the contact lasts.
    if (m_nCollisionType != RZPObjectAssetCollisionNone) {
        m_bCollisionTestPassed = collisionTest(other);
        if (contact)
            setContactTest(contact, m_bCollisionTestPassed);
    }
}

void RZPObjectAssetUnit::endContact(RZPObjectAsset*, b2Contact* contact)
{
    // Removing the entry matters because a stale entry could match a later contact at the same
    // address.
    for (auto it = m_collisionTests.begin(); it != m_collisionTests.end(); ++it) {
        if (it->first == contact) {
            m_collisionTests.erase(it);
            return;
        }
    }
}

void RZPObjectAssetUnit::preSolve(RZPObjectAsset* other, b2Contact* contact, const b2Manifold*)
{
    if (!other || !contact)
        return;
    // Box2D re-enables contacts on every step, so a failed test or a dead or deleted partner must
    // disable the contact again in each preSolve.
    if (!contactTest(contact) || other->state() == RZPObjectStateDead || other->state() == RZPObjectStateDelete) {
        contact->SetEnabled(false);
        return;
    }
    if (m_nDestroyType != RZPObjectAssetDestroyNone || other->destroyType() != RZPObjectAssetDestroyNone)
        performDestroyCollision(this, other);
    // Linked units and fixed-movement units pass through their parent.
    if ((m_bLinked || m_bFixedMovement) && other == m_pParent)
        contact->SetEnabled(false);
}

bool RZPObjectAssetUnit::contactTest(const b2Contact* contact) const
{
    for (const auto& entry : m_collisionTests)
        if (entry.first == contact)
            return entry.second;
    // A contact with no recorded test counts as passed.
    return true;
}

void RZPObjectAssetUnit::setContactTest(const b2Contact* contact, bool passed)
{
    for (auto& entry : m_collisionTests) {
        if (entry.first == contact) {
            entry.second = passed;
            return;
        }
    }
    m_collisionTests.emplace_back(contact, passed);
}

float RZPObjectAssetUnit::wakeUpDistance()
{
    switch (m_nWakeUpType) {
    case RZPObjectAssetWakeUpByCollision:
        return -3000.0f;
    case RZPObjectAssetWakeUpByDistance:
        // Without a model, a distance-woken unit uses 3000, the same value as the default case.
        return m_pUnitModel ? m_pUnitModel->wakeUpDistance() : 3000.0f;
    default:
        return 3000.0f;
    }
}

float RZPObjectAssetUnit::sleepDistance()
{
    // Units that do not sleep by distance report 0.
    return m_nSleepType == RZPObjectAssetSleepByDistance ? m_fSleepDistance : 0.0f;
}

void RZPObjectAssetUnit::updateContentRect()
{
    const GERect idle = m_pIdleAnimation ? m_pIdleAnimation->contentRect() : GERectZero;
    // Absolute scale keeps mirrored units positive: idle 40×20 at scaleX -2 gives a width of 80
    // and an origin of (-40, -10).
    const float width = idle.size.width * std::fabs(getScaleX());
    const float height = idle.size.height * std::fabs(getScaleY());
    m_obContentRect = GERect(-width / 2.0f, -height / 2.0f, width, height);
}

RZModelObjectAsset* RZPObjectAssetUnit::model()
{
    return RZPObjectAsset::model();
}

bool RZPObjectAssetUnit::isCollisionTestPassed()
{
    return m_bCollisionTestPassed;
}

void RZPObjectAssetUnit::spawnObject(float angle)
{
    // The copy is built from this unit's own model. It is marked as spawned and made a non-spawner
    // so it cannot spawn copies itself, and the scene adds it relative to this unit with the given
    // angle.
    RZPObjectAsset* object = RZPObjectMaker::create(m_pUnitModel);
    if (!object)
        return;
    object->setType(object->type() | RZPObjectTypeSpawned);
    object->setSpawner(false);
    // The model's position is where the spawner itself was placed: a copy starts at the spawner's
    // place (its own rotation and scale still compose with the spawner's), not that far again.
    object->setPosition(GEPointZero);
    object->setZOrder(getZOrder());
    if (RZPSceneProtocol* scene = RZPSceneProtocol::running())
        scene->addAsset(object, this, angle);
}

bool RZPObjectAssetUnit::collisionTest(RZPObjectAsset* other)
{
    RZModelPolygon* a = m_pModel ? m_pModel->collisionShape() : nullptr;
    RZModelObjectAsset* otherModel = other ? other->model() : nullptr;
    RZModelPolygon* b = otherModel ? otherModel->collisionShape() : nullptr;
    // Without both collision shapes, or when this unit's one-way vector is zero, the contact
    // always collides.
    if (!a || !b)
        return true;
    const GEPoint va = a->oneWayCollisionVector();
    if (va.x == 0.0f && va.y == 0.0f)
        return true;
    const GEPoint vb = b->oneWayCollisionVector();
    // w is the sum of both one-way vectors scaled by 100. This unit's point is moved against w
    // from its box centre and the other's point along it, and both are passed through fitVector
    // with their boxes.
    const GEPoint w((va.x + vb.x) * 100.0f, (va.y + vb.y) * 100.0f);

    const b2AABB ownBox = physicsBoundingBox();
    const b2AABB otherBox = other->physicsBoundingBox();
    const GEPoint c1 = boxCentre(ownBox);
    const GEPoint c2 = boxCentre(otherBox);
    const GEPoint p1 = fitVector(GEPoint(c1.x - w.x, c1.y - w.y), ownBox);
    const GEPoint p2 = fitVector(GEPoint(c2.x + w.x, c2.y + w.y), otherBox);
    // Both points are projected onto the line through their midpoint along w; the separation of
    // the projections is then measured in the w direction.
    const GEPoint m((p1.x + p2.x) / 2.0f, (p1.y + p2.y) / 2.0f);
    const GEPoint lineA(m.x + w.x, m.y + w.y);
    const GEPoint lineB(m.x - w.x, m.y - w.y);
    const GEPoint q1 = RZSpriteUtils::projectPointOnLine(lineA, lineB, p1);
    const GEPoint q2 = RZSpriteUtils::projectPointOnLine(lineA, lineB, p2);
    // In metres: up to one metre of overlap against the one-way direction still collides.
    return signedLength(GEPoint(q1.x - q2.x, q1.y - q2.y), w) >= -1.0f;
}

void RZPObjectAssetUnit::deathAnimationDidEnd()
{
    // The callback deletes the unit only if it is still dead when the animation ends.
    if (m_eState == RZPObjectStateDead)
        setState(RZPObjectStateDelete);
}
