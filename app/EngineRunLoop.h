#pragma once
// The road from the command line to running frames: open the GL view (a window, or headless),
// choose the accelerometer source, let the application launch, then run frames on the main
// thread until the window closes, the director ends or the frame limit is reached, write the
// last frame as a PNG when asked, and take everything down in order.
//
// Windowed runs are paced by the steady frame clock and pump the window's events between frames;
// headless runs use a manual clock (each frame one period of simulated time, as fast as the
// machine goes) and need no display.
#include <functional>
#include <string>

namespace ge {
class EAGLView;
class GEApplication;
} // namespace ge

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
};

constexpr long kDefaultHeadlessFrames = 60;

// The process exit status: 0, or 1 when no view could be made or the screenshot failed.
int runApplication(ge::GEApplication& application, const RunOptions& options);

} // namespace app
