#include "app/EngineRunLoop.h"

#include <csignal>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GELayer.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/nodes/GEScene.h"
#include "engine/nodes/GETouch.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEDrawingPrimitives.h"
#include "host/image/ImageDecoder.h"
#include "host/input/HostEvents.h"
#include "host/system/WallClock.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

// A node drawn as one solid rectangle of its content size in its colour.
class Backdrop : public ge::GENodeRGBA {
public:
    static Backdrop* create(const ge::GESize& size)
    {
        auto* node = new Backdrop();
        node->init();
        node->setContentSize(size);
        node->autorelease();
        return node;
    }
    void draw() override
    {
        const ge::_geColor3B& colour = getDisplayedColor();
        ge::geDrawSolidRect(ge::GEPoint(0, 0), ge::GEPoint(m_obContentSize.width, m_obContentSize.height),
                            ge::_geColor4F{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f});
    }
};

// Counts the taps that end on it (in GL points) and turns the backdrop from red to green on the
// first one.
class TapLayer : public ge::GELayer {
public:
    static TapLayer* create(Backdrop* backdrop, std::vector<ge::GEPoint>* taps)
    {
        auto* layer = new TapLayer();
        layer->init();
        layer->m_backdrop = backdrop;
        layer->m_taps = taps;
        layer->setTouchMode(ge::kTouchModeOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool geTouchBegan(ge::GETouch*, ge::GEEvent*) override { return true; }
    void geTouchEnded(ge::GETouch* touch, ge::GEEvent*) override
    {
        m_taps->push_back(touch->getLocation());
        m_backdrop->setColor(ge::ge3(0, 255, 0));
    }

private:
    Backdrop* m_backdrop = nullptr;
    std::vector<ge::GEPoint>* m_taps = nullptr;
};

// The application a shell would run: the view, a 960 x 640 design, one scene with a red backdrop
// under a layer that counts taps. Records its life-cycle calls.
class TapApplication : public ge::GEApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        ge::GEEGLView* view = ge::GEEGLView::sharedOpenGLView();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(960, 640, ge::kPolicyFixedHeight);
        ge::GEScene* scene = ge::GEScene::create();
        Backdrop* backdrop = Backdrop::create(ge::GESize(960, 640));
        backdrop->setColor(ge::ge3(255, 0, 0));
        scene->addChild(backdrop, 0);
        scene->addChild(TapLayer::create(backdrop, &taps), 1);
        director->runWithScene(scene);
        launched++;
        return true;
    }
    void applicationDidEnterBackground() override { backgrounded++; }
    void applicationWillEnterForeground() override { foregrounded++; }

    std::vector<ge::GEPoint> taps;
    int launched = 0;
    int backgrounded = 0;
    int foregrounded = 0;
};

host::QueuedEventSource& headlessEvents(ge::EAGLView& view)
{
    auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource());
    EXPECT_NE(events, nullptr);
    return *events;
}

std::vector<int> firstPixel(const std::string& pngPath, size_t expectedWidth, size_t expectedHeight)
{
    std::string png = testsupport::readFile(pngPath);
    host::DecodedImage image;
    if (!host::ImageDecoder::decode(png.data(), png.size(), image) || image.width != expectedWidth ||
        image.height != expectedHeight)
        return {};
    return std::vector<int>(image.pixels.get(), image.pixels.get() + 4);
}

class EngineRunLoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
        options.headless = true;
        options.screenshot = folder.str() + "/last.png";
        options.willTerminate = [this] {
            // The director still exists when the application lets go of its engines.
            terminations.push_back(ge::GEDirector::existingDirector() != nullptr);
        };
    }

    testsupport::TempDir folder;
    app::RunOptions options;
    std::vector<bool> terminations;
};

