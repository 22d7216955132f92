#include "game/physics/RZBox2D.h"

#include <cmath>

namespace {

// Box2D subtracts m |c|^2 from the inertia about the origin to get the inertia about the centroid
// c and asserts that the rest is positive. In float arithmetic that rest is lost once the offset
// dwarfs the shape: keep the centroid's own inertia well above float round-off of the total.
constexpr double kMinimumInertiaShare = 1e-5;

// The welding and hull of b2PolygonShape::Set, step for step in float arithmetic, so that a point
// set passes here exactly when Set accepts it. Writes the hull's corners and returns their count
// (0 when Set would assert).
int convexHull(const b2Vec2* points, int count, b2Vec2* hull)
{
    b2Vec2 welded[b2_maxPolygonVertices];
    int weldedCount = 0;
    const float weldDistance = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; i++) {
        bool unique = true;
        for (int j = 0; j < weldedCount; j++) {
            if (b2DistanceSquared(points[i], welded[j]) < weldDistance * weldDistance) {
                unique = false;
                break;
            }
        }
        if (unique)
            welded[weldedCount++] = points[i];
    }
    if (weldedCount < 3)
        return 0;

    // Gift wrapping from the rightmost point (the lowest of equal x).
    int first = 0;
    float firstX = welded[0].x;
    for (int i = 1; i < weldedCount; i++) {
        float x = welded[i].x;
        if (x > firstX || (x == firstX && welded[i].y < welded[first].y)) {
            first = i;
            firstX = x;
        }
    }
    int corners[b2_maxPolygonVertices];
    int cornerCount = 0;
    int current = first;
    for (;;) {
        // Box2D asserts when the hull would take more corners than it has room for; with finite
        // points that cannot happen, and the bound also keeps this loop from running on.
        if (cornerCount >= b2_maxPolygonVertices)
            return 0;
        corners[cornerCount] = current;
        int next = 0;
        for (int j = 1; j < weldedCount; j++) {
            if (next == current) {
                next = j;
                continue;
            }
            b2Vec2 r = welded[next] - welded[corners[cornerCount]];
            b2Vec2 v = welded[j] - welded[corners[cornerCount]];
            float c = b2Cross(r, v);
            if (c < 0.0f)
                next = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared())
                next = j;
        }
        cornerCount++;
        current = next;
        if (next == first)
            break;
    }
    if (cornerCount < 3)
        return 0;
    for (int i = 0; i < cornerCount; i++)
        hull[i] = welded[corners[i]];
    return cornerCount;
}

// Area, centroid and polar moment (per unit density, about the origin) of a convex polygon, in
// double precision.
struct PolygonMass {
    double area = 0.0;
    double centroidX = 0.0;
    double centroidY = 0.0;
    double inertia = 0.0;
};

PolygonMass polygonMass(const b2Vec2* corners, int count)
{
    PolygonMass mass;
    double sx = corners[0].x;
    double sy = corners[0].y;
    double inertia = 0.0;
    for (int i = 0; i < count; i++) {
        double e1x = corners[i].x - sx;
        double e1y = corners[i].y - sy;
        const b2Vec2& next = corners[i + 1 < count ? i + 1 : 0];
        double e2x = next.x - sx;
        double e2y = next.y - sy;
        double d = e1x * e2y - e1y * e2x;
        double triangleArea = 0.5 * d;
        mass.area += triangleArea;
        mass.centroidX += triangleArea * (e1x + e2x) / 3.0;
        mass.centroidY += triangleArea * (e1y + e2y) / 3.0;
        double intx2 = e1x * e1x + e2x * e1x + e2x * e2x;
        double inty2 = e1y * e1y + e2y * e1y + e2y * e2y;
        inertia += (0.25 / 3.0 * d) * (intx2 + inty2);
    }
    if (mass.area > 0.0) {
        mass.centroidX /= mass.area;
        mass.centroidY /= mass.area;
    }
    // Moved from the reference corner to the origin (parallel axes).
    double cx = mass.centroidX;
    double cy = mass.centroidY;
    mass.centroidX += sx;
    mass.centroidY += sy;
    double aroundCentroid = inertia - mass.area * (cx * cx + cy * cy);
    mass.inertia = aroundCentroid + mass.area * (mass.centroidX * mass.centroidX + mass.centroidY * mass.centroidY);
    return mass;
}

