#pragma once
// A circular collision shape: a polygon of two vertices, the centre (vertex 0) and a point on the
// rim (vertex 1); it never holds more.
#include "game/model/shapes/RZModelPolygon.h"

class RZModelCircle : public RZModelPolygon {
public:
    static constexpr int DefaultCircleRadius = 30;

    RZModelCircle();

    // Appends while the circle has fewer than two vertices.
    void addVertex(const ge::GEPoint& point) override;
    // On an empty circle adds the centre (0, 0) and the rim point (30, 0); nothing otherwise.
    void insertVertex(int index, const ge::GEPoint& point) override;
    // Removes every vertex.
    void removeVertex(int index) override;
    // Moving the centre moves the rim point with it, so the radius stays.
    void setVertexAt(int index, const ge::GEPoint& point) override;
    bool isConvex() const override { return true; }
    // Radius (width + height) / 5 when either side is above 0, else 30; centre -offset.
    void initialize(const ge::GESize& size, const ge::GEPoint& offset) override;
    // A physics circle at vertex 0 of radius radius() x 0.05 x |x scale|.
    bool isValidForPhysics(float scaleX = 1.0f, float scaleY = 1.0f) const override;

    // 0 without vertices; otherwise the distance from vertex 0 to vertex 1 (a circle with only a
    // centre measures to (0, 0)).
    float radius() const;
};
