/*
 * Checks six shaped objects (light, trail, flag, path, teleport and gatekeeper) that carry their
 * own collision shape and size instead of an asset or a sprite. The first test builds each one
 * fresh and checks its shape type, size and vertex count. It then turns the shape into a Box2D
 * fixture on a dynamic body in one shared world and expects a positive mass. The second test reads
 * their values from the "world" fixture and the defaults of fresh instances, and checks that
 * duplicated copies keep their class and path points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/effects/RZModelObjectAssetFlag.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/model/level/RZModelObjectAssetGatekeeper.h"
#include "game/model/level/RZModelObjectAssetPath.h"
#include "game/model/level/RZModelObjectAssetTeleport.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/physics/RZBox2D.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;

namespace {

class RZModelObjectAssetShapedTest : public modeltest::ModelControllerFixture {};

// The light, trail, flag, path, teleport and gatekeeper carry their own shape and size instead of
// an asset's; each shape becomes a fixture of a real world.
TEST_F(RZModelObjectAssetShapedTest, OwnShapesAndSizes)
{
    // Shape type 2 is taken as a circle by the fixture-building branch below, and 1 as a polygon.
    // Zero vertices marks an object expected to have no collision shape, and a circle reports two
    // vertices.
    struct Case {
        RZModelObjectAssetShaped* object;
        int shapeType;
        GESize contentSize;
        int vertices;
    };
    const Case cases[] = {
        {make<RZModelObjectAssetLight>(), 1, GESize(60, 60), 4},
        {make<RZModelObjectAssetTrail>(), 1, GESize(60, 60), 4},
        {make<RZModelObjectAssetFlag>(), 1, GESize(60, 60), 4},
        {make<RZModelObjectAssetPath>(), 1, GESize(30, 30), 0},
        {make<RZModelObjectAssetTeleport>(), 2, GESize(60, 60), 2},
        {make<RZModelObjectAssetGatekeeper>(), 2, GESize(60, 60), 2},
    };
    // One world with downward gravity holds every case's body. Each mass check reads only that
    // case's own body.
    b2World world(b2Vec2(0, -10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->classNameText());
        EXPECT_EQ(c.object->collisionShapeType(), c.shapeType);
        EXPECT_EQ(c.object->contentSize(), c.contentSize);
        EXPECT_EQ(c.object->asset(), nullptr);
        EXPECT_EQ(c.object->sprite(), nullptr);
        // The path has no collision shape, so its case stops after the null check and builds no
        // body.
        if (c.vertices == 0) {
            EXPECT_EQ(c.object->collisionShape(), nullptr);
            continue;
        }
        RZModelPolygon* shape = c.object->collisionShape();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->vertexCount(), c.vertices);
        EXPECT_TRUE(shape->isValidForPhysics());
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&definition);
        if (c.shapeType == 2) {
            b2CircleShape circle;
            // The radius is in points and is scaled by kRZMetresPerPoint into Box2D units. A false
            // result from rzSetCircle ends the test before an unset shape is attached.
            ASSERT_TRUE(rzSetCircle(circle, b2Vec2(0, 0), static_cast<RZModelCircle*>(shape)->radius() * kRZMetresPerPoint));
            body->CreateFixture(&circle, 1.0f);
        } else {
            b2Vec2 points[8];
            // The buffer holds at most 8 points. The count given to rzSetPolygon is the one
            // copyVertexPoints returns, so only written points form the polygon.
            int count = shape->copyVertexPoints(points, 8, kRZMetresPerPoint, -kRZMetresPerPoint);
            b2PolygonShape polygon;
            ASSERT_TRUE(rzSetPolygon(polygon, points, count));
            body->CreateFixture(&polygon, 1.0f);
        }
        // With density 1, a shape of nonzero area gives a positive mass, so this fails if the
        // shape collapses to zero area.
        EXPECT_GT(body->GetMass(), 0.0f);
    }
    // The teleport's circle fits 60 x 60: radius (60 + 60) / 5.
    EXPECT_FLOAT_EQ(static_cast<RZModelCircle*>(cases[4].object->collisionShape())->radius(), 24.0f);
    // Name and Asset are hidden and never written for the light, trail and flag.
    GEDictionary* written = cases[0].object->getDictionary();
    EXPECT_EQ(written->objectForKey("Name"), nullptr);
    EXPECT_EQ(cases[0].object->getConnectionsDictionary()->objectForKey("Asset"), nullptr);
}

TEST_F(RZModelObjectAssetShapedTest, DefaultsAndData)
{
    // Ids 91 to 97 are the shaped objects in the "world" fixture.
    loadFixture("world");
    auto* light = model<RZModelObjectAssetLight>(91);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->radius(), 25.0f);
    // A colour sub-dictionary without "a" gives alpha 0.
    _geColor4F color = light->color();
    // Channels are on a 0 to 255 scale, as the fixture's 255 red and a fresh light's alpha of 255
    // both show.
    EXPECT_EQ(color.r, 255.0f);
    EXPECT_EQ(color.g, 128.0f);
    EXPECT_EQ(color.a, 0.0f);
    EXPECT_FALSE(light->isCastShadow());
    _geColor4F white = make<RZModelObjectAssetLight>()->color();
    EXPECT_EQ(white.a, 255.0f);

    auto* trail = model<RZModelObjectAssetTrail>(92);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->length(), 120.0f);
    EXPECT_EQ(trail->startWidth(), 15.0f);
    EXPECT_EQ(trail->endWidth(), 5.0f);
    EXPECT_EQ(trail->speed(), 50.0f);
    EXPECT_EQ(trail->waveHeight(), 0.0f);
    EXPECT_EQ(trail->waveLength(), 50.0f);
    // The texture is its own file, never part of the atlas.
    ASSERT_NE(trail->texture(), nullptr);
    EXPECT_TRUE(trail->texture()->isExcludedFromAtlas());

    auto* flag = model<RZModelObjectAssetFlag>(94);
    ASSERT_NE(flag, nullptr);
    // Collecting the six values into one vector makes a mismatch print all of them together, in
    // this array's order.
    const float flagValues[] = {flag->startWidth(), flag->endWidth(), flag->speed(), flag->length(),
                                flag->waveHeight(), flag->waveLength()};
    EXPECT_EQ(std::vector<float>(std::begin(flagValues), std::end(flagValues)),
              (std::vector<float>{50, 50, 100, 200, 100, 100}));

    auto* path = model<RZModelObjectAssetPath>(95);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->points(), (std::vector<GEPoint>{{0, 0}, {100, 0}, {100, 50}}));
    EXPECT_EQ(path->searchRadius(), 25.0f);
    // A fresh path starts with no points.
    EXPECT_TRUE(make<RZModelObjectAssetPath>()->points().empty());
    EXPECT_EQ(model<RZModelObjectAssetTeleport>(96)->groupId(), 2.0f);
    EXPECT_TRUE(model<RZModelObjectAssetTeleport>(96)->isDeleteInputObject());
    EXPECT_EQ(model<RZModelObjectAssetGatekeeper>(97)->passAmount(), 2.0f);

    // Copies are of the same class under fresh ids, with the points.
    auto* pathCopy = static_cast<RZModelObjectAssetPath*>(path->duplicated());
    EXPECT_TRUE(pathCopy->isKindOf("RZModelObjectAssetPath"));
    EXPECT_EQ(pathCopy->points(), path->points());
    EXPECT_TRUE(flag->duplicated()->isKindOf("RZModelObjectAssetFlag"));
}

} // namespace
