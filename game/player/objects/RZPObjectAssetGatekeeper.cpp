/*
 * Keeps a running count of the contacts that begin on the gatekeeper's sensor body and, once the
 * count passes the model's pass amount, marks each further object for deletion with a death cause
 * naming the gatekeeper.
 */
#include "game/player/objects/RZPObjectAssetGatekeeper.h"

#include <cstdio>

#include "game/model/RZLog.h"
#include "game/model/level/RZModelObjectAssetGatekeeper.h"

RZPObjectAssetGatekeeper::RZPObjectAssetGatekeeper(RZModelObjectAssetGatekeeper* model)
    : RZPObjectAsset(model), m_pGatekeeperModel(model), m_nPassedCount(0)
{
    m_uType = RZPObjectTypeEffect;
}

void RZPObjectAssetGatekeeper::initPhysics(b2World* world)
{
    RZPObjectAsset::initPhysics(world);
    if (m_pBody)
        for (b2Fixture* fixture = m_pBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->SetSensor(true);
}

void RZPObjectAssetGatekeeper::beginContact(RZPObjectAsset* other, b2Contact*)
{
    RZLog("gatekeeper begin contact");
    if (!other)
        return;
    // Each begun contact counts, including the same object coming back. With a pass amount of 3
    // the first three contacts pass and the fourth is deleted; with 2.5 only two pass.
    m_nPassedCount++;
    if (m_pGatekeeperModel && m_pGatekeeperModel->passAmount() < static_cast<float>(m_nPassedCount)) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%g", static_cast<double>(m_pGatekeeperModel->passAmount()));
        other->setDeathCause("it passed " + logName() + " after its \"Pass Amount\" " + amount +
                             " was used up, which takes out what passes it then");
        other->setState(RZPObjectStateDelete);
    }
}
