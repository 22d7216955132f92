#include "game/player/objects/RZPObjectAssetTeleport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/model/level/RZModelObjectAssetTeleport.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/RZPObjectAssetPowerup.h"
#include "game/player/objects/RZPScreenProtocol.h"

using namespace ge;

namespace {

// Teleports of a group farther apart than this do not send to each other.
constexpr float kSendDistance = 600.0f;

// What a character that goes through carries: the running power-ups that belong to it.
std::vector<RZPWeakRef<RZPObjectAssetPowerup>> carriedPowerups(RZPGameFieldProtocol* field, RZPObjectAsset* character)
{
    std::vector<RZPWeakRef<RZPObjectAssetPowerup>> carried;
    if (!character->hasType(RZPObjectTypeCharacter) || !field->camera())
        return carried;
    for (RZPObject* object : field->camera()->objects()) {
        auto* powerup = dynamic_cast<RZPObjectAssetPowerup*>(object);
        if (powerup && powerup->state() == RZPObjectStateActive && powerup->attachedObject() == character)
            carried.emplace_back(powerup);
    }
    return carried;
}

} // namespace

RZPObjectAssetTeleport::RZPObjectAssetTeleport(RZModelObjectAssetTeleport* model)
    : RZPObjectAsset(model), m_pTeleportModel(model)
{
    m_uType = RZPObjectTypeTeleport;
}

RZPObjectAssetTeleport::~RZPObjectAssetTeleport()
{
    if (RZPObjectAsset* input = m_inputObject.get())
        input->unsubscribeOnEvent(this);
}

void RZPObjectAssetTeleport::update(float)
{
    // Units and spawned objects that touched the teleport go one frame after the contact.
    RZPObjectAsset* input = m_inputObject.get();
    if (input && input->state() != RZPObjectStateBusy)
        setState(RZPObjectStateActive);
}

void RZPObjectAssetTeleport::setState(RZPObjectState state)
{
    // A teleport that received a copy only leaves that state through a release.
    if (m_eState == RZPObjectStateBusy && state != RZPObjectStateReleased)
        return;
    RZPObjectAsset::setState(state);

    if (state == RZPObjectStateDelete) {
        if (RZPObjectAsset* input = m_inputObject.get())
            input->unsubscribeOnEvent(this);
        m_inputObject.reset();
        return;
    }
    if (state != RZPObjectStateActive)
        return;
    RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared();
    if (!field)
        return;

    // Hold the input object for the whole send: deleting it below calls contactObjectDeleted,
    // which runs this function again (6, then 0) and forgets the input object before this call
    // has finished with it.
    RZPObjectAsset* input = m_inputObject.get();
    if (!input)
        return;
    input->retain();
    const GEPoint position = getPosition();
    // A character that goes through (deleted here, copied at the other end) takes its running
    // power-ups with it: the first copy made carries them on.
    const bool goesThrough = m_pTeleportModel && m_pTeleportModel->isDeleteInputObject();
    auto carried = std::make_shared<std::vector<RZPWeakRef<RZPObjectAssetPowerup>>>();
    if (goesThrough)
        *carried = carriedPowerups(field, input);
    auto handOver = [carried](RZPObjectAsset* copy) {
        std::vector<RZPWeakRef<RZPObjectAssetPowerup>> powerups;
        powerups.swap(*carried);
        for (const RZPWeakRef<RZPObjectAssetPowerup>& powerup : powerups)
            if (RZPObjectAssetPowerup* running = powerup.get())
                running->carryTo(copy);
    };
    bool sent = false;
    for (RZPObjectAssetTeleport* target : field->teleportList(groupId())) {
        // A teleport on its way out receives nothing (and is not brought back from deletion).
        if (!target || target == this || target->state() == RZPObjectStateDelete)
            continue;
        const GEPoint d = target->getPosition() - position;
        if (!(std::sqrt(d.x * d.x + d.y * d.y) < kSendDistance))
            continue;
        field->cloneObject(input, target, handOver);
        target->setState(RZPObjectStateBusy);
        sent = true;
    }
    if (m_pTeleportModel && m_pTeleportModel->isDeleteInputObject()) {
        // Sent on, it goes on as its copy (no death, whatever touched it this frame); with nowhere
        // to go a character is lost: it dies.
        input->setDeathCause(sent ? std::string()
                                  : "it entered " + logName() +
                                        ", which takes in what enters it (\"Delete Input Object\"), and no teleport of "
                                        "its group was within reach to send it to");
        input->setState(RZPObjectStateDelete);
    }
    input->unsubscribeOnEvent(this);
    if (m_inputObject.refersTo(input))
        m_inputObject.reset();
    input->release();
}

void RZPObjectAssetTeleport::initPhysics(b2World* world)
{
    RZPObjectAsset::initPhysics(world);
    if (m_pBody)
        for (b2Fixture* fixture = m_pBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->SetSensor(true);
}

void RZPObjectAssetTeleport::beginContact(RZPObjectAsset* other, b2Contact*)
{
    if (m_eState == RZPObjectStateBusy || !other)
        return;
    if (RZPObjectAsset* previous = m_inputObject.get())
        previous->unsubscribeOnEvent(this);
    m_inputObject = RZPWeakRef<RZPObjectAsset>(other);
    other->subscribeOnEvent(RZPObjectAssetEventDeletion, this,
                            [this](RZPObject* deleted) { contactObjectDeleted(deleted); });
    // A character of the player goes at once.
    if (m_eState != RZPObjectStateActive && m_eState != RZPObjectStateDead &&
        other->hasType(RZPObjectTypeCharacter) && !other->hasType(RZPObjectTypeSpawned))
        setState(RZPObjectStateActive);
}

void RZPObjectAssetTeleport::endContact(RZPObjectAsset*, b2Contact*) {}

void RZPObjectAssetTeleport::preSolve(RZPObjectAsset*, b2Contact*, const b2Manifold*) {}

void RZPObjectAssetTeleport::contactObjectDeleted(RZPObject*)
{
    setState(RZPObjectStateReleased);
    setState(RZPObjectStateRest);
    m_inputObject.reset();
}

float RZPObjectAssetTeleport::groupId()
{
    return m_pTeleportModel ? m_pTeleportModel->groupId() : 0.0f;
}
