// Trails: the spine's points (insertion by segment, the 32-a-frame bound, the 39-point cap, the
// drift along the node's axes and the wave), the strip sent to GL, where the ribbon shows on the
// screen, a linked trail's state, and lengths that have no segments.
#include "game/player/objects/effects/RZPObjectAssetTrail.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/nodes/GEScene.h"
#include "game/model/RZModelController.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/player/objects/effects/RZNoise.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setFloat;
using scenerytest::Pixel;
using scenerytest::StandInAsset;

namespace {

constexpr Pixel kGreen = {0, 255, 0, 255};
constexpr float kFrame = 1.0f / 60.0f;

class RZPObjectAssetTrailTest : public scenerytest::SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeTexture("fx/trailMap.png", 16, 16, kGreen);
    }

    // A trail of the length (segments of length / 40), without drift or wave unless asked.
    RZModelObjectAssetTrail* makeModel(float length, float speed = 0.0f, float waveHeight = 0.0f)
    {
        auto* model = new RZModelObjectAssetTrail();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        setFloat(model, "Length", length);
        setFloat(model, "Speed", speed);
        setFloat(model, "Wave Height", waveHeight);
        setFloat(model, "Wave Length", 50.0f);
        setFloat(model, "Start Width", 10.0f);
        setFloat(model, "End Width", 2.0f);
        return model;
    }

    // A trail under the camera node at the position, set up as the physics scene does.
    RZPObjectAssetTrail* place(RZModelObjectAssetTrail* model, const GEPoint& position, GENode* parent = nullptr)
    {
        auto* trail = new RZPObjectAssetTrail(model);
        trail->autorelease();
        trail->setPosition(position);
        (parent ? parent : camera)->addChild(trail);
        trail->setCameraNode(camera);
        trail->initPhysics(world.world());
        return trail;
    }

    // The head moves to x, then one update.
    static void moveTo(RZPObjectAssetTrail* trail, float x)
    {
        trail->setPositionX(x);
        trail->update(kFrame);
    }

    playertest::PhysicsWorld world;
};

TEST_F(RZPObjectAssetTrailTest, PointsEnterOneASegmentBehindTheHead)
{
    // Segments of 10 points.
    RZPObjectAssetTrail* trail = place(makeModel(400.0f), GEPoint(100.0f, 50.0f));
    EXPECT_EQ(trail->type(), uint32_t(RZPObjectTypeEffect));
    EXPECT_FALSE(trail->isBatchNode());
    trail->update(kFrame);
    ASSERT_EQ(trail->pointCount(), 2);

    // Less than a segment a frame: the head moves on, no point enters.
    moveTo(trail, 105.0f);
    moveTo(trail, 109.0f);
    EXPECT_EQ(trail->pointCount(), 2);
    EXPECT_EQ(trail->points()[0].x, 109.0f);
    // Between one and two segments behind: still none (one step would only repeat point 1).
    moveTo(trail, 115.0f);
    moveTo(trail, 115.0f);
    EXPECT_EQ(trail->pointCount(), 2);

    // 40 points behind point 1 (four segments): three points enter, evenly spaced from point 1 to
    // the old head; the head then takes its new place.
    moveTo(trail, 140.0f);
    moveTo(trail, 140.0f);
    ASSERT_EQ(trail->pointCount(), 5);
    const float expected[] = {140.0f, 130.0f, 120.0f, 110.0f, 100.0f};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(trail->points()[i].x, expected[i]);
        EXPECT_FLOAT_EQ(trail->points()[i].y, 50.0f);
    }
}

