#pragma once
// An invisible sensor that sends what touches it to the other teleports of its group within 600
// points: a copy of the object's model is created at each of them (scheduled, after the physics
// step), and the object itself may be deleted ("Delete Input Object"). A teleport that received a
// copy (state 5) ignores contacts, so the arriving copy does not send again.
#include "game/player/objects/RZPObjectAsset.h"

class RZModelObjectAssetTeleport;

class RZPObjectAssetTeleport : public RZPObjectAsset {
public:
    explicit RZPObjectAssetTeleport(RZModelObjectAssetTeleport* model);
    ~RZPObjectAssetTeleport() override;

    // Sends a waiting input object that is not busy (no base update).
    void update(float dt) override;
    // Busy refuses all but 6; 1 sends to the group; 7 drops the input object's subscription.
    void setState(RZPObjectState state) override;
    // The asset's body made a sensor.
    void initPhysics(b2World* world) override;
    void beginContact(RZPObjectAsset* other, b2Contact* contact) override;
    void endContact(RZPObjectAsset* other, b2Contact* contact) override;
    void preSolve(RZPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override;

    // The deletion event of the input object: 6, then 0.
    void contactObjectDeleted(RZPObject* object);
    // "Group ID".
    float groupId();
    RZPObjectAsset* inputObject() const { return m_inputObject.get(); }

private:
    RZModelObjectAssetTeleport* m_pTeleportModel;
    RZPWeakRef<RZPObjectAsset> m_inputObject;
};
