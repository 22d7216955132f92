/*
 * Builds the placed unit's own attributes and reads them back, while the obstacle readings are
 * forwarded to its obstacle asset through fromAsset. Each enumerated attribute is made from one of
 * the key tables below, which pair a kind with two texts. The text readers return the stored key,
 * and the kind readers map that key back through the same table. The constructor creates the
 * attributes in three groups and hides those that depend on another choice. initWithDictionary
 * shows them again once the loaded values use them. The setters write values directly for a unit
 * built in code rather than loaded.
 */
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

namespace {

// Each entry pairs a kind with its two texts; objectKind looks the stored key up in this table, so
// a key that is not listed here reads as RZUnitObjectType::Unknown.
constexpr auto kObjectTypeKeys = rzEnumKeys<RZUnitObjectType>({
    {RZUnitObjectType::Platform, "Platform", "kPlatformObjectType"},
    {RZUnitObjectType::PhysicsObject, "Physics Object", "kPhysicsObjectType"},
    {RZUnitObjectType::Enemy, "Enemy", "kEnemyObjectType"},
    {RZUnitObjectType::EnemyBullet, "Enemy Bullet", "kBulletObjectType"},
    {RZUnitObjectType::CharacterBullet, "Character Bullet", "kBulletCharacterObjectType"},
    {RZUnitObjectType::Decoration, "Decoration", "kDecorationObjectType"},
    {RZUnitObjectType::Wheel, "Wheel", "kWheelObjectType"},
});
constexpr auto kMovementKeys = rzEnumKeys<RZUnitMovement>({{RZUnitMovement::Fixed, "Fixed", "kMovementLinear"},
                                                          {RZUnitMovement::Physics, "Physics", "kMovementPhysics"}});
constexpr auto kCollisionKeys = rzEnumKeys<RZUnitCollision>({{RZUnitCollision::None, "No Collide", "kNoCollision"},
                                                            {RZUnitCollision::Character, "Collide", "kCharacterCollision"}});
constexpr auto kDestroyKeys = rzEnumKeys<RZUnitDestroy>({{RZUnitDestroy::None, "No Destroy", "kDestroyNo"},
                                                        {RZUnitDestroy::Character, "Destroy Character", "kDestroyCollision"},
                                                        {RZUnitDestroy::Enemy, "Destroy Enemy", "kDestroyEnemyCollision"},
                                                        {RZUnitDestroy::All, "Destroy All", "kDestroyAllCollision"}});
// "kTimeBasedWakeup" is the distance-based wake-up.
constexpr auto kWakeUpKeys = rzEnumKeys<RZUnitWakeUp>({{RZUnitWakeUp::None, "Disabled", "kNoWakeup"},
                                                      {RZUnitWakeUp::ByDistance, "Distance Based", "kTimeBasedWakeup"},
                                                      {RZUnitWakeUp::ByCollision, "Collision Based", "kCollisionBasedWakeup"}});
// "Disabled" uses the same key, "kNoWakeup", as the wake-up table; the tables are separate, so
// here that key maps to RZUnitSleep::None and above it maps to RZUnitWakeUp::None.
constexpr auto kSleepKeys = rzEnumKeys<RZUnitSleep>({{RZUnitSleep::None, "Disabled", "kNoWakeup"},
                                                    {RZUnitSleep::ByDistance, "Distance Based", "kDistanceBasedSleep"}});
constexpr auto kSpawnTriggerKeys =
    rzEnumKeys<RZUnitSpawnTrigger>({{RZUnitSpawnTrigger::ByTime, "Time", "kTimeBasedSpawning"},
                                    {RZUnitSpawnTrigger::ByDistance, "Distance", "kDistanceBasedSpawning"}});
constexpr auto kSpawnActionKeys =
    rzEnumKeys<RZUnitSpawnAction>({{RZUnitSpawnAction::Permanent, "Permanent", "kPermanentSpawning"},
                                   {RZUnitSpawnAction::Shooting, "Shooting", "kShootingSpawning"},
                                   {RZUnitSpawnAction::SingleShooting, "Single Shooting", "kNonResetShootingSpawning"},
                                   {RZUnitSpawnAction::Jumping, "Jumping", "kJumpingSpawning"}});

} // namespace

