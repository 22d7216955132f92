/*
 * Gives a placed model object its node transform, an optional Box2D body and its event
 * subscribers. The constructor places the node from the model's varied position, rotation and
 * scale, and initPhysics builds a static body with at most one fixture from the model's collision
 * shape. Each update runs components and children, sets the idle sound's volume from the distance
 * to the camera's centre, and wakes the object once the characters come within wakeUpDistance
 * along the gameplay direction. It then keeps node and body in step (a linked object drives its
 * body, otherwise the body drives the node) and turns a kill mark from performDestroyCollision
 * into state 4. Subscribers are called on each begin contact and at state 7, which is also passed
 * on to every child that is a runtime object.
 */
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/player/objects/RZPObjectAsset.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/GEArray.h"
#include "engine/base/GEObject.h"
#include "engine/nodes/GEDirector.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZSpriteUtils.h"
#include "game/model/objects/RZModelAsset.h"
#include "game/model/objects/RZModelObjectAsset.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/physics/RZPhysicsUnits.h"

using namespace ge;

namespace {

// Installed by the input controller (RZPInputController).
RZPObjectAsset::CharactersPosition s_charactersPosition = nullptr;

// The unit vector of v; a zero vector counts as (1, 0).
GEPoint unitOrRight(const GEPoint& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as !(length > 0) so that a NaN length falls back to (1, 0) as a zero length does.
    if (!(length > 0.0f))
        return GEPoint(1.0f, 0.0f);
    return GEPoint(v.x / length, v.y / length);
}

// The signed distance from c to p's foot on the line through c along g: negative when the foot
// lies on the other side than g (per component, within 0.05).
float signedDistanceAlong(const GEPoint& c, const GEPoint& g, const GEPoint& p)
{
    // A segment reaching 10000 units either side of c along g stands in for the whole line through
    // c.
    GEPoint a(c.x - 10000.0f * g.x, c.y - 10000.0f * g.y);
    GEPoint b(c.x + 10000.0f * g.x, c.y + 10000.0f * g.y);
    GEPoint foot = RZSpriteUtils::projectPointOnLine(a, b, p);
    // Example: c = (0, 0), g = (1, 0), p = (30, 40) gives foot (30, 0) and 30; p = (-30, 40) gives
    // -30.
    return RZPObjectAsset::signedLength(GEPoint(foot.x - c.x, foot.y - c.y), g);
}

} // namespace

RZPObjectAsset::RZPObjectAsset(RZModelObjectAsset* model)
    : m_nIdleSoundChannel(-1), m_pGeneralSettings(nullptr), m_nCollisionType(RZPObjectAssetCollisionNone),
      m_nDestroyType(RZPObjectAssetDestroyNone), m_nWakeUpType(RZPObjectAssetWakeUpNone),
      m_nSleepType(RZPObjectAssetSleepNone), m_fAngularVelocity(0.0f), m_bFixedMovement(false), m_bAsleep(false),
      m_fTravelled(0.0f), m_bLinked(false), m_bSpawnEnabled(false), m_fSpawnTimer(0.0f), m_bResetTimerOnEnable(true),
      m_fSpawnDistance(0.0f), m_uParentLevelSectionId(0), m_nAssetType(RZPObjectAssetTypeOther), m_pModel(model),
      m_bKilled(false), m_bDistanceBasedSpawning(false), m_uNextSubscriberSerial(1)
{
    // Falls back to the shared settings when the controller has no such model or it is of another
    // class.
    m_pGeneralSettings = geDynamicCast<RZModelGeneralSettings>(RZModelController::shared()->getModel("RZModelGeneralSettings"));
    if (!m_pGeneralSettings)
        m_pGeneralSettings = RZModelGeneralSettings::shared();
    if (m_pModel) {
        // The model's varied values are read once here; later the node moves through update and
        // the body.
        setPosition(m_pModel->positionVariated());
        setRotation(m_pModel->rotationVariated());
        GEPoint scale = m_pModel->scaleVariated();
        setScaleX(scale.x);
        setScaleY(scale.y);
    }
}

RZPObjectAsset::~RZPObjectAsset()
{
    // The body goes first; the base destructor then clears the weak anchor and deletes the
    // components.
    destroyBody();
    m_subscribers.clear();
}

