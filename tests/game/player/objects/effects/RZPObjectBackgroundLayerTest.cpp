// Background layers and their parallax scroll node: the tiling of the row across the design
// screen, the drift and the camera's scroll with the parallax factor, the wrap of tiles that
// leave the row, and bad values that must neither loop nor leave tiles nowhere.
#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GESprite.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/effects/GEParallaxScrollNode.h"
#include "game/player/objects/effects/GEParallaxScrollOffset.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setBoolean;
using playertest::setFloat;
using scenerytest::Pixel;

namespace {

constexpr Pixel kRed = {255, 0, 0, 255};
constexpr Pixel kBlue = {0, 0, 255, 255};

class RZPObjectBackgroundLayerTest : public scenerytest::SceneryTest {
protected:
    // A background model across the design screen at height y, with an image of the size.
    RZModelObjectBackground* makeModel(const GESize& imageSize, float y = 320.0f, Pixel colour = kRed)
    {
        auto* model = new RZModelObjectBackground();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        model->setPosition(GEPoint(578.0f, y));
        if (imageSize.width > 0.0f)
            scenerytest::connect(model, "Image", makeSpriteContainer(imageSize, colour));
        return model;
    }

    static std::vector<GENode*> tiles(RZPObjectBackgroundLayer* layer)
    {
        std::vector<GENode*> result;
        GEArray* children = layer->parallaxNode()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); i++)
            result.push_back(static_cast<GENode*>(children->objectAtIndex(i)));
        return result;
    }
};