// The whole road, headless: a tap posted as host touches (the way a window delivers them) reaches
// the scene in GL points, the last frame shows what the tap changed, and everything is taken down.
TEST_F(EngineRunLoopTest, HeadlessRunDeliversTouchesAndWritesTheLastFrame)
{
    options.frames = 6;
    std::vector<int> before;
    options.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
        host::QueuedEventSource& events = headlessEvents(view);
        if (framesRun == 2) {
            std::vector<unsigned char> pixels;
            view.readPixels(pixels);
            before.assign(pixels.begin(), pixels.begin() + 4);
            events.post(host::HostEvent::makeTouches(host::TouchPhase::began, {{0, 100.0f, 200.0f}}));
        } else if (framesRun == 3) {
            events.post(host::HostEvent::makeTouches(host::TouchPhase::ended, {{0, 100.0f, 200.0f}}));
        }
    };
    TapApplication application;
    EXPECT_EQ(app::runApplication(application, options), 0);

    EXPECT_EQ(application.launched, 1);
    // In GL points (y up); the director's 3D projection converts within a point.
    ASSERT_EQ(application.taps.size(), 1u);
    EXPECT_NEAR(application.taps[0].x, 100.0f, 1.0f);
    EXPECT_NEAR(application.taps[0].y, 640.0f - 200.0f, 1.0f);
    EXPECT_EQ(before, (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(firstPixel(options.screenshot, 960, 640), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(terminations, std::vector<bool>{true});
    EXPECT_EQ(ge::GEDirector::existingDirector(), nullptr);
}

// The window's life-cycle events reach the application and the director: focus pauses and
// resumes, minimising sends the application to the background and back, quitting sends it to the
// background and ends the run before the frame limit.
TEST_F(EngineRunLoopTest, LifeCycleEventsReachTheApplicationAndQuitEndsTheRun)
{
    options.frames = 50;
    std::vector<bool> pausedAfter;
    long lastFrameSeen = -1;
    options.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
        host::QueuedEventSource& events = headlessEvents(view);
        lastFrameSeen = framesRun;
        ge::GEDirector* director = ge::GEDirector::existingDirector();
        switch (framesRun) {
        case 1:
            events.post(host::HostEvent::make(host::HostEvent::Type::focusLost));
            break;
        case 2:
            pausedAfter.push_back(director && director->isPaused());
            events.post(host::HostEvent::make(host::HostEvent::Type::focusGained));
            break;
        case 3:
            pausedAfter.push_back(director && director->isPaused());
            events.post(host::HostEvent::make(host::HostEvent::Type::minimised));
            events.post(host::HostEvent::make(host::HostEvent::Type::restored));
            break;
        case 4:
            events.post(host::HostEvent::make(host::HostEvent::Type::quit));
            break;
        default:
            break;
        }
    };
    TapApplication application;
    EXPECT_EQ(app::runApplication(application, options), 0);

    EXPECT_EQ(pausedAfter, (std::vector<bool>{true, false}));
    EXPECT_EQ(application.foregrounded, 1);
    // Minimised once, then quit: the quit saves through the background call too.
    EXPECT_EQ(application.backgrounded, 2);
    EXPECT_EQ(lastFrameSeen, 4);
    EXPECT_EQ(terminations.size(), 1u);
}

// The signals that ask a program to end take the road of closing the window: the application
// goes to the background (which saves) and the run ends normally, status 0; afterwards the
// signal is handled as it was before the run.
TEST_F(EngineRunLoopTest, EndSignalsLeaveLikeClosingTheWindow)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        struct sigaction before = {};
        ASSERT_EQ(sigaction(signal, nullptr, &before), 0);
        options.frames = 50;
        long lastFrameSeen = -1;
        options.beforeFrame = [&](ge::EAGLView&, long framesRun) {
            lastFrameSeen = framesRun;
            if (framesRun == 3)
                std::raise(signal);
        };
        terminations.clear();
        TapApplication application;
        EXPECT_EQ(app::runApplication(application, options), 0);
        EXPECT_EQ(lastFrameSeen, 3);
        EXPECT_EQ(application.backgrounded, 1);
        EXPECT_EQ(terminations.size(), 1u);
        struct sigaction after = {};
        ASSERT_EQ(sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
    }
}

// A screenshot that cannot be written fails the run; a loop that never launched the application
// does not call willTerminate.
TEST_F(EngineRunLoopTest, AnUnwritableScreenshotFailsTheRunAndOnlyALaunchTerminates)
{
    options.frames = 2;
    options.screenshot = folder.str() + "/no/such/folder/last.png";
    TapApplication application;
    EXPECT_EQ(app::runApplication(application, options), 1);
    EXPECT_EQ(terminations.size(), 1u);

    {
        app::RunLoop loop(options);
    }
    EXPECT_EQ(terminations.size(), 1u);
    EXPECT_EQ(ge::GEDirector::existingDirector(), nullptr);
}

// The delegate's life cycle in the phone's order, each transition once: hiding the window resigns
// active before entering the background, showing it enters the foreground before becoming active,
// a second focus loss while inactive does nothing, focus coming back while in the background
// waits for the window to show, and a run that ends at its frame limit still leaves through the
// background before it terminates.
class RecordingDelegate : public app::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching(app::RunLoop& loop) override
    {
        calls.push_back("launch");
        view = loop.makeGLView(loop.mainScreenBounds(), ge::kEAGLColorFormatRGBA8, ge::kGLDepthComponent16, true,
                               nullptr, false, 0);
        if (view)
            loop.makeKeyAndVisible(view.get());
        application.run();
        return true;
    }
    void applicationWillResignActive() override { calls.push_back("resign"); }
    void applicationDidBecomeActive() override { calls.push_back("become"); }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }

    TapApplication application;
    std::unique_ptr<ge::EAGLView> view;
    std::vector<std::string> calls;
};

