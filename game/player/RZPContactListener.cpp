/*
 * Hands each Box2D contact callback to both runtime objects of the contact, first fixture A's
 * object and then B's. A destroyed joint is reported to the input controller only when one exists;
 * destroyed fixtures get no reaction.
 */
#include "game/player/RZPContactListener.h"

#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"

namespace {

// The objects of the contact's two fixtures; false unless both carry one.
bool contactObjects(b2Contact* contact, RZPObjectAsset** a, RZPObjectAsset** b)
{
    *a = rzUserData<RZPObjectAsset>(contact->GetFixtureA());
    *b = rzUserData<RZPObjectAsset>(contact->GetFixtureB());
    return *a && *b;
}

} // namespace

void RZPContactListener::BeginContact(b2Contact* contact)
{
    RZPObjectAsset* a;
    RZPObjectAsset* b;
    // Both objects are fetched before either is called, so a contact with an object on only one
    // side reaches neither object.
    if (!contactObjects(contact, &a, &b))
        return;
    a->beginContact(b, contact);
    b->beginContact(a, contact);
}

void RZPContactListener::EndContact(b2Contact* contact)
{
    RZPObjectAsset* a;
    RZPObjectAsset* b;
    if (!contactObjects(contact, &a, &b))
        return;
    a->endContact(b, contact);
    b->endContact(a, contact);
}

void RZPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    RZPObjectAsset* a;
    RZPObjectAsset* b;
    if (!contactObjects(contact, &a, &b))
        return;
    a->preSolve(b, contact, oldManifold);
    b->preSolve(a, contact, oldManifold);
}

void RZPDestructionListener::SayGoodbye(b2Joint* joint)
{
    if (RZPInputController* controller = RZPInputController::existing())
        controller->motorJointDestroyed(joint);
}

// Fixtures going away need no bookkeeping here.
void RZPDestructionListener::SayGoodbye(b2Fixture*) {}
