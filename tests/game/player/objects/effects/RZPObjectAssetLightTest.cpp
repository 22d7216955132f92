// Lights on a real Box2D world, drawn on the headless view: the lit square, shadows behind boxes
// and circles, what casts no shadow (sensors, objects that say so), a light inside a shape, the
// fan sent to GL (order, closing vertex, texture coordinates, colour), and lights that must cast
// no ray at all (radius 0, no place).
#include "game/player/objects/effects/RZPObjectAssetLight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/nodes/GEScene.h"
#include "engine/base/GETypes.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/player/RZPSettingsController.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setBoolean;
using playertest::setFloat;
using scenerytest::Pixel;
using scenerytest::StandInAsset;

namespace {

constexpr Pixel kYellow = {255, 255, 0, 255};
constexpr float kFrame = 1.0f / 60.0f;
const GEPoint kLightPlace(568.0f, 320.0f);

class RZPObjectAssetLightTest : public scenerytest::SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeTexture("fx/lightMap.png", 16, 16, {255, 255, 255, 255});
    }

    // A yellow light of the radius (metres) at the place, under the camera, in the world.
    RZPObjectAssetLight* makeLight(float radius, bool castShadow, const GEPoint& place = kLightPlace)
    {
        auto* model = new RZModelObjectAssetLight();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        setFloat(model, "Radius", radius);
        setBoolean(model, "Cast Shadow", castShadow);
        playertest::attribute<RZPAttributeColor>(model, "Color")->setValue(_geColor4F{255.0f, 255.0f, 0.0f, 255.0f});
        auto* light = new RZPObjectAssetLight(model);
        light->autorelease();
        light->setPosition(place);
        camera->addChild(light);
        light->setCameraNode(camera);
        light->initPhysics(world.world());
        return light;
    }

    // An obstacle of the half size (points) centred at the place (points).
    StandInAsset* addBox(const GEPoint& place, float halfSize, bool sensor = false, bool castShadow = true)
    {
        StandInAsset* box = keep(StandInAsset::create(RZPObjectTypeUnit, place));
        box->castShadow = castShadow;
        box->addBox(world.world(), halfSize * 0.05f, halfSize * 0.05f, b2_staticBody, sensor);
        return box;
    }

    StandInAsset* addCircle(const GEPoint& place, float radius)
    {
        StandInAsset* ball = keep(StandInAsset::create(RZPObjectTypeUnit, place));
        ball->addCircle(world.world(), radius);
        return ball;
    }

    // One update of the light and one drawn frame, read back.
    void show(RZPObjectAssetLight* light)
    {
        light->update(kFrame);
        if (!m_bRunning) {
            runScene(scene);
            m_bRunning = true;
        }
        frame();
        readBack();
    }

    bool lit(float x, float y) { return scenerytest::pixelNear(pixelAt(x, y), kYellow, 8); }

    // Declared before the objects that hold bodies in it, so it goes after them.
    playertest::PhysicsWorld world;

private:
    bool m_bRunning = false;
};

TEST_F(RZPObjectAssetLightTest, ANearBoxCastsAShadowWedgeAndTheRestOfTheSquareIsLit)
{
    // 10 m of radius: the square spans 200 points each way.
    RZPObjectAssetLight* light = makeLight(10.0f, true);
    addBox(GEPoint(668.0f, 320.0f), 10.0f);
    show(light);
    EXPECT_TRUE(lit(600.0f, 320.0f));
    EXPECT_TRUE(lit(720.0f, 400.0f));
    EXPECT_TRUE(lit(450.0f, 220.0f));
    EXPECT_TRUE(lit(568.0f, 500.0f));
    // Behind the box, inside the wedge from its near corners.
    EXPECT_FALSE(lit(720.0f, 320.0f));
    EXPECT_FALSE(lit(760.0f, 330.0f));
    // Outside the square.
    EXPECT_FALSE(lit(568.0f, 540.0f));
    EXPECT_FALSE(lit(790.0f, 320.0f));
}

TEST_F(RZPObjectAssetLightTest, ACircleCastsAShadowBetweenItsTangents)
{
    RZPObjectAssetLight* light = makeLight(10.0f, true);
    addCircle(GEPoint(568.0f, 420.0f), 1.0f);
    show(light);
    EXPECT_FALSE(lit(568.0f, 480.0f));
    EXPECT_FALSE(lit(575.0f, 500.0f));
    EXPECT_TRUE(lit(620.0f, 480.0f));
    EXPECT_TRUE(lit(568.0f, 380.0f));
}

// What casts no shadow: the light goes through.
struct ClearCase {
    const char* name;
    bool sensor;
    bool objectCastsShadow;
    bool lightCastsShadow;
    bool lowPerformance;
};

