#include "app/EngineRunLoop.h"
#include "app/DemoSound.h"

#include <GLES2/gl2.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEGeometry.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GEStatsLabels.h"
#include "host/FrameClock.h"
#include "host/GLSurface.h"
#include "host/HostEvents.h"
#include "host/MotionSource.h"
#include "host/SDLControllerMotionSource.h"
#include "host/WindowSystem.h"

namespace app {

namespace {

std::unique_ptr<ge::EAGLView> openView(const RunOptions& options, bool headless)
{
    host::GLSurfaceOptions surface;
    surface.headless = headless;
    surface.title = options.title;
    ge::EAGLView::setSurfaceOptions(surface);
    // The shell's view: RGBA8 colour, 16-bit depth, no multisampling.
    return ge::EAGLView::viewWithFrame(ge::GERect(0, 0, static_cast<float>(options.width),
                                                  static_cast<float>(options.height)),
                                       ge::kEAGLColorFormatRGBA8, ge::kGLDepthComponent16, true, nullptr, false, 0);
}

const char* glString(GLenum name)
{
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

// What a window event means to the application. Returns false when the run should end.
bool handleLifeCycle(const host::HostEvent& event, ge::GEApplication& application,
                     host::KeyboardTiltMotionSource* keyboard)
{
    ge::GEDirector* director = ge::GEDirector::existingDirector();
    switch (event.type) {
    case host::HostEvent::Type::focusLost:
        if (director)
            director->pause();
        return true;
    case host::HostEvent::Type::focusGained:
        if (director)
            director->resume();
        return true;
    case host::HostEvent::Type::minimised:
        application.applicationDidEnterBackground();
        return true;
    case host::HostEvent::Type::restored:
        application.applicationWillEnterForeground();
        return true;
    case host::HostEvent::Type::quit:
        application.applicationDidEnterBackground();
        return false;
    case host::HostEvent::Type::keyDown:
    case host::HostEvent::Type::keyUp:
        if (keyboard)
            keyboard->handleEvent(event);
        return true;
    default:
        return true;
    }
}

} // namespace

int runApplication(ge::GEApplication& application, const RunOptions& options)
{
    // The renderer's and the text caches' hooks must be in place before the director exists.
    ge::geConnectRendererToDirector();
    ge::geConnectTextToDirector();
    bool headless = options.headless;
    if (!headless && !options.windowWithoutDisplay && !host::windowSystemAvailable()) {
        std::printf("quorvel: no display here; running headless instead.\n");
        headless = true;
    }
    std::unique_ptr<ge::EAGLView> view = openView(options, headless);
    if (!view && !headless) {
        std::printf("quorvel: no window could be opened here (no display?); running headless instead.\n");
        headless = true;
        view = openView(options, headless);
    }
    if (!view) {
        std::printf("quorvel: no OpenGL ES surface could be made; nothing to show.\n");
        return 1;
    }
    // A new GL context: nothing the state cache remembers from an earlier one holds.
    ge::geGLResetStateCacheForNewContext();
    std::printf("quorvel: OpenGL ES vendor %s, renderer %s, version %s\n", glString(GL_VENDOR), glString(GL_RENDERER),
                glString(GL_VERSION));

    // The game is laid out in landscape when the window is wider than tall.
    host::setInterfaceOrientation(options.width >= options.height ? host::kInterfaceOrientationLandscapeRight
                                                                  : host::kInterfaceOrientationPortrait);
    // Tilt: a game controller's accelerometer when one is attached, else the arrow keys.
    std::shared_ptr<host::KeyboardTiltMotionSource> keyboard;
    if (!headless) {
        keyboard = std::make_shared<host::KeyboardTiltMotionSource>();
        std::shared_ptr<host::MotionSource> controller = host::SDLControllerMotionSource::create();
        if (controller)
            host::setMotionSource(std::make_shared<host::FallbackMotionSource>(controller, keyboard));
        else
            host::setMotionSource(keyboard);
    }

    host::ManualClock manualClock;
    if (headless)
        ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&manualClock);
    application.run();

    long limit = options.frames;
    if (headless && limit < 0) {
        limit = kDefaultHeadlessFrames;
        std::printf("quorvel: headless without --frames: stopping after %ld frames.\n", limit);
    }

    bool running = true;
    auto pump = [&](long framesRun) {
        if (options.beforeFrame)
            options.beforeFrame(*view, framesRun);
        std::vector<host::HostEvent> lifeCycle;
        view->pumpEvents(lifeCycle);
        for (const host::HostEvent& event : lifeCycle)
            running = handleLifeCycle(event, application, keyboard.get()) && running;
    };

    if (headless) {
        // A stopped clock runs no frames: the step count bounds the loop all the same (saturating:
        // a frame count near the largest long must not overflow the bound).
        const long stepLimit = limit > (LONG_MAX - 60) / 4 ? LONG_MAX : limit * 4 + 60;
        long steps = 0;
        while (running && static_cast<long>(manualClock.frameCount()) < limit && steps < stepLimit) {
            pump(static_cast<long>(manualClock.frameCount()));
            manualClock.step();
            steps++;
        }
    } else {
        host::SteadyFrameClock& clock = ge::GEDirectorCaller::steadyFrameClock();
        clock.run([&] {
            pump(static_cast<long>(clock.frameCount()));
            return running && (limit < 0 || static_cast<long>(clock.frameCount()) < limit);
        });
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        if (view->writeScreenshot(options.screenshot)) {
            std::printf("quorvel: wrote the last frame to %s\n", options.screenshot.c_str());
        } else {
            std::printf("quorvel: could not write the last frame to %s\n", options.screenshot.c_str());
            status = 1;
        }
    }

    // The audio engines go first: their timers live in the director's scheduler.
    endDemoSound();
    // Then the director (its purge ends the engine-side view and stops the frame clock),
    // while the GL context of the view still exists.
    if (ge::GEDirector* director = ge::GEDirector::existingDirector()) {
        director->end();
        director->mainLoop();
    }
    ge::GEDirectorCaller::destroy();
    host::setMotionSource(nullptr);
    view.reset();
    return status;
}

} // namespace app
