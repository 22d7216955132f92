/*
 * Stores a circle as a polygon of at most two vertices: vertex 0 is the centre, vertex 1 a point
 * on the rim, and the radius is the distance between them. The editing overrides keep that shape.
 * Adding stops at two vertices, inserting only seeds an empty circle, removing clears both, and
 * moving the centre carries the rim with it.
 */
#include "game/model/shapes/RZModelCircle.h"

#include <cmath>

#include "game/physics/RZBox2D.h"

using namespace ge;

RZModelCircle::RZModelCircle() : RZModelPolygon("RZModelCircle", "")
{
}

void RZModelCircle::addVertex(const GEPoint& point)
{
    // A third or later point is ignored.
    if (m_vertices.size() < 2)
        m_vertices.push_back(point);
}

// The index and point are ignored; only an empty circle gets a centre at (0, 0) and a rim
// DefaultCircleRadius along x.
void RZModelCircle::insertVertex(int, const GEPoint&)
{
    if (!m_vertices.empty())
        return;
    m_vertices.emplace_back(0.0f, 0.0f);
    m_vertices.emplace_back(static_cast<float>(DefaultCircleRadius), 0.0f);
}

void RZModelCircle::removeVertex(int)
{
    // Removing either vertex clears both, since one point alone gives no radius.
    m_vertices.clear();
}

void RZModelCircle::setVertexAt(int index, const GEPoint& point)
{
    if (!isIndexValid(index))
        return;
    // The rim moves by the same delta as the centre, so the radius is kept: with centre (0,0) and
    // rim (10,0), moving the centre to (5,5) puts the rim at (15,5).
    if (index == 0 && m_vertices.size() > 1) {
        GEPoint moved = point - m_vertices[0];
        m_vertices[1] = m_vertices[1] + moved;
    }
    m_vertices[static_cast<size_t>(index)] = point;
}

void RZModelCircle::initialize(const GESize& size, const GEPoint& offset)
{
    float radius = static_cast<float>(DefaultCircleRadius);
    // Either positive side switches to the size: 100 x 50 gives (100 + 50) / 5 = 30.
    if (size.width > 0.0f || size.height > 0.0f)
        radius = (size.width + size.height) / 5.0f;
    m_vertices.emplace_back(-offset.x, -offset.y);
    m_vertices.emplace_back(radius - offset.x, -offset.y);
}

float RZModelCircle::radius() const
{
    if (m_vertices.empty())
        return 0.0f;
    GEPoint rim = m_vertices.size() > 1 ? m_vertices[1] : GEPoint();
    return static_cast<float>(std::hypot(static_cast<double>(rim.x) - m_vertices[0].x,
                                         static_cast<double>(rim.y) - m_vertices[0].y));
}

bool RZModelCircle::isValidForPhysics(float scaleX, float scaleY) const
{
    if (m_vertices.empty())
        return false;
    // y is scaled by the negated metres-per-point, flipping the axis for physics. The radius uses
    // only |scaleX|, so scaleY does not change it.
    b2Vec2 centre(m_vertices[0].x * scaleX * kRZMetresPerPoint, m_vertices[0].y * scaleY * -kRZMetresPerPoint);
    return rzIsValidCircle(centre, radius() * kRZMetresPerPoint * std::fabs(scaleX));
}
