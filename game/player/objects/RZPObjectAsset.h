#pragma once
// The runtime object made from a placed model object (RZModelObjectAsset and its subclasses): it
// takes its placement from the model, owns the physics body made from the asset's collision shape,
// wakes up and falls asleep by distance, moves by a fixed velocity or by physics, applies damage
// between objects that touch, tells subscribers about collisions and deletion, and carries the
// spawning settings that units use. It knows none of its subclasses: the object factory
// (RZPObjectAssetFactory) turns a placed model into the right runtime class.
//
// The physics scene makes objects through the factory, adds them to the camera, gives them the
// camera node, initialises their physics in its world and updates them once with 0; the world's
// contact callbacks reach both objects of each contact.
//
// Conventions:
//  - Physics units: game/physics/RZPhysicsUnits.h (20 points a metre, rotation <-> angle).
//  - Bodies are never created, destroyed or changed in type while the world steps (inside a
//    contact callback Box2D is locked and asserts). Code that makes an object during a contact
//    (spawners, power-ups, animation objects) hands the physics set-up to the scene:
//    RZPScreenScene::initObjectPhysics runs initPhysics at once when the world is unlocked and
//    right after the step otherwise. initPhysics itself refuses (with a log line) a locked world.
//  - Shapes from data are checked (rzSetPolygon / rzSetCircle of game/physics/RZBox2D.h) before a
//    fixture is made; a shape Box2D would assert on gives no fixture and a log line.
//  - Event subscribers hold an identity pointer and a typed callback; components subscribe with
//    themselves as the identity and unsubscribe in their destructors.
//  - The model is retained: models made at run time (the selected character's placed model, the
//    bullet unit) live as long as the objects made from them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "game/player/objects/RZPObject.h"

namespace ge {
class GEObject;
}
class RZModelGeneralSettings;
class RZModelObjectAsset;

// The events an asset raises to its subscribers.
enum RZPObjectAssetEventType : int32_t {
    // The object entered state 7.
    RZPObjectAssetEventDeletion = 0,
    // A contact began on the object (its beginContact ran).
    RZPObjectAssetEventCollision = 1,
};

// "Collision Type": 0 no collision (the fixture is a sensor), 1 character collision.
enum RZPObjectAssetCollisionType : int32_t {
    RZPObjectAssetCollisionNone = 0,
    RZPObjectAssetCollisionCharacter = 1,
};

// "Destroy Type".
enum RZPObjectAssetDestroyType : int32_t {
    RZPObjectAssetDestroyNone = 0,
    // Destroys characters (and units that destroy enemies).
    RZPObjectAssetDestroyCharacters = 1,
    // Destroys units that destroy characters.
    RZPObjectAssetDestroyEnemies = 2,
    // Destroys characters and units.
    RZPObjectAssetDestroyAll = 3,
};

// "Wake Up".
enum RZPObjectAssetWakeUpType : int32_t {
    RZPObjectAssetWakeUpNone = 0,
    RZPObjectAssetWakeUpByDistance = 1,
    RZPObjectAssetWakeUpByCollision = 2,
};

// "Sleep".
enum RZPObjectAssetSleepType : int32_t {
    RZPObjectAssetSleepNone = 0,
    RZPObjectAssetSleepByDistance = 1,
};

// "Object Type" of units.
enum RZPObjectAssetType : int32_t {
    RZPObjectAssetTypeOther = 0,
    RZPObjectAssetTypePlatform = 1,
    RZPObjectAssetTypeEnemy = 2,
    RZPObjectAssetTypeDecoration = 3,
};

// One subscription: the callback is called with the object that raised the event. The target is
// only the subscription's identity (unsubscribeOnEvent removes by it); it is not retained.
struct RZPObjectAssetEventSubscriber {
    RZPObjectAssetEventType type;
    const void* target;
    std::function<void(RZPObject*)> callback;
    // Tells records apart while subscribers are being called (a removed record is skipped).
    uint64_t serial;
};

class RZPObjectAsset : public RZPObject {
public:
    // Placement from the model (variated position, rotation and scale); everything else at rest.
    explicit RZPObjectAsset(RZModelObjectAsset* model);
    // Destroys the body in its world and frees the subscriber records.
    ~RZPObjectAsset() override;

    // RZPObject.
    void update(float dt) override;
    // The node and every child node take the visibility.
    void setVisible(bool visible) override;
    // Leaving 0 stops the idle sound; 7 reaches every RZPObject child and then the deletion
    // subscribers.
    void setState(RZPObjectState state) override;