RZModelObjectAssetUnit::RZModelObjectAssetUnit(const GEString& className) : RZModelObjectAsset(className)
{
    // Hiding only clears the visible flag of the inherited asset reference; the obstacle is still
    // read through it.
    m_pAsset->hide();
    m_pObjectType = addEnumAttribute("Object Type", kObjectTypeKeys);
    // What the runtime makes of a key it does not read (RZPObjectAssetUnit): the kinds it treats
    // alike, or nothing.
    m_pObjectType->setOtherKeyReading("\"kPhysicsObjectType\"");
    m_pMovement = addGroupAttribute("Movement");
    m_pMovementType = addEnumAttribute("Movement Type", kMovementKeys, {.group = m_pMovement});
    m_pMovementType->setOtherKeyReading("neither of them: the unit never moves");
    m_pLinearVelocity =
        addPointAttribute("Linear Velocity", GEPoint(0.0f, 0.0f), {.group = m_pMovement, .variated = true});
    // The velocities are marked variated, so they carry a random variation; linearVelocityVariable
    // and angularVelocityVariable read that part back.
    m_pAngularVelocity = addFloatAttribute("Angular Velocity", 0.0f, {.group = m_pMovement, .variated = true});
    m_pProperties = addGroupAttribute("Properties");
    // Collision is the only enumeration given an explicit default, Character ("Collide"); the
    // others take whatever addEnumAttribute picks when no default is passed.
    m_pCollisionType =
        addEnumAttribute("Collision Type", kCollisionKeys, RZUnitCollision::Character, {.group = m_pProperties});
    m_pDestroyType = addEnumAttribute("Destroy Type", kDestroyKeys, {.group = m_pProperties});
    m_pWakeUp = addEnumAttribute("Wake Up", kWakeUpKeys, {.group = m_pProperties});
    // This attribute stays hidden until a load sets Wake Up to "Distance Based"; wakeUpDistance
    // reads the value whether it is hidden or not.
    m_pWakeupDistance = addFloatAttribute("Wakeup Distance", 0.0f, {.group = m_pProperties, .hidden = true});
    m_pSleep = addEnumAttribute("Sleep", kSleepKeys, {.group = m_pProperties});
    m_pSleepDistance =
        addFloatAttribute("Sleep Distance", 0.0f, {.group = m_pProperties, .variated = true, .hidden = true});
    m_pSpawning = addGroupAttribute("Spawning");
    m_pSpawner = addBooleanAttribute("Spawner", false, {.group = m_pSpawning});
    // Spawn Rate defaults to 1 and Spawn Distance to 50; both are only hidden, so their readers
    // return these values even for a unit that is not a spawner.
    m_pSpawnRate = addFloatAttribute("Spawn Rate", 1.0f, {.group = m_pSpawning, .hidden = true});
    m_pSpawnTrigger = addEnumAttribute("Spawn Trigger", kSpawnTriggerKeys, {.group = m_pSpawning, .hidden = true});
    m_pSpawnDistance = addFloatAttribute("Spawn Distance", 50.0f, {.group = m_pSpawning, .hidden = true});
    m_pSpawnAction = addEnumAttribute("Spawn Action", kSpawnActionKeys, {.group = m_pSpawning, .hidden = true});
    m_pSpawnAction->setOtherKeyReading("none of them: a spawner spawns nothing");
    m_pSpawnAutoRotate = addBooleanAttribute("Spawn Auto Rotate", false, {.group = m_pSpawning});
}

void RZModelObjectAssetUnit::initWithDictionary(GEDictionary* dictionary)
{
    // The base reading must come first: the checks below read the loaded Spawner, Wake Up and
    // Sleep values, and before it they would see only the constructor's defaults.
    RZModelObjectAsset::initWithDictionary(dictionary);
    // Each check only shows an attribute and never hides one; a dictionary that leaves these
    // choices off keeps the flags hidden as the constructor set them.
    if (m_pSpawner->value())
        m_pSpawnRate->show();
    if (wakeUpKind() == RZUnitWakeUp::ByDistance)
        m_pWakeupDistance->show();
    if (sleepKind() == RZUnitSleep::ByDistance)
        m_pSleepDistance->show();
}

RZModelObject* RZModelObjectAssetUnit::duplicated()
{
    // The copy takes this unit's className(), so a unit made under another name copies under that
    // same name, although the copy's type is RZModelObjectAssetUnit.
    return registeredCopy(new RZModelObjectAssetUnit(className()));
}

bool RZModelObjectAssetUnit::isSpawner() const { return m_pSpawner->value(); }
// The 0.0f is the time passed to the attribute's reading, so spawn rate, wake-up distance and
// spawn distance are read at time 0 rather than over the model's time.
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
// selectedKind is given the same table the attribute was built from; a different table would read
// the stored keys against the wrong kinds.
RZUnitObjectType RZModelObjectAssetUnit::objectKind() const { return m_pObjectType->selectedKind(kObjectTypeKeys); }
RZUnitMovement RZModelObjectAssetUnit::movementKind() const { return m_pMovementType->selectedKind(kMovementKeys); }
RZUnitCollision RZModelObjectAssetUnit::collisionKind() const { return m_pCollisionType->selectedKind(kCollisionKeys); }
RZUnitDestroy RZModelObjectAssetUnit::destroyKind() const { return m_pDestroyType->selectedKind(kDestroyKeys); }
RZUnitWakeUp RZModelObjectAssetUnit::wakeUpKind() const { return m_pWakeUp->selectedKind(kWakeUpKeys); }
RZUnitSleep RZModelObjectAssetUnit::sleepKind() const { return m_pSleep->selectedKind(kSleepKeys); }
RZUnitSpawnTrigger RZModelObjectAssetUnit::spawnTriggerKind() const
{
    return m_pSpawnTrigger->selectedKind(kSpawnTriggerKeys);
}
RZUnitSpawnAction RZModelObjectAssetUnit::spawnActionKind() const
{
    return m_pSpawnAction->selectedKind(kSpawnActionKeys);
}
// t is the model's time; a curve on the attribute adds its value at t, so the velocity can change
// as t advances.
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
// The rate is stored at time 0, the same time that spawnRate reads it.
void RZModelObjectAssetUnit::setSpawnRate(float rate) { m_pSpawnRate->setValue(rate, 0.0f); }
void RZModelObjectAssetUnit::setLinearVelocity(const GEPoint& velocity) { m_pLinearVelocity->setValue(velocity, 0.0f); }
// A key outside kCollisionKeys is stored all the same and later reads as RZUnitCollision::Unknown
// from collisionKind.
void RZModelObjectAssetUnit::setCollisionType(const GEString& key) { m_pCollisionType->setStringValue(key); }
void RZModelObjectAssetUnit::setDestroyType(const GEString& key) { m_pDestroyType->setStringValue(key); }
void RZModelObjectAssetUnit::setSpawnAction(const GEString& key) { m_pSpawnAction->setStringValue(key); }
