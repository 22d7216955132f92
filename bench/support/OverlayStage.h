#pragma once
// The stage of the benchmarks that time the main thread's frames while overlays work over the game:
// a headless 1136 x 640 GL view on the manual clock, the director drawing a scene of 200 sprites,
// and an overlay layer over the view. Frames are paced at 60 a second and timed on the wall clock
// (the GL driver's threads count, as they do for a player).
#include <memory>

#include <benchmark/benchmark.h>

#include "app/ui/OverlayLayer.h"
#include "engine/platform/EAGLView.h"
#include "host/system/FrameClock.h"

namespace benchsupport {

class OverlayStage {
public:
    static constexpr int kWidth = 1136;
    static constexpr int kHeight = 640;

    // Skips the benchmark with an error when no headless GL surface can be made (ready() false).
    explicit OverlayStage(benchmark::State& state);
    // Detaches the overlay, ends the director and drops the view; whatever else the benchmark
    // set up goes first.
    ~OverlayStage();
    OverlayStage(const OverlayStage&) = delete;
    OverlayStage& operator=(const OverlayStage&) = delete;

    bool ready() const { return m_view != nullptr; }
    host::ManualClock& clock() { return m_clock; }
    app::ui::OverlayLayer& overlay() { return m_overlay; }

    // One frame: its wall-clock milliseconds, then a sleep to the next sixtieth of a second.
    double timedFrame();
    // The main thread's CPU milliseconds in the last timed frame.
    double lastFrameCpuMs() const { return m_lastFrameCpuMs; }

private:
    host::ManualClock m_clock;
    std::unique_ptr<ge::EAGLView> m_view;
    app::ui::OverlayLayer m_overlay;
    double m_lastFrameCpuMs = 0;
};

} // namespace benchsupport
