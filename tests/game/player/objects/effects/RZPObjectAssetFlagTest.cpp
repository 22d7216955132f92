// Flags: the strip in the node's own space (twenty columns, the last at 0.95 of the length, the
// wave growing towards the tip), the phase that runs with the speed, and drawing in every state.
#include "game/player/objects/effects/RZPObjectAssetFlag.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/nodes/GEScene.h"
#include "game/model/RZModelController.h"
#include "game/model/effects/RZModelObjectAssetFlag.h"
#include "game/player/objects/effects/RZNoise.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setFloat;
using scenerytest::Pixel;

namespace {

constexpr Pixel kBlue = {0, 0, 255, 255};

class RZPObjectAssetFlagTest : public scenerytest::SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        writeTexture("fx/flagMap.png", 16, 16, kBlue);
    }

    RZPObjectAssetFlag* makeFlag(float length, float waveHeight, const GEPoint& position)
    {
        auto* model = new RZModelObjectAssetFlag();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        setFloat(model, "Length", length);
        setFloat(model, "Wave Height", waveHeight);
        setFloat(model, "Wave Length", 25.0f);
        setFloat(model, "Start Width", 40.0f);
        setFloat(model, "End Width", 20.0f);
        setFloat(model, "Speed", 100.0f);
        auto* flag = new RZPObjectAssetFlag(model);
        flag->autorelease();
        flag->setPosition(position);
        return flag;
    }

    // Draws the scene once and returns the effect draws.
    std::vector<scenerytest::DrawCapture::Draw> drawOnce()
    {
        scenerytest::DrawCapture capture;
        frame();
        return capture.effectDraws();
    }
};

TEST_F(RZPObjectAssetFlagTest, TwentyColumnsFromThePoleWithAWaveGrowingToTheTip)
{
    RZPObjectAssetFlag* flag = makeFlag(200.0f, 30.0f, GEPoint(300.0f, 300.0f));
    EXPECT_EQ(flag->type(), uint32_t(RZPObjectTypeEffect));
    EXPECT_FALSE(flag->isBatchNode());
    const float phase = flag->phase();
    EXPECT_GE(phase, -1.0f);
    EXPECT_LT(phase, 1.0f);
    // A positive speed moves the phase down by a thousandth of the speed a second.
    flag->update(0.5f);
    EXPECT_FLOAT_EQ(flag->phase(), phase - 0.5f * 0.001f * 100.0f);

    GEScene* scene = GEScene::create();
    scene->addChild(flag);
    runScene(scene);
    std::vector<scenerytest::DrawCapture::Draw> draws = drawOnce();
    ASSERT_EQ(draws.size(), 1u);
    const auto& strip = draws[0];
    EXPECT_EQ(strip.mode, GLenum(GL_TRIANGLE_STRIP));
    ASSERT_EQ(strip.count, 40);
    for (int i = 0; i < 20; i++) {
        SCOPED_TRACE(i);
        const float t = static_cast<float>(i) / 20.0f;
        // The wave height is not divided for the flag; the wave length is.
        const float y = t * static_cast<float>(noise1((t + 10.0f * flag->phase()) * (25.0f / 50.0f))) * 30.0f;
        const float width = 40.0f * (1.0f - t) + 20.0f * t;
        EXPECT_FLOAT_EQ(strip.positions[2 * i].x, t * 200.0f);
        EXPECT_NEAR(strip.positions[2 * i].y, y + width, 1e-4);
        EXPECT_NEAR(strip.positions[2 * i + 1].y, y - width, 1e-4);
        EXPECT_EQ(strip.texCoords[2 * i].x, t);
        EXPECT_EQ(strip.texCoords[2 * i].y, 0.0f);
        EXPECT_EQ(strip.texCoords[2 * i + 1].y, 1.0f);
    }
    EXPECT_FLOAT_EQ(strip.positions[38].x, 190.0f);
}

TEST_F(RZPObjectAssetFlagTest, AFlatFlagEndsShortOfItsLengthAndTurnsWithItsNode)
{
    RZPObjectAssetFlag* flag = makeFlag(200.0f, 0.0f, GEPoint(300.0f, 300.0f));
    RZPObjectAssetFlag* turned = makeFlag(200.0f, 0.0f, GEPoint(800.0f, 500.0f));
    turned->setRotation(90.0f);
    GEScene* scene = GEScene::create();
    scene->addChild(flag);
    scene->addChild(turned);
    runScene(scene);
    frame();
    readBack();
    // Tapering from 40 to 30 on each side, flat; the last column at 190 of 200.
    EXPECT_TRUE(scenerytest::pixelNear(pixelAt(310.0f, 300.0f), kBlue));
    EXPECT_TRUE(scenerytest::pixelNear(pixelAt(310.0f, 336.0f), kBlue));
    EXPECT_TRUE(scenerytest::pixelNear(pixelAt(484.0f, 300.0f), kBlue));
    EXPECT_FALSE(scenerytest::pixelNear(pixelAt(496.0f, 300.0f), kBlue));
    EXPECT_FALSE(scenerytest::pixelNear(pixelAt(480.0f, 336.0f), kBlue));
    // Turned a quarter clockwise, the flag hangs down from its pole.
    EXPECT_TRUE(scenerytest::pixelNear(pixelAt(800.0f, 400.0f), kBlue));
    EXPECT_FALSE(scenerytest::pixelNear(pixelAt(900.0f, 500.0f), kBlue));
}

TEST_F(RZPObjectAssetFlagTest, AFlagDrawsInEveryState)
{
    RZPObjectAssetFlag* flag = makeFlag(100.0f, 10.0f, GEPoint(300.0f, 300.0f));
    GEScene* scene = GEScene::create();
    scene->addChild(flag);
    runScene(scene);
    for (RZPObjectState state : {RZPObjectStateRest, RZPObjectStateDead, RZPObjectStateBusy, RZPObjectStateDelete}) {
        SCOPED_TRACE(state);
        flag->RZPObject::setState(state);
        EXPECT_EQ(drawOnce().size(), 1u);
    }
}

} // namespace
