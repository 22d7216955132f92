#pragma once
// Frame clocks: what calls the engine's main loop once per frame on the main thread, in place of
// the phone's display link. Frames are paced by time alone (never by the monitor's refresh), and
// every frame first drains the main-thread queue, then calls the frame callback.
//
//  - SteadyFrameClock: real time; run() is the main thread's loop.
//  - ManualClock: simulated time for tests and headless runs; step() advances one period and
//    runs one frame.
//
// A clock may be restarted (new period, new callback) or stopped from inside its own callback:
// the callback that is running finishes and the change applies from the next frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace host {

class MainThreadQueue;

// Monotonic time in microseconds.
int64_t steadyMicroseconds();

class FrameClock {
public:
    using FrameCallback = std::function<void()>;

    explicit FrameClock(MainThreadQueue* queue = nullptr); // null: the shared queue
    virtual ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Calls onFrame once every periodSeconds from now on, replacing any earlier callback and
    // period. A period that is not a positive finite number is refused (false, logged).
    bool start(double periodSeconds, FrameCallback onFrame);
    // No further frames until the next start.
    void stop();
    bool isRunning() const { return m_running.load(); }
    double period() const { return m_period.load(); }
    // Frames run so far.
    uint64_t frameCount() const { return m_frames.load(); }

    // The clock's time in microseconds; frame times are measured with it. Any thread.
    virtual int64_t now() const = 0;

protected:
    // One frame: drain the queue at now(), then the callback (when still running).
    void runFrame();
    // Bumped by every start and stop, so a running loop can notice a restart.
    uint64_t generation() const { return m_generation.load(); }

private:
    MainThreadQueue* m_queue;
    std::shared_ptr<FrameCallback> m_callback; // main thread only
    std::atomic<bool> m_running{false};
    std::atomic<double> m_period{1.0 / 60.0};
    std::atomic<uint64_t> m_frames{0};
    std::atomic<uint64_t> m_generation{0};
};

class SteadyFrameClock : public FrameClock {
public:
    using FrameClock::FrameClock;
    int64_t now() const override { return steadyMicroseconds(); }

    // The main thread's loop: runs frames at the clock's period until the clock is stopped or
    // betweenFrames (called before each frame, e.g. to pump window events) returns false. A frame
    // that overruns by more than a period does not cause a burst of catch-up frames.
    void run(const std::function<bool()>& betweenFrames = {});
    // Makes run() return before its next frame (any thread).
    void quit() { m_quit.store(true); }

private:
    std::atomic<bool> m_quit{false};
};

class ManualClock : public FrameClock {
public:
    explicit ManualClock(int64_t startMicroseconds = 1000000, MainThreadQueue* queue = nullptr);
    int64_t now() const override { return m_now.load(); }

    // Advances the time by one period (rounded to whole microseconds) and, when the clock is
    // running, runs one frame. Returns whether a frame ran.
    bool step();
    // step() count times; returns the frames run.
    int stepFrames(int count);
    // Time passes without a frame (negative values move the clock back, for tests).
    void advance(int64_t microseconds) { m_now.fetch_add(microseconds); }
    void setNow(int64_t microseconds) { m_now.store(microseconds); }

private:
    std::atomic<int64_t> m_now;
};

} // namespace host
