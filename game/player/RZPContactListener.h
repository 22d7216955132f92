#pragma once
// The physics scene's listeners on its world. The contact listener hands every contact callback
// to both runtime objects of the contact (the RZPObjectAsset in each fixture's user data); the
// destruction listener tells the input controller when Box2D destroys a joint together with one of
// its bodies, so that no motor keeps a destroyed joint. Both have no data.
//
// The contact callbacks run inside b2World::Step, while the world is locked: objects react by
// setting flags and states, never by creating, destroying or retyping bodies (see
// RZPScreenScene::initObjectPhysics).
#include "game/physics/RZBox2D.h"

class RZPContactListener : public b2ContactListener {
public:
    // A's beginContact with B, then B's with A, when both fixtures carry an object.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};

class RZPDestructionListener : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};
