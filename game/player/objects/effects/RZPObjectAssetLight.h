#pragma once
// A circular light: a textured triangle fan around the light's position whose outline is cut by
// the shadows of the physics objects within its radius. Each frame it queries the world for the
// shapes near it, collects their corners (polygon vertices, circle tangent points), casts one ray
// towards each corner and each corner of its square, and builds the fan from where the rays stop.
// A ray that meets nothing runs to the edge of the light's square, so an unobstructed light is its
// whole square and shadows reach the square's edge.
// The fan is drawn with "data/fx/lightMap.png" tinted by the light's colour. In low-performance
// mode, or without "Cast Shadow", the fan is the plain square. Sensors never cast shadows, and a
// light of radius 0 casts no ray.
//
// Geometry is drawn from client-side arrays: vertex array object 0 is bound first (a GLES 3
// context rejects client arrays while a vertex array object is bound).
#include <cstdint>
#include <vector>

#include "game/player/objects/RZPObjectAsset.h"

namespace ge {
class GEGLProgram;
class GETexture2D;
}
class RZModelObjectAssetLight;

// Collects up to 100 shadow-casting fixtures in the query box.
class RZLightFixturesQueryCallback : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override;
    std::vector<b2Fixture*> fixtures;
};

// Keeps the nearest hit on a shadow-casting fixture that is not a sensor.
class RZLightFixturesRaycastCallback : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;
    bool hit = false;
    b2Vec2 point{0.0f, 0.0f};
};

class RZPObjectAssetLight : public RZPObjectAsset {
public:
    // The texture every light draws with.
    static constexpr const char* kLightMapFile = "data/fx/lightMap.png";

    static constexpr int kMaxFanVertices = 2048;
    static constexpr int kMaxObjectVertices = 1024;
    static constexpr int kMaxFixtures = 100;

    explicit RZPObjectAssetLight(RZModelObjectAssetLight* model);
    ~RZPObjectAssetLight() override;

    // Builds the fan (only with a model).
    void update(float dt) override;
    // Draws the fan at the light's position, without its rotation or scale.
    void draw() override;
    // Stores the state; 7 forgets the model (the light stops). No asset state handling.
    void setState(RZPObjectState state) override;
    // A square of side 2 x 20 x radius on the light in the camera node's space; zero without a model.
    ge::GERect contentRect() override;
    // False: the light draws itself.
    bool isBatchNode() override;
    // Stores the world; no body.
    void initPhysics(b2World* world) override;

    // Adds the corners of the fixtures' shapes, pushed slightly outwards.
    void updateObjectVertices(const std::vector<b2Fixture*>& fixtures);
    // The fan's order: decreasing angle atan2(y, x). A strict weak order also for NaN coordinates
    // (they sort last), so that sorting never reads out of range.
    static bool compareVertexDirection(const b2Vec2& a, const b2Vec2& b);

    int fanVertexCount() const { return m_nFanVertexCount; }
    const b2Vec2* fanVertices() const { return m_fanVertices; }
    // The corners of the last update's rays (metres, from the light's centre): the square's four
    // first, then the shapes'.
    int objectVertexCount() const { return m_nObjectVertexCount; }
    const b2Vec2* objectVertices() const { return m_objectVertices; }
    const b2Vec2& lightCentre() const { return m_lightCentre; }
    float radius() const { return m_fRadius; }

private:
    // Bounded appends: the arrays never overflow, whatever the world holds.
    void addFanVertex(const b2Vec2& vertex);
    void addObjectVertex(const b2Vec2& vertex, const b2Vec2& offset);

    RZModelObjectAssetLight* m_pLightModel;
    int32_t m_nColorUniform;
    ge::GEGLProgram* m_pShaderProgram;
    b2World* m_pWorld;
    b2Vec2 m_fanVertices[kMaxFanVertices];
    b2Vec2 m_objectVertices[kMaxObjectVertices];
    b2Vec2 m_offsets[kMaxObjectVertices];
    b2Vec2 m_texCoords[kMaxFanVertices];
    int32_t m_nObjectVertexCount;
    ge::GETexture2D* m_pTexture;
    int32_t m_nFanVertexCount;
    b2AABB m_queryBox;
    b2Vec2 m_lightCentre;
    float m_color[4];
    float m_fRadius;
    // The light's place in the camera node's space (points) when the fan was built.
    ge::GEPoint m_obCentre;
    // Kept between frames so that its list keeps its capacity: no allocation per frame.
    RZLightFixturesQueryCallback m_query;
};
