/*
 * Checks the sprite demo two ways: its sprite sheet is written into a cache folder once, in format
 * 2 with a rotated frame, and a headless run draws the scene for 20 frames and saves the last one
 * as a PNG. SpriteDemoApplication does the start-up that the run loop calls: it binds the shared
 * view to the director, fixes the design size, then runs the demo scene. The run test reads the
 * PNG back and expects a wide spread of colours, including the coins' gold.
 */
#include "examples/SpriteDemo.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/EngineRunLoop.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GESpriteFrameCache.h"
#include "host/image/ImageDecoder.h"
#include "host/storage/Folders.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

// The start-up the demo asks for: view, design size, then the demo scene.
class SpriteDemoApplication : public ge::GEApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        ge::geGLResetStateCacheForNewContext();
        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        ge::GEEGLView* view = ge::GEEGLView::sharedOpenGLView();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(960, 640, ge::kPolicyFixedHeight);
        // A null scene makes the launch fail before sceneMade is set; the run test asserts on
        // sceneMade.
        ge::GEScene* scene = examples::createSpriteDemoScene();
        if (!scene)
            return false;
        sceneMade = true;
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    bool sceneMade = false;
};

TEST(SpriteDemoTest, SheetIsWrittenOnceAsFormatTwo)
{
    testsupport::TempDir folder;
    std::string sheet = examples::ensureSpriteDemoSheet(folder.str() + "/cache");
    ASSERT_FALSE(sheet.empty());
    std::string text = testsupport::readFile(sheet);
    EXPECT_NE(text.find("<key>format</key><integer>2</integer>"), std::string::npos);
    EXPECT_NE(text.find("<key>rotated</key><true/>"), std::string::npos);
    // A second call keeps the files.
    testsupport::TempDir other;
    // The second call names the same cache folder and must hand back the same sheet path rather
    // than an empty one.
    EXPECT_EQ(examples::ensureSpriteDemoSheet(folder.str() + "/cache"), sheet);
}

TEST(SpriteDemoTest, HeadlessRunDrawsTheSpritesAndWritesTheLastFrame)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
    testsupport::TempDir folder;
    host::setCachesFolder(folder.str() + "/caches");
    app::RunOptions options;
    options.headless = true;
    options.frames = 20;
    options.screenshot = folder.str() + "/last.png";
    // These renderer hooks stay on the director until the reset below, which keeps them from
    // reaching later tests.
    ge::geConnectRendererToDirector();
    SpriteDemoApplication application;
    int status = app::runApplication(application, options);
    ge::GEDirector::hooks() = ge::GEDirectorHooks();
    ASSERT_TRUE(application.sceneMade);
    EXPECT_EQ(status, 0);

    std::string png = testsupport::readFile(options.screenshot);
    host::DecodedImage last;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), last));
    // Backdrop, ground, coins, gems, stars and the ship: many different colours, among them the
    // coins' gold.
    std::set<unsigned> colours;
    bool gold = false;
    for (size_t i = 0; i < size_t(last.width) * last.height * 4; i += 4) {
        const unsigned char* p = last.pixels.get() + i;
        // Each channel is cut to its top 4 bits, giving a 12-bit key. For example, (255, 200, 16)
        // gives 0xF, 0xC, 0x1, so the key is 0xFC1. Shades that differ only in their low bits
        // count as one colour.
        colours.insert(unsigned(p[0] >> 4) << 8 | unsigned(p[1] >> 4) << 4 | unsigned(p[2] >> 4));
        // Gold means red above 230, green from 181 to 224 and blue below 80, so (255, 200, 16)
        // passes.
        if (p[0] > 230 && p[1] > 180 && p[1] < 225 && p[2] < 80)
            gold = true;
    }
    EXPECT_GT(colours.size(), 40u);
    EXPECT_TRUE(gold);
    // The caches were dropped with the director.
    EXPECT_EQ(ge::GEDirector::existingDirector(), nullptr);
}

} // namespace