    // New virtual operations, in this order.
    virtual void setHidden(bool hidden);
    virtual void setOpacity(float opacity);
    // A static body from the node's placement and the model's collision shape (checked before
    // Box2D sees it); none for a zero scale, a bad shape or a locked world.
    virtual void initPhysics(b2World* world);
    // Calls the collision subscribers.
    virtual void beginContact(RZPObjectAsset* other, b2Contact* contact);
    virtual void endContact(RZPObjectAsset* other, b2Contact* contact);
    virtual void preSolve(RZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold);
    // Fixed movement: the linear velocity becomes v x |linear velocity|.
    virtual void setMoveVector(const ge::GEPoint& vector);
    virtual void spawnObject();
    // 1000 points.
    virtual float wakeUpDistance();
    // 0.
    virtual float sleepDistance();
    virtual void updateContentRect();
    virtual RZModelObjectAsset* model();
    virtual bool isCollisionTestPassed();
    // Whether destroy collisions reach the object at all: true here (a ghost character answers
    // false, and takes part in none, as an object in state 5 does).
    virtual bool takesPartInDestroyCollisions() const;
    // Told what kills the object if its next death comes now ("it touched ..."); nothing here (a
    // character's death line names it).
    virtual void setDeathCause(std::string cause);
    // How a log line names the object: its placed model's class and id, and its asset's with its
    // name ("RZModelObjectAssetUnit 12 (RZModelAssetObstacle 330 \"Spikes\")").
    std::string logName();

    // Spawning (units).
    void setSpawnEnabled(bool enabled);
    bool isSpawnEnabled() const { return m_bSpawnEnabled; }
    void resetSpawnCounter() { m_fSpawnTimer = 0.0f; }

    int32_t collisionType() const { return m_nCollisionType; }
    int32_t destroyType() const { return m_nDestroyType; }
    int32_t assetType() const { return m_nAssetType; }
    bool isMovementTypeLinear() const { return m_bFixedMovement; }
    bool isLinked() const { return m_bLinked; }
    void setLinked(bool linked) { m_bLinked = linked; }
    uint32_t parentLevelSectionId() const { return m_uParentLevelSectionId; }
    void setParentLevelSectionId(uint32_t id) { m_uParentLevelSectionId = id; }
    bool isKilled() const { return m_bKilled; }
    void setKilled(bool killed) { m_bKilled = killed; }
    RZModelGeneralSettings* generalSettings() const { return m_pGeneralSettings; }

    // Fixed movement stores the velocity; otherwise it goes to the body (woken when not zero; a
    // static body is left alone).
    void setLinearVelocity(const ge::GEPoint& velocity);
    void setAngularVelocity(float velocity);
    ge::GEPoint linearVelocity() const { return m_obLinearVelocity; }
    float angularVelocity() const { return m_fAngularVelocity; }

    void subscribeOnEvent(RZPObjectAssetEventType type, const void* target, std::function<void(RZPObject*)> callback);
    template <typename Target>
    void subscribeOnEvent(RZPObjectAssetEventType type, Target* target, void (Target::*callback)(RZPObject*))
    {
        subscribeOnEvent(type, target, [target, callback](RZPObject* object) { (target->*callback)(object); });
    }
    // Removes the first record of that target.
    void unsubscribeOnEvent(const void* target);

    // a damages b by a's destroy type (see the rules in the source).
    static void performDestroyCollision(RZPObjectAsset* a, RZPObjectAsset* b);
    // Signed distance along the gameplay direction from the characters' average position; positive
    // ahead of the characters.
    float distance();
    // Where distance() finds the characters' average position: the input controller, which holds
    // the characters in play (and which this base does not include), installs it when it is made;
    // (0, 0) until then.
    using CharactersPosition = ge::GEPoint (*)();
    static void setCharactersPositionSource(CharactersPosition source);
    // The same from the centre of the screen, both measured in the camera node's space.
    float distanceToCamera();
    // The object's transform into the camera node's space (the space of the physics world): the
    // transforms of its parents up to the camera node, or up to the top when it is not below it.
    ge::GEAffineTransform nodeToCameraTransform();
    // Starts, fades and stops the looping idle sound by the distance to the camera.
    void updateIdleSound();
    // |delta|, negative when delta does not point the way of the reference direction (their unit
    // vectors differ by more than 0.05 in a component; a zero vector counts as (1, 0)).
    static float signedLength(const ge::GEPoint& delta, const ge::GEPoint& reference);

protected:
    // Calls every subscriber of the event type with this object, in order, on a copy of the list;
    // a record removed during the walk is not called.
    void notifySubscribers(RZPObjectAssetEventType type);
    // Changes the body's type (never while the world steps: refused with a log line); a dynamic
    // body whose fixtures give it no mass gets a mass of 1, as the game was tuned with.
    void setBodyType(b2BodyType type);
    // Destroys the body in its world (after the step; while the world steps the body is only cut
    // off from this object).
    void destroyBody();

    int32_t m_nIdleSoundChannel;
    RZModelGeneralSettings* m_pGeneralSettings;
    int32_t m_nCollisionType;
    int32_t m_nDestroyType;
    int32_t m_nWakeUpType;
    int32_t m_nSleepType;
    float m_fAngularVelocity;
    ge::GEPoint m_obLinearVelocity;
    bool m_bFixedMovement;
    bool m_bAsleep;
    float m_fTravelled;
    bool m_bLinked;
    bool m_bSpawnEnabled;
    float m_fSpawnTimer;
    bool m_bResetTimerOnEnable;
    float m_fSpawnDistance;
    uint32_t m_uParentLevelSectionId;
    int32_t m_nAssetType;
    ge::GERetained<RZModelObjectAsset> m_pModel;
    bool m_bKilled;
    bool m_bDistanceBasedSpawning;
    std::vector<RZPObjectAssetEventSubscriber> m_subscribers;
    uint64_t m_uNextSubscriberSerial;
};
