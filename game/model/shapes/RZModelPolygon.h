#pragma once
// The collision shape of an asset: a list of vertices in points, relative to the object's centre,
// and the one-way collision vector of one-way platforms. The runtime turns it into a physics
// fixture when it makes an object's body: an empty shape is first fitted to the object's content
// size (initialize), then the vertices are scaled into physics units. The vertex editing serves
// the authoring side.
//
// A shape read from a data file that Box2D could not take (fewer than 3 or more than 8 vertices,
// points that weld together, collinear points, no area, coordinates that are not finite or absurd)
// is refused with a log line and left empty, so that the runtime fits it like a shape without
// vertices instead of handing Box2D something it aborts on.
#include <vector>

#include "engine/base/GEGeometry.h"
#include "game/model/RZModel.h"

struct b2Vec2;

class RZModelPolygon : public RZModel {
public:
    static constexpr int DefaultShapeWidth = 120;
    static constexpr int DefaultShapeHeight = 80;

    RZModelPolygon(const ge::GEString& className, const ge::GEString& name);

    // The base reading, then each text of "points" through addVertex (a circle keeps the first
    // two), then "oneWayCollisionVector"; a shape Box2D could not take is refused (see above).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    // The base's plus "points" ("{%f,%f}" each) and "oneWayCollisionVector".
    ge::GEDictionary* getDictionary() override;

    virtual void addVertex(const ge::GEPoint& point);
    // Inserts before the vertex at index (0 ... count - 1); nothing otherwise.
    virtual void insertVertex(int index, const ge::GEPoint& point);
    virtual void removeVertex(int index);
    virtual void setVertexAt(int index, const ge::GEPoint& point);
    virtual bool isConvex() const;
    // Appends a box of size (120 x 80 when either side is not above 0) centred on -offset.
    virtual void initialize(const ge::GESize& size, const ge::GEPoint& offset);
    // Whether Box2D takes the shape scaled by the object's scale into physics units (x scale x
    // 0.05, y scale x -0.05). Holds for no empty shape.
    virtual bool isValidForPhysics(float scaleX = 1.0f, float scaleY = 1.0f) const;

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    bool isEmpty() const { return m_vertices.empty(); }
    // The vertex, or (0, 0) for an index outside 0 ... count - 1.
    ge::GEPoint vertexAt(int index) const;
    void clear() { m_vertices.clear(); }
    ge::GEPoint oneWayCollisionVector() const { return m_oneWayCollisionVector; }

    // Writes (x * xScale, y * yScale) of the first min(count, maximum) vertices; returns that number.
    int copyVertexPoints(b2Vec2* output, int maximum, float xScale, float yScale) const;
    // True when two of the first min(count, 8) points lie closer than 0.05.
    static bool arePointsTooClose(const b2Vec2* points, int count);

protected:
    bool isIndexValid(int index) const { return index >= 0 && index < vertexCount(); }

    std::vector<ge::GEPoint> m_vertices;
    ge::GEPoint m_oneWayCollisionVector;
};