class RZPObjectAssetLightClear : public RZPObjectAssetLightTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(RZPObjectAssetLightClear, NothingDarkensBehindTheBox)
{
    const ClearCase& clear = GetParam();
    RZPSettingsController::shared()->setLowPerformanceMode(clear.lowPerformance);
    RZPObjectAssetLight* light = makeLight(10.0f, clear.lightCastsShadow);
    addBox(GEPoint(668.0f, 320.0f), 10.0f, clear.sensor, clear.objectCastsShadow);
    show(light);
    EXPECT_TRUE(lit(720.0f, 320.0f));
    EXPECT_TRUE(lit(760.0f, 330.0f));
    EXPECT_TRUE(lit(600.0f, 320.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, RZPObjectAssetLightClear,
                         ::testing::Values(ClearCase{"Sensor", true, true, true, false},
                                           ClearCase{"ObjectWithoutShadow", false, false, true, false},
                                           ClearCase{"LightWithoutShadows", false, true, false, false},
                                           ClearCase{"LowPerformanceMode", false, true, true, true}),
                         [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

TEST_F(RZPObjectAssetLightTest, ALightInsideASolidShapeIsDarkAndInsideASensorLit)
{
    RZPObjectAssetLight* light = makeLight(5.0f, true);
    addBox(kLightPlace, 30.0f, true);
    show(light);
    EXPECT_TRUE(lit(568.0f, 320.0f));
    EXPECT_TRUE(lit(640.0f, 380.0f));

    addBox(GEPoint(570.0f, 322.0f), 20.0f);
    show(light);
    EXPECT_EQ(light->fanVertexCount(), 1);
    EXPECT_FALSE(lit(568.0f, 320.0f));
    EXPECT_FALSE(lit(640.0f, 380.0f));
}

TEST_F(RZPObjectAssetLightTest, TheFanIsSortedClosedTexturedAndTintedAsSentToGL)
{
    // Without shadows: the centre and the square's four corners.
    RZPObjectAssetLight* light = makeLight(4.0f, false);
    light->update(kFrame);
    ASSERT_EQ(light->fanVertexCount(), 5);
    scenerytest::DrawCapture capture;
    runScene(scene);
    std::vector<scenerytest::DrawCapture::Draw> draws = capture.effectDraws();
    ASSERT_EQ(draws.size(), 1u);
    const auto& fan = draws[0];
    EXPECT_EQ(fan.mode, GLenum(GL_TRIANGLE_FAN));
    ASSERT_EQ(fan.count, 6);
    EXPECT_EQ(fan.positions[0].x, 0.0f);
    EXPECT_EQ(fan.positions[0].y, 0.0f);
    // Decreasing angle from the upper left corner, and back to it.
    const GEPoint corners[] = {GEPoint(-80.0f, 80.0f), GEPoint(80.0f, 80.0f), GEPoint(80.0f, -80.0f),
                               GEPoint(-80.0f, -80.0f), GEPoint(-80.0f, 80.0f)};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fan.positions[i + 1].x, corners[i].x);
        EXPECT_FLOAT_EQ(fan.positions[i + 1].y, corners[i].y);
        // 0.03 per point over the radius: the corners lie beyond the texture's edge.
        EXPECT_FLOAT_EQ(fan.texCoords[i + 1].x, corners[i].x * 0.03f / 4.0f + 0.5f);
        EXPECT_FLOAT_EQ(fan.texCoords[i + 1].y, corners[i].y * 0.03f / 4.0f + 0.5f);
    }
    EXPECT_EQ(fan.texCoords[0].x, 0.5f);
    // Premultiplied by alpha, on a 0 to 1 scale.
    EXPECT_FLOAT_EQ(fan.colour[0], 1.0f);
    EXPECT_FLOAT_EQ(fan.colour[1], 1.0f);
    EXPECT_FLOAT_EQ(fan.colour[2], 0.0f);
    EXPECT_FLOAT_EQ(fan.colour[3], 1.0f);

    // With shadows and nothing near, the rays to the corners meet nothing: the same square.
    RZPObjectAssetLight* shadowed = makeLight(4.0f, true, GEPoint(200.0f, 200.0f));
    shadowed->update(kFrame);
    EXPECT_EQ(shadowed->fanVertexCount(), 5);
    const float extent = 20.0f * 4.0f;
    EXPECT_EQ(shadowed->contentRect().size.width, 2.0f * extent);
    EXPECT_EQ(shadowed->contentRect().origin.x, 200.0f - extent);
}

TEST_F(RZPObjectAssetLightTest, TheFanIsDrawnAtTheLightsPlaceWhateverCarriesIt)
{
    // The camera has scrolled and the light hangs under a turned, scaled object.
    camera->setPosition(GEPoint(-100.0f, 0.0f));
    StandInAsset* carrier = keep(StandInAsset::create(RZPObjectTypeUnit, GEPoint(500.0f, 300.0f)));
    carrier->setRotation(30.0f);
    carrier->setScale(2.0f);
    camera->addChild(carrier);
    RZPObjectAssetLight* light = makeLight(3.0f, false, GEPoint(0.0f, 0.0f));
    light->removeFromParent();
    carrier->addChild(light);
    EXPECT_FLOAT_EQ(light->contentRect().origin.x, 500.0f - 60.0f);
    show(light);
    // Screen place: camera space (500, 300) moved by the camera; an upright square of 60.
    EXPECT_TRUE(lit(400.0f, 300.0f));
    EXPECT_TRUE(lit(400.0f - 50.0f, 300.0f + 50.0f));
    EXPECT_TRUE(lit(400.0f + 50.0f, 300.0f - 50.0f));
    EXPECT_FALSE(lit(400.0f + 70.0f, 300.0f));
    EXPECT_FALSE(lit(400.0f, 300.0f - 70.0f));
}

TEST_F(RZPObjectAssetLightTest, LightsThatCastNoRayStayDark)
{
    struct Dark {
        const char* name;
        float radius;
        GEPoint place;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Dark cases[] = {{"ZeroRadius", 0.0f, kLightPlace},
                          {"NegativeRadius", -3.0f, kLightPlace},
                          {"NaNRadius", nan, kLightPlace},
                          {"HugeRadius", 1.0e9f, kLightPlace},
                          {"NaNPlace", 5.0f, GEPoint(nan, nan)},
                          {"FarAway", 5.0f, GEPoint(1.0e8f, 0.0f)}};
    addBox(GEPoint(600.0f, 320.0f), 10.0f);
    for (const Dark& dark : cases) {
        SCOPED_TRACE(dark.name);
        RZPObjectAssetLight* light = makeLight(dark.radius, true, dark.place);
        show(light);
        EXPECT_LE(light->fanVertexCount(), 1);
        EXPECT_FALSE(lit(568.0f, 320.0f));
        light->removeFromParent();
    }
}

TEST_F(RZPObjectAssetLightTest, AHundredShapesAtMostAndTheFanStaysInItsArrays)
{
    RZPObjectAssetLight* light = makeLight(10.0f, true);
    // 300 small boxes and circles in the radius, in a grid around the light.
    for (int i = 0; i < 300; i++) {
        const GEPoint place(kLightPlace.x - 180.0f + 12.0f * static_cast<float>(i % 30),
                            kLightPlace.y - 180.0f + 36.0f * static_cast<float>(i / 30));
        if (std::fabs(place.x - kLightPlace.x) < 10.0f && std::fabs(place.y - kLightPlace.y) < 10.0f)
            continue;
        if (i % 2)
            addBox(place, 3.0f);
        else
            addCircle(place, 0.15f);
    }
    show(light);
    EXPECT_GT(light->fanVertexCount(), 9);
    EXPECT_LE(light->fanVertexCount(), 1 + 2 * (4 + 100 * 8));
}

TEST_F(RZPObjectAssetLightTest, ADeletedLightStopsAndAnswersAnEmptyExtent)
{
    RZPObjectAssetLight* light = makeLight(5.0f, false);
    light->update(kFrame);
    EXPECT_EQ(light->fanVertexCount(), 5);
    light->setState(RZPObjectStateDelete);
    EXPECT_EQ(light->state(), RZPObjectStateDelete);
    EXPECT_EQ(light->contentRect().size.width, 0.0f);
    runScene(scene);
    scenerytest::DrawCapture capture;
    light->update(kFrame);
    frame();
    EXPECT_TRUE(capture.effectDraws().empty());
}

TEST(RZPObjectAssetLightOrder, TheFanOrderIsAStrictWeakOrderAlsoWithNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<b2Vec2> vertices = {{1.0f, 0.0f},   {0.0f, 1.0f}, {nan, 1.0f},  {-1.0f, 0.0f}, {2.0f, 0.0f},
                                    {0.0f, -1.0f},  {1.0f, 1.0f}, {1.0f, nan},  {-1.0f, -0.0f}, {3.0f, 3.0f},
                                    {-1.0f, -1.0f}, {0.0f, 0.0f}, {nan, nan}};
    auto less = RZPObjectAssetLight::compareVertexDirection;
    for (const b2Vec2& a : vertices) {
        EXPECT_FALSE(less(a, a));
        for (const b2Vec2& b : vertices) {
            if (less(a, b)) {
                EXPECT_FALSE(less(b, a));
            }
            for (const b2Vec2& c : vertices) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
            }
        }
    }
    std::sort(vertices.begin(), vertices.end(), less);
    // Decreasing angle; the same direction farther first; what has no direction last.
    const b2Vec2 expected[] = {{-1.0f, 0.0f}, {0.0f, 1.0f}, {3.0f, 3.0f},  {1.0f, 1.0f},   {2.0f, 0.0f},
                               {1.0f, 0.0f},  {0.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, -1.0f}, {-1.0f, -0.0f}};
    for (size_t i = 0; i < std::size(expected); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vertices[i].x, expected[i].x);
        EXPECT_EQ(vertices[i].y, expected[i].y);
    }
    for (size_t i = vertices.size() - 3; i < vertices.size(); i++)
        EXPECT_TRUE(std::isnan(vertices[i].x) || std::isnan(vertices[i].y)) << i;
}

} // namespace