void RZPObjectAsset::destroyBody()
{
    if (!m_pBody)
        return;
    b2World* world = m_pBody->GetWorld();
    if (rzIsWorldLocked(world)) {
        // Box2D cannot destroy a body while it steps; the body can no longer reach this object.
        RZLog("[RZPObjectAsset] body released while the world steps: left to the world");
        for (b2Fixture* fixture = m_pBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
            rzSetUserData<RZPObjectAsset>(fixture, nullptr);
        rzSetUserData<RZPObjectAsset>(m_pBody, nullptr);
    } else {
        world->DestroyBody(m_pBody);
    }
    // Cleared in both branches, so a second call returns at once and update skips all body work.
    setBodyPhysics(nullptr);
}

void RZPObjectAsset::update(float dt)
{
    // Components and children update before this object's sound, wake and body work.
    RZPObject::update(dt);
    updateIdleSound();

    // distance() is signed, so an object behind the characters (negative) always passes. With the
    // characters at x = 0 and direction (1, 0), an object at x = 800 wakes, while one at x = 1500
    // waits until the characters pass x = 500.
    if (!m_bWokenUp && distance() < wakeUpDistance())
        wakeUp();
    if (!m_pBody)
        return;

    // Static bodies are neither stopped nor scaled below.
    const bool moving = m_pBody->GetType() != b2_staticBody;
    // Nothing in this file clears m_bAsleep: once asleep the object stays still and its fixed
    // movement ends.
    if (!m_bAsleep && m_nSleepType == RZPObjectAssetSleepByDistance && m_fTravelled > sleepDistance())
        m_bAsleep = true;
    if (m_bAsleep && moving) {
        m_pBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_pBody->SetAngularVelocity(0.0f);
    }

    const bool fixedMovement = m_bFixedMovement && m_bWokenUp && !m_bAsleep;
    GEPoint velocity;
    if (fixedMovement) {
        // The fixed velocity turned by the node's rotation (clockwise degrees).
        const float angle = -getRotation() * kRZRadiansPerDegree;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        velocity = GEPoint(m_obLinearVelocity.x * c - m_obLinearVelocity.y * s,
                           m_obLinearVelocity.x * s + m_obLinearVelocity.y * c);
        // The distance grows by speed times dt times 32, the same factor that turns the velocity
        // into the node step and the body velocity below.
        m_fTravelled += std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y) * dt * 32.0f;
    }

    if (m_bLinked) {
        b2Vec2 position;
        float angle;
        if (m_pParent == m_pCameraNode || !m_pParent) {
            position = rzToPhysics(m_obPosition);
            angle = rzRotationToAngle(getRotation());
        } else {
            // The world's bodies live in the camera node's space, as the node of an object that
            // is not linked does.
            GEAffineTransform t = nodeToCameraTransform();
            position = rzToPhysics(GEPoint(t.tx, t.ty));
            // The rotation is read back from the combined matrix: atan2(c, d), or atan2(-b, a)
            // when d is 0, then negated.
            angle = -(t.d != 0.0f ? std::atan2(t.c, t.d) : std::atan2(-t.b, t.a));
        }
        // A position or angle that is not usable leaves the body at its last transform.
        if (rzIsPhysicsPoint(position) && std::isfinite(angle))
            m_pBody->SetTransform(position, angle);
        if (fixedMovement) {
            // The step does not use dt: each call moves the node by velocity * 32 / 60 and turns
            // it by the angular velocity / 60.
            setPosition(GEPoint(m_obPosition.x + velocity.x * 32.0f / 60.0f, m_obPosition.y + velocity.y * 32.0f / 60.0f));
            setRotation(getRotation() - m_fAngularVelocity / 60.0f);
        }
    } else {
        if (fixedMovement) {
            // Converted to metres with the same factor 32; the body then moves the node through
            // the two lines below.
            m_pBody->SetLinearVelocity(b2Vec2(velocity.x * kRZMetresPerPoint * 32.0f, velocity.y * kRZMetresPerPoint * 32.0f));
            m_pBody->SetAngularVelocity(m_fAngularVelocity / 32.0f);
        }
        setPosition(rzToPoints(m_pBody->GetPosition()));
        setRotation(rzAngleToRotation(m_pBody->GetAngle()));
    }

    // The scale multiplies the body's velocities on every update. A free body with scale 0.9 keeps
    // 0.81 of its speed after two updates; a fixed-movement body gets its velocity set anew each
    // update, so the scale counts once.
    if (moving && m_pGeneralSettings) {
        const float scale = m_pGeneralSettings->velocityScale();
        b2Vec2 linear = m_pBody->GetLinearVelocity();
        m_pBody->SetLinearVelocity(b2Vec2(linear.x * scale, linear.y * scale));
        m_pBody->SetAngularVelocity(m_pBody->GetAngularVelocity() * scale);
    }

    if (m_bKilled) {
        // Cleared before setState, so a setState that leads back into update does not set state 4
        // twice.
        m_bKilled = false;
        setState(RZPObjectStateDead);
    }
}

