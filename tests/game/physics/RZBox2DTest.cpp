/*
 * Checks the game's Box2D helper functions: user data on bodies and fixtures, fixture bounding
 * boxes of enabled and disabled bodies, ray casts refused for zero length or non-finite points,
 * and the mouse joint spring worked out from a frequency and damping ratio. It also checks the
 * world's lock during a step and circles that need a finite positive radius. Each test builds its
 * own world with downward gravity, and most use a one-metre dynamic box as their body.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/physics/RZBox2D.h"

namespace {

// A 1 x 1 m box (half extents 0.5) at density 1, so the body weighs 1 kg; passing enabled as false
// makes a body that starts disabled.
b2Body* dynamicBox(b2World& world, const b2Vec2& position, bool enabled = true)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    definition.enabled = enabled;
    b2Body* body = world.CreateBody(&definition);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    return body;
}

TEST(RZBox2DTest, UserDataHoldsAnObjectPointer)
{
    b2World world(b2Vec2(0, -10));
    int owner = 0;
    b2BodyDef definition;
    // Set on the definition before the body is made, the pointer comes back from the body itself.
    rzSetUserData(definition, &owner);
    b2Body* body = world.CreateBody(&definition);
    EXPECT_EQ(rzUserData<int>(body), &owner);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2Fixture* fixture = body->CreateFixture(&circle, 1.0f);
    // A fixture starts without user data; the body's pointer is not passed on to it.
    EXPECT_EQ(rzUserData<int>(fixture), nullptr);
    rzSetUserData(fixture, &owner);
    EXPECT_EQ(rzUserData<int>(fixture), &owner);
    // A null body gives null rather than failing.
    EXPECT_EQ(rzUserData<int>(static_cast<b2Body*>(nullptr)), nullptr);
}

TEST(RZBox2DTest, DisabledBodiesHaveNoAABB)
{
    b2World world(b2Vec2(0, -10));
    b2Body* body = dynamicBox(world, b2Vec2(2, 3));
    b2AABB aabb;
    // Child 0 of the single box; its centre at x = 2 is the body's position.
    ASSERT_TRUE(rzFixtureAABB(body->GetFixtureList(), 0, &aabb));
    EXPECT_NEAR(aabb.GetCenter().x, 2.0f, 1e-5);
    // A polygon has a single child, so index 1 gives no box.
    EXPECT_FALSE(rzFixtureAABB(body->GetFixtureList(), 1, &aabb));
    rzSetBodyActive(body, false);
    EXPECT_FALSE(rzIsBodyActive(body));
    EXPECT_FALSE(rzFixtureAABB(body->GetFixtureList(), 0, &aabb));
    rzSetBodyActive(body, true);
    EXPECT_TRUE(rzFixtureAABB(body->GetFixtureList(), 0, &aabb));
    // A body created disabled has no box either.
    EXPECT_FALSE(rzFixtureAABB(dynamicBox(world, b2Vec2(0, 0), false)->GetFixtureList(), 0, &aabb));
}

TEST(RZBox2DTest, RaysMustHaveALengthAndFinitePoints)
{
    struct Hits : b2RayCastCallback {
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float fraction) override
        {
            hits++;
            // Returning the fraction clips the ray to this hit.
            return fraction;
        }
        int hits = 0;
    } hits;
    b2World world(b2Vec2(0, -10));
    dynamicBox(world, b2Vec2(0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero length, a NaN start and a 1e30 end are refused before any callback runs, so hits stays
    // at 0.
    EXPECT_FALSE(rzRayCast(&world, &hits, b2Vec2(1, 1), b2Vec2(1, 1)));
    EXPECT_FALSE(rzRayCast(&world, &hits, b2Vec2(nan, 0), b2Vec2(1, 1)));
    EXPECT_FALSE(rzRayCast(&world, &hits, b2Vec2(0, 0), b2Vec2(1e30f, 0)));
    EXPECT_EQ(hits.hits, 0);
    // The ray from x = -5 to x = 5 crosses the box at the origin.
    EXPECT_TRUE(rzRayCast(&world, &hits, b2Vec2(-5, 0), b2Vec2(5, 0)));
    EXPECT_EQ(hits.hits, 1);
}

TEST(RZBox2DTest, MouseJointSpringFromFrequencyAndDampingRatio)
{
    b2World world(b2Vec2(0, -10));
    b2BodyDef groundDefinition;
    b2MouseJointDef definition;
    definition.bodyA = world.CreateBody(&groundDefinition);
    definition.bodyB = dynamicBox(world, b2Vec2(0, 0));
    rzSetMouseJointSpring(definition, 5.0f, 0.7f);
    // k = m w^2 and d = 2 m zeta w for the dragged body's mass (1 kg).
    const float omega = 2.0f * b2_pi * 5.0f;
    EXPECT_NEAR(definition.stiffness, omega * omega, 1e-2);
    EXPECT_NEAR(definition.damping, 2.0f * 0.7f * omega, 1e-3);
    definition.target = b2Vec2(0, 0);
    definition.maxForce = 100.0f;
    EXPECT_NE(world.CreateJoint(&definition), nullptr);
}

TEST(RZBox2DTest, WorldIsLockedInsideItsStep)
{
    struct Listener : b2ContactListener {
        void BeginContact(b2Contact* contact) override
        {
            // Read while the step is running, which is when the world is locked.
            lockedInContact = rzIsWorldLocked(contact->GetFixtureA()->GetBody()->GetWorld());
            contacts++;
        }
        bool lockedInContact = false;
        int contacts = 0;
    } listener;
    b2World world(b2Vec2(0, -10));
    world.SetContactListener(&listener);
    dynamicBox(world, b2Vec2(0, 0));
    // Boxes at (0, 0) and (0.5, 0.5) overlap, so the first step begins a contact.
    dynamicBox(world, b2Vec2(0.5f, 0.5f));
    EXPECT_FALSE(rzIsWorldLocked(&world));
    world.Step(1.0f / 60.0f, 6, 6);
    EXPECT_GT(listener.contacts, 0);
    EXPECT_TRUE(listener.lockedInContact);
    // A null world counts as not locked.
    EXPECT_FALSE(rzIsWorldLocked(nullptr));
}

TEST(RZBox2DTest, CirclesNeedAFinitePositiveRadius)
{
    struct Case {
        b2Vec2 centre;
        float radius;
        bool valid;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {b2Vec2(0, 0), 1.0f, true},
        {b2Vec2(3, -4), 0.5f, true},
        {b2Vec2(0, 0), 0.0f, false},
        {b2Vec2(0, 0), -1.0f, false},
        {b2Vec2(0, 0), inf, false},
        {b2Vec2(inf, 0), 1.0f, false},
        {b2Vec2(50000, 0), 0.01f, false}, // its inertia would cancel out
    };
    b2World world(b2Vec2(0, -10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        b2CircleShape circle;
        // A refused circle makes no body; the next lines run only for accepted ones.
        EXPECT_EQ(rzSetCircle(circle, c.centre, c.radius), c.valid);
        if (!c.valid)
            continue;
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&definition);
        body->CreateFixture(&circle, 1.0f);
        // Every accepted circle gives its body positive rotational inertia.
        EXPECT_GT(body->GetInertia(), 0.0f);
    }
}

} // namespace
