#include "app/EngineRunLoop.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/ui/OverlayLayer.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GEStatsLabels.h"
#include "host/gl/GLSurface.h"
#include "host/gl/WindowSystem.h"
#include "host/image/ImageDecoder.h"
#include "host/input/HostEvents.h"
#include "host/input/MotionSource.h"
#include "host/input/SDLControllerMotionSource.h"
#include "host/storage/FileReading.h"
#include "host/system/WallClock.h"

namespace app {

namespace {

RunLoop* s_current = nullptr;

// The signals that ask a program to end (Ctrl-C, kill, a closed terminal) take the road of closing
// the window: the handler only notes the signal, and the loop leaves through the background, which
// saves, before the run ends normally. The first signal hands all of them back to their default
// action, so that a second one of any kind ends the program at once should the leaving itself
// hang (a slow disk). While the handler runs the others wait (its mask), and a signal that another
// thread takes at the same moment finds the first one noted: it ends the program all the same.
const int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t s_endSignal = 0;
// Set by the first signal of a run; lock-free, so the handler may use it.
std::atomic_flag s_endSignalTaken = ATOMIC_FLAG_INIT;
struct sigaction s_previousActions[sizeof(kEndSignals) / sizeof(kEndSignals[0])];
bool s_endSignalsCaught = false;

extern "C" void noteEndSignal(int signal)
{
    const int savedErrno = errno;
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    if (s_endSignalTaken.test_and_set()) {
        // A second signal: its default action, once this handler returns and unblocks it.
        sigaction(signal, &fallback, nullptr);
        raise(signal);
    } else {
        s_endSignal = signal;
        for (int each : kEndSignals)
            sigaction(each, &fallback, nullptr);
    }
    errno = savedErrno;
}

void catchEndSignals()
{
    if (s_endSignalsCaught)
        return;
    s_endSignal = 0;
    s_endSignalTaken.clear();
    struct sigaction action = {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    for (int each : kEndSignals)
        sigaddset(&action.sa_mask, each);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof(kEndSignals) / sizeof(kEndSignals[0]); i++)
        sigaction(kEndSignals[i], &action, &s_previousActions[i]);
    s_endSignalsCaught = true;
}

void releaseEndSignals()
{
    if (!s_endSignalsCaught)
        return;
    for (size_t i = 0; i < sizeof(kEndSignals) / sizeof(kEndSignals[0]); i++)
        sigaction(kEndSignals[i], &s_previousActions[i], nullptr);
    s_endSignalsCaught = false;
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

std::unique_ptr<ge::EAGLView> makeView(const RunOptions& options, bool headless, const ge::GERect& frame,
                                       const char* pixelFormat, unsigned int depthFormat, bool preserveBackbuffer,
                                       void* sharegroup, bool multiSampling, unsigned int numberOfSamples)
{
    host::GLSurfaceOptions surface;
    surface.headless = headless;
    surface.title = options.title;
    // A window can be resized (and made full screen); the view follows its size.
    surface.resizable = !headless;
    ge::EAGLView::setSurfaceOptions(surface);
    return ge::EAGLView::viewWithFrame(frame, pixelFormat, depthFormat, preserveBackbuffer, sharegroup,
                                       multiSampling, numberOfSamples);
}

// A bare engine application as a delegate: its launch makes the view and runs it.
class EngineApplicationDelegate : public ApplicationDelegate {
public:
    explicit EngineApplicationDelegate(ge::GEApplication& application) : m_application(application) {}

    bool applicationDidFinishLaunching(RunLoop& loop) override
    {
        m_view = loop.makeGLView(loop.mainScreenBounds(), ge::kEAGLColorFormatRGBA8, ge::kGLDepthComponent16, true,
                                 nullptr, false, 0);
        if (!m_view)
            return false;
        loop.makeKeyAndVisible(m_view.get());
        m_application.run();
        return true;
    }
    void applicationWillResignActive() override
    {
        if (ge::GEDirector* director = ge::GEDirector::existingDirector())
            director->pause();
    }
    void applicationDidBecomeActive() override
    {
        if (ge::GEDirector* director = ge::GEDirector::existingDirector())
            director->resume();
    }
    void applicationDidEnterBackground() override { m_application.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { m_application.applicationWillEnterForeground(); }

private:
    ge::GEApplication& m_application;
    // Outlives the run loop's shut-down, which ends the director while the context exists.
    std::unique_ptr<ge::EAGLView> m_view;
};

} // namespace

RunLoop::RunLoop(RunOptions options) : m_options(std::move(options)), m_headless(m_options.headless) {}

RunLoop::~RunLoop()
{
    if (!m_shutDown)
        shutDown();
    if (s_current == this)
        s_current = nullptr;
}

RunLoop* RunLoop::current()
{
    return s_current;
}

ge::GERect RunLoop::mainScreenBounds() const
{
    return ge::GERect(0, 0, static_cast<float>(m_options.width), static_cast<float>(m_options.height));
}

std::unique_ptr<ge::EAGLView> RunLoop::makeGLView(const ge::GERect& frame, const char* pixelFormat,
                                                  unsigned int depthFormat, bool preserveBackbuffer, void* sharegroup,
                                                  bool multiSampling, unsigned int numberOfSamples)
{
    if (!m_headless && !m_options.windowWithoutDisplay && !host::windowSystemAvailable()) {
        std::printf("quorvel: no display here; running headless instead.\n");
        m_headless = true;
    }
    auto make = [&] {
        return makeView(m_options, m_headless, frame, pixelFormat, depthFormat, preserveBackbuffer, sharegroup,
                        multiSampling, numberOfSamples);
    };
    std::unique_ptr<ge::EAGLView> view = make();
    if (!view && !m_headless) {
        std::printf("quorvel: no window could be opened here (no display?); running headless instead.\n");
        m_headless = true;
        view = make();
    }
    tieWallClockToFrames();
    if (!view) {
        std::printf("quorvel: no OpenGL ES surface could be made; nothing to show.\n");
        return nullptr;
    }
    // Kept after the shut-down too: the window lives on until its view goes, and a display lost
    // then still ends the program without the clean-up that would talk to it.
    if (!m_headless)
        host::setDisplayLostHandler(&RunLoop::saveForLostDisplay);
    // A new GL context: nothing the state cache remembers from an earlier one holds.
    ge::geGLResetStateCacheForNewContext();
    // Headless frames are simulated time: the engine's frame clock becomes the manual one before
    // the engine application starts it.
    if (m_headless)
        ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&m_manualClock);
    chooseMotionSource(frame);
    return view;
}

void RunLoop::tieWallClockToFrames()
{
    if (!m_options.repeatable || !m_headless || m_wallClockTied)
        return;
    m_wallClockTied = true;
    const host::ManualClock* clock = &m_manualClock;
    const int64_t origin = clock->now();
    host::setWallClock([clock, origin] { return kRepeatableRunStart + (clock->now() - origin) / 1000000; });
}

void RunLoop::saveForLostDisplay() noexcept
{
    std::printf("quorvel: the connection to the display was lost: saving the progress and ending.\n");
    std::fflush(stdout);
    RunLoop* loop = s_current;
    if (!loop || !loop->m_launched)
        return;
    // Inside Xlib's error callback, the frame cut short wherever the connection broke: not the
    // road to the background (it pauses the run with an overlay, asks the ads, stops the sound),
    // only the save, and no exception goes back into Xlib's frames.
    try {
        if (loop->m_delegate)
            loop->m_delegate->applicationDidLoseDisplay();
        if (loop->m_options.displayLost)
            loop->m_options.displayLost();
    } catch (const std::exception& error) {
        std::printf("quorvel: the save after the display was lost failed: %s\n", error.what());
    } catch (...) {
        std::printf("quorvel: the save after the display was lost failed\n");
    }
}

void RunLoop::chooseMotionSource(const ge::GERect& frame)
{
    // The game is laid out in landscape when the view is wider than tall.
    host::setInterfaceOrientation(frame.size.width >= frame.size.height ? host::kInterfaceOrientationLandscapeRight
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

bool RunLoop::setFullscreen(bool fullscreen)
{
    if (m_headless || !m_keyView || !m_keyView->surface().hasWindow())
        return false;
    const bool done = m_keyView->surface().setFullscreen(fullscreen);
    // Laid out again at the size the window now has, whatever the window system made of the
    // request: SDL's size events may have come and gone while it was carried out.
    m_keyView->setNeedsLayout();
    return done;
}

bool RunLoop::isFullscreen() const
{
    return !m_headless && m_keyView && m_keyView->surface().isFullscreen();
}

void RunLoop::setWindowTitle(const std::string& title)
{
    m_options.title = title;
    if (m_keyView)
        m_keyView->surface().setTitle(title);
}

bool RunLoop::setWindowIcon(const std::string& pngPath)
{
    if (m_headless || !m_keyView || !m_keyView->surface().hasWindow())
        return false;
    // An icon is small: a few megabytes and 1024 pixels a side at most. The window system takes
    // straight (not premultiplied) alpha.
    host::ImageDecodeOptions options;
    options.premultiplyAlpha = false;
    options.maxSide = 1024;
    std::string png;
    host::DecodedImage image;
    if (host::readWholeFile(pngPath, 4u * 1024 * 1024, png, "window icon") != host::FileReadStatus::ok ||
        !host::ImageDecoder::decode(png.data(), png.size(), image, options)) {
        std::printf("quorvel: the window icon %s could not be read.\n", pngPath.c_str());
        return false;
    }
    m_keyView->surface().setIcon(image.pixels.get(), static_cast<int>(image.width), static_cast<int>(image.height));
    return true;
}

bool RunLoop::launch(ApplicationDelegate& delegate)
{
    // The renderer's and the text caches' hooks must be in place before the director exists.
    ge::geConnectRendererToDirector();
    ge::geConnectTextToDirector();
    s_current = this;
    catchEndSignals();
    // Before the delegate launches: the progress it loads is read by the run's clock.
    tieWallClockToFrames();
    m_delegate = &delegate;
    m_launched = true;
    m_active = true;
    m_background = false;
    delegate.applicationDidFinishLaunching(*this);
    if (!m_keyView) {
        std::printf("quorvel: the application showed no view; nothing to run.\n");
        return false;
    }
    return true;
}

long RunLoop::frameLimit()
{
    if (m_headless && m_options.frames < 0) {
        std::printf("quorvel: headless without --frames: stopping after %ld frames.\n", kDefaultHeadlessFrames);
        return kDefaultHeadlessFrames;
    }
    return m_options.frames;
}

void RunLoop::resignActive()
{
    if (!m_active || !m_delegate)
        return;
    m_active = false;
    m_delegate->applicationWillResignActive();
}

void RunLoop::becomeActive()
{
    // Back from the background only through enterForeground.
    if (m_active || m_background || !m_delegate)
        return;
    m_active = true;
    m_delegate->applicationDidBecomeActive();
}

void RunLoop::enterBackground()
{
    if (!m_delegate)
        return;
    resignActive();
    if (m_background)
        return;
    m_background = true;
    m_delegate->applicationDidEnterBackground();
}

void RunLoop::enterForeground()
{
    if (!m_background || !m_delegate)
        return;
    m_background = false;
    m_delegate->applicationWillEnterForeground();
    becomeActive();
}

bool RunLoop::handleEvent(const host::HostEvent& event)
{
    switch (event.type) {
    case host::HostEvent::Type::focusLost:
        resignActive();
        return true;
    case host::HostEvent::Type::focusGained:
        becomeActive();
        return true;
    case host::HostEvent::Type::minimised:
        enterBackground();
        return true;
    case host::HostEvent::Type::restored:
        enterForeground();
        return true;
    case host::HostEvent::Type::quit:
        // Closing the window leaves the way going to the background does: the progress is saved.
        enterBackground();
        return false;
    case host::HostEvent::Type::keyDown:
        // Escape (the back key) closes the overlay on top exactly as its close control does.
        if (event.key == host::HostKey::back && m_keyView) {
            if (auto* overlay = dynamic_cast<ui::OverlayLayer*>(m_keyView->overlay()))
                overlay->dismissTopModal();
        }
        [[fallthrough]];
    case host::HostEvent::Type::keyUp:
        if (m_keyboard)
            m_keyboard->handleEvent(event);
        return true;
    default:
        return true;
    }
}

void RunLoop::deliverTaps(ge::EAGLView& view, long framesRun)
{
    for (const ScriptedTap& tap : m_options.taps) {
        const std::vector<host::HostTouch> touch = {{0, tap.x, tap.y}};
        if (framesRun == tap.frame)
            view.handleEvent(host::HostEvent::makeTouches(host::TouchPhase::began, touch));
        else if (framesRun == tap.frame + 1)
            view.handleEvent(host::HostEvent::makeTouches(host::TouchPhase::ended, touch));
    }
}

long RunLoop::runFrames()
{
    ge::EAGLView* view = m_keyView;
    if (!view)
        return 0;
    const long limit = frameLimit();

    bool running = true;
    auto pump = [&](long framesRun) {
        if (m_options.beforeFrame)
            m_options.beforeFrame(*view, framesRun);
        deliverTaps(*view, framesRun);
        std::vector<host::HostEvent> lifeCycle;
        view->pumpEvents(lifeCycle);
        for (const host::HostEvent& event : lifeCycle)
            running = handleEvent(event) && running;
        if (const int signal = s_endSignal) {
            s_endSignal = 0;
            std::printf("quorvel: %s received: saving and ending as when the window closes.\n", signalName(signal));
            std::fflush(stdout);
            running = handleEvent(host::HostEvent::make(host::HostEvent::Type::quit)) && false;
        }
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
    // However the run ended (window closed, frame limit, director ended), the application leaves
    // through the background, which saves what it keeps.
    if (m_launched)
        enterBackground();
    bool screenshotWritten = true;
    if (m_keyView && !m_options.screenshot.empty()) {
        screenshotWritten = m_keyView->writeScreenshot(m_options.screenshot);
        std::printf(screenshotWritten ? "quorvel: wrote the last frame to %s\n"
                                      : "quorvel: could not write the last frame to %s\n",
                    m_options.screenshot.c_str());
    }
    if (m_launched && m_options.willTerminate)
        m_options.willTerminate();
    if (m_launched && m_delegate)
        m_delegate->applicationWillTerminate();
    // Then the director (its purge ends the engine-side view and stops the frame clock), while
    // the GL context of the view still exists: the view belongs to the delegate, which outlives
    // the loop.
    if (ge::GEDirector* director = ge::GEDirector::existingDirector()) {
        director->end();
        director->mainLoop();
    }
    ge::GEDirectorCaller::destroy();
    releaseEndSignals();
    if (m_wallClockTied) {
        host::setWallClock({});
        m_wallClockTied = false;
    }
    host::setMotionSource(nullptr);
    m_keyboard.reset();
    m_keyView = nullptr;
    m_delegate = nullptr;
    if (s_current == this)
        s_current = nullptr;
    return screenshotWritten;
}

int applicationMain(const RunOptions& options, ApplicationDelegate& delegate)
{
    RunLoop loop(options);
    if (!loop.launch(delegate)) {
        loop.shutDown();
        return 1;
    }
    loop.runFrames();
    return loop.shutDown() ? 0 : 1;
}

int runApplication(ge::GEApplication& application, const RunOptions& options)
{
    EngineApplicationDelegate delegate(application);
    return applicationMain(options, delegate);
}

} // namespace app
