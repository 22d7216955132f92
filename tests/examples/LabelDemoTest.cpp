#include "examples/LabelDemo.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EngineRunLoop.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GEStatsLabels.h"
#include "host/image/ImageDecoder.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

// The start-up the demo asks for: view, design size, then a scene holding the labels.
class LabelDemoApplication : public ge::GEApplication {
public:
    explicit LabelDemoApplication(std::string font) : font(std::move(font)) {}

    bool applicationDidFinishLaunching() override
    {
        ge::geGLResetStateCacheForNewContext();
        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        ge::GEEGLView* view = ge::GEEGLView::sharedOpenGLView();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(960, 640, ge::kPolicyFixedHeight);
        ge::GEScene* scene = ge::GEScene::create();
        ge::GENode* labels = examples::createLabelDemo(font);
        if (!scene || !labels)
            return false;
        scene->addChild(labels, 10);
        sceneMade = true;
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    std::string font;
    bool sceneMade = false;
};

// The first and last columns inside [x0, x1) that hold a lit pixel in rows [y0, y1) (rows top
// first) of width x height RGBA pixels; -1 when none does.
void litColumns(const std::vector<unsigned char>& rgba, unsigned width, unsigned x0, unsigned x1, unsigned y0,
                unsigned y1, int& first, int& last)
{
    first = -1;
    last = -1;
    for (unsigned y = y0; y < y1; y++) {
        for (unsigned x = x0; x < x1; x++) {
            const unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
            if (p[0] > 60 || p[1] > 60 || p[2] > 60) {
                if (first < 0 || int(x) < first)
                    first = int(x);
                last = std::max(last, int(x));
            }
        }
    }
}

TEST(LabelDemoTest, NoFontNoDemo)
{
    testsupport::LogCapture log;
    EXPECT_EQ(examples::createLabelDemo(""), nullptr);
    EXPECT_EQ(examples::createLabelDemo("/nonexistent/font.fnt"), nullptr);
}

TEST(LabelDemoTest, HeadlessRunShowsAlignedTextAndACountingScore)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
    // The font the build renders for the program; the test fixture font when it is not built.
    std::string font = examples::labelDemoFontPath();
    if (font.empty())
        font = std::string(QUORVEL_FIXTURES_DIR) + "/fonts/DejaVuSans16.fnt";

    testsupport::TempDir folder;
    app::RunOptions options;
    options.headless = true;
    options.frames = 10;
    options.screenshot = folder.str() + "/last.png";
    std::vector<unsigned char> early;
    options.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
        if (framesRun == 3)
            view.readPixels(early);
    };
    ge::geConnectRendererToDirector();
    ge::geConnectTextToDirector();
    LabelDemoApplication application(font);
    int status = app::runApplication(application, options);
    ge::GEDirector::hooks() = ge::GEDirectorHooks();
    ASSERT_TRUE(application.sceneMade);
    EXPECT_EQ(status, 0);

    std::string png = testsupport::readFile(options.screenshot);
    host::DecodedImage frame;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), frame));
    ASSERT_EQ(frame.width, size_t(960));
    ASSERT_EQ(frame.height, size_t(640));
    const std::vector<unsigned char> pixels(frame.pixels.get(), frame.pixels.get() + frame.width * frame.height * 4);

    // Three columns of three lines under the title: the left one starts 40 points in, the right
    // one ends 40 points before the edge, the middle one is centred.
    int first = 0, last = 0;
    litColumns(pixels, 960, 0, 960, 100, 210, first, last);
    EXPECT_NEAR(first, 40, 4);
    EXPECT_NEAR(last, 960 - 40, 4);
    litColumns(pixels, 960, 300, 660, 100, 210, first, last);
    EXPECT_NEAR(first + last, 960, 6);
    // The paragraph broken to 60 % of the width: several centred lines.
    litColumns(pixels, 960, 0, 960, 250, 360, first, last);
    EXPECT_GT(first, 960 * 0.2 - 4);
    EXPECT_LT(last, 960 * 0.8 + 4);
    EXPECT_NEAR(first + last, 960, 6);

    // The score at the lower right changed between the third frame and the last.
    ASSERT_EQ(early.size(), pixels.size());
    int changed = 0;
    for (unsigned y = 570; y < 615; y++) {
        for (unsigned x = 600; x < 940; x++)
            changed += early[(size_t(y) * 960 + x) * 4] != pixels[(size_t(y) * 960 + x) * 4];
    }
    EXPECT_GT(changed, 10);
}

} // namespace