TEST_F(EngineRunLoopTest, TheDelegateHearsEachTransitionOnceInThePhonesOrder)
{
    using Type = host::HostEvent::Type;
    options.frames = 8;
    options.screenshot.clear();
    const std::vector<std::vector<Type>> eventsByFrame = {
        {},
        {Type::focusLost, Type::focusLost},
        {Type::focusGained},
        {Type::minimised, Type::focusGained},
        {Type::restored},
        {Type::minimised, Type::minimised},
        {Type::restored, Type::focusGained},
    };
    options.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
        if (framesRun < long(eventsByFrame.size()))
            for (Type type : eventsByFrame[size_t(framesRun)])
                headlessEvents(view).post(host::HostEvent::make(type));
    };
    RecordingDelegate delegate;
    EXPECT_EQ(app::applicationMain(options, delegate), 0);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "resign", "become", "resign", "background",
                                                         "foreground", "become", "resign", "background",
                                                         "foreground", "become", "resign", "background",
                                                         "terminate"}));
}

// A repeatable headless run reads the date and time from its frames: the fixed start at the launch,
// one more second every 60 frames, whatever the machine's clock does; afterwards, and in a run that
// is not repeatable, the machine's clock is read.
TEST_F(EngineRunLoopTest, ARepeatableHeadlessRunTakesItsDatesFromItsFrames)
{
    for (bool repeatable : {true, false}) {
        SCOPED_TRACE(repeatable ? "repeatable" : "not repeatable");
        options.frames = 130;
        options.repeatable = repeatable;
        std::vector<int64_t> dates;
        const int64_t before = std::time(nullptr);
        options.beforeFrame = [&](ge::EAGLView&, long framesRun) {
            if (framesRun == 0 || framesRun == 59 || framesRun == 60 || framesRun == 125)
                dates.push_back(host::wallClockSeconds());
        };
        TapApplication application;
        EXPECT_EQ(app::runApplication(application, options), 0);
        const int64_t after = std::time(nullptr);
        ASSERT_EQ(dates.size(), 4u);
        if (repeatable) {
            const int64_t start = app::kRepeatableRunStart;
            EXPECT_EQ(dates, (std::vector<int64_t>{start, start, start + 1, start + 2}));
        } else {
            for (int64_t date : dates) {
                EXPECT_GE(date, before);
                EXPECT_LE(date, after);
            }
        }
        const int64_t now = host::wallClockSeconds();
        EXPECT_GE(now, before);
        EXPECT_LE(now, std::time(nullptr));
    }
}

// A launch that shows no view leaves nothing to run: the status says so.
class ViewlessDelegate : public app::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching(app::RunLoop&) override { return true; }
};

TEST_F(EngineRunLoopTest, ALaunchWithoutAViewEndsTheRun)
{
    ViewlessDelegate delegate;
    EXPECT_EQ(app::applicationMain(options, delegate), 1);
    EXPECT_EQ(app::RunLoop::current(), nullptr);
}

// Taps given with the options (the command line's --tap) go down before their frame and up before
// the next, at surface pixels.
TEST_F(EngineRunLoopTest, ScriptedTapsReachTheScene)
{
    options.frames = 6;
    options.taps = {{300.0f, 100.0f, 2}};
    TapApplication application;
    EXPECT_EQ(app::runApplication(application, options), 0);
    ASSERT_EQ(application.taps.size(), 1u);
    EXPECT_NEAR(application.taps[0].x, 300.0f, 1.0f);
    EXPECT_NEAR(application.taps[0].y, 640.0f - 100.0f, 1.0f);
}

// The windowed road on SDL's offscreen video driver (no display needed): frames paced by the
// steady clock, a mouse click pushed into SDL's own queue goes through the window's event source
// to the scene as a touch.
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

TEST_F(EngineRunLoopWindowTest, AMouseClickInTheWindowReachesTheSceneAsATouch)
{
    QUORVEL_REQUIRE_MACHINE(s_videoStarted && testsupport::machineHasWindowGL(),
                            "an SDL video driver with OpenGL ES windows");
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
    // A repeatable run in a window keeps the machine's clock.
    options.repeatable = true;
    const int64_t before = std::time(nullptr);
    int64_t date = 0;
    options.beforeFrame = [&, click = options.beforeFrame](ge::EAGLView& view, long framesRun) {
        date = host::wallClockSeconds();
        click(view, framesRun);
    };
    TapApplication application;
    EXPECT_EQ(app::runApplication(application, options), 0);
    EXPECT_TRUE(windowed);
    EXPECT_GE(date, before);
    EXPECT_LE(date, std::time(nullptr));
    ASSERT_EQ(application.taps.size(), 1u);
    EXPECT_NEAR(application.taps[0].x, 480.0f, 1.0f);
    EXPECT_NEAR(application.taps[0].y, 320.0f, 1.0f);
}

} // namespace