TEST_F(RZPObjectBackgroundLayerTest, TheRowCoversTheScreenPlusThreeTilesFromOneTileLeftOfTheScreen)
{
    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
    EXPECT_EQ(layer->type(), uint32_t(RZPObjectTypeBackgroundLayer));
    EXPECT_FLOAT_EQ(layer->boudningRectWidth(-1), 578.0f);
    EXPECT_FLOAT_EQ(layer->boudningRectWidth(1), 578.0f);
    EXPECT_EQ(layer->boudningRectWidth(0), 0.0f);

    // Covered width 1156 + 3 x 200 = 1756: tiles while the covered width is at most that.
    std::vector<GENode*> row = tiles(layer);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_FLOAT_EQ(layer->startPosition().x, -200.0f);
    EXPECT_FLOAT_EQ(layer->startPosition().y, 320.0f);
    EXPECT_EQ(layer->getPosition().x, layer->startPosition().x);
    EXPECT_EQ(layer->parallaxNode()->scrollSize().width, 1756.0f);
    // Tiles overlap by one point (the gap is the tiling offset x scale - 1), centred on the line.
    for (size_t i = 0; i < row.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(row[i]->getPositionX(), 100.0f + 199.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(row[i]->getPositionY(), 0.0f);
        EXPECT_EQ(row[i]->getAnchorPoint().x, 0.5f);
    }
    auto* record = static_cast<GEParallaxScrollOffset*>(layer->parallaxNode()->scrollOffsets()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(record->getScrollOffset().x, 9.0f * 199.0f);
    EXPECT_EQ(record->getRatio().x, model->speed());
    EXPECT_EQ(record->getRatio().y, 0.0f);
}

TEST_F(RZPObjectBackgroundLayerTest, DriftAndScrollMoveByTheParallaxFactorAndWrapAtTheEnds)
{
    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    setFloat(model, "Speed", 30.0f);
    RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
    std::vector<GENode*> row = tiles(layer);
    ASSERT_EQ(row.size(), 9u);

    // The drift: "Speed" points a second to the left.
    layer->update(1.0f);
    EXPECT_FLOAT_EQ(row[1]->getPositionX(), 299.0f - 30.0f);
    // The camera's movement: -32 x a x b x "Speed".
    layer->scroll(2.0f, 1.0f / 60.0f);
    EXPECT_NEAR(row[1]->getPositionX(), 269.0f - 32.0f * 2.0f / 60.0f * 30.0f, 1e-3);
    EXPECT_FLOAT_EQ(row[1]->getPositionY(), 0.0f);

    // The first tile's right edge passes x = 0: it jumps right by the row's length.
    const float before = row[0]->getPositionX();
    layer->scroll(1.0f, (before + 200.0f + 1.0f) / (32.0f * 30.0f));
    EXPECT_NEAR(row[0]->getPositionX(), -201.0f + 9.0f * 199.0f, 1e-2);
    // Moving back to the right past the row's end (the covered width), it jumps back.
    layer->scroll(-1.0f, 170.0f / (32.0f * 30.0f));
    EXPECT_NEAR(row[0]->getPositionX(), -201.0f + 170.0f, 1e-2);
}

TEST_F(RZPObjectBackgroundLayerTest, TheCameraLeavesTheRowsALayerInFrontCoversUndrawn)
{
    // Opaque rows: the back one from y 270 to 370, the front one from 260 to 320. The window is
    // half the design size, so the front row's top is window row 160.
    RZPObjectBackgroundLayer* back = RZPObjectBackgroundLayer::create(makeModel(GESize(200.0f, 100.0f), 320.0f));
    RZPObjectBackgroundLayer* front =
        RZPObjectBackgroundLayer::create(makeModel(GESize(200.0f, 60.0f), 290.0f, kBlue));
    RZPGameFieldCamera* camera = RZPGameFieldCamera::create();
    ASSERT_NE(camera, nullptr);
    camera->addChild(back, 1);
    camera->addChild(front, 2);
    GEScene* scene = GEScene::create();
    scene->addChild(camera);
    runScene(scene);
    frame();
    readBack();
    int coveredTiles = 0;
    for (GENode* tile : tiles(back)) {
        const int firstRow = back->parallaxNode()->coveredRowsOf(tile);
        EXPECT_TRUE(firstRow == 0 || firstRow == 160) << firstRow;
        coveredTiles += firstRow == 160 ? 1 : 0;
    }
    EXPECT_GE(coveredTiles, 6);
    for (GENode* tile : tiles(front))
        EXPECT_EQ(front->parallaxNode()->coveredRowsOf(tile), 0);
    for (float x : {2.0f, 568.0f, 1134.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(scenerytest::pixelNear(pixelAt(x, 275.0f), kBlue));
        EXPECT_TRUE(scenerytest::pixelNear(pixelAt(x, 325.0f), kRed));
    }
}

// The engine view shaped as a window of 568 x 100 pixels under the fixed-height policy: scale
// 100/640, the design widened to 3636 points, the window showing x = -1250 to 2386. It draws into
// the bottom 100 rows of the test's 568 x 320 surface. Put back as it was at the end.
class WideWindow {
public:
    WideWindow() : m_view(GEEGLView::sharedOpenGLView())
    {
        m_frame = m_view->getFrameSize();
        m_policy = m_view->getResolutionPolicy();
        m_view->setFrameSize(568.0f, 100.0f);
        m_view->setDesignResolutionSize(1136.0f, 640.0f, kPolicyFixedHeight);
    }
    ~WideWindow()
    {
        m_view->setFrameSize(m_frame.width, m_frame.height);
        m_view->setDesignResolutionSize(1136.0f, 640.0f, m_policy);
    }
    WideWindow(const WideWindow&) = delete;
    WideWindow& operator=(const WideWindow&) = delete;

    // The window's columns along the row of readBack's pixels that shows design height y, whose
    // pixel is not near the colour.
    static std::vector<int> columnsWithout(const std::vector<unsigned char>& pixels, float y, Pixel colour)
    {
        std::vector<int> missing;
        const int row = 320 - 100 + static_cast<int>((640.0f - y) * 100.0f / 640.0f);
        for (int column = 0; column < 568; column++) {
            const size_t at = (static_cast<size_t>(row) * 568 + static_cast<size_t>(column)) * 4;
            if (at + 3 >= pixels.size() ||
                !scenerytest::pixelNear(Pixel{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]}, colour))
                missing.push_back(column);
        }
        return missing;
    }

private:
    GEEGLView* m_view;
    GESize m_frame;
    ResolutionPolicy m_policy;
};

TEST_F(RZPObjectBackgroundLayerTest, OnAWindowWiderThanTheDesignTheRowReachesAcrossAllOfIt)
{
    WideWindow wide;
    ASSERT_FLOAT_EQ(GEDirector::sharedDirector()->getVisibleOrigin().x, -1250.0f);
    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
    // From 578 to the window's left edge at -1250 and to its right one at 2386.
    EXPECT_FLOAT_EQ(layer->boudningRectWidth(-1), 1828.0f);
    EXPECT_FLOAT_EQ(layer->boudningRectWidth(1), 1808.0f);
    EXPECT_FLOAT_EQ(layer->startPosition().x, 578.0f - 1828.0f - 200.0f);
    GEScene* scene = GEScene::create();
    scene->addChild(layer);
    runScene(scene);
    frame();
    readBack();
    EXPECT_EQ(WideWindow::columnsWithout(pixels, 320.0f, kRed), std::vector<int>());
}

TEST_F(RZPObjectBackgroundLayerTest, ALayerMadeAgainForAWiderWindowGoesOnFromWhereTheOldOneHadScrolledTo)
{
    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    setFloat(model, "Speed", 30.0f);
    GEScene* scene = GEScene::create();
    RZPObjectBackgroundLayer* old = RZPObjectBackgroundLayer::create(model);
    scene->addChild(old);
    old->update(1.0f);
    old->scroll(1.0f, 0.37f);
    const std::vector<GENode*> oldRow = tiles(old);
    ASSERT_FALSE(oldRow.empty());
    const float oldFirst = old->convertToWorldSpace(oldRow[0]->getPosition()).x;

    WideWindow wide;
    RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
    scene->addChild(layer);
    layer->continueScrollOf(old);
    scene->removeChild(old, true);
    // Every tile stands where one of the old row would, a whole number of steps (199 points) on.
    for (GENode* tile : tiles(layer)) {
        const float steps = (layer->convertToWorldSpace(tile->getPosition()).x - oldFirst) / 199.0f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << steps;
    }
    runScene(scene);
    frame();
    readBack();
    EXPECT_EQ(WideWindow::columnsWithout(pixels, 320.0f, kRed), std::vector<int>());
}

TEST_F(RZPObjectBackgroundLayerTest, StillLayersAndLayersWithoutAnImageNeverMove)
{
    RZPObjectBackgroundLayer* empty = RZPObjectBackgroundLayer::create(makeModel(GESize()));
    EXPECT_EQ(empty->parallaxNode()->getChildrenCount(), 0u);
    empty->update(1.0f);
    empty->scroll(5.0f, 1.0f);
    EXPECT_EQ(empty->getPositionX(), 0.0f);

    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    setFloat(model, "Speed", 0.0f);
    RZPObjectBackgroundLayer* still = RZPObjectBackgroundLayer::create(model);
    std::vector<GENode*> row = tiles(still);
    ASSERT_FALSE(row.empty());
    for (int i = 0; i < 100; i++) {
        still->update(1.0f / 60.0f);
        still->scroll(3.0f, 1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(row[0]->getPositionX(), 100.0f);
}

TEST_F(RZPObjectBackgroundLayerTest, ATurnedLayerReachesTheScreenEdgesAlongItsOwnDirection)
{
    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    model->setRotation(90.0f);
    setBoolean(model, "Fixed Rotation", true);
    RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
    // Turned a quarter clockwise, the layer's left points up: both reaches end at the top and
    // bottom edges, 320 points away.
    EXPECT_NEAR(layer->boudningRectWidth(-1), 320.0f, 1e-3);
    EXPECT_NEAR(layer->boudningRectWidth(1), 320.0f, 1e-3);
    EXPECT_NEAR(layer->startPosition().x, 578.0f, 1e-3);
    EXPECT_NEAR(layer->startPosition().y, 320.0f + 520.0f, 1e-3);
    EXPECT_EQ(layer->getRotation(), 90.0f);
    // The images stay upright on the turned layer.
    for (GENode* tile : tiles(layer))
        EXPECT_EQ(tile->getRotation(), -90.0f);
    EXPECT_EQ(tiles(layer).size(), 7u);
}

TEST_F(RZPObjectBackgroundLayerTest, TheRowFillsTheScreenBeforeAndAfterScrollingFar)
{
    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    setFloat(model, "Speed", 1.0f);
    RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
    GEScene* scene = GEScene::create();
    scene->addChild(layer);
    runScene(scene);
    frame();
    readBack();
    for (float x : {2.0f, 199.0f, 200.0f, 601.0f, 1000.0f, 1134.0f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(scenerytest::pixelNear(pixelAt(x, 320.0f), kRed));
    }
    EXPECT_FALSE(scenerytest::pixelNear(pixelAt(600.0f, 380.0f), kRed));

    // Far to the right and back to the left, in frame-sized steps: tiles wrap, none is lost.
    for (int i = 0; i < 400; i++)
        layer->scroll(1.0f, 1.0f / 4.0f);
    frame();
    readBack();
    for (float x : {2.0f, 300.0f, 777.0f, 1134.0f})
        EXPECT_TRUE(scenerytest::pixelNear(pixelAt(x, 320.0f), kRed)) << x;
    for (int i = 0; i < 700; i++)
        layer->scroll(-1.0f, 1.0f / 4.0f);
    frame();
    readBack();
    for (float x : {2.0f, 300.0f, 777.0f, 1134.0f})
        EXPECT_TRUE(scenerytest::pixelNear(pixelAt(x, 320.0f), kRed)) << x;
}

// Values that would make the tiling loop endless or place tiles nowhere.
struct BadLayerCase {
    const char* name;
    GEPoint scale;
    float tilingOffset;
    float speed;
    GEPoint position;
    // The most tiles the row may have.
    size_t maxTiles;
};

class RZPObjectBackgroundLayerBadValues : public RZPObjectBackgroundLayerTest,
                                          public ::testing::WithParamInterface<BadLayerCase> {};

TEST_P(RZPObjectBackgroundLayerBadValues, BuildAndScrollWithBoundedWork)
{
    const BadLayerCase& bad = GetParam();
    RZModelObjectBackground* model = makeModel(GESize(200.0f, 100.0f));
    model->setScale(bad.scale);
    model->setPosition(bad.position);
    setFloat(model, "Tiling Offset", bad.tilingOffset);
    setFloat(model, "Speed", bad.speed);
    RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
    std::vector<GENode*> row = tiles(layer);
    EXPECT_LE(row.size(), bad.maxTiles);
    std::vector<GEPoint> before;
    for (GENode* tile : row)
        before.push_back(tile->getPosition());
    for (int i = 0; i < 120; i++) {
        layer->update(1.0f / 60.0f);
        layer->scroll(std::numeric_limits<float>::quiet_NaN(), 1.0f / 60.0f);
        layer->scroll(1.0e30f, 1.0f / 60.0f);
    }
    // A tile that started at a real place is still at one.
    for (size_t i = 0; i < row.size(); i++) {
        if (!std::isfinite(before[i].x) || !std::isfinite(before[i].y))
            continue;
        EXPECT_TRUE(std::isfinite(row[i]->getPositionX()) && std::isfinite(row[i]->getPositionY())) << i;
    }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Values, RZPObjectBackgroundLayerBadValues,
    ::testing::Values(BadLayerCase{"ZeroScale", GEPoint(0.0f, 1.0f), 0.0f, 1.0f, GEPoint(578.0f, 320.0f), 1},
                      BadLayerCase{"MirroredScale", GEPoint(-1.0f, 1.0f), 0.0f, 1.0f, GEPoint(578.0f, 320.0f), 9},
                      BadLayerCase{"NegativeTilingOffset", GEPoint(1.0f, 1.0f), -1000.0f, 1.0f,
                                   GEPoint(578.0f, 320.0f), 1},
                      BadLayerCase{"TinyStep", GEPoint(1.0f, 1.0f), -199.999f, 1.0f, GEPoint(578.0f, 320.0f), 256},
                      BadLayerCase{"TinyScale", GEPoint(1e-6f, 1.0f), 0.0f, 1.0f, GEPoint(578.0f, 320.0f), 256},
                      BadLayerCase{"HugeScale", GEPoint(1e30f, 1e30f), 0.0f, 1.0f, GEPoint(578.0f, 320.0f), 4},
                      BadLayerCase{"NaNScale", GEPoint(kNaN, kNaN), 0.0f, 1.0f, GEPoint(578.0f, 320.0f), 256},
                      BadLayerCase{"NaNSpeed", GEPoint(1.0f, 1.0f), 0.0f, kNaN, GEPoint(578.0f, 320.0f), 9},
                      BadLayerCase{"NaNPosition", GEPoint(1.0f, 1.0f), 0.0f, 1.0f, GEPoint(kNaN, kNaN), 256},
                      BadLayerCase{"FarOffScreen", GEPoint(1.0f, 1.0f), 0.0f, 1.0f, GEPoint(-1.0e7f, 5.0e6f), 4}),
    [](const ::testing::TestParamInfo<BadLayerCase>& info) { return std::string(info.param.name); });

// The scroll node alone: layout of a row with gaps, and the wrap on both axes.
TEST_F(RZPObjectBackgroundLayerTest, TheScrollNodeLaysOutARowAndWrapsEachAxis)
{
    GEParallaxScrollNode* node = GEParallaxScrollNode::create();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->scrollSize().width, director->getWinSize().width);
    RZModelSpriteContainer* image = makeSpriteContainer(GESize(100.0f, 40.0f), kRed);
    GEArray* sprites = GEArray::create();
    for (int i = 0; i < 3; i++) {
        GESprite* sprite = image->getSprite(1.0f);
        sprites->addObject(sprite);
        sprite->release();
    }
    node->setSpritesAngle(15.0f);
    node->addInfiniteScrollWithObjects(sprites, 2, GEPoint(0.5f, 1.0f), GEPoint(10.0f, -20.0f), GEPoint(1.0f, 1.0f),
                                       GEPoint(0.0f, 0.0f), GEPoint(10.0f, 0.0f));
    ASSERT_EQ(node->getChildrenCount(), 3u);
    auto* first = static_cast<GENode*>(sprites->objectAtIndex(0));
    auto* last = static_cast<GENode*>(sprites->objectAtIndex(2));
    // Each tile starts where the last ended plus the gap; its centre is half a tile on.
    EXPECT_FLOAT_EQ(first->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(first->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(last->getPositionX(), 10.0f + 2.0f * 110.0f + 50.0f);
    EXPECT_FLOAT_EQ(last->getPositionY(), -20.0f + 2.0f * 40.0f + 20.0f);
    EXPECT_EQ(first->getRotation(), 15.0f);
    EXPECT_EQ(first->getZOrder(), 2);
    auto* record = static_cast<GEParallaxScrollOffset*>(node->scrollOffsets()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(record->getScrollOffset().x, 330.0f);
    EXPECT_FLOAT_EQ(record->getScrollOffset().y, 120.0f);
    EXPECT_FLOAT_EQ(record->getOrigPosition().x, 60.0f);
    EXPECT_EQ(record->getChild(), first);

    // Velocity (-1, -1) for 1/32 s moves by -ratio per axis.
    node->setScrollSize(GESize(300.0f, 60.0f));
    node->updateWithVelocity(GEPoint(-1.0f, -1.0f), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(first->getPositionX(), 59.5f);
    EXPECT_FLOAT_EQ(first->getPositionY(), -1.0f);
    // Down past y = 0 with its top: the first tile wraps up by the column's height.
    node->updateWithVelocity(GEPoint(0.0f, -1.0f), 40.0f / 32.0f);
    EXPECT_FLOAT_EQ(first->getPositionY(), -41.0f + 120.0f);
    // Up past the scroll height: it wraps down again; the others only move.
    node->updateWithVelocity(GEPoint(0.0f, 1.0f), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(first->getPositionY(), 80.0f - 120.0f);
    EXPECT_FLOAT_EQ(last->getPositionY(), 40.0f);
}

} // namespace
