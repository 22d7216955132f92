#pragma once
// The application's run loop on SDL, the stand-in for the phone's application object and its
// main loop (UIApplicationMain). applicationMain takes every step in order:
//
//   launch      the delegate launches: it makes its window and GL view here (a window, or headless
//               when asked for or when no display or window can be had; the manual clock goes with
//               headless) and starts the engine application, whose frame clock then drives frames
//   runFrames   frames run on the main thread until the window closes, the director ends or the
//               frame limit is reached; the window's life-cycle events reach the delegate between
//               frames
//   shutDown    the application goes to the background when it is not there yet (so a run that
//               ends saves as leaving does), the last frame as a PNG when asked, terminate, then
//               the engine is taken down while the GL context still exists
//
// Life cycle: losing the focus resigns active and gaining it becomes active again; being hidden or
// minimised resigns active and enters the background, being shown again enters the foreground and
// becomes active; closing the window (quit) takes the same road into the background before the run
// ends. SIGINT, SIGTERM and SIGHUP, from the launch to the shut-down, take the road of closing the
// window (the run then ends with status 0); a second such signal ends the program at once. A
// window whose display goes away (the X server ends) cannot be closed the ordinary way: the
// delegate saves what ending saves (the live run counted as at the end of a run) without going
// to the background, and the program ends with status 1 at once, said on the standard output. Each
// transition happens once: a second "focus lost" while inactive does nothing. Keys are
// not delivered to the game; the arrow keys only tilt the emulated accelerometer of windowed runs,
// and Escape closes the overlay on top (an ad, the leaderboard, the cross-promotion, a dialog) as
// its close control would.
//
// Windowed runs are paced by the steady frame clock and pump the window's events between frames;
// headless runs use a manual clock (each frame one period of simulated time, as fast as the
// machine goes) and need no display. A repeatable headless run reads the date and time from that
// clock too (host::wallClockSeconds), from kRepeatableRunStart at its launch to its shut-down.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationDelegate.h"
#include "app/CommandLine.h"
#include "engine/base/GEGeometry.h"
#include "host/system/FrameClock.h"

namespace ge {
class EAGLView;
class GEApplication;
} // namespace ge

namespace host {
class KeyboardTiltMotionSource;
struct HostEvent;
} // namespace host