void RZPObjectAsset::setVisible(bool visible)
{
    RZPObject::setVisible(visible);
    if (!m_pChildren)
        return;
    // Every child is taken to be a node; each one gets the same visibility.
    for (unsigned int i = 0; i < m_pChildren->count(); i++)
        static_cast<GENode*>(m_pChildren->objectAtIndex(i))->setVisible(visible);
}

void RZPObjectAsset::setState(RZPObjectState state)
{
    // Subscribers and children may release the object's last holder.
    retain();
    RZPObject::setState(state);
    // Any state but rest stops the idle sound; updateIdleSound starts it again only in rest.
    if (state != RZPObjectStateRest && m_pModel) {
        if (RZModelSound* sound = m_pModel->idleSound())
            sound->stop(m_nIdleSoundChannel);
    }
    if (state == RZPObjectStateDelete) {
        // The children are collected and retained first, because setting state 7 on a child may
        // take it out of m_pChildren and shift the indices.
        if (m_pChildren && m_pChildren->count() > 0) {
            std::vector<RZPObject*> children;
            for (unsigned int i = 0; i < m_pChildren->count(); i++)
                if (auto* child = dynamic_cast<RZPObject*>(m_pChildren->objectAtIndex(i))) {
                    child->retain();
                    children.push_back(child);
                }
            for (RZPObject* child : children) {
                child->setState(RZPObjectStateDelete);
                child->release();
            }
        }
        // Subscribers hear of the deletion only after every child has been given state 7.
        notifySubscribers(RZPObjectAssetEventDeletion);
    }
    release();
}

void RZPObjectAsset::setHidden(bool) {}

void RZPObjectAsset::setOpacity(float) {}

