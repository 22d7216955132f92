#include "app/EngineRunLoop.h"

#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GEStatsLabels.h"
#include "host/gl/GLSurface.h"
#include "host/gl/WindowSystem.h"
#include "host/input/HostEvents.h"
#include "host/input/MotionSource.h"
#include "host/input/SDLControllerMotionSource.h"

namespace app {

namespace {

std::unique_ptr<ge::EAGLView> makeView(const RunOptions& options, bool headless)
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

RunLoop::RunLoop(RunOptions options) : m_options(std::move(options)), m_headless(m_options.headless)
{
}

RunLoop::~RunLoop()
{
    if (!m_shutDown)
        shutDown();
}

bool RunLoop::openView()
{
    // The renderer's and the text caches' hooks must be in place before the director exists.
    ge::geConnectRendererToDirector();
    ge::geConnectTextToDirector();
    if (!m_headless && !m_options.windowWithoutDisplay && !host::windowSystemAvailable()) {
        std::printf("quorvel: no display here; running headless instead.\n");
        m_headless = true;
    }
    m_view = makeView(m_options, m_headless);
    if (!m_view && !m_headless) {
        std::printf("quorvel: no window could be opened here (no display?); running headless instead.\n");
        m_headless = true;
        m_view = makeView(m_options, m_headless);
    }
    if (!m_view) {
        std::printf("quorvel: no OpenGL ES surface could be made; nothing to show.\n");
        return false;
    }
    // A new GL context: nothing the state cache remembers from an earlier one holds.
    ge::geGLResetStateCacheForNewContext();
    ge::GEGPUInfo gpu = ge::GEGPUInfo::queryCurrentContext();
    std::printf("quorvel: OpenGL ES vendor %s, renderer %s, version %s\n", gpu.vendor.c_str(), gpu.renderer.c_str(),
                gpu.version.c_str());
    return true;
}

void RunLoop::chooseMotionSource()
{
    // The game is laid out in landscape when the window is wider than tall.
    host::setInterfaceOrientation(m_options.width >= m_options.height ? host::kInterfaceOrientationLandscapeRight
                                                                      : host::kInterfaceOrientationPortrait);
    if (m_headless)
        return;
    // Tilt: a game controller's accelerometer when one is attached, else the arrow keys.
    m_keyboard = std::make_shared<host::KeyboardTiltMotionSource>();
    std::shared_ptr<host::MotionSource> controller = host::SDLControllerMotionSource::create();
    if (controller)
        host::setMotionSource(std::make_shared<host::FallbackMotionSource>(controller, m_keyboard));
    else
        host::setMotionSource(m_keyboard);
}

long RunLoop::frameLimit()
{
    if (m_headless && m_options.frames < 0) {
        std::printf("quorvel: headless without --frames: stopping after %ld frames.\n", kDefaultHeadlessFrames);
        return kDefaultHeadlessFrames;
    }
    return m_options.frames;
}

long RunLoop::runFrames(ge::GEApplication& application)
{
    if (!m_view)
        return 0;
    if (m_headless)
        ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&m_manualClock);
    m_launched = true;
    application.run();
    const long limit = frameLimit();

    bool running = true;
    auto pump = [&](long framesRun) {
        if (m_options.beforeFrame)
            m_options.beforeFrame(*m_view, framesRun);
        std::vector<host::HostEvent> lifeCycle;
        m_view->pumpEvents(lifeCycle);
        for (const host::HostEvent& event : lifeCycle)
            running = handleLifeCycle(event, application, m_keyboard.get()) && running;
    };

    if (m_headless) {
        // A stopped clock runs no frames: the step count bounds the loop all the same (saturating:
        // a frame count near the largest long must not overflow the bound).
        const long stepLimit = limit > (LONG_MAX - 60) / 4 ? LONG_MAX : limit * 4 + 60;
        long steps = 0;
        while (running && static_cast<long>(m_manualClock.frameCount()) < limit && steps < stepLimit) {
            pump(static_cast<long>(m_manualClock.frameCount()));
            m_manualClock.step();
            steps++;
        }
        return static_cast<long>(m_manualClock.frameCount());
    }
    host::SteadyFrameClock& clock = ge::GEDirectorCaller::steadyFrameClock();
    const long framesBefore = static_cast<long>(clock.frameCount());
    clock.run([&] {
        long framesRun = static_cast<long>(clock.frameCount()) - framesBefore;
        pump(framesRun);
        return running && (limit < 0 || framesRun < limit);
    });
    return static_cast<long>(clock.frameCount()) - framesBefore;
}

bool RunLoop::shutDown()
{
    m_shutDown = true;
    bool screenshotWritten = true;
    if (m_view && !m_options.screenshot.empty()) {
        screenshotWritten = m_view->writeScreenshot(m_options.screenshot);
        std::printf(screenshotWritten ? "quorvel: wrote the last frame to %s\n"
                                      : "quorvel: could not write the last frame to %s\n",
                    m_options.screenshot.c_str());
    }
    if (m_launched && m_options.willTerminate)
        m_options.willTerminate();
    // Then the director (its purge ends the engine-side view and stops the frame clock), while
    // the GL context of the view still exists.
    if (ge::GEDirector* director = ge::GEDirector::existingDirector()) {
        director->end();
        director->mainLoop();
    }
    ge::GEDirectorCaller::destroy();
    host::setMotionSource(nullptr);
    m_keyboard.reset();
    m_view.reset();
    return screenshotWritten;
}

int runApplication(ge::GEApplication& application, const RunOptions& options)
{
    RunLoop loop(options);
    if (!loop.openView())
        return 1;
    loop.chooseMotionSource();
    loop.runFrames(application);
    return loop.shutDown() ? 0 : 1;
}

} // namespace app
