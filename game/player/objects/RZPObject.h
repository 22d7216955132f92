#pragma once
// The base of every object that plays in a level: characters, units, power-ups, lights, trails,
// flags, paths, teleports, gatekeepers, level texts and background layers. A scene-graph node
// with a state (RZPObjectState), type bits, a spawner flag, a woken-up flag, an optional physics
// body, the camera node it lives under and an owned list of behaviour components.
//
// The game-field camera holds every level object: it updates it once per frame on the main
// thread, runs the deletion test on its worker thread and removes objects whose state became 7.
//
// Conventions every runtime object follows:
//  - Threads. Everything but the camera worker's deletion test runs on the main thread. The worker
//    never calls a virtual of the object and never reads the scene graph: it reads the snapshot
//    (type, state, position, content rectangle in the camera node's space) that the main thread
//    takes at the end of the camera's update, before it hands the pass to the worker, and it
//    records its verdict with requestDeletion(). The main thread applies the request (state 7,
//    with its scene-graph and sound work) at the start of the camera's next update.
//  - References between objects. An object never keeps a raw pointer to another level object
//    that the camera may free: it keeps an RZPWeakRef, which answers null once the object is gone,
//    or a retain. Deletion subscribers (RZPObjectAsset) are told at state 7; a weak reference also
//    covers objects that are released without passing through state 7 (a run reset, a scene that
//    goes away).
//  - Components are no engine objects: they are owned here, deleted through their virtual
//    destructor, and reached through RZComponent's own virtuals only.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/nodes/GENode.h"
#include "game/physics/RZBox2D.h"

class RZComponent;

// The state of a runtime object. Each class reacts to the values it uses.
enum RZPObjectState : int32_t {
    // The initial state: a standing character, a power-up waiting to be collected, a ready teleport.
    RZPObjectStateRest = 0,
    // A character moving on the ground, a running power-up, a teleport that has sent.
    RZPObjectStateActive = 1,
    // A shooting character.
    RZPObjectStateShooting = 2,
    // A character that has just started a jump.
    RZPObjectStateJump = 3,
    // Dead or finished: the object no longer takes part.
    RZPObjectStateDead = 4,
    // Busy: in the air of an isometric jump, a teleport that received a copy, a ghost.
    RZPObjectStateBusy = 5,
    // Released from busy.
    RZPObjectStateReleased = 6,
    // Marked for deletion: the camera removes the object at the end of its next pass.
    RZPObjectStateDelete = 7,
};

// Type bits. Some readers compare the whole value (isType) and some test bits (hasType); the
// difference matters for spawned objects (a spawned power-up is 0x14, not 4).
enum RZPObjectType : uint32_t {
    RZPObjectTypeNone = 0x0,
    RZPObjectTypeCharacter = 0x1,
    RZPObjectTypeUnit = 0x2,
    RZPObjectTypePowerup = 0x4,
    RZPObjectTypeBackgroundLayer = 0x8,
    RZPObjectTypeSpawned = 0x10,
    // Lights, trails, flags, paths and gatekeepers.
    RZPObjectTypeEffect = 0x20,
    RZPObjectTypeLevelText = 0x40,
    // Set while a path carries the object.
    RZPObjectTypeCarried = 0x80,
    RZPObjectTypeTeleport = 0x100,
};

// What the camera's worker reads of an object: taken on the main thread between passes.
struct RZPObjectSnapshot {
    uint32_t type = 0;
    RZPObjectState state = RZPObjectStateRest;
    ge::GEPoint position;
    // The content rectangle in the camera node's space (contentRect()).
    ge::GERect contentRect;
};

class RZPObject : public ge::GENode {
public:
    RZPObject();
    // Deletes the components; weak references to the object answer null from here on.
    ~RZPObject() override;

    // Components' update, then every child's update (by index over the current child count, so a
    // child added during the pass is updated in the same pass, and one that leaves during its own
    // update does not make its next sibling miss the pass).
    void update(float dt) override;