void RZPObjectAsset::initPhysics(b2World* world)
{
    if (!world)
        return;
    if (rzIsWorldLocked(world)) {
        RZLog("[RZPObjectAsset] initPhysics refused while the world steps");
        return;
    }
    // A second call keeps the existing body; a zero, non-finite or unusable placement leaves the
    // object without a body.
    if (m_pBody)
        return;
    const float scaleX = getScaleX();
    const float scaleY = getScaleY();
    if (scaleX == 0.0f || scaleY == 0.0f)
        return;
    const b2Vec2 position = rzToPhysics(m_obPosition);
    const float angle = rzRotationToAngle(getRotation());
    if (!rzIsPhysicsPoint(position) || !std::isfinite(angle) || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        RZLog("[RZPObjectAsset] object at (%f, %f) has no usable placement: no body", m_obPosition.x, m_obPosition.y);
        return;
    }

    b2BodyDef definition;
    definition.type = b2_staticBody;
    definition.position = position;
    definition.angle = angle;
    definition.allowSleep = true;
    definition.awake = true;
    definition.enabled = true;
    definition.gravityScale = 1.0f;
    rzSetUserData(definition, this);
    b2Body* body = world->CreateBody(&definition);
    setBodyPhysics(body);

    RZModelPolygon* shape = m_pModel ? m_pModel->collisionShape() : nullptr;
    const int shapeType = m_pModel ? m_pModel->collisionShapeType() : RZPShapeTypeNone;
    if (shape) {
        if (shape->isEmpty()) {
            GERect rect = contentRect();
            // An empty model shape is filled in from this object's content rectangle size, with
            // its origin at zero.
            shape->initialize(rect.size, GEPointZero);
        }
        b2Vec2 points[64];
        // At most 64 vertices, scaled to metres; the negative y factor turns the y axis over.
        const int count = shape->copyVertexPoints(points, 64, scaleX * kRZMetresPerPoint, -scaleY * kRZMetresPerPoint);
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2Shape* fixtureShape = nullptr;
        if (shapeType == RZPShapeTypeCircle) {
            auto* circleModel = dynamic_cast<RZModelCircle*>(shape);
            // The radius uses |scaleX| only; the centre is the first copied point, or the origin
            // when none was copied.
            const float radius = (circleModel ? circleModel->radius() : 0.0f) * kRZMetresPerPoint * std::fabs(scaleX);
            const b2Vec2 centre = count > 0 ? points[0] : b2Vec2(0.0f, 0.0f);
            if (rzSetCircle(circle, centre, radius))
                fixtureShape = &circle;
            else
                RZLog("[RZPObjectAsset] circle of radius %f at (%f, %f) refused: no fixture", radius, centre.x, centre.y);
        } else if (shapeType == RZPShapeTypePolygon) {
            // Unlike a refused circle or polygon, which keeps a body without a fixture, points too
            // close together leave the object with no body.
            if (RZModelPolygon::arePointsTooClose(points, count)) {
                world->DestroyBody(body);
                setBodyPhysics(nullptr);
                return;
            }
            if (rzSetPolygon(polygon, points, count))
                fixtureShape = &polygon;
            else
                RZLog("[RZPObjectAsset] polygon of %d vertices refused: no fixture", count);
        } else {
            // Any other shape type gets a 3.2 m square (1.6 m half extents) around the body's
            // origin.
            polygon.SetAsBox(1.6f, 1.6f);
            fixtureShape = &polygon;
        }
        if (fixtureShape) {
            b2FixtureDef fixture;
            fixture.shape = fixtureShape;
            fixture.density = 0.1f;
            fixture.friction = m_pGeneralSettings ? m_pGeneralSettings->friction() : 0.2f;
            fixture.restitution = m_pGeneralSettings ? m_pGeneralSettings->restitution() : 0.0f;
            // With no collision type the fixture is a sensor: contacts are reported, but bodies
            // pass through.
            fixture.isSensor = m_nCollisionType == RZPObjectAssetCollisionNone;
            rzSetUserData(fixture, this);
            body->CreateFixture(&fixture);
        }
    }
    // Sleeping is turned off once the body exists, although the definition allowed it.
    body->SetSleepingAllowed(false);
    body->SetAwake(true);
}

void RZPObjectAsset::setBodyType(b2BodyType type)
{
    // Setting the current type again, or a type on an object without a body, does nothing.
    if (!m_pBody || m_pBody->GetType() == type)
        return;
    if (rzIsWorldLocked(m_pBody->GetWorld())) {
        RZLog("[RZPObjectAsset] body type change refused while the world steps");
        return;
    }
    m_pBody->SetType(type);
    // Box2D 2.4 leaves a dynamic body without mass standing still (2.3 gave it a mass of one):
    // a body whose fixtures carry no mass moves as 2.3 moved it.
    if (type == b2_dynamicBody && !(m_pBody->GetMass() > 0.0f)) {
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center.SetZero();
        mass.I = 0.0f;
        m_pBody->SetMassData(&mass);
    }
}

void RZPObjectAsset::beginContact(RZPObjectAsset*, b2Contact*)
{
    // Collision subscribers hear of every begin contact, whatever the other object is.
    notifySubscribers(RZPObjectAssetEventCollision);
}

void RZPObjectAsset::endContact(RZPObjectAsset*, b2Contact*) {}

void RZPObjectAsset::preSolve(RZPObjectAsset*, b2Contact*, const b2Manifold*) {}

void RZPObjectAsset::setMoveVector(const GEPoint& vector)
{
    // Keeps the current speed and takes the direction from vector: speed 5 with vector (0, 1)
    // gives (0, 5). A zero speed stays zero.
    const float speed = std::sqrt(m_obLinearVelocity.x * m_obLinearVelocity.x + m_obLinearVelocity.y * m_obLinearVelocity.y);
    m_obLinearVelocity = GEPoint(vector.x * speed, vector.y * speed);
}

void RZPObjectAsset::spawnObject() {}

float RZPObjectAsset::wakeUpDistance()
{
    return 1000.0f;
}

float RZPObjectAsset::sleepDistance()
{
    return 0.0f;
}

void RZPObjectAsset::updateContentRect() {}

RZModelObjectAsset* RZPObjectAsset::model()
{
    return m_pModel;
}

