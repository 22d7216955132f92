/*
 * Tests for frame clocks: ManualClock moves simulated time only when it is stepped, while
 * SteadyFrameClock runs a real loop. Both are given a MainThreadQueue whose due tasks run before
 * each frame.
 */
#include "host/system/FrameClock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/system/MainThreadQueue.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ManualClockTest, StepsAdvanceOnePeriodAndRunOneFrameEach)
{
    host::MainThreadQueue queue;
    // Simulated time starts at 1000; at a 1/60 s period each step adds 16667 to now().
    host::ManualClock clock(1000, &queue);
    std::vector<int64_t> frameTimes;
    // step() returns false while no callback has been started.
    EXPECT_FALSE(clock.step()) << "a clock that was never started runs no frame";
    EXPECT_TRUE(clock.start(1.0 / 60.0, [&] { frameTimes.push_back(clock.now()); }));
    EXPECT_EQ(clock.stepFrames(3), 3);
    // The test expects the first frame at 1000 + 2 × 16667 = 34334, then 16667 later for each
    // further frame.
    const int64_t base = 1000 + 16667;
    EXPECT_EQ(frameTimes, (std::vector<int64_t>{base + 16667, base + 2 * 16667, base + 3 * 16667}));
    EXPECT_EQ(clock.frameCount(), 3u);
}

TEST(ManualClockTest, TheQueueIsDrainedBeforeTheFrame)
{
    host::MainThreadQueue queue;
    host::ManualClock clock(0, &queue);
    std::vector<std::string> log;
    clock.start(0.25, [&] { log.push_back("frame"); });
    queue.post([&] { log.push_back("task"); });
    queue.postDelayed([&] { log.push_back("delayed"); }, 0.5);
    clock.stepFrames(3);
    // The posted task runs before the first frame. The delayed task, due at 0.5, runs in the step
    // that reaches that time, before that step's frame.
    EXPECT_EQ(log, (std::vector<std::string>{"task", "frame", "delayed", "frame", "frame"}));
}

TEST(ManualClockTest, RestartAndStopFromInsideTheCallbackApplyFromTheNextFrame)
{
    host::MainThreadQueue queue;
    host::ManualClock clock(0, &queue);
    std::vector<std::string> log;
    int frames = 0;
    std::function<void()> second = [&] {
        log.push_back("second");
        clock.stop();
        log.push_back("second finished after stop");
    };
    clock.start(1.0 / 60.0, [&] {
        frames++;
        log.push_back("first");
        // Restarting inside the callback does not cut it short; the new period and callback take
        // effect on the next frame.
        clock.start(0.25, second);
        log.push_back("first finished after restart");
    });
    // Four steps run only two frames: the second callback stops the clock, and the remaining steps
    // run nothing.
    clock.stepFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first finished after restart", "second",
                                             "second finished after stop"}));
    EXPECT_FALSE(clock.isRunning());
    // Stopping leaves the period of the last start in place.
    EXPECT_EQ(clock.period(), 0.25);
    EXPECT_EQ(frames, 1);
}

TEST(ManualClockTest, BadPeriodsAreRefused)
{
    testsupport::LogCapture capture;
    host::ManualClock clock;
    // Zero, negative, infinite and NaN periods must each be refused.
    for (double period : {0.0, -1.0, 1.0 / 0.0, 0.0 / 0.0}) {
        SCOPED_TRACE(period);
        EXPECT_FALSE(clock.start(period, [] {}));
        EXPECT_FALSE(clock.isRunning());
    }
    // A refusal is logged with a message naming FrameClock.
    EXPECT_NE(capture.err().find("FrameClock"), std::string::npos);
}

TEST(SteadyFrameClockTest, RunLoopsUntilTheClockIsStoppedFromAFrame)
{
    host::MainThreadQueue queue;
    host::SteadyFrameClock clock(&queue);
    int frames = 0;
    int pumps = 0;
    clock.start(0.001, [&] {
        if (++frames == 5)
            clock.stop();
    });
    // The pump runs once per frame. Stopping in the fifth frame ends run after five frames and
    // five pumps.
    clock.run([&] {
        pumps++;
        return true;
    });
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(pumps, 5);
}

TEST(SteadyFrameClockTest, RunEndsWhenBetweenFramesSaysSoOrTheClockNeverStarted)
{
    host::MainThreadQueue queue;
    host::SteadyFrameClock clock(&queue);
    int frames = 0;
    clock.run(); // not started: returns at once
    clock.start(0.001, [&] { frames++; });
    int pumps = 0;
    // The pump returns true three times and false on its fourth call, which ends run after three
    // frames while the clock is still running.
    clock.run([&] { return ++pumps <= 3; });
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(clock.isRunning());
}

} // namespace