    // Called on the camera's worker thread; does nothing (no class overrides it).
    virtual void updateThreaded();
    // Stores the state, also when it is the current one, then tells every component in order.
    virtual void setState(RZPObjectState state);
    // A 100 x 100 square centred on the object's position in its camera node's space: directly
    // under the camera node (or without a parent) the own position; under another parent the
    // position carried through the world transforms into the camera node's space (without a
    // camera node: through the parent's transform). Subclasses answer their own extent.
    virtual ge::GERect contentRect();
    virtual void wakeUp();
    // The box of the body's first fixture in metres; a zero box without a body or broad-phase proxy.
    virtual b2AABB physicsBoundingBox();
    virtual void setSpawner(bool spawner);
    virtual float damage();
    virtual float health();
    virtual void setHealth(float health);
    // True: the object's sprites go into the camera's batch node; false: the camera adds the
    // object to its own node so that it draws itself.
    virtual bool isBatchNode();
    virtual bool isCastShadow();

    RZPObjectState state() const { return m_eState; }
    uint32_t type() const { return m_uType; }
    void setType(uint32_t type) { m_uType = type; }
    // The whole type value equals `type` (power-up searches, the camera's exemptions, teleports).
    bool isType(uint32_t type) const { return m_uType == type; }
    // Some of the bits are set (contact rules).
    bool hasType(uint32_t bits) const { return (m_uType & bits) != 0; }
    bool isWakeUp() const { return m_bWokenUp; }
    bool isSpawner() const { return m_bSpawner; }
    void setCameraNode(ge::GENode* cameraNode) { m_pCameraNode = cameraNode; }
    ge::GENode* cameraNode() const { return m_pCameraNode; }
    b2Body* bodyPhysics() const { return m_pBody; }
    // Clamps the point's x into the box's x range and its y into its y range.
    static ge::GEPoint fitVector(ge::GEPoint point, const b2AABB& box);

    // Components: appended by the asset constructors, owned and deleted here.
    void addComponent(RZComponent* component);
    const std::vector<RZComponent*>& components() const { return m_components; }

    // Deletion marks of the camera's worker. requestDeletion may be called from any thread;
    // applyDeletionRequest runs on the main thread: when a request is set it clears it, sets state
    // 7 and answers true.
    void requestDeletion() { m_bDeletionRequested.store(true, std::memory_order_release); }
    bool isDeletionRequested() const { return m_bDeletionRequested.load(std::memory_order_acquire); }
    bool applyDeletionRequest();

    // Main thread, between worker passes: records what the worker may read.
    void takeThreadedSnapshot();
    // Worker thread during a pass (or main thread): the last snapshot.
    const RZPObjectSnapshot& threadedSnapshot() const { return m_snapshot; }

    // The shared cell behind RZPWeakRef: holds this object until the object is destroyed.
    const std::shared_ptr<RZPObject*>& weakAnchor();

protected:
    // The body of an object that has one; made by the asset's initPhysics and destroyed by the
    // asset's destructor.
    void setBodyPhysics(b2Body* body) { m_pBody = body; }

    RZPObjectState m_eState;
    uint32_t m_uType;
    bool m_bSpawner;
    bool m_bWokenUp;
    b2Body* m_pBody;
    // Not retained: the camera holds the object, not the other way round.
    ge::GENode* m_pCameraNode;
    std::vector<RZComponent*> m_components;

private:
    std::atomic<bool> m_bDeletionRequested;
    RZPObjectSnapshot m_snapshot;
    std::shared_ptr<RZPObject*> m_pWeakAnchor;
};

// A reference to a runtime object that does not keep it alive and answers null once the object
// has been destroyed. Main thread only. T is RZPObject or a class derived from it.
template <typename T>
class RZPWeakRef {
public:
    RZPWeakRef() = default;
    RZPWeakRef(T* object) : m_pAnchor(object ? object->weakAnchor() : nullptr) {}

    T* get() const { return m_pAnchor && *m_pAnchor ? static_cast<T*>(*m_pAnchor) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this refers to that very object (and it still lives).
    bool refersTo(const RZPObject* object) const { return object && get() == object; }
    void reset() { m_pAnchor.reset(); }

private:
    std::shared_ptr<RZPObject*> m_pAnchor;
};