TEST_F(RZPObjectAssetTrailTest, AFarJumpInsertsThirtyOnePointsAndTheSpineKeepsThirtyNine)
{
    RZPObjectAssetTrail* trail = place(makeModel(400.0f), GEPoint(0.0f, 0.0f));
    trail->update(kFrame);
    // 100 segments in one frame: 31 points, spaced by 1/32 of the jump.
    moveTo(trail, 1000.0f);
    moveTo(trail, 1000.0f);
    ASSERT_EQ(trail->pointCount(), 33);
    for (int k = 1; k <= 31; k++) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(trail->points()[32 - k].x, 1000.0f * static_cast<float>(k) / 32.0f);
    }
    EXPECT_EQ(trail->points()[32].x, 0.0f);

    // From then on the oldest point falls off for each new one.
    for (int i = 1; i <= 20; i++)
        moveTo(trail, 1000.0f + 30.0f * static_cast<float>(i));
    EXPECT_EQ(trail->pointCount(), 39);
    for (int i = 0; i + 1 < trail->pointCount(); i++)
        EXPECT_GE(trail->points()[i].x, trail->points()[i + 1].x) << i;
}

TEST_F(RZPObjectAssetTrailTest, OldPointsDriftAlongTheNodesAxesAndSidewaysByTheirWave)
{
    RZModelObjectAssetTrail* model = makeModel(400.0f, 60.0f, 100.0f);
    setFloat(model, "Wave Length", 20.0f);
    RZPObjectAssetTrail* trail = place(model, GEPoint(0.0f, 0.0f));
    trail->setRotation(90.0f);
    const float phase = trail->phase();
    EXPECT_GE(phase, 0.0f);
    EXPECT_LT(phase, 100.0f);

    trail->update(kFrame);
    trail->setPositionX(30.0f);
    trail->update(kFrame);
    // Inserting in the third update: time has grown by half a frame three times.
    trail->update(kFrame);
    ASSERT_EQ(trail->pointCount(), 4);
    const float time = 3.0f * kFrame * 0.5f;
    // The wave height is divided by 50 for the trail, and so is the wave length.
    const float wave = static_cast<float>(noise1((time + phase) * (20.0f / 50.0f)) * 100.0f / 50.0f);
    ASSERT_NE(wave, 0.0f);
    const GEPoint before = trail->points()[1];

    trail->update(kFrame);
    // Turned a quarter clockwise, the node's x axis points down and its y axis right.
    const GEPoint after = trail->points()[1];
    EXPECT_NEAR(after.x - before.x, wave, 1e-4);
    EXPECT_NEAR(after.y - before.y, -60.0f * 0.0166f, 1e-4);
}

TEST_F(RZPObjectAssetTrailTest, TheStripRunsAlongTheSpineWithItsWidthsAndSlidingTexture)
{
    RZPObjectAssetTrail* trail = place(makeModel(400.0f), GEPoint(100.0f, 300.0f));
    trail->update(kFrame);
    for (float x = 130.0f; x <= 190.0f; x += 30.0f) {
        moveTo(trail, x);
        moveTo(trail, x);
    }
    moveTo(trail, 194.0f);
    const int count = trail->pointCount();
    ASSERT_GE(count, 5);

    runScene(scene);
    scenerytest::DrawCapture capture;
    frame();
    std::vector<scenerytest::DrawCapture::Draw> draws = capture.effectDraws();
    ASSERT_EQ(draws.size(), 1u);
    const auto& strip = draws[0];
    EXPECT_EQ(strip.mode, GLenum(GL_TRIANGLE_STRIP));
    ASSERT_EQ(strip.count, 2 * count - 2);

    // The texture slides by one step of 0.025 while the head covers a segment (10 points).
    const GEPoint lead = trail->points()[0] - trail->points()[1];
    const float shift = 0.025f * (10.0f - std::sqrt(lead.x * lead.x + lead.y * lead.y)) / 10.0f;
    EXPECT_NE(shift, 0.0f);
    for (int i = 0; i + 1 < count; i++) {
        SCOPED_TRACE(i);
        const float u = static_cast<float>(i) / 39.0f - shift;
        const float width = 10.0f * (1.0f - u) + 2.0f * u;
        // The spine runs along x, head first: the normal points up.
        EXPECT_NEAR(strip.positions[2 * i].x, trail->points()[i].x, 1e-3);
        EXPECT_NEAR(strip.positions[2 * i].y, 300.0f + width, 1e-3);
        EXPECT_NEAR(strip.positions[2 * i + 1].y, 300.0f - width, 1e-3);
        EXPECT_NEAR(strip.texCoords[2 * i].x, u, 1e-6);
        EXPECT_EQ(strip.texCoords[2 * i].y, 0.0f);
        EXPECT_EQ(strip.texCoords[2 * i + 1].y, 1.0f);
    }
}

