#pragma once
// The road from the command line to running frames, in named steps that the application shell
// takes in order (runApplication takes them all):
//
//   openView            the GL view: a window, or headless (asked for, or no display here)
//   chooseMotionSource  where the accelerometer's samples come from
//   runFrames           the application launches, then frames run on the main thread until the
//                       window closes, the director ends or the frame limit is reached
//   shutDown            the last frame as a PNG when asked, then everything taken down in order
//
// Windowed runs are paced by the steady frame clock and pump the window's events between frames;
// headless runs use a manual clock (each frame one period of simulated time, as fast as the
// machine goes) and need no display.
#include <functional>
#include <memory>
#include <string>

#include "host/system/FrameClock.h"

namespace ge {
class EAGLView;
class GEApplication;
} // namespace ge

namespace host {
class KeyboardTiltMotionSource;
} // namespace host

namespace app {

struct RunOptions {
    bool headless = false;
    // Frames to run; -1: until the window is closed (headless runs stop after
    // kDefaultHeadlessFrames).
    long frames = -1;
    // PNG of the last frame, written after the last frame; empty for none.
    std::string screenshot;
    // Window size in window units (headless: the surface's size in pixels).
    int width = 960;
    int height = 640;
    std::string title = "Quorvel";
    // Opens a window even where no display is seen (SDL's invisible offscreen driver, for tests);
    // otherwise such a run goes headless.
    bool windowWithoutDisplay = false;
    // Called before each frame's events are pumped, with the number of frames run so far: where
    // tests and tools post events into a headless view.
    std::function<void(ge::EAGLView& view, long framesRun)> beforeFrame;
    // Called first when the run shuts down, while the director still exists: where the
    // application lets go of what lives in the director's scheduler (the sound engines).
    std::function<void()> willTerminate;
};

constexpr long kDefaultHeadlessFrames = 60;

class RunLoop {
public:
    explicit RunLoop(RunOptions options);
    // Shuts down when that step was not taken.
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // A window, or headless when asked for or when no display or window can be had here; the GL
    // state cache starts afresh for the new context. False (said on the standard output) when no
    // GL surface can be made at all.
    bool openView();
    // The interface orientation from the window's shape, and the accelerometer's source: a game
    // controller's accelerometer when one is attached, else the arrow keys; none headless.
    void chooseMotionSource();
    // Lets the application launch, then runs frames until the window closes, the director ends or
    // the frame limit is reached. Returns the frames run.
    long runFrames(ge::GEApplication& application);
    // Writes the screenshot when asked, calls willTerminate (after a launch), ends the director (its purge ends the
    // engine-side view and stops the frame clock) while the GL context exists, forgets the motion
    // source and closes the view. False when the screenshot could not be written.
    bool shutDown();

    bool isHeadless() const { return m_headless; }
    ge::EAGLView* view() const { return m_view.get(); }

private:
    long frameLimit();

    RunOptions m_options;
    bool m_headless;
    bool m_launched = false;
    bool m_shutDown = false;
    std::unique_ptr<ge::EAGLView> m_view;
    std::shared_ptr<host::KeyboardTiltMotionSource> m_keyboard;
    host::ManualClock m_manualClock;
};

// All the steps: the process exit status, 0, or 1 when no view could be made or the screenshot
// failed.
int runApplication(ge::GEApplication& application, const RunOptions& options);

} // namespace app
