#pragma once
// The one conversion between the scene graph and the physics world, used by every runtime object:
// 20 points are one metre (a node position p is the body position p x 0.05, a body position b the
// node position b / 0.05), a node rotation r in degrees (clockwise) is the body angle -r x pi / 180
// (counter-clockwise radians) and a body angle a is the rotation -a x 57.29578. The constants are
// the ones the game was tuned with; keep them exactly, also where a rounder value would do.
#include "engine/base/GEGeometry.h"
#include "game/physics/RZBox2D.h"

constexpr float kRZDegreesPerRadian = 57.29578f;
constexpr float kRZRadiansPerDegree = 0.017453292f;

inline b2Vec2 rzToPhysics(const ge::GEPoint& point)
{
    return b2Vec2(point.x * kRZMetresPerPoint, point.y * kRZMetresPerPoint);
}

inline ge::GEPoint rzToPoints(const b2Vec2& position)
{
    return ge::GEPoint(position.x / kRZMetresPerPoint, position.y / kRZMetresPerPoint);
}

// Node rotation (degrees, clockwise) to body angle (radians, counter-clockwise).
inline float rzRotationToAngle(float degrees)
{
    return -degrees * kRZRadiansPerDegree;
}

// Body angle (radians, counter-clockwise) to node rotation (degrees, clockwise).
inline float rzAngleToRotation(float radians)
{
    return -radians * kRZDegreesPerRadian;
}
