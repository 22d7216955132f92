/*
 * Checks the model's polygon and circle collision shapes. It covers how an empty shape is fitted
 * to a content size, how a Shape attribute reads and writes shapes, which point sets are refused
 * and later fitted, how scale, closeness and convexity are judged, and how vertices are edited.
 * The fixture helper turns each accepted shape into a Box2D fixture on a dynamic body in the
 * test's own world, so every acceptance is checked against what Box2D really takes. Bodies made by
 * that helper stay in the world until the test ends; only the random point test destroys its
 * bodies each round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/shapes/RZModelCircle.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/physics/RZBox2D.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::array;
using modeltest::dict;
using modeltest::text;

namespace {

// Collects the vertices in index order through vertexAt, so a whole shape can be compared with an
// expected list in one EXPECT_EQ.
std::vector<GEPoint> vertices(const RZModelPolygon& shape)
{
    std::vector<GEPoint> result;
    for (int i = 0; i < shape.vertexCount(); i++)
        result.push_back(shape.vertexAt(i));
    return result;
}

// A Shape attribute's sub-dictionary: the shape type and the vertex texts.
GEDictionary* shapeEntry(int shapeType, const std::vector<std::string>& points)
{
    GEArray* texts = GEArray::create();
    for (const std::string& point : points)
        texts->addObject(text(point));
    // The shape type is stored as text, like the vertices; the tests use 1 for a polygon and 2 for
    // a circle.
    return dict({{"shapeType", text(std::to_string(shapeType))}, {"points", texts}});
}

// Each test gets a fresh world with downward gravity, and makeFixture adds its bodies to it.
class RZModelPolygonTest : public modeltest::ModelControllerFixture {
protected:
    // The shape's fixture on a dynamic body of a real world, the way the runtime builds it: an
    // empty shape is fitted to the content size first, vertices are scaled into physics units
    // and a polygon whose points lie too close is refused. Returns the fixture, or null.
    b2Fixture* makeFixture(RZModelPolygon* shape, GESize contentSize, float scaleX = 1.0f, float scaleY = 1.0f)
    {
        // Only an empty shape is refitted, so a shape read from data keeps its own vertices; the
        // offset is always zero here.
        if (shape->isEmpty())
            shape->initialize(contentSize, GEPoint(0, 0));
        // Checked before any body is made, so a refused shape leaves the world untouched and the
        // caller gets null.
        if (!shape->isValidForPhysics(scaleX, scaleY))
            return nullptr;
        b2BodyDef bodyDefinition;
        bodyDefinition.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&bodyDefinition);
        b2FixtureDef fixtureDefinition;
        fixtureDefinition.density = 1.0f;
        b2PolygonShape polygon;
        b2CircleShape circle;
        if (shape->isKindOf("RZModelCircle")) {
            // Vertex 0 is the centre; y is multiplied by a negative factor, so the model's y
            // direction is flipped on the way into physics metres.
            b2Vec2 centre(shape->vertexAt(0).x * scaleX * kRZMetresPerPoint,
                          shape->vertexAt(0).y * scaleY * -kRZMetresPerPoint);
            // The absolute value of scaleX keeps a mirrored object (negative scale) from giving a
            // negative radius; scaleY does not affect the radius.
            float radius = static_cast<RZModelCircle*>(shape)->radius() * kRZMetresPerPoint * std::fabs(scaleX);
            EXPECT_TRUE(rzSetCircle(circle, centre, radius));
            fixtureDefinition.shape = &circle;
        } else {
            // Room for 64 points; copyVertexPoints is told the capacity and returns how many it
            // wrote, with the same scaling and y flip as the circle's centre.
            b2Vec2 points[64];
            int count = shape->copyVertexPoints(points, 64, scaleX * kRZMetresPerPoint, scaleY * -kRZMetresPerPoint);
            // The closeness check must agree with isValidForPhysics: a shape accepted there has no
            // points too close.
            EXPECT_FALSE(RZModelPolygon::arePointsTooClose(points, count));
            EXPECT_TRUE(rzSetPolygon(polygon, points, count));
            fixtureDefinition.shape = &polygon;
        }
        return body->CreateFixture(&fixtureDefinition);
    }

    b2World world{b2Vec2(0.0f, -10.0f)};
};

TEST_F(RZModelPolygonTest, InitializeFitsABoxOrACircleToTheContentSize)
{
    struct Case {
        bool circle;
        GESize size;
        GEPoint offset;
        std::vector<GEPoint> expected;
    };
    // A 0 x 0 or 20 x -5 polygon gets a 120 x 80 box. For 20 x 10 at offset (1, 2), the corners at
    // ±10, ±5 minus the offset give (-11, -7) to (9, 3). A circle stores its centre and one edge
    // point: 40 x 60 at (5, 0) gives centre (-5, 0) and edge (15, 0).
    const Case cases[] = {
        {false, GESize(0, 0), GEPoint(0, 0), {{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}},
        {false, GESize(20, -5), GEPoint(0, 0), {{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}},
        {false, GESize(20, 10), GEPoint(1, 2), {{-11, -7}, {9, -7}, {9, 3}, {-11, 3}}},
        {true, GESize(40, 60), GEPoint(5, 0), {{-5, 0}, {15, 0}}},
        {true, GESize(0, 50), GEPoint(0, 0), {{0, 0}, {10, 0}}},
        {true, GESize(0, 0), GEPoint(0, 0), {{0, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        // Labels each case by kind and size, so a failure names the case it came from.
        SCOPED_TRACE(testing::Message() << (c.circle ? "circle " : "polygon ") << c.size.width << "x" << c.size.height);
        RZModelPolygon* shape = c.circle ? make<RZModelCircle>() : make<RZModelPolygon>("RZModelPolygon", "");
        shape->initialize(c.size, c.offset);
        EXPECT_EQ(vertices(*shape), c.expected);
        // Every fitted shape becomes a real fixture with mass.
        b2Fixture* fixture = makeFixture(shape, c.size);
        ASSERT_NE(fixture, nullptr);
        // A mass above zero shows that the fitted shape has area in physics units.
        EXPECT_GT(fixture->GetBody()->GetMass(), 0.0f);
    }
    auto* circle = make<RZModelCircle>();
    circle->initialize(GESize(40, 60), GEPoint(5, 0));
    // The radius is the distance from the centre (-5, 0) to the edge point (15, 0).
    EXPECT_FLOAT_EQ(circle->radius(), 20.0f);
}

TEST_F(RZModelPolygonTest, ShapeAttributeReadsPolygonsAndCirclesThatBecomeFixtures)
{
    RZPAttributeShape attribute(nullptr);
    GEDictionary* entry = shapeEntry(1, {"{-10,-10}", "{10,-10}", "{10,10}", "{-10,10}"});
    // The one-way vector is read from the same "{x,y}" text form as the vertices.
    entry->setObject(text("{0,1}"), "oneWayCollisionVector");
    attribute.initWithDictionary(entry);
    ASSERT_EQ(attribute.shapeType(), 1);
    RZModelPolygon* polygon = attribute.value();
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(polygon->isKindOf("RZModelPolygon"));
    EXPECT_EQ(polygon->vertexCount(), 4);
    EXPECT_EQ(polygon->oneWayCollisionVector(), GEPoint(0, 1));
    // The square is not empty, so the content size given here is not used.
    b2Fixture* box = makeFixture(polygon, GESize(100, 100));
    ASSERT_NE(box, nullptr);
    // 20 points to the metre: a 20 x 20 point square is 1 x 1 m.
    EXPECT_NEAR(box->GetBody()->GetMass(), 1.0f, 1e-5);

    // A circle keeps the first two of three points; its radius counts from vertex 0.
    attribute.initWithDictionary(shapeEntry(2, {"{0,0}", "{0,40}", "{99,99}"}));
    // Reading a second entry into the same attribute replaces its shape with a circle.
    ASSERT_EQ(attribute.shapeType(), 2);
    auto* circle = attribute.value<RZModelCircle>();
    ASSERT_TRUE(circle->isKindOf("RZModelCircle"));
    EXPECT_EQ(circle->vertexCount(), 2);
    EXPECT_FLOAT_EQ(circle->radius(), 40.0f);
    b2Fixture* disc = makeFixture(circle, GESize(100, 100));
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->GetShape()->GetType(), b2Shape::e_circle);
    // 40 points at 20 points to the metre make a radius of 2 m.
    EXPECT_NEAR(disc->GetShape()->m_radius, 2.0f, 1e-6);

    // Written back and read again: the same shape.
    RZPAttributeShape copy(nullptr);
    // getDictionary writes the circle back out; reading that again must give the same two
    // vertices.
    copy.initWithDictionary(attribute.getDictionary());
    ASSERT_EQ(copy.shapeType(), 2);
    EXPECT_EQ(vertices(*copy.value()), vertices(*circle));
}

TEST_F(RZModelPolygonTest, ShapesBox2DCannotTakeAreRefusedAndFittedLater)
{
    // A vertex text whose coordinate does not parse as a finite number.
    const std::string nan = "{nan,0}";
    struct Case {
        const char* what;
        int shapeType;
        std::vector<std::string> points;
    };
    // Each case is refused when read: too few or too many vertices, collinear, welded or nearly
    // coincident corners, non-finite or enormous coordinates, a tiny shape far from the origin,
    // and circles without a finite positive radius.
    const Case cases[] = {
        {"two vertices", 1, {"{0,0}", "{10,0}"}},
        {"nine vertices", 1, {"{0,0}", "{10,0}", "{20,5}", "{25,15}", "{20,25}", "{10,30}", "{0,30}", "{-5,20}", "{-5,10}"}},
        {"collinear", 1, {"{0,0}", "{10,0}", "{20,0}", "{30,0}"}},
        {"welded together", 1, {"{0,0}", "{0.01,0}", "{0,0.01}"}},
        {"two corners too close", 1, {"{0,0}", "{100,0}", "{100,100}", "{100.5,100}"}},
        {"not a number", 1, {"{0,0}", "{10,0}", nan}},
        {"absurdly large", 1, {"{0,0}", "{1e30,0}", "{0,1e30}"}},
        {"far from its centre for its size", 1, {"{1e6,1e6}", "{1000001,1e6}", "{1e6,1000001}"}},
        {"zero radius", 2, {"{5,5}", "{5,5}"}},
        {"radius not a number", 2, {"{0,0}", nan}},
        {"infinite radius", 2, {"{0,0}", "{inf,0}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case, so each refusal must be logged by its own read.
        testsupport::LogCapture log;
        RZPAttributeShape attribute(nullptr);
        attribute.initWithDictionary(shapeEntry(c.shapeType, c.points));
        RZModelPolygon* shape = attribute.value();
        ASSERT_NE(shape, nullptr);
        // A refused shape is left with no vertices instead of the refused ones.
        EXPECT_TRUE(shape->isEmpty());
        EXPECT_NE(log.out().find("refused"), std::string::npos) << log.out();
        // The runtime then fits it to the object, which Box2D takes.
        EXPECT_NE(makeFixture(shape, GESize(40, 30)), nullptr);
    }
}

TEST_F(RZModelPolygonTest, ScaleCanMakeAShapeUnfitForPhysics)
{
    auto* polygon = make<RZModelPolygon>("RZModelPolygon", "");
    polygon->initialize(GESize(40, 40), GEPoint(0, 0));
    EXPECT_TRUE(polygon->isValidForPhysics(1.0f, 1.0f));
    // A negative scale only mirrors the shape and is accepted; a zero or NaN scale is refused.
    EXPECT_TRUE(polygon->isValidForPhysics(-1.0f, 2.0f));
    EXPECT_FALSE(polygon->isValidForPhysics(0.0f, 1.0f));
    EXPECT_FALSE(polygon->isValidForPhysics(std::numeric_limits<float>::quiet_NaN(), 1.0f));
    // The polygon is already fitted, so the empty size is unused; at scale 0.001 its 40-point
    // sides shrink to 0.04 points (0.002 m), and it is refused before any body is made.
    EXPECT_EQ(makeFixture(polygon, GESize(), 0.001f, 0.001f), nullptr);

    auto* circle = make<RZModelCircle>();
    circle->initialize(GESize(40, 40), GEPoint(0, 0));
    // A mirrored object keeps its radius.
    EXPECT_NE(makeFixture(circle, GESize(), -1.0f, 1.0f), nullptr);
    // A zero scale is refused for a circle as well as for a polygon.
    EXPECT_FALSE(circle->isValidForPhysics(0.0f, 1.0f));
}

TEST_F(RZModelPolygonTest, PointsTooClose)
{
    // (0, 0) and (0.03, 0.03) lie about 0.042 apart, which counts as too close.
    const b2Vec2 close[] = {{0, 0}, {1, 1}, {0.03f, 0.03f}};
    EXPECT_TRUE(RZModelPolygon::arePointsTooClose(close, 3));
    // Only the first eight points count.
    b2Vec2 nine[9];
    for (int i = 0; i < 8; i++)
        nine[i].Set(static_cast<float>(i), static_cast<float>(i * i));
    // Point 8 repeats point 0, yet nine points give false, so the duplicate beyond the first eight
    // is never compared.
    nine[8] = nine[0];
    EXPECT_FALSE(RZModelPolygon::arePointsTooClose(nine, 9));
    EXPECT_TRUE(RZModelPolygon::arePointsTooClose(nine, 8) == false);
    // A null array gives false instead of failing.
    EXPECT_TRUE(RZModelPolygon::arePointsTooClose(nullptr, 3) == false);
}

TEST_F(RZModelPolygonTest, Convexity)
{
    struct Case {
        std::vector<GEPoint> points;
        bool convex;
    };
    // Two points make no polygon and so are not convex; coordinates near 1e30 must still give a
    // definite answer.
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {{{0, 0}, {10, 0}, {10, 10}, {10, 20}, {0, 20}}, false}, // a straight corner
        {{{0, 0}, {10, 0}, {20, 0}, {10, 10}}, true},            // the first corner is straight
        {{{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}}, false},   // a dent
        {{{0, 0}, {10, 0}}, false},
        {{{0, 0}, {1e30f, 0}, {0, -1e30f}}, true},               // absurd sizes stay defined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        auto* polygon = make<RZModelPolygon>("RZModelPolygon", "");
        for (const GEPoint& point : c.points)
            polygon->addVertex(point);
        EXPECT_EQ(polygon->isConvex(), c.convex);
    }
    // A newly made circle counts as convex.
    EXPECT_TRUE(make<RZModelCircle>()->isConvex());
}

TEST_F(RZModelPolygonTest, VertexEditing)
{
    auto* polygon = make<RZModelPolygon>("RZModelPolygon", "");
    polygon->addVertex(GEPoint(1, 1));
    polygon->addVertex(GEPoint(3, 3));
    polygon->insertVertex(1, GEPoint(2, 2));
    polygon->insertVertex(3, GEPoint(9, 9)); // at the count: nothing
    // A negative index is ignored as well.
    polygon->insertVertex(-1, GEPoint(9, 9));
    EXPECT_EQ(vertices(*polygon), (std::vector<GEPoint>{{1, 1}, {2, 2}, {3, 3}}));
    polygon->setVertexAt(2, GEPoint(4, 4));
    // Index 3 is past the end and is ignored, as is removing index 7 below.
    polygon->setVertexAt(3, GEPoint(9, 9));
    polygon->removeVertex(0);
    polygon->removeVertex(7);
    EXPECT_EQ(vertices(*polygon), (std::vector<GEPoint>{{2, 2}, {4, 4}}));
    // Reading past the end gives (0, 0).
    EXPECT_EQ(polygon->vertexAt(5), GEPoint(0, 0));

    auto* circle = make<RZModelCircle>();
    EXPECT_EQ(circle->radius(), 0.0f);
    // Inserting into a new circle gives the default circle, centre (0, 0) with edge (30, 0), not
    // the inserted point.
    circle->insertVertex(7, GEPoint(1, 1));
    EXPECT_EQ(vertices(*circle), (std::vector<GEPoint>{{0, 0}, {30, 0}}));
    // A full circle stays at two vertices whatever is inserted or added.
    circle->insertVertex(0, GEPoint(1, 1));
    circle->addVertex(GEPoint(5, 5));
    EXPECT_EQ(circle->vertexCount(), 2);
    // Moving the centre keeps the radius.
    circle->setVertexAt(0, GEPoint(10, 10));
    // The edge point moves with the centre by (10, 10), from (30, 0) to (40, 10).
    EXPECT_EQ(vertices(*circle), (std::vector<GEPoint>{{10, 10}, {40, 10}}));
    EXPECT_FLOAT_EQ(circle->radius(), 30.0f);
    circle->setVertexAt(1, GEPoint(10, 20));
    // Setting the edge point sets the radius: (10, 20) lies 10 above the centre (10, 10).
    EXPECT_FLOAT_EQ(circle->radius(), 10.0f);
    circle->removeVertex(1);
    // Removing the edge point leaves the circle empty.
    EXPECT_TRUE(circle->isEmpty());
    // Only a centre: the radius measures to the origin.
    circle->addVertex(GEPoint(3, 4));
    // The point (3, 4) lies 5 from the origin.
    EXPECT_FLOAT_EQ(circle->radius(), 5.0f);
}

// Whatever the validation accepts, Box2D takes without asserting (an assertion would end the
// test program): random point sets, many of them nearly degenerate, on a dynamic body.
TEST_F(RZModelPolygonTest, EveryAcceptedPointSetBecomesAFixture)
{
    // A fixed seed and a linear congruential step make all 4000 rounds the same on every run.
    unsigned int seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1103515245u + 12345u;
        // Bits 8 to 23 of the state, scaled to 0..1 and shifted by -0.5, give a value in
        // [-range/2, range/2].
        return (static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f - 0.5f) * range;
    };
    int accepted = 0;
    for (int round = 0; round < 4000; round++) {
        b2Vec2 points[b2_maxPolygonVertices];
        // Counts cycle from 3 to 8, which fits the b2_maxPolygonVertices buffer.
        int count = 3 + round % 6;
        // Small spreads make welds and slivers, large offsets make far-away shapes.
        float spread = round % 4 == 0 ? 0.01f : round % 4 == 1 ? 0.2f : 5.0f;
        // Every seventh round shifts the shape up to 10000 m sideways, and every fifth up to 100 m
        // vertically.
        b2Vec2 offset(round % 7 == 0 ? next(20000.0f) : 0.0f, round % 5 == 0 ? next(200.0f) : 0.0f);
        for (int i = 0; i < count; i++) {
            points[i].Set(offset.x + next(spread), offset.y + next(spread));
            // From the third point on, each point lies on the line through the first two, half a
            // step further apart each time.
            if (round % 3 == 0 && i > 1)
                points[i] = points[0] + (float(i) * 0.5f) * (points[1] - points[0]); // collinear tails
        }
        // Only what the validation accepts is handed to Box2D.
        if (!rzIsValidPolygon(points, count))
            continue;
        accepted++;
        b2PolygonShape polygon;
        ASSERT_TRUE(rzSetPolygon(polygon, points, count));
        b2BodyDef bodyDefinition;
        bodyDefinition.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&bodyDefinition);
        b2FixtureDef fixtureDefinition;
        fixtureDefinition.shape = &polygon;
        fixtureDefinition.density = 1.0f;
        body->CreateFixture(&fixtureDefinition);
        // Positive inertia shows the accepted polygon gives the body a usable rotational mass.
        EXPECT_GT(body->GetInertia(), 0.0f);
        // Each body is destroyed at the end of its round, so the world does not grow over 4000
        // rounds.
        world.DestroyBody(body);
    }
    // More than a quarter must be accepted, so the test cannot pass by refusing nearly everything.
    EXPECT_GT(accepted, 1000);
}

} // namespace