namespace app {

struct RunOptions {
    bool headless = false;
    // Frames to run; -1: until the window is closed (headless runs stop after
    // kDefaultHeadlessFrames).
    long frames = -1;
    // PNG of the last frame, written after the last frame; empty for none.
    std::string screenshot;
    // The screen's size in window units (headless: the surface's size in pixels).
    int width = 960;
    int height = 640;
    std::string title = "Quorvel";
    // The device's system version, which the shell asks to choose between old and new platform
    // roads.
    float systemVersion = 8.0f;
    // Opens a window even where no display is seen (SDL's invisible offscreen driver, for tests);
    // otherwise such a run goes headless.
    bool windowWithoutDisplay = false;
    // A repeatable run (the program's --seed): headless, the date and time follow the frames, so
    // that two runs with the same seed and taps draw and save the same. In a window the system's
    // clock stays.
    bool repeatable = false;
    // Touches delivered to the key view before their frames (a scripted run).
    std::vector<ScriptedTap> taps;
    // Called before each frame's events are pumped, with the number of frames run so far: where
    // tests and tools post events into a headless view.
    std::function<void(ge::EAGLView& view, long framesRun)> beforeFrame;
    // Called first when the run shuts down, while the director still exists: where the
    // application lets go of what lives in the director's scheduler (the sound engines).
    std::function<void()> willTerminate;
    // Called when the display is lost, after the delegate has saved (applicationDidLoseDisplay),
    // just before the process ends (status 1): where the application finishes writing what its
    // workers still write. The window, the GL context and the sound engines must not be touched
    // here.
    std::function<void()> displayLost;
};

constexpr long kDefaultHeadlessFrames = 60;
// The date and time at the launch of a repeatable headless run: 1 January 2020, 00:00:00 UTC. A
// fixed date in the past, so that a refill timer a repeatable run saved is over by the system's
// clock of any later run, and one saved by the system's clock is counted from the start.
constexpr int64_t kRepeatableRunStart = 1577836800;

class RunLoop {
public:
    explicit RunLoop(RunOptions options);
    // Shuts down when that step was not taken.
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The loop that is launching or running (the platform's shared application); null otherwise.
    static RunLoop* current();

    // --- What the delegate asks of the platform while it launches.
    // The main screen's bounds in window units.
    ge::GERect mainScreenBounds() const;
    // A GL view of frame on a window, or headless when asked for or when no display or window can
    // be had here; the GL state cache starts afresh for its context, the interface orientation
    // follows the frame's shape and the accelerometer gets its source. Null (said on the standard
    // output) when no GL surface can be made at all.
    std::unique_ptr<ge::EAGLView> makeGLView(const ge::GERect& frame, const char* pixelFormat, unsigned int depthFormat,
                                             bool preserveBackbuffer, void* sharegroup, bool multiSampling,
                                             unsigned int numberOfSamples);
    // The view the key window shows: its events are pumped, its last frame is the screenshot.
    void makeKeyAndVisible(ge::EAGLView* view) { m_keyView = view; }
    ge::EAGLView* keyView() const { return m_keyView; }
    // There is no status bar here; the wish is kept.
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    float systemVersion() const { return m_options.systemVersion; }

    // --- The window (nothing headless).
    // Desktop full screen on or off, at once; the view and its design resolution follow the size
    // the window then has. False headless, or when the window system refuses full screen or does
    // not carry it out (the window then stays a window).
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // The window's title: the one it opens with, or at once when it is open.
    void setWindowTitle(const std::string& title);
    // The window's icon from a PNG file; false (logged) when it cannot be read.
    bool setWindowIcon(const std::string& pngPath);
    bool isHeadless() const { return m_headless; }
    ApplicationDelegate* delegate() const { return m_delegate; }

    // --- The steps.
    // Lets the delegate launch. False when it showed no view: nothing to run.
    bool launch(ApplicationDelegate& delegate);
    // Runs frames until the window closes, the director ends or the frame limit is reached.
    // Returns the frames run.
    long runFrames();
    // See above. False when the screenshot could not be written.
    bool shutDown();

    // --- Life cycle (the window's events come here; tests may call them directly).
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    bool isActive() const { return m_active; }
    bool isInBackground() const { return m_background; }

private:
    long frameLimit();
    // What one window event means; false when the run should end.
    bool handleEvent(const host::HostEvent& event);
    // Puts down or lifts the scripted touches of this frame.
    void deliverTaps(ge::EAGLView& view, long framesRun);
    void chooseMotionSource(const ge::GERect& frame);
    // A repeatable headless run: the program's clock follows the manual clock from here on.
    void tieWallClockToFrames();
    // The display went away: what ending saves, saved now (the process ends afterwards).
    static void saveForLostDisplay() noexcept;

    RunOptions m_options;
    bool m_headless;
    bool m_launched = false;
    bool m_shutDown = false;
    bool m_active = false;
    bool m_background = false;
    bool m_statusBarHidden = false;
    bool m_wallClockTied = false;
    ApplicationDelegate* m_delegate = nullptr;
    ge::EAGLView* m_keyView = nullptr;
    std::shared_ptr<host::KeyboardTiltMotionSource> m_keyboard;
    host::ManualClock m_manualClock;
};

// All the steps for the delegate: the process exit status, 0, or 1 when no view could be made or
// the screenshot failed.
int applicationMain(const RunOptions& options, ApplicationDelegate& delegate);

// All the steps for a bare engine application (tools and tests): its launch makes a GL view of the
// options' size and runs it; resign and become active pause and resume the director.
int runApplication(ge::GEApplication& application, const RunOptions& options);

} // namespace app
