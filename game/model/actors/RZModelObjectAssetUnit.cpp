#include "game/model/actors/RZModelObjectAssetUnit.h"

#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"

using namespace ge;

RZModelObjectAssetUnit::RZModelObjectAssetUnit(const GEString& className) : RZModelObjectAsset(className)
{
    m_pAsset->hide();
    m_pObjectType = addEnumAttribute("Object Type", {{"Platform", "kPlatformObjectType"},
                                                     {"Physics Object", "kPhysicsObjectType"},
                                                     {"Enemy", "kEnemyObjectType"},
                                                     {"Enemy Bullet", "kBulletObjectType"},
                                                     {"Character Bullet", "kBulletCharacterObjectType"},
                                                     {"Decoration", "kDecorationObjectType"},
                                                     {"Wheel", "kWheelObjectType"}});
    m_pMovement = addGroupAttribute("Movement");
    m_pMovementType = addEnumAttribute("Movement Type", {{"Fixed", "kMovementLinear"}, {"Physics", "kMovementPhysics"}},
                                       nullptr, {.group = m_pMovement});
    m_pLinearVelocity =
        addPointAttribute("Linear Velocity", GEPoint(0.0f, 0.0f), {.group = m_pMovement, .variated = true});
    m_pAngularVelocity = addFloatAttribute("Angular Velocity", 0.0f, {.group = m_pMovement, .variated = true});
    m_pProperties = addGroupAttribute("Properties");
    m_pCollisionType = addEnumAttribute("Collision Type",
                                        {{"No Collide", "kNoCollision"}, {"Collide", "kCharacterCollision"}},
                                        "kCharacterCollision", {.group = m_pProperties});
    m_pDestroyType = addEnumAttribute("Destroy Type", {{"No Destroy", "kDestroyNo"},
                                                       {"Destroy Character", "kDestroyCollision"},
                                                       {"Destroy Enemy", "kDestroyEnemyCollision"},
                                                       {"Destroy All", "kDestroyAllCollision"}},
                                      nullptr, {.group = m_pProperties});
    m_pWakeUp = addEnumAttribute("Wake Up", {{"Disabled", "kNoWakeup"},
                                             {"Distance Based", "kTimeBasedWakeup"},
                                             {"Collision Based", "kCollisionBasedWakeup"}},
                                 nullptr, {.group = m_pProperties});
    m_pWakeupDistance = addFloatAttribute("Wakeup Distance", 0.0f, {.group = m_pProperties, .hidden = true});
    m_pSleep = addEnumAttribute("Sleep", {{"Disabled", "kNoWakeup"}, {"Distance Based", "kDistanceBasedSleep"}},
                                nullptr, {.group = m_pProperties});
    m_pSleepDistance =
        addFloatAttribute("Sleep Distance", 0.0f, {.group = m_pProperties, .variated = true, .hidden = true});
    m_pSpawning = addGroupAttribute("Spawning");
    m_pSpawner = addBooleanAttribute("Spawner", false, {.group = m_pSpawning});
    m_pSpawnRate = addFloatAttribute("Spawn Rate", 1.0f, {.group = m_pSpawning, .hidden = true});
    m_pSpawnTrigger = addEnumAttribute("Spawn Trigger",
                                       {{"Time", "kTimeBasedSpawning"}, {"Distance", "kDistanceBasedSpawning"}},
                                       nullptr, {.group = m_pSpawning, .hidden = true});
    m_pSpawnDistance = addFloatAttribute("Spawn Distance", 50.0f, {.group = m_pSpawning, .hidden = true});
    m_pSpawnAction = addEnumAttribute("Spawn Action", {{"Permanent", "kPermanentSpawning"},
                                                       {"Shooting", "kShootingSpawning"},
                                                       {"Single Shooting", "kNonResetShootingSpawning"},
                                                       {"Jumping", "kJumpingSpawning"}},
                                      nullptr, {.group = m_pSpawning, .hidden = true});
    m_pSpawnAutoRotate = addBooleanAttribute("Spawn Auto Rotate", false, {.group = m_pSpawning});
}

void RZModelObjectAssetUnit::initWithDictionary(GEDictionary* dictionary)
{
    RZModelObjectAsset::initWithDictionary(dictionary);
    if (m_pSpawner->value())
        m_pSpawnRate->show();
    if (wakeUpKind() == RZUnitWakeUp::ByDistance)
        m_pWakeupDistance->show();
    if (sleepKind() == RZUnitSleep::ByDistance)
        m_pSleepDistance->show();
}

RZModelObject* RZModelObjectAssetUnit::duplicated()
{
    return registeredCopy(new RZModelObjectAssetUnit(className()));
}

bool RZModelObjectAssetUnit::isSpawner() const { return m_pSpawner->value(); }
float RZModelObjectAssetUnit::spawnRate() const { return m_pSpawnRate->value(0.0f); }
RZModelAssetObstacle* RZModelObjectAssetUnit::obstacleAsset() const { return assetOfKind<RZModelAssetObstacle>(); }
RZModelSound* RZModelObjectAssetUnit::idleSound() const { return fromAsset(&RZModelAssetObstacle::idleSoundAttribute); }

