#pragma once
// The placed game unit: every platform, physics object, enemy, bullet, decoration or wheel of a
// level section or screen. Its obstacle asset gives the animations, sounds, health and damage; the
// unit adds how the runtime unit moves, collides, destroys, wakes up, falls asleep and spawns
// copies of itself. The enumerations keep their key texts; each is also read as a kind below
// (through the class's key tables, which pair each key with its kind; Unknown for a key the class
// does not offer), which the runtime switches on, falling back on its own default for Unknown.
#include "engine/base/GEGeometry.h"
#include "game/model/objects/RZModelObjectAsset.h"

class RZModelAnimation;
class RZModelAssetObstacle;

enum class RZUnitObjectType { Unknown = -1, Platform, PhysicsObject, Enemy, EnemyBullet, CharacterBullet, Decoration, Wheel };
// "Fixed" ("kMovementLinear") or "Physics".
enum class RZUnitMovement { Unknown = -1, Fixed, Physics };
enum class RZUnitCollision { Unknown = -1, None, Character };
enum class RZUnitDestroy { Unknown = -1, None, Character, Enemy, All };
// "kTimeBasedWakeup" is the distance-based wake-up ("Distance Based").
enum class RZUnitWakeUp { Unknown = -1, None, ByDistance, ByCollision };
enum class RZUnitSleep { Unknown = -1, None, ByDistance };
enum class RZUnitSpawnTrigger { Unknown = -1, ByTime, ByDistance };
// "Permanent", "Shooting", "Single Shooting" (the timer not reset), "Jumping".
enum class RZUnitSpawnAction { Unknown = -1, Permanent, Shooting, SingleShooting, Jumping };

class RZModelObjectAssetUnit : public RZModelObjectAsset {
public:
    explicit RZModelObjectAssetUnit(const ge::GEString& className = "RZModelObjectAssetUnit");

    // RZModelObject's reading; then "Spawn Rate", "Wakeup Distance" and "Sleep Distance" are
    // shown when the choices that use them are made (authoring flag only).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    RZModelObject* duplicated() override;
    bool isSpawner() const override;
    float spawnRate() const override;
    // The obstacle's "Idle Sound".
    RZModelSound* idleSound() const override;

    // The asset when it is an obstacle, else null: an asset of another kind reads as none.
    RZModelAssetObstacle* obstacleAsset() const;

    ge::GEString objectType() const;
    ge::GEString movementType() const;
    ge::GEString collisionType() const;
    ge::GEString destroyType() const;
    ge::GEString wakeUpType() const;
    ge::GEString sleepType() const;
    ge::GEString spawnTrigger() const;
    ge::GEString spawnAction() const;
    RZUnitObjectType objectKind() const;
    RZUnitMovement movementKind() const;
    RZUnitCollision collisionKind() const;
    RZUnitDestroy destroyKind() const;
    RZUnitWakeUp wakeUpKind() const;
    RZUnitSleep sleepKind() const;
    RZUnitSpawnTrigger spawnTriggerKind() const;
    RZUnitSpawnAction spawnActionKind() const;
    ge::GEPoint linearVelocity(float t) const;
    ge::GEPoint linearVelocityVariable() const;
    float angularVelocity(float t) const;
    float angularVelocityVariable() const;
    float wakeUpDistance() const;
    // "Sleep Distance" plus its random variation, drawn anew at each call.
    float sleepDistanceVariated() const;
    float spawnDistance() const;
    bool spawnAutoRotate() const;
    // The obstacle's readers; null or 0 without an obstacle.
    RZModelAnimation* idleAnimation() const;
    RZModelAnimation* deathAnimation() const;
    float health() const;
    float damage() const;
    RZModelSound* deathSound() const;
    RZModelSound* wakeUpSound() const;

    // Used by the character runtime to make its bullet spawner. The enumeration setters store the
    // text unchecked.
    void setSpawner(bool spawner);
    void setSpawnRate(float rate);
    void setLinearVelocity(const ge::GEPoint& velocity);
    void setCollisionType(const ge::GEString& key);
    void setDestroyType(const ge::GEString& key);
    void setSpawnAction(const ge::GEString& key);

private:
    RZPAttributeEnum* m_pObjectType;
    RZPAttributeGroup* m_pMovement;
    RZPAttributeEnum* m_pMovementType;
    RZPAttributePoint* m_pLinearVelocity;
    RZPAttributeFloat* m_pAngularVelocity;
    RZPAttributeGroup* m_pProperties;
    RZPAttributeEnum* m_pCollisionType;
    RZPAttributeEnum* m_pDestroyType;
    RZPAttributeEnum* m_pWakeUp;
    RZPAttributeFloat* m_pWakeupDistance;
    RZPAttributeEnum* m_pSleep;
    RZPAttributeFloat* m_pSleepDistance;
    RZPAttributeGroup* m_pSpawning;
    RZPAttributeBoolean* m_pSpawner;
    RZPAttributeFloat* m_pSpawnRate;
    RZPAttributeEnum* m_pSpawnTrigger;
    RZPAttributeFloat* m_pSpawnDistance;
    RZPAttributeEnum* m_pSpawnAction;
    RZPAttributeBoolean* m_pSpawnAutoRotate;
};