// The area Box2D computes for the hull (b2PolygonShape's centroid), in its own float steps.
float box2DArea(const b2Vec2* corners, int count)
{
    float area = 0.0f;
    b2Vec2 s = corners[0];
    for (int i = 0; i < count; i++) {
        b2Vec2 p2 = corners[i] - s;
        b2Vec2 p3 = (i + 1 < count ? corners[i + 1] : corners[0]) - s;
        area += 0.5f * b2Cross(p2, p3);
    }
    return area;
}

} // namespace

void rzSetMouseJointSpring(b2MouseJointDef& definition, float frequencyHertz, float dampingRatio)
{
    b2LinearStiffness(definition.stiffness, definition.damping, frequencyHertz, dampingRatio, definition.bodyA,
                      definition.bodyB);
}

bool rzIsPhysicsCoordinate(float value)
{
    return std::isfinite(value) && std::fabs(value) <= kRZMaxPhysicsCoordinate;
}

bool rzIsPhysicsPoint(const b2Vec2& point)
{
    return rzIsPhysicsCoordinate(point.x) && rzIsPhysicsCoordinate(point.y);
}

bool rzIsValidPolygon(const b2Vec2* points, int count)
{
    if (!points || count < 3 || count > b2_maxPolygonVertices)
        return false;
    for (int i = 0; i < count; i++) {
        if (!rzIsPhysicsPoint(points[i]))
            return false;
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    int corners = convexHull(points, count, hull);
    if (corners < 3)
        return false;
    for (int i = 0; i < corners; i++) {
        b2Vec2 edge = hull[i + 1 < corners ? i + 1 : 0] - hull[i];
        if (edge.LengthSquared() <= b2_epsilon * b2_epsilon)
            return false;
    }
    if (!(box2DArea(hull, corners) > b2_epsilon))
        return false;
    PolygonMass mass = polygonMass(hull, corners);
    double aroundCentroid =
        mass.inertia - mass.area * (mass.centroidX * mass.centroidX + mass.centroidY * mass.centroidY);
    return mass.area > b2_epsilon && aroundCentroid > kMinimumInertiaShare * mass.inertia;
}

bool rzSetPolygon(b2PolygonShape& shape, const b2Vec2* points, int count)
{
    if (!rzIsValidPolygon(points, count))
        return false;
    shape.Set(points, count);
    return true;
}

bool rzIsValidCircle(const b2Vec2& centre, float radius)
{
    if (!rzIsPhysicsPoint(centre) || !rzIsPhysicsCoordinate(radius) || !(radius > b2_linearSlop))
        return false;
    // Inertia of a disc about the origin: m (r^2 / 2 + |c|^2); Box2D keeps m r^2 / 2 of it.
    double r2 = static_cast<double>(radius) * radius;
    double c2 = static_cast<double>(centre.x) * centre.x + static_cast<double>(centre.y) * centre.y;
    return 0.5 * r2 > kMinimumInertiaShare * (0.5 * r2 + c2);
}

bool rzSetCircle(b2CircleShape& shape, const b2Vec2& centre, float radius)
{
    if (!rzIsValidCircle(centre, radius))
        return false;
    shape.m_p = centre;
    shape.m_radius = radius;
    return true;
}

bool rzIsValidRay(const b2Vec2& from, const b2Vec2& to)
{
    if (!rzIsPhysicsPoint(from) || !rzIsPhysicsPoint(to))
        return false;
    return (to - from).LengthSquared() > 0.0f;
}

bool rzFixtureAABB(const b2Fixture* fixture, int32 childIndex, b2AABB* aabb)
{
    if (!fixture || !aabb || childIndex < 0)
        return false;
    const b2Body* body = fixture->GetBody();
    if (!body || !body->IsEnabled() || childIndex >= fixture->GetShape()->GetChildCount())
        return false;
    *aabb = fixture->GetAABB(childIndex);
    return true;
}
