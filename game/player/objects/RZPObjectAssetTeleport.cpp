#include "game/player/objects/RZPObjectAssetTeleport.h"

#include "game/model/level/RZModelObjectAssetTeleport.h"

RZPObjectAssetTeleport::RZPObjectAssetTeleport(RZModelObjectAssetTeleport* model)
    : RZPObjectAsset(model), m_pTeleportModel(model)
{
    m_uType = RZPObjectTypeTeleport;
}

// TODO(runtime): drop the subscription on the input object.
RZPObjectAssetTeleport::~RZPObjectAssetTeleport() = default;

// TODO(runtime): send a waiting input object.
void RZPObjectAssetTeleport::update(float) {}

// TODO(runtime): busy rule, sending, unsubscription.
void RZPObjectAssetTeleport::setState(RZPObjectState state)
{
    RZPObjectAsset::setState(state);
}

// TODO(runtime): a sensor body.
void RZPObjectAssetTeleport::initPhysics(b2World* world)
{
    RZPObjectAsset::initPhysics(world);
}

// TODO(runtime): take the input object; a character that was not spawned sends at once.
void RZPObjectAssetTeleport::beginContact(RZPObjectAsset*, b2Contact*) {}

void RZPObjectAssetTeleport::endContact(RZPObjectAsset*, b2Contact*) {}

void RZPObjectAssetTeleport::preSolve(RZPObjectAsset*, b2Contact*, const b2Manifold*) {}

// TODO(runtime): 6, then 0; forget the input object.
void RZPObjectAssetTeleport::contactObjectDeleted(RZPObject*) {}

// TODO(runtime): the model's "Group ID".
float RZPObjectAssetTeleport::groupId()
{
    return 0.0f;
}
