/*
 * Reads, writes and edits the vertex list of a collision shape and checks it against Box2D.
 * initWithDictionary feeds each "points" text through the virtual addVertex, so a subclass's own
 * vertex limits apply while reading, then refuses the whole shape when isValidForPhysics fails.
 * isValidForPhysics scales the vertices into metres with copyVertexPoints, y negated, and passes
 * them to arePointsTooClose and rzIsValidPolygon. getDictionary writes the same two keys back.
 */
#include "game/model/shapes/RZModelPolygon.h"

#include <algorithm>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/physics/RZBox2D.h"

using namespace ge;

RZModelPolygon::RZModelPolygon(const GEString& className, const GEString& name) : RZModel(className, name)
{
}

void RZModelPolygon::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    if (!dictionary)
        return;
    // Entries of "points" that are not strings are skipped.
    if (GEArray* points = dictionary->arrayForKey("points")) {
        for (GEObject* object : *points) {
            if (auto* point = geDynamicCast<GEString>(object))
                addVertex(point->pointValue());
        }
    }
    m_oneWayCollisionVector = rzPointForKey(dictionary, "oneWayCollisionVector");
    // isValidForPhysics never holds for an empty shape, so the isEmpty test keeps a shape without
    // vertices from being logged as refused.
    if (!isEmpty() && !isValidForPhysics()) {
        RZLog("[%s] collision shape of %d vertices refused: the physics cannot take it", classNameText().c_str(),
              vertexCount());
        clear();
    }
}

GEDictionary* RZModelPolygon::getDictionary()
{
    GEDictionary* dictionary = RZModel::getDictionary();
    GEArray* points = GEArray::createWithCapacity(static_cast<unsigned int>(m_vertices.size()));
    for (const GEPoint& vertex : m_vertices)
        points->addObject(GEString::createWithFormat("{%f,%f}", vertex.x, vertex.y));
    dictionary->setObject(points, "points");
    dictionary->setObject(
        GEString::createWithFormat("{%f,%f}", m_oneWayCollisionVector.x, m_oneWayCollisionVector.y),
        "oneWayCollisionVector");
    return dictionary;
}

GEPoint RZModelPolygon::vertexAt(int index) const
{
    return isIndexValid(index) ? m_vertices[static_cast<size_t>(index)] : GEPoint();
}

void RZModelPolygon::addVertex(const GEPoint& point)
{
    m_vertices.push_back(point);
}

void RZModelPolygon::insertVertex(int index, const GEPoint& point)
{
    if (isIndexValid(index))
        m_vertices.insert(m_vertices.begin() + index, point);
}

void RZModelPolygon::removeVertex(int index)
{
    if (isIndexValid(index))
        m_vertices.erase(m_vertices.begin() + index);
}

void RZModelPolygon::setVertexAt(int index, const GEPoint& point)
{
    if (isIndexValid(index))
        m_vertices[static_cast<size_t>(index)] = point;
}

bool RZModelPolygon::isConvex() const
{
    const size_t n = m_vertices.size();
    if (n < 3)
        return false;
    // Holds the sign of the first triple's cross product; each later triple must turn the same
    // way. Square (0,0),(1,0),(1,1),(0,1): the first triple gives (0)(1) - (1)(1) = -1, and every
    // other triple also gives -1, so it is convex.
    int reference = 0;
    for (size_t i = 0; i < n; i++) {
        const GEPoint& p = m_vertices[i];
        const GEPoint& q = m_vertices[(i + 1) % n];
        const GEPoint& r = m_vertices[(i + 2) % n];
        // Truncated like the authoring tool does; saturating, so that absurd coordinates stay defined.
        int c = rzSaturatingInt(static_cast<double>(q.y - p.y) * (r.x - p.x) -
                                static_cast<double>(q.x - p.x) * (r.y - p.y));
        if (i == 0) {
            reference = c;
            continue;
        }
        // A later collinear triple (c = 0) fails against a signed reference.
        if ((c >= 0 && reference < 0) || (c <= 0 && reference > 0))
            return false;
    }
    return true;
}

void RZModelPolygon::initialize(const GESize& size, const GEPoint& offset)
{
    float w = static_cast<float>(DefaultShapeWidth);
    float h = static_cast<float>(DefaultShapeHeight);
    if (size.width > 0.0f && size.height > 0.0f) {
        w = size.width;
        h = size.height;
    }
    // Corners in winding order. Size 0 x 0 with offset (10, 0) gives the 120 x 80 box (-70,-40),
    // (50,-40), (50,40), (-70,40).
    m_vertices.emplace_back(-w / 2 - offset.x, -h / 2 - offset.y);
    m_vertices.emplace_back(w / 2 - offset.x, -h / 2 - offset.y);
    m_vertices.emplace_back(w / 2 - offset.x, h / 2 - offset.y);
    m_vertices.emplace_back(-w / 2 - offset.x, h / 2 - offset.y);
}

bool RZModelPolygon::isValidForPhysics(float scaleX, float scaleY) const
{
    // The count is checked here so that a shape of nine or more vertices is refused, not judged on
    // the first eight that copyVertexPoints would copy into the array.
    if (m_vertices.size() < 3 || m_vertices.size() > static_cast<size_t>(b2_maxPolygonVertices))
        return false;
    b2Vec2 points[b2_maxPolygonVertices];
    // Scale 1 turns vertex (20, 40) into (1, -2).
    int count = copyVertexPoints(points, b2_maxPolygonVertices, scaleX * kRZMetresPerPoint,
                                 scaleY * -kRZMetresPerPoint);
    return !arePointsTooClose(points, count) && rzIsValidPolygon(points, count);
}

int RZModelPolygon::copyVertexPoints(b2Vec2* output, int maximum, float xScale, float yScale) const
{
    // A null output or a maximum of 0 or less copies nothing and returns 0.
    if (!output || maximum <= 0)
        return 0;
    int count = std::min(vertexCount(), maximum);
    for (int i = 0; i < count; i++)
        output[i].Set(m_vertices[static_cast<size_t>(i)].x * xScale, m_vertices[static_cast<size_t>(i)].y * yScale);
    return count;
}

bool RZModelPolygon::arePointsTooClose(const b2Vec2* points, int count)
{
    if (!points)
        return false;
    int n = std::min(count, 8);
    for (int i = 0; i < n; i++) {
        for (int j = i + 1; j < n; j++) {
            // 0.0025 is 0.05 squared, so squared distances are compared without a square root;
            // points 0.04 apart give 0.0016 and count as too close.
            if (b2DistanceSquared(points[i], points[j]) < 0.0025f)
                return true;
        }
    }
    return false;
}
