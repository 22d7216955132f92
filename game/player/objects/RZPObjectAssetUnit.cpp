#include "game/player/objects/RZPObjectAssetUnit.h"

#include "game/model/actors/RZModelObjectAssetUnit.h"

using namespace ge;

// TODO(runtime): values from the model, idle animation, content rectangle.
RZPObjectAssetUnit::RZPObjectAssetUnit(RZModelObjectAssetUnit* model)
    : RZPObjectAsset(model), m_pUnitModel(model), m_nWakeUpSoundChannel(-1), m_nDeathSoundChannel(-1),
      m_fHealth(0.0f), m_fSleepDistance(0.0f), m_pIdleAnimation(nullptr), m_pDeathAnimation(nullptr),
      m_bWakeRequest(false), m_bCollisionTestPassed(true), m_bSpawnAutoRotate(false)
{
    m_uType = RZPObjectTypeUnit;
}

// TODO(runtime): release the animations.
RZPObjectAssetUnit::~RZPObjectAssetUnit() = default;

// TODO(runtime): animations, wake request, dead sensor, spawning.
void RZPObjectAssetUnit::update(float dt)
{
    RZPObjectAsset::update(dt);
}

// TODO(runtime): the idle animation follows.
void RZPObjectAssetUnit::setZOrder(int zOrder)
{
    RZPObjectAsset::setZOrder(zOrder);
}

// TODO(runtime): death animation and sounds.
void RZPObjectAssetUnit::setState(RZPObjectState state)
{
    RZPObjectAsset::setState(state);
}

// TODO(runtime): the stored rectangle at the unit's camera-space position.
GERect RZPObjectAssetUnit::contentRect()
{
    return GERect();
}

// TODO(runtime): wake-up sound and wake request.
void RZPObjectAssetUnit::wakeUp() {}

// TODO(runtime): animations and input-controller registration.
void RZPObjectAssetUnit::setSpawner(bool spawner)
{
    RZPObjectAsset::setSpawner(spawner);
}

// TODO(runtime): the model's damage.
float RZPObjectAssetUnit::damage()
{
    return 0.0f;
}

float RZPObjectAssetUnit::health()
{
    return m_fHealth;
}

void RZPObjectAssetUnit::setHealth(float health)
{
    m_fHealth = health;
}

bool RZPObjectAssetUnit::isCastShadow()
{
    return m_nCollisionType != RZPObjectAssetCollisionNone;
}

// TODO(runtime): the animations take the opposite visibility.
void RZPObjectAssetUnit::setHidden(bool) {}

// TODO(runtime): no body for units that cannot move or touch; spawners are sensors.
void RZPObjectAssetUnit::initPhysics(b2World*) {}

// TODO(runtime): subscribers, destroy collisions, wake by collision, one-way test.
void RZPObjectAssetUnit::beginContact(RZPObjectAsset*, b2Contact*) {}

// TODO(runtime): forget the contact's one-way test.
void RZPObjectAssetUnit::endContact(RZPObjectAsset*, b2Contact*) {}

// TODO(runtime): disable failed or dead contacts, repeat destroy collisions, never the own parent.
void RZPObjectAssetUnit::preSolve(RZPObjectAsset*, b2Contact*, const b2Manifold*) {}

// TODO(runtime): by wake-up type.
float RZPObjectAssetUnit::wakeUpDistance()
{
    return 3000.0f;
}

// TODO(runtime): the stored sleep distance for sleep type 1.
float RZPObjectAssetUnit::sleepDistance()
{
    return 0.0f;
}

// TODO(runtime): from the idle animation's content rectangle.
void RZPObjectAssetUnit::updateContentRect() {}

RZModelObjectAsset* RZPObjectAssetUnit::model()
{
    return RZPObjectAsset::model();
}

bool RZPObjectAssetUnit::isCollisionTestPassed()
{
    return m_bCollisionTestPassed;
}

// TODO(runtime): a spawned copy added to the scene through addAsset.
void RZPObjectAssetUnit::spawnObject(float) {}

// TODO(runtime): the one-way passage test.
bool RZPObjectAssetUnit::collisionTest(RZPObjectAsset*)
{
    return true;
}

// TODO(runtime): 4 -> 7.
void RZPObjectAssetUnit::deathAnimationDidEnd() {}