GEString RZModelObjectAssetUnit::objectType() const { return m_pObjectType->stringValue(); }
GEString RZModelObjectAssetUnit::movementType() const { return m_pMovementType->stringValue(); }
GEString RZModelObjectAssetUnit::collisionType() const { return m_pCollisionType->stringValue(); }
GEString RZModelObjectAssetUnit::destroyType() const { return m_pDestroyType->stringValue(); }
GEString RZModelObjectAssetUnit::wakeUpType() const { return m_pWakeUp->stringValue(); }
GEString RZModelObjectAssetUnit::sleepType() const { return m_pSleep->stringValue(); }
GEString RZModelObjectAssetUnit::spawnTrigger() const { return m_pSpawnTrigger->stringValue(); }
GEString RZModelObjectAssetUnit::spawnAction() const { return m_pSpawnAction->stringValue(); }
RZUnitObjectType RZModelObjectAssetUnit::objectKind() const { return m_pObjectType->selectedKind<RZUnitObjectType>(); }
RZUnitMovement RZModelObjectAssetUnit::movementKind() const { return m_pMovementType->selectedKind<RZUnitMovement>(); }
RZUnitCollision RZModelObjectAssetUnit::collisionKind() const { return m_pCollisionType->selectedKind<RZUnitCollision>(); }
RZUnitDestroy RZModelObjectAssetUnit::destroyKind() const { return m_pDestroyType->selectedKind<RZUnitDestroy>(); }
RZUnitWakeUp RZModelObjectAssetUnit::wakeUpKind() const { return m_pWakeUp->selectedKind<RZUnitWakeUp>(); }
RZUnitSleep RZModelObjectAssetUnit::sleepKind() const { return m_pSleep->selectedKind<RZUnitSleep>(); }
RZUnitSpawnTrigger RZModelObjectAssetUnit::spawnTriggerKind() const
{
    return m_pSpawnTrigger->selectedKind<RZUnitSpawnTrigger>();
}
RZUnitSpawnAction RZModelObjectAssetUnit::spawnActionKind() const
{
    return m_pSpawnAction->selectedKind<RZUnitSpawnAction>();
}
GEPoint RZModelObjectAssetUnit::linearVelocity(float t) const { return m_pLinearVelocity->value(t); }
GEPoint RZModelObjectAssetUnit::linearVelocityVariable() const { return m_pLinearVelocity->variableValue(); }
float RZModelObjectAssetUnit::angularVelocity(float t) const { return m_pAngularVelocity->value(t); }
float RZModelObjectAssetUnit::angularVelocityVariable() const { return m_pAngularVelocity->variableValue(); }
float RZModelObjectAssetUnit::wakeUpDistance() const { return m_pWakeupDistance->value(0.0f); }
float RZModelObjectAssetUnit::sleepDistanceVariated() const { return m_pSleepDistance->valueVariated(); }
float RZModelObjectAssetUnit::spawnDistance() const { return m_pSpawnDistance->value(0.0f); }
bool RZModelObjectAssetUnit::spawnAutoRotate() const { return m_pSpawnAutoRotate->value(); }
RZModelAnimation* RZModelObjectAssetUnit::idleAnimation() const { return fromAsset(&RZModelAssetObstacle::idleAnimation); }
RZModelAnimation* RZModelObjectAssetUnit::deathAnimation() const { return fromAsset(&RZModelAssetObstacle::deathAnimation); }
float RZModelObjectAssetUnit::health() const { return fromAsset(&RZModelAssetObstacle::health); }
float RZModelObjectAssetUnit::damage() const { return fromAsset(&RZModelAssetObstacle::damage); }
RZModelSound* RZModelObjectAssetUnit::deathSound() const { return fromAsset(&RZModelAssetObstacle::deathSoundAttribute); }
RZModelSound* RZModelObjectAssetUnit::wakeUpSound() const { return fromAsset(&RZModelAssetObstacle::wakeUpSoundAttribute); }

void RZModelObjectAssetUnit::setSpawner(bool spawner) { m_pSpawner->setValue(spawner); }
void RZModelObjectAssetUnit::setSpawnRate(float rate) { m_pSpawnRate->setValue(rate, 0.0f); }
void RZModelObjectAssetUnit::setLinearVelocity(const GEPoint& velocity) { m_pLinearVelocity->setValue(velocity, 0.0f); }
void RZModelObjectAssetUnit::setCollisionType(const GEString& key) { m_pCollisionType->setStringValue(key); }
void RZModelObjectAssetUnit::setDestroyType(const GEString& key) { m_pDestroyType->setStringValue(key); }
void RZModelObjectAssetUnit::setSpawnAction(const GEString& key) { m_pSpawnAction->setStringValue(key); }
