#include "app/EngineRunLoop.h"

#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "app/DemoScene.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "host/image/ImageDecoder.h"
#include "host/input/HostEvents.h"
#include "tests/support/TestSupport.h"

namespace {

// The quorvel program's road, headless: the demo scene runs, a click on its button (posted as
// host touches, the way a window would deliver them) changes the layer's colour, and the last
// frame is written as a PNG.
TEST(EngineRunLoopTest, HeadlessDemoReactsToAClickAndWritesTheLastFrame)
{
    testsupport::TempDir folder;
    app::RunOptions options;
    options.headless = true;
    options.frames = 8;
    options.screenshot = folder.str() + "/last.png";
    bool viewMade = false;
    std::vector<unsigned char> before;
    options.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
        viewMade = true;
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
    int clicksBefore = app::DemoApplication::clickCount();
    app::DemoApplication application;
    int status = app::runApplication(application, options);
    if (!viewMade)
        GTEST_SKIP() << "no headless GL surface here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(app::DemoApplication::clickCount(), clicksBefore + 1);
    // The director is gone after the run.
    EXPECT_EQ(ge::GEDirector::existingDirector(), nullptr);

    // The background colour in a corner changed with the click.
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

namespace {

// The windowed road on SDL's offscreen video driver (no display needed): frames paced by the
// steady clock, a mouse click pushed into SDL's own queue goes through the window's event source
// to the demo's button.
class EngineRunLoopWindowTest : public testing::Test {
protected:
    // SDL's video system and GL library stay loaded for the whole program, as in the application
    // (Mesa keeps caches that would otherwise be reported as lost when the library is unloaded).
    static void SetUpTestSuite()
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        s_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }
    static bool s_videoStarted;
};

bool EngineRunLoopWindowTest::s_videoStarted = false;

TEST_F(EngineRunLoopWindowTest, AMouseClickInTheWindowPressesTheButton)
{
    if (!s_videoStarted)
        GTEST_SKIP() << "no SDL video driver here";
    app::RunOptions options;
    options.frames = 12;
    options.windowWithoutDisplay = true;
    bool windowed = false;
    options.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
        windowed = view.surface().hasWindow();
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window)
            return;
        SDL_Event event{};
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 480;
        event.button.y = 320;
        if (framesRun == 3) {
            event.type = SDL_MOUSEBUTTONDOWN;
            event.button.state = SDL_PRESSED;
            SDL_PushEvent(&event);
        } else if (framesRun == 5) {
            event.type = SDL_MOUSEBUTTONUP;
            event.button.state = SDL_RELEASED;
            SDL_PushEvent(&event);
        }
    };
    int clicksBefore = app::DemoApplication::clickCount();
    app::DemoApplication application;
    int status = app::runApplication(application, options);
    if (!windowed)
        GTEST_SKIP() << "SDL's offscreen driver gave no GL ES window here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(app::DemoApplication::clickCount(), clicksBefore + 1);
}

} // namespace
