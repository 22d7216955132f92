/*
 * Runs frames that each drain the main-thread queue at the clock's own time and then call a shared
 * callback. start and stop change atomics and bump a generation counter, which
 * SteadyFrameClock::run watches to re-anchor its schedule after a restart. SteadyFrameClock sleeps
 * against the steady clock. ManualClock moves stored microseconds forward one period per step. The
 * destructor takes the clock off its queue.
 */
#include "host/system/FrameClock.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace host {

int64_t steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FrameClock::FrameClock(MainThreadQueue* queue) : m_queue(queue ? queue : &MainThreadQueue::shared())
{
}

FrameClock::~FrameClock()
{
    m_queue->forgetTimeSource(this);
}

bool FrameClock::start(double periodSeconds, FrameCallback onFrame)
{
    // Written as !(p > 0) so that NaN, which fails every comparison, is refused as well.
    if (!(periodSeconds > 0.0) || !std::isfinite(periodSeconds)) {
        platformLog("FrameClock: refusing a frame period of %g s", periodSeconds);
        return false;
    }
    // A new shared callback: a frame that is running keeps its own reference to the old one.
    m_callback = std::make_shared<FrameCallback>(std::move(onFrame));
    m_period.store(periodSeconds);
    m_generation.fetch_add(1);
    m_running.store(true);
    m_queue->setTimeSource(this);
    return true;
}

void FrameClock::stop()
{
    m_running.store(false);
    m_generation.fetch_add(1);
    m_callback.reset();
}

void FrameClock::runFrame()
{
    m_queue->drain(now());
    if (!m_running.load())
        return;
    // The local copy keeps the callback alive if it calls stop() or start() and thereby replaces
    // m_callback while it runs.
    std::shared_ptr<FrameCallback> callback = m_callback;
    m_frames.fetch_add(1);
    if (callback && *callback)
        (*callback)();
}

void SteadyFrameClock::run(const std::function<bool()>& betweenFrames)
{
    // Clears any earlier quit so that a new run() is not ended by an old request.
    m_quit.store(false);
    uint64_t seenGeneration = generation();
    int64_t next = now();
    while (isRunning() && !m_quit.load()) {
        if (betweenFrames && !betweenFrames())
            break;
        if (!isRunning() || m_quit.load())
            break;

        // The period is rounded to whole microseconds with a floor of 1. At 60 Hz it is 16667 µs.
        auto periodMicroseconds = static_cast<int64_t>(std::llround(period() * 1e6));
        if (periodMicroseconds < 1)
            periodMicroseconds = 1;
        if (generation() != seenGeneration) {
            // Restarted with a new period: the next frame is one new period after now.
            seenGeneration = generation();
            next = now() + periodMicroseconds;
        }
        int64_t current = now();
        if (current < next)
            std::this_thread::sleep_for(std::chrono::microseconds(next - current));

        runFrame();

        next += periodMicroseconds;
        current = now();
        // Prevents catch-up bursts. With a period of 16667 and next at 1000000, a frame ending at
        // 1050000 moves next to 1016667, which is 33333 behind, so next becomes 1050000 and only
        // one immediate frame follows.
        if (current - next > periodMicroseconds)
            next = current;
        if (generation() != seenGeneration) {
            seenGeneration = generation();
            next = current + static_cast<int64_t>(std::llround(period() * 1e6));
        }
    }
}

ManualClock::ManualClock(int64_t startMicroseconds, MainThreadQueue* queue)
    : FrameClock(queue), m_now(startMicroseconds)
{
}

bool ManualClock::step()
{
    auto periodMicroseconds = static_cast<int64_t>(std::llround(period() * 1e6));
    // Time advances even when the clock is stopped, so a stopped ManualClock still moves forward
    // one period per step.
    m_now.fetch_add(periodMicroseconds);
    if (!isRunning())
        return false;
    runFrame();
    return true;
}

int ManualClock::stepFrames(int count)
{
    int frames = 0;
    for (int i = 0; i < count; i++) {
        if (step())
            frames++;
    }
    return frames;
}

} // namespace host
