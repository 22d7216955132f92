#pragma once
// The frame clock of the engine: it calls the director's main loop once per frame on the main
// thread, every `interval` refreshes of a 60 Hz display (1 for 60 frames a second, 15 for the
// paused director's 4). Frames are paced by a host frame clock: the process's steady clock unless
// another one (a manual clock in tests and headless runs) is set. Only one clock drives the
// director at a time; destroy() stops it for good, so nothing calls a director after its purge.
#include <atomic>
#include <cstdint>

namespace host {
class FrameClock;
class SteadyFrameClock;
} // namespace host

namespace ge {

class GEDirectorCaller {
public:
    // The process-wide instance, made on first use.
    static GEDirectorCaller* sharedDirectorCaller();
    // Stops the frame clock and forgets the instance.
    static void destroy();
    // The time of the clock that drives the frames, in microseconds (the steady clock when no
    // instance exists).
    static int64_t currentTime();
    // The process's real-time clock, which drives the frames unless another clock is set; the
    // windowed shell runs its loop (SteadyFrameClock::run) on the main thread.
    static host::SteadyFrameClock& steadyFrameClock();

    // (Re)starts the clock at the current interval; an interval below 1 counts as 1.
    void startMainLoop();
    // interval = seconds x 60, truncated (at least 1), then startMainLoop.
    void setAnimationInterval(double seconds);
    // One frame: the director's main loop, when a director exists.
    void doCaller();

    // The director's entry points as the platform code calls them: one frame (its main loop) and
    // drawing the scene at once (a resized surface). The platform code sits below the director
    // and never includes it: the director hands these over when it is made. Each does nothing
    // when no director exists.
    struct DirectorEntryPoints {
        void (*mainLoop)() = nullptr;
        void (*drawScene)() = nullptr;
    };
    static void setDirectorEntryPoints(const DirectorEntryPoints& entryPoints);
    // Draws the director's scene now (the platform view after a layout); nothing without a director.
    static void drawDirectorScene();

    int getInterval() const { return m_interval.load(); }
    void setInterval(int interval) { m_interval.store(interval); }

    // Drives the frames with this clock from now on (null: the steady clock). A running clock
    // that is replaced is stopped and the new one started with the same interval.
    void setFrameClock(host::FrameClock* clock);
    host::FrameClock* getFrameClock() const { return m_clock; }

private:
    GEDirectorCaller();
    ~GEDirectorCaller();

    std::atomic<int> m_interval{0};
    host::FrameClock* m_clock;
};

} // namespace ge
