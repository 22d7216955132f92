#include "examples/DemoScene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EngineRunLoop.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "examples/DemoSound.h"
#include "host/image/ImageDecoder.h"
#include "host/input/HostEvents.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

// The quorvel program's demo, headless: a click on its button (posted as host touches, the way a
// window would deliver them) changes the title band's colour, and the last frame is written as
// a PNG.
TEST(DemoSceneTest, HeadlessDemoReactsToAClickAndWritesTheLastFrame)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
    testsupport::TempDir folder;
    app::RunOptions options;
    options.headless = true;
    options.frames = 8;
    options.screenshot = folder.str() + "/last.png";
    options.willTerminate = examples::endDemoSound;
    std::vector<unsigned char> before;
    options.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
        auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource());
        ASSERT_NE(events, nullptr);
        // The button sits in the middle of the 960 x 640 surface.
        if (framesRun == 2) {
            view.readPixels(before);
            events->post(host::HostEvent::makeTouches(host::TouchPhase::began, {{0, 480.0f, 320.0f}}));
        } else if (framesRun == 3) {
            events->post(host::HostEvent::makeTouches(host::TouchPhase::ended, {{0, 482.0f, 318.0f}}));
        }
    };
    int clicksBefore = examples::DemoApplication::clickCount();
    examples::DemoApplication application;
    int status = app::runApplication(application, options);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(examples::DemoApplication::clickCount(), clicksBefore + 1);
    EXPECT_EQ(ge::GEDirector::existingDirector(), nullptr);

    // The title band's colour in a corner changed with the click.
    ASSERT_EQ(before.size(), 960u * 640u * 4u);
    EXPECT_EQ(std::vector<int>(before.begin(), before.begin() + 4), (std::vector<int>{32, 48, 88, 255}));
    std::string png = testsupport::readFile(options.screenshot);
    host::DecodedImage last;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), last));
    ASSERT_EQ(last.width, 960u);
    ASSERT_EQ(last.height, 640u);
    EXPECT_EQ(std::vector<int>(last.pixels.get(), last.pixels.get() + 4), (std::vector<int>{88, 40, 72, 255}));
}

} // namespace
