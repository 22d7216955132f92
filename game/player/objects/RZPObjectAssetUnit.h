#pragma once
// A placed unit (RZModelObjectAssetUnit): platforms, physics objects, enemies, bullets,
// decorations and wheels. It shows its idle animation, sleeps until it wakes up (by distance or by
// a character's touch), then moves by a fixed velocity or as a physics body, takes and deals
// damage, plays its death animation and sound, may be a spawner that creates copies of itself (by
// time, by distance travelled, or while the player shoots or jumps), and decides one-way
// collisions from the collision shapes.
//
// Spawned copies are made while contacts may be running: their physics goes through
// RZPScreenScene::initObjectPhysics (see RZPObjectAsset.h). A spawner registers with the input
// controller by weak reference; it does not unregister itself.
#include <utility>
#include <vector>

#include "engine/base/GERetained.h"

#include "game/player/objects/RZPObjectAsset.h"

class RZModelObjectAssetUnit;
class RZPAnimationObject;

class RZPObjectAssetUnit : public RZPObjectAsset {
public:
    explicit RZPObjectAssetUnit(RZModelObjectAssetUnit* model);
    ~RZPObjectAssetUnit() override;

    // GENode.
    void update(float dt) override;
    // Also the idle animation's z order.
    void setZOrder(int zOrder) override;
    // RZPObject.
    // Unchanged states are refused; 4 starts the death animation and sound, 7 ends them.
    void setState(RZPObjectState state) override;
    // The content rectangle moved to the unit's position in the camera node's space.
    ge::GERect contentRect() override;
    // First call only: wake-up sound; a static body of a moving unit is turned into a moving one
    // at the next update.
    void wakeUp() override;
    // Hides/shows the animations and registers with the input controller by "Spawn Action".
    void setSpawner(bool spawner) override;
    float damage() override;
    float health() override;
    void setHealth(float health) override;
    // True when the collision type is not 0.
    bool isCastShadow() override;
    // True unless the idle animation's sprites could not go into the camera's batch node: then
    // the camera must hold the unit in its node for the sprites to draw.
    bool isBatchNode() override;
    // RZPObjectAsset.
    void setHidden(bool hidden) override;
    void initPhysics(b2World* world) override;
    void beginContact(RZPObjectAsset* other, b2Contact* contact) override;
    void endContact(RZPObjectAsset* other, b2Contact* contact) override;
    void preSolve(RZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    float wakeUpDistance() override;
    float sleepDistance() override;
    // The idle animation's extent times |scale|, centred on the origin.
    void updateContentRect() override;
    RZModelObjectAsset* model() override;
    bool isCollisionTestPassed() override;

    // Makes a copy of the unit's own model, marked spawned, placed by this spawner and turned by
    // the angle (radians) when it is not 0.
    virtual void spawnObject(float angle);
    using RZPObjectAsset::spawnObject;

    // The one-way passage test against the other object's shape (true: they collide).
    bool collisionTest(RZPObjectAsset* other);
    void deathAnimationDidEnd();

private:
    // The one-way result of the contact (true for a contact without a test).
    bool contactTest(const b2Contact* contact) const;
    void setContactTest(const b2Contact* contact, bool passed);

    RZModelObjectAssetUnit* m_pUnitModel;
    int32_t m_nWakeUpSoundChannel;
    int32_t m_nDeathSoundChannel;
    float m_fHealth;
    float m_fSleepDistance;
    ge::GERetained<RZPAnimationObject> m_pIdleAnimation;
    ge::GERetained<RZPAnimationObject> m_pDeathAnimation;
    ge::GERect m_obContentRect;
    bool m_bWakeRequest;
    // The one-way test result, kept per contact (the fixture pair), since a unit can touch several
    // objects at once; the default answer for a contact without a test is true.
    std::vector<std::pair<const b2Contact*, bool>> m_collisionTests;
    bool m_bCollisionTestPassed;
    bool m_bSpawnAutoRotate;
    ge::GEPoint m_obLastSpawnPosition;
};