bool RZPObjectAsset::isCollisionTestPassed()
{
    return true;
}

bool RZPObjectAsset::takesPartInDestroyCollisions() const
{
    return true;
}

void RZPObjectAsset::setDeathCause(std::string) {}

std::string RZPObjectAsset::logName()
{
    RZModelObjectAsset* placed = model();
    if (!placed)
        return "an object without a model";
    std::string name = placed->logName();
    if (const RZModelAsset* asset = placed->asset())
        name += " (" + asset->logName() + " \"" + asset->name().m_sString + "\")";
    return name;
}

void RZPObjectAsset::setSpawnEnabled(bool enabled)
{
    m_bSpawnEnabled = enabled;
    // When m_bResetTimerOnEnable is set, enabling and disabling both restart the spawn timer.
    if (m_bResetTimerOnEnable)
        m_fSpawnTimer = 0.0f;
}

void RZPObjectAsset::setLinearVelocity(const GEPoint& velocity)
{
    // With fixed movement the value is stored for update; otherwise it goes to a non-static body
    // as it is, without the factor 32.
    if (m_bFixedMovement) {
        m_obLinearVelocity = velocity;
        return;
    }
    if (m_pBody && m_pBody->GetType() != b2_staticBody)
        m_pBody->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void RZPObjectAsset::setAngularVelocity(float velocity)
{
    if (m_bFixedMovement) {
        m_fAngularVelocity = velocity;
        return;
    }
    if (m_pBody && m_pBody->GetType() != b2_staticBody)
        m_pBody->SetAngularVelocity(velocity);
}

void RZPObjectAsset::subscribeOnEvent(RZPObjectAssetEventType type, const void* target,
                                      std::function<void(RZPObject*)> callback)
{
    // Serials count up from 1 and identify a record in notifySubscribers.
    m_subscribers.push_back({type, target, std::move(callback), m_uNextSubscriberSerial++});
}

void RZPObjectAsset::unsubscribeOnEvent(const void* target)
{
    // Only the first record of the target is removed, so a target subscribed to several events
    // needs one call for each.
    auto found = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                              [target](const RZPObjectAssetEventSubscriber& record) { return record.target == target; });
    if (found != m_subscribers.end())
        m_subscribers.erase(found);
}

void RZPObjectAsset::performDestroyCollision(RZPObjectAsset* a, RZPObjectAsset* b)
{
    if (!a || !b)
        return;
    // Checks a's destroy type against b, and only b takes damage; busy objects and spawners on
    // either side take no part.
    if (a->state() == RZPObjectStateBusy || b->state() == RZPObjectStateBusy || a->isSpawner() || b->isSpawner())
        return;
    if (!a->takesPartInDestroyCollisions() || !b->takesPartInDestroyCollisions())
        return;
    bool qualifies = false;
    switch (a->destroyType()) {
    case RZPObjectAssetDestroyAll:
        qualifies = a->state() != RZPObjectStateDead &&
                    (b->hasType(RZPObjectTypeCharacter) || b->hasType(RZPObjectTypeUnit));
        break;
    case RZPObjectAssetDestroyEnemies:
        // Here a's own state is not checked, unlike the other two cases.
        qualifies = b->hasType(RZPObjectTypeUnit) && b->destroyType() == RZPObjectAssetDestroyCharacters;
        break;
    case RZPObjectAssetDestroyCharacters:
        qualifies = a->state() != RZPObjectStateDead &&
                    (b->hasType(RZPObjectTypeCharacter) ||
                     (b->hasType(RZPObjectTypeUnit) && b->destroyType() == RZPObjectAssetDestroyEnemies));
        break;
    default:
        break;
    }
    if (!qualifies)
        return;
    // Example: health 10 and damage 4 leave 6; damage 10 or more leaves 0 or less and kills b.
    const float health = b->health() - a->damage();
    b->setHealth(health);
    if (health <= 0.0f) {
        b->setDeathCause("it touched " + a->logName() + ", which destroys characters (its \"Destroy Type\")");
        // Only a mark: b reaches state 4 in its own next update.
        b->setKilled(true);
    }
}

void RZPObjectAsset::setCharactersPositionSource(CharactersPosition source)
{
    s_charactersPosition = source;
}

