#pragma once
// Box2D as the game uses it. The game was written against the 2.3 series; Debian ships 2.4.1,
// built with its assertions on, so an input that 2.4 asserts on ends the process. Everything here
// is the small set of adaptations and checks that every caller of Box2D goes through:
//  - user data is a struct holding a uintptr_t (b2Body::SetUserData(void*) is declared but not
//    defined in 2.4.1: calling it fails to link);
//  - bodies are enabled and disabled (2.3 called it active);
//  - a mouse joint takes a stiffness and a damping instead of a frequency and a damping ratio;
//  - shapes, rays and AABB reads are checked before they reach Box2D, because the library aborts
//    on degenerate polygons, zero-length rays, fixtures without proxies and changes made while the
//    world is stepping.
// Physics units: 20 points are one metre; a node's y grows upwards like the world's.
#include <box2d/box2d.h>

#include <cstdint>

// Points per metre, and its inverse: a node position p is the body position p x kRZMetresPerPoint.
constexpr float kRZPointsPerMetre = 20.0f;
constexpr float kRZMetresPerPoint = 0.05f;
// The largest coordinate, in metres, that a shape or body may use. Far beyond any level, and
// small enough that Box2D's float arithmetic keeps its precision.
constexpr float kRZMaxPhysicsCoordinate = 100000.0f;

// User data of bodies, fixtures and joints: one object pointer.
template <typename T>
inline void rzSetUserData(b2Body* body, T* object)
{
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(object);
}
template <typename T>
inline void rzSetUserData(b2Fixture* fixture, T* object)
{
    fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(object);
}
template <typename T>
inline void rzSetUserData(b2BodyDef& definition, T* object)
{
    definition.userData.pointer = reinterpret_cast<uintptr_t>(object);
}
template <typename T>
inline void rzSetUserData(b2FixtureDef& definition, T* object)
{
    definition.userData.pointer = reinterpret_cast<uintptr_t>(object);
}
template <typename T>
inline void rzSetUserData(b2JointDef& definition, T* object)
{
    definition.userData.pointer = reinterpret_cast<uintptr_t>(object);
}
template <typename T>
inline T* rzUserData(b2Body* body)
{
    return body ? reinterpret_cast<T*>(body->GetUserData().pointer) : nullptr;
}
template <typename T>
inline T* rzUserData(b2Fixture* fixture)
{
    return fixture ? reinterpret_cast<T*>(fixture->GetUserData().pointer) : nullptr;
}
template <typename T>
inline T* rzUserData(b2Joint* joint)
{
    return joint ? reinterpret_cast<T*>(joint->GetUserData().pointer) : nullptr;
}

// Enabling a body adds its fixtures' proxies to the broad phase; a disabled body has none.
inline void rzSetBodyActive(b2Body* body, bool active)
{
    body->SetEnabled(active);
}
inline bool rzIsBodyActive(const b2Body* body)
{
    return body->IsEnabled();
}

// The spring of a mouse joint from a frequency (Hz) and a damping ratio, as 2.3 took them. Both
// bodies must be set on the definition first.
void rzSetMouseJointSpring(b2MouseJointDef& definition, float frequencyHertz, float dampingRatio);

// True while the world steps (inside contact and query callbacks): bodies and fixtures must not be
// created, destroyed or changed in type then; such changes are deferred until after the step.
inline bool rzIsWorldLocked(const b2World* world)
{
    return world && world->IsLocked();
}

// A finite coordinate within kRZMaxPhysicsCoordinate.
bool rzIsPhysicsCoordinate(float value);
bool rzIsPhysicsPoint(const b2Vec2& point);

// Whether b2PolygonShape::Set takes the points without asserting and the fixture's mass can be
// computed: 3 to b2_maxPolygonVertices finite points that keep at least three distinct corners
// after Box2D welds points closer than half its linear slop, whose convex hull has three or more
// corners, no zero-length edge and a positive area, and whose centroid is not so far from the
// body's origin (compared with the hull's size) that the body's rotational inertia cancels out in
// float arithmetic.
bool rzIsValidPolygon(const b2Vec2* points, int count);
// Sets the polygon when rzIsValidPolygon holds; otherwise leaves it untouched and returns false.
bool rzSetPolygon(b2PolygonShape& shape, const b2Vec2* points, int count);

// A circle of finite, positive radius around a finite centre, with the same inertia condition.
bool rzIsValidCircle(const b2Vec2& centre, float radius);
bool rzSetCircle(b2CircleShape& shape, const b2Vec2& centre, float radius);

// A ray cast needs two finite points that differ (a zero-length ray asserts).
bool rzIsValidRay(const b2Vec2& from, const b2Vec2& to);
inline bool rzRayCast(b2World* world, b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to)
{
    if (!world || !callback || !rzIsValidRay(from, to))
        return false;
    world->RayCast(callback, from, to);
    return true;
}

// The fixture's AABB for the child; false (nothing written) when the fixture has no broad-phase
// proxy, which is the case on a disabled body (Box2D asserts on that read).
bool rzFixtureAABB(const b2Fixture* fixture, int32 childIndex, b2AABB* aabb);
