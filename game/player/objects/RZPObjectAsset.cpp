#include "game/player/objects/RZPObjectAsset.h"

#include "engine/base/GEObject.h"
#include "game/model/objects/RZModelObjectAsset.h"

using namespace ge;

// TODO(runtime): the factory by exact class name (instance, unit, character, power-up, effects,
// path, teleport, gatekeeper); components built with buildComponents after construction.
RZPObjectAsset* RZPObjectAsset::create(RZModelObject*)
{
    return nullptr;
}

// TODO(runtime): placement from the model's variated position, rotation and scale.
RZPObjectAsset::RZPObjectAsset(RZModelObjectAsset* model)
    : m_nIdleSoundChannel(-1), m_pGeneralSettings(nullptr), m_nCollisionType(RZPObjectAssetCollisionNone),
      m_nDestroyType(RZPObjectAssetDestroyNone), m_nWakeUpType(RZPObjectAssetWakeUpNone),
      m_nSleepType(RZPObjectAssetSleepNone), m_fAngularVelocity(0.0f), m_bFixedMovement(false), m_bAsleep(false),
      m_fTravelled(0.0f), m_bLinked(false), m_bSpawnEnabled(false), m_fSpawnTimer(0.0f), m_bResetTimerOnEnable(true),
      m_fSpawnDistance(0.0f), m_uParentLevelSectionId(0), m_nAssetType(RZPObjectAssetTypeOther), m_pModel(model),
      m_bKilled(false), m_bDistanceBasedSpawning(false)
{
    GE_SAFE_RETAIN(m_pModel);
}

// TODO(runtime): destroy the body in its world.
RZPObjectAsset::~RZPObjectAsset()
{
    GE_SAFE_RELEASE(m_pModel);
}

// TODO(runtime): one component per component model, parent set to this object.
void RZPObjectAsset::buildComponents() {}

// TODO(runtime): idle sound, wake-up, sleep, fixed movement, node follows body, damping, killed flag.
void RZPObjectAsset::update(float dt)
{
    RZPObject::update(dt);
}

// TODO(runtime): every child node takes the visibility too.
void RZPObjectAsset::setVisible(bool visible)
{
    RZPObject::setVisible(visible);
}

// TODO(runtime): idle sound stop on leaving 0; state 7 to RZPObject children, then deletion subscribers.
void RZPObjectAsset::setState(RZPObjectState state)
{
    RZPObject::setState(state);
}

void RZPObjectAsset::setHidden(bool) {}

void RZPObjectAsset::setOpacity(float) {}

// TODO(runtime): the static body and its checked fixture.
void RZPObjectAsset::initPhysics(b2World*) {}

// TODO(runtime): call the collision subscribers.
void RZPObjectAsset::beginContact(RZPObjectAsset*, b2Contact*) {}

void RZPObjectAsset::endContact(RZPObjectAsset*, b2Contact*) {}

void RZPObjectAsset::preSolve(RZPObjectAsset*, b2Contact*, const b2Manifold*) {}

// TODO(runtime): fixed movement turns the linear velocity to the vector.
void RZPObjectAsset::setMoveVector(const GEPoint&) {}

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

// TODO(runtime): store the flag; reset the spawn timer when asked to.
void RZPObjectAsset::setSpawnEnabled(bool enabled)
{
    m_bSpawnEnabled = enabled;
}

// TODO(runtime): stored under fixed movement, else to the body.
void RZPObjectAsset::setLinearVelocity(const GEPoint& velocity)
{
    m_obLinearVelocity = velocity;
}

// TODO(runtime): stored under fixed movement, else to the body.
void RZPObjectAsset::setAngularVelocity(float velocity)
{
    m_fAngularVelocity = velocity;
}

// TODO(runtime): append the record.
void RZPObjectAsset::subscribeOnEvent(RZPObjectAssetEventType, const void*, std::function<void(RZPObject*)>) {}

// TODO(runtime): remove the first record of the target.
void RZPObjectAsset::unsubscribeOnEvent(const void*) {}

// TODO(runtime): the destroy-type rules.
void RZPObjectAsset::performDestroyCollision(RZPObjectAsset*, RZPObjectAsset*) {}

// TODO(runtime): signed distance along the gameplay direction from the characters.
float RZPObjectAsset::distance()
{
    return 0.0f;
}

// TODO(runtime): signed distance from the screen centre.
float RZPObjectAsset::distanceToCamera()
{
    return 0.0f;
}

// TODO(runtime): idle sound by distance.
void RZPObjectAsset::updateIdleSound() {}

// TODO(runtime): call the event's subscribers on a copy of the list.
void RZPObjectAsset::notifySubscribers(RZPObjectAssetEventType) {}
