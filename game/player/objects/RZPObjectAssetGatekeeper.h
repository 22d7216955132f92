#pragma once
// An invisible sensor that counts the contacts that begin on it and deletes (state 7) the object
// of every contact beyond its "Passed Amount".
#include <cstdint>

#include "game/player/objects/RZPObjectAsset.h"

class RZModelObjectAssetGatekeeper;

class RZPObjectAssetGatekeeper : public RZPObjectAsset {
public:
    explicit RZPObjectAssetGatekeeper(RZModelObjectAssetGatekeeper* model);

    // The asset's body made a sensor.
    void initPhysics(b2World* world) override;
    // Logs "gatekeeper begin contact", counts, deletes beyond the amount (no collision subscribers).
    void beginContact(RZPObjectAsset* other, b2Contact* contact) override;

    int32_t passedCount() const { return m_nPassedCount; }

private:
    RZModelObjectAssetGatekeeper* m_pGatekeeperModel;
    int32_t m_nPassedCount;
};
