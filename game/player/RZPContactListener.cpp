#include "game/player/RZPContactListener.h"

#include "game/player/RZPInputController.h"

// TODO(runtime): both objects' beginContact.
void RZPContactListener::BeginContact(b2Contact*) {}

// TODO(runtime): both objects' endContact.
void RZPContactListener::EndContact(b2Contact*) {}

// TODO(runtime): both objects' preSolve.
void RZPContactListener::PreSolve(b2Contact*, const b2Manifold*) {}

void RZPDestructionListener::SayGoodbye(b2Joint* joint)
{
    if (RZPInputController* controller = RZPInputController::existing())
        controller->motorJointDestroyed(joint);
}

void RZPDestructionListener::SayGoodbye(b2Fixture*) {}
