#include "game/player/screens/RZPScreenLoading.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEFileUtils.h"
#include "engine/nodes/GEScene.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZModelController.h"
#include "game/player/RZPAppDelegate.h"
#include "tests/support/RenderFixtures.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;
using screentest::pixelAt;

namespace {

// A loading screen that draws its bar at a fixed fraction instead of the loading progress.
class FixedProgressLoading : public RZPScreenLoading {
public:
    static GEScene* scene(float progress)
    {
        auto* screen = new FixedProgressLoading();
        screen->progress = progress;
        EXPECT_TRUE(screen->init());
        GEScene* scene = GEScene::create();
        scene->addChild(screen);
        screen->release();
        return scene;
    }
    void visit() override
    {
        RZPScreen::visit();
        drawProgressBar(progress);
    }
    float progress = 0.0f;
};

class RZPScreenLoadingTest : public playertest::PlayerTest {
protected:
    static bool lit(const std::array<unsigned char, 4>& pixel) { return pixel[0] > 60; }
};

TEST_F(RZPScreenLoadingTest, TheBarIsCentredOnTheSettingsDesignWidthAndFilledToTheProgress)
{
    // The general settings' design size is 1156 x 640 in landscape; the view's is 1136 x 640. The
    // bar spans 378 to 778, not 368 to 768.
    screentest::makeGeneralSettings({});
    struct Probe {
        float x;
        bool lit;
    };
    struct Case {
        float progress;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {0.0f, {{380, false}, {500, false}, {776, false}}},
        {0.5f, {{372, false}, {380, true}, {560, true}, {600, false}}},
        {1.0f, {{372, false}, {380, true}, {700, true}, {776, true}, {784, false}}},
        // Out of range values are clamped.
        {7.0f, {{380, true}, {776, true}, {784, false}}},
        {-1.0f, {{380, false}, {500, false}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.progress);
        GEScene* scene = FixedProgressLoading::scene(test.progress);
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        frame();
        for (const Probe& probe : test.probes) {
            SCOPED_TRACE(probe.x);
            EXPECT_EQ(lit(pixelAt(GEPoint(probe.x, 50))), probe.lit);
        }
        // Nothing above or below the 4-point bar.
        EXPECT_FALSE(lit(pixelAt(GEPoint(578, 58))));
        EXPECT_FALSE(lit(pixelAt(GEPoint(578, 42))));
    }
}

TEST_F(RZPScreenLoadingTest, TheLaunchImageCoversTheWindow)
{
    struct Case {
        const char* orientation;
        int width;
        int height;
        float scale;
        float rotation;
    };
    // The window is 1136 x 640 points on a view of 568 x 320 pixels: the image for other sizes.
    // The smallest scale that reaches every edge: a picture of another shape than the window's is
    // cropped on one side, never shown with bands beside it.
    const Case cases[] = {
        {"RZPScreenOrientationLandscape", 80, 142, 1136.0f / 142.0f, -90.0f},
        {"RZPScreenOrientationLandscape", 640, 1136, 1.0f, -90.0f},
        {"RZPScreenOrientationPortrait", 80, 142, 1136.0f / 80.0f, 0.0f},
        // Turned, wider than the window: its height sets the scale.
        {"RZPScreenOrientationLandscape", 60, 142, 640.0f / 60.0f, -90.0f},
        // Turned, narrower than the window (a 16:10 picture): its width does.
        {"RZPScreenOrientationLandscape", 100, 160, 1136.0f / 160.0f, -90.0f},
        {"RZPScreenOrientationPortrait", 142, 60, 640.0f / 60.0f, 0.0f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.orientation) + " " + std::to_string(test.width));
        testsupport::writePng(root.str() + "/Default-568h@2x.png",
                             testsupport::solidPixels(test.width, test.height, {200, 40, 40, 255}), test.width,
                             test.height);
        GEFileUtils::purgeFileUtils();
        screentest::makeGeneralSettings({{"orientation", test.orientation}});
        RZPScreenLoading* screen = RZPScreenLoading::create();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->splash(), nullptr);
        EXPECT_FLOAT_EQ(screen->splash()->getScale(), test.scale);
        EXPECT_FLOAT_EQ(screen->splash()->getRotation(), test.rotation);
        EXPECT_FLOAT_EQ(screen->splash()->getPosition().x, 568.0f);
        EXPECT_FLOAT_EQ(screen->splash()->getPosition().y, 320.0f);
        GETextureCache::sharedTextureCache()->removeAllTextures();
    }

    // Without the image the screen still loads, with no splash.
    std::filesystem::remove(root.path() / "Default-568h@2x.png");
    GEScene* scene = RZPScreenLoading::scene();
    ASSERT_NE(scene, nullptr);
    auto* screen = static_cast<RZPScreenLoading*>(scene->getChildren()->objectAtIndex(0));
    EXPECT_EQ(screen->splash(), nullptr);
    EXPECT_EQ(screen->getTag(), -1);
}

TEST_F(RZPScreenLoadingTest, TheLaunchImageIsChosenByTheLongSideInPixels)
{
    const std::pair<int, const char*> cases[] = {
        {480, "Default.png"},       {960, "Default@2x.png"},       {1024, "Default~ipad.png"},
        {2048, "Default@2x~ipad.png"}, {1136, "Default-568h@2x.png"}, {568, "Default-568h@2x.png"},
        {0, "Default-568h@2x.png"},
    };
    for (const auto& test : cases)
        EXPECT_STREQ(RZPScreenLoading::launchImageForLongSide(test.first), test.second) << test.first;
}

TEST_F(RZPScreenLoadingTest, TheFirstLoadingStepIsTakenOnTheTenthDraw)
{
    // One model in the data file of the class that loads first.
    const std::string first = RZModelController::shared()->registeredClassNames().front();
    writeData(first + ".0.attributes.xml",
              screentest::dataFile({screentest::dictionary(
                  {{"className", screentest::text(first)}, {"id", screentest::text("77777")}})}));
    RZModelController::shared()->clean();
    RZPAppDelegate application;
    runScene(RZPScreenLoading::scene());
    auto* screen = geDynamicCast<RZPScreenLoading>(RZPScreen::getRunningScreen());
    ASSERT_NE(screen, nullptr);
    clock.stepFrames(8);
    EXPECT_EQ(screen->drawCounter(), 9);
    EXPECT_EQ(RZModelController::shared()->getModel(77777), nullptr);
    frame();
    EXPECT_EQ(screen->drawCounter(), 10);
    EXPECT_NE(RZModelController::shared()->getModel(77777), nullptr);
}

} // namespace
