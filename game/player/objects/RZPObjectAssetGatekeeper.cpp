#include "game/player/objects/RZPObjectAssetGatekeeper.h"

#include "game/model/level/RZModelObjectAssetGatekeeper.h"

RZPObjectAssetGatekeeper::RZPObjectAssetGatekeeper(RZModelObjectAssetGatekeeper* model)
    : RZPObjectAsset(model), m_pGatekeeperModel(model), m_nPassedCount(0)
{
    m_uType = RZPObjectTypeEffect;
}

// TODO(runtime): a sensor body.
void RZPObjectAssetGatekeeper::initPhysics(b2World* world)
{
    RZPObjectAsset::initPhysics(world);
}

// TODO(runtime): log, count, delete beyond the pass amount.
void RZPObjectAssetGatekeeper::beginContact(RZPObjectAsset*, b2Contact*) {}