TEST_F(RZPObjectAssetTrailTest, TheRibbonShowsWhereItsPointsAreWhateverCarriesTheTrail)
{
    // The camera has scrolled, and the trail hangs under a turned object: the spine is in the
    // camera node's space and the ribbon is drawn there.
    camera->setPosition(GEPoint(-100.0f, 0.0f));
    StandInAsset* carrier = StandInAsset::create(RZPObjectTypeUnit, GEPoint(400.0f, 300.0f));
    carrier->setRotation(60.0f);
    camera->addChild(carrier);
    RZModelObjectAssetTrail* model = makeModel(400.0f);
    setFloat(model, "Start Width", 20.0f);
    setFloat(model, "End Width", 20.0f);
    RZPObjectAssetTrail* trail = place(model, GEPoint(0.0f, 0.0f), carrier);
    trail->update(kFrame);
    // The carrier moves right by 200 points over a few frames.
    for (int i = 1; i <= 10; i++) {
        carrier->setPositionX(400.0f + 20.0f * static_cast<float>(i));
        trail->update(kFrame);
    }
    ASSERT_GT(trail->pointCount(), 5);
    EXPECT_FLOAT_EQ(trail->points()[0].x, 600.0f);

    runScene(scene);
    frame();
    readBack();
    // On screen the spine lies 100 points left of its camera-space place, along y = 300.
    for (float x : {360.0f, 420.0f, 480.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(scenerytest::pixelNear(pixelAt(x, 300.0f), kGreen));
        EXPECT_FALSE(scenerytest::pixelNear(pixelAt(x, 340.0f), kGreen));
    }
}

TEST_F(RZPObjectAssetTrailTest, ALinkedTrailLivesAndDiesWithItsObject)
{
    StandInAsset* carrier = StandInAsset::create(RZPObjectTypeUnit, GEPoint(200.0f, 200.0f));
    camera->addChild(carrier);
    RZPObjectAssetTrail* trail = place(makeModel(400.0f), GEPoint(0.0f, 0.0f), carrier);
    trail->setLinked(true);
    trail->update(kFrame);
    carrier->setPositionX(300.0f);
    trail->update(kFrame);
    trail->update(kFrame);
    ASSERT_GE(trail->pointCount(), 2);

    runScene(scene);
    for (RZPObjectState state : {RZPObjectStateActive, RZPObjectStateDead, RZPObjectStateDelete}) {
        SCOPED_TRACE(state);
        carrier->RZPObject::setState(state);
        trail->update(kFrame);
        EXPECT_EQ(trail->state(), state);
        scenerytest::DrawCapture capture;
        frame();
        EXPECT_EQ(capture.effectDraws().size(), state == RZPObjectStateActive ? 1u : 0u);
    }
}

TEST_F(RZPObjectAssetTrailTest, LengthsWithoutSegmentsAddNoPointAndDrawNothing)
{
    for (float length : {0.0f, -40.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(length);
        RZPObjectAssetTrail* trail = place(makeModel(length, 30.0f, 50.0f), GEPoint(0.0f, 0.0f));
        for (int i = 0; i < 30; i++)
            moveTo(trail, 50.0f * static_cast<float>(i));
        EXPECT_EQ(trail->pointCount(), 2);
    }
    runScene(scene);
    scenerytest::DrawCapture capture;
    frame();
    EXPECT_TRUE(capture.effectDraws().empty());
}

} // namespace