float RZPObjectAsset::distance()
{
    GEPoint g = m_pGeneralSettings ? m_pGeneralSettings->gameplayDirection() : GEPoint(1.0f, 0.0f);
    // Without an installed source the characters count as standing at the origin.
    GEPoint c = s_charactersPosition ? s_charactersPosition() : GEPointZero;
    return signedDistanceAlong(c, g, m_obPosition);
}

float RZPObjectAsset::distanceToCamera()
{
    // Both points in the camera node's space: the centre of the window seen through the camera,
    // and the object's place in that space (its node-to-world transform would add the camera's
    // own offset a second time once the camera has scrolled).
    GEPoint g = m_pGeneralSettings ? m_pGeneralSettings->gameplayDirection() : GEPoint(1.0f, 0.0f);
    GESize window = GEDirector::sharedDirector()->getWinSize();
    GEPoint camera = m_pCameraNode ? m_pCameraNode->getPosition() : GEPointZero;
    // Example: a window 1024 wide with the camera node at (-500, 0) gives c.x = 512 + 500 = 1012.
    GEPoint c(window.width / 2.0f - camera.x, window.height / 2.0f - camera.y);
    GEAffineTransform t = nodeToCameraTransform();
    return signedDistanceAlong(c, g, GEPoint(t.tx, t.ty));
}

GEAffineTransform RZPObjectAsset::nodeToCameraTransform()
{
    // Up the parents to the camera node; an object outside the scene graph (batched, or its
    // owner batched) already stands in the camera's space at its top.
    GEAffineTransform t = nodeToParentTransform();
    // Stops at the camera node, or at the top of the parents when the camera node is not among
    // them.
    for (GENode* parent = m_pParent; parent && parent != m_pCameraNode; parent = parent->getParent())
        t = GEAffineTransformConcat(t, parent->nodeToParentTransform());
    return t;
}

void RZPObjectAsset::updateIdleSound()
{
    RZModelSound* sound = m_pModel ? m_pModel->idleSound() : nullptr;
    if (!sound)
        return;
    const float d = std::fabs(distanceToCamera());
    const float reach = GEDirector::sharedDirector()->getWinSize().width / 2.0f +
                        (m_pGeneralSettings ? m_pGeneralSettings->extraDeletionThreshold() : 300.0f);
    // The volume falls linearly to 0 at the reach: a window 1024 wide with a 300 threshold gives a
    // reach of 812, so d = 406 gives 0.5.
    const float volume = d > reach || !(reach > 0.0f) ? 0.0f : 1.0f - d / reach;
    if (m_nIdleSoundChannel >= 0 && volume == 0.0f) {
        sound->stop(m_nIdleSoundChannel);
        m_nIdleSoundChannel = -1;
    } else if (m_nIdleSoundChannel < 0 && volume > 0.0f && m_eState == RZPObjectStateRest) {
        m_nIdleSoundChannel = sound->play(true);
    }
    if (m_nIdleSoundChannel >= 0)
        sound->setVolume(m_nIdleSoundChannel, volume);
}

float RZPObjectAsset::signedLength(const GEPoint& delta, const GEPoint& reference)
{
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const GEPoint u = unitOrRight(delta);
    const GEPoint r = unitOrRight(reference);
    // Negative unless the two unit vectors match in both components within 0.05: delta (0, -30)
    // against reference (0, 1) gives -30. A zero delta gives 0 either way.
    return std::fabs(u.x - r.x) > 0.05f || std::fabs(u.y - r.y) > 0.05f ? -length : length;
}

void RZPObjectAsset::notifySubscribers(RZPObjectAssetEventType type)
{
    if (m_subscribers.empty())
        return;
    // A subscriber may unsubscribe itself or others, or release this object: the walk runs over a
    // copy and skips records removed meanwhile.
    retain();
    std::vector<RZPObjectAssetEventSubscriber> subscribers = m_subscribers;
    for (const RZPObjectAssetEventSubscriber& record : subscribers) {
        if (record.type != type || !record.callback)
            continue;
        const uint64_t serial = record.serial;
        // Checked against the current list by serial, so a record removed by an earlier callback
        // is skipped.
        const bool live = std::any_of(m_subscribers.begin(), m_subscribers.end(),
                                      [serial](const RZPObjectAssetEventSubscriber& r) { return r.serial == serial; });
        if (live)
            record.callback(this);
    }
    release();
}
