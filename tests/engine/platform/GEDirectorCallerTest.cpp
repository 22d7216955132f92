/*
 * Tests the shared director caller, which turns an animation interval into whole refreshes of a 60
 * Hz display and drives frames through a frame clock. Each test installs a hand-stepped clock in
 * SetUp, first ending and purging any director an earlier test left. TearDown destroys the caller.
 * The tests check the interval table and that only one clock runs at a time. They also check that
 * frames without a director create none, that destroying the caller stops its clock, and that the
 * steady clock's loop runs a director until it is purged.
 */
#include "engine/platform/GEDirectorCaller.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENode.h"
#include "host/system/FrameClock.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

class DirectorCallerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // No director from earlier tests in this process.
        if (GEDirector* director = GEDirector::existingDirector()) {
            // Ending alone does not remove the director; the purge happens in the next main-loop
            // pass, as the steady-loop test's fourth pass shows.
            director->end();
            director->mainLoop();
        }
        caller()->setFrameClock(&clock);
    }
    void TearDown() override { GEDirectorCaller::destroy(); }
    static GEDirectorCaller* caller() { return GEDirectorCaller::sharedDirectorCaller(); }

    // Starts at time 0 and advances only when the test steps it.
    host::ManualClock clock{0};
};

struct IntervalCase {
    const char* name;
    double seconds;
    int interval;
    bool logged;
};

class DirectorCallerIntervalTest : public DirectorCallerTest, public testing::WithParamInterface<IntervalCase> {};

// Seconds are multiplied by 60 and rounded to whole refreshes: 0.25 s gives 15, with period 15 /
// 60 = 0.25. A 1/120 s interval rounds up to 1. Zero gives 1 silently, while negative and NaN give
// 1 and log an error. 1e12 is capped at 1000000.
TEST_P(DirectorCallerIntervalTest, SecondsBecomeWholeRefreshesOfASixtyHertzDisplay)
{
    const IntervalCase& c = GetParam();
    testsupport::LogCapture capture;
    caller()->setAnimationInterval(c.seconds);
    EXPECT_EQ(caller()->getInterval(), c.interval);
    EXPECT_TRUE(clock.isRunning());
    EXPECT_DOUBLE_EQ(clock.period(), c.interval / 60.0);
    EXPECT_EQ(capture.err().empty(), !c.logged) << capture.err();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectorCallerIntervalTest,
    testing::Values(IntervalCase{"SixtyHertz", 1.0 / 60.0, 1, false}, IntervalCase{"Paused", 0.25, 15, false},
                    IntervalCase{"ThirtyHertz", 1.0 / 30.0, 2, false},
                    IntervalCase{"FasterThanTheDisplayRoundsUpToOne", 1.0 / 120.0, 1, false},
                    IntervalCase{"Zero", 0.0, 1, false}, IntervalCase{"Negative", -1.0, 1, true},
                    IntervalCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1, true},
                    IntervalCase{"Huge", 1.0e12, 1000000, false}),
    [](const testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.name); });

// Installing another clock stops the old one and starts the new one with the interval already set.
TEST_F(DirectorCallerTest, OnlyOneClockDrivesTheFrames)
{
    caller()->setAnimationInterval(0.25);
    host::ManualClock other{0};
    caller()->setFrameClock(&other);
    EXPECT_FALSE(clock.isRunning());
    EXPECT_TRUE(other.isRunning());
    EXPECT_DOUBLE_EQ(other.period(), 0.25);
    EXPECT_EQ(caller()->getFrameClock(), &other);
    caller()->setFrameClock(&clock);
    EXPECT_FALSE(other.isRunning());
}

// With the interval never set, the clock still runs once per refresh, and stepping three frames
// must not create a director.
TEST_F(DirectorCallerTest, FramesWithoutADirectorCreateNone)
{
    ASSERT_EQ(GEDirector::existingDirector(), nullptr);
    caller()->startMainLoop();
    EXPECT_EQ(caller()->getInterval(), 0) << "never set: the clock still runs once per refresh";
    EXPECT_DOUBLE_EQ(clock.period(), 1.0 / 60.0);
    EXPECT_EQ(clock.stepFrames(3), 3);
    EXPECT_EQ(GEDirector::existingDirector(), nullptr);
}

// currentTime reads the installed clock. After destroy it must come from the steady clock, so it
// is no earlier than a steady reading taken just before.
TEST_F(DirectorCallerTest, DestroyStopsTheClockAndTimeFallsBackToTheSteadyClock)
{
    clock.setNow(123456789);
    EXPECT_EQ(GEDirectorCaller::currentTime(), 123456789);
    caller()->startMainLoop();
    GEDirectorCaller::destroy();
    EXPECT_FALSE(clock.isRunning());
    int64_t before = host::steadyMicroseconds();
    int64_t now = GEDirectorCaller::currentTime();
    EXPECT_GE(now, before);
}

// Ends the director on its third draw, which gives the steady-loop test a fixed frame count.
class CountingScene : public GENode {
public:
    void draw() override
    {
        if (++frames == 3)
            GEDirector::sharedDirector()->end();
    }
    int frames = 0;
};

TEST_F(DirectorCallerTest, TheSteadyClocksLoopRunsTheDirectorUntilItIsPurged)
{
    // Passing null selects the caller's steady clock.
    caller()->setFrameClock(nullptr);
    EXPECT_EQ(caller()->getFrameClock(), &GEDirectorCaller::steadyFrameClock());
    auto* scene = new CountingScene();
    GEDirector::sharedDirector()->runWithScene(scene);
    int loops = 0;
    // Returns once the purge (in the fourth frame) has stopped the clock.
    GEDirectorCaller::steadyFrameClock().run([&] { return ++loops < 100; });
    EXPECT_EQ(scene->frames, 3);
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(GEDirector::existingDirector(), nullptr);
    EXPECT_FALSE(GEDirectorCaller::steadyFrameClock().isRunning());
    // The test made the scene with new, so it drops its own reference after the director is gone.
    scene->release();
}

} // namespace
