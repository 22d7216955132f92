/*
 * Tests the scheduler through Probe targets that append "name.method" strings to the fixture's
 * log, so each test compares that log with the order calls must arrive in. Two parameter tables
 * cover the order of per-frame updates by priority and when timers fire for a given interval,
 * repeat and delay. The fixed tests cover changes made from inside a running callback, pausing,
 * bulk unscheduling, null arguments and the ScheduleSelector callback type. Most tests end on
 * retainCount, because the scheduler retains a target while it holds an entry for it and must
 * release it when that entry goes.
 */
#include "engine/nodes/GEScheduler.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// A scheduling target that records its calls into a shared log and can run a hook in them.
class Probe : public GEObject {
public:
    // A new probe reads a retain count of 1 while only the test's ProbeRef holds it; log is
    // borrowed and points at the fixture's vector, so entries from all probes interleave in true
    // call order.
    Probe(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}

    // Overrides GEObject::update, so the scheduler's per-frame update entries reach it; the entry
    // and the dt are recorded before the hook runs, so anything the hook causes is logged after
    // this call.
    void update(float dt) override
    {
        log->push_back(name + ".update");
        updates.push_back(dt);
        if (onUpdate)
            onUpdate(dt);
    }
    // Not virtual: the scheduler reaches tick and tock only through schedule_selector timers, and
    // each keeps its own list so a test can tell two timers of one target apart.
    void tick(float elapsed)
    {
        log->push_back(name + ".tick");
        ticks.push_back(elapsed);
        if (onTick)
            onTick(elapsed);
    }
    void tock(float elapsed)
    {
        log->push_back(name + ".tock");
        tocks.push_back(elapsed);
        if (onTock)
            onTock(elapsed);
    }

    std::string name;
    std::vector<std::string>* log;
    // The argument each method received, one element per call, in call order.
    std::vector<float> updates, ticks, tocks;
    // Empty by default; tests set them to schedule, unschedule or pause from inside a callback
    // while the scheduler is in the middle of a step.
    std::function<void(float)> onUpdate, onTick, onTock;
};

// Objects are reference counted, so the smart pointers give up the test's reference with release
// instead of deleting; a target the scheduler still retains outlives its ProbeRef.
struct ReleaseObject {
    void operator()(GEObject* object) const { object->release(); }
};
using ProbeRef = std::unique_ptr<Probe, ReleaseObject>;
using SchedulerRef = std::unique_ptr<GEScheduler, ReleaseObject>;

class SchedulerTest : public testing::Test {
protected:
    // Every probe logs into this fixture's log, which is what the tests compare.
    ProbeRef probe(const std::string& name) { return ProbeRef(new Probe(name, &log)); }

    // A fresh scheduler per test; some tests reset it to check that destroying it releases every
    // target it still holds.
    SchedulerRef scheduler{new GEScheduler()};
    std::vector<std::string> log;
};

// --- Per-frame update order -------------------------------------------------------------------

struct PriorityCase {
    const char* name;
    std::vector<std::pair<std::string, int>> scheduled; // in order of scheduling
    // Target names in the order their updates must run, without the .update suffix the test
    // appends.
    std::vector<std::string> expected;
};

class SchedulerPriorityTest : public SchedulerTest, public testing::WithParamInterface<PriorityCase> {};

TEST_P(SchedulerPriorityTest, UpdatesRunByPriorityThenArrival)
{
    const PriorityCase& c = GetParam();
    std::vector<ProbeRef> probes;
    for (const auto& [name, priority] : c.scheduled) {
        probes.push_back(probe(name));
        // Each scheduling retains the target once, which the final loop checks is undone when the
        // scheduler is destroyed.
        scheduler->scheduleUpdateForTarget(probes.back().get(), priority, false);
    }
    // A single step of 0.5 must call every update exactly once with that dt.
    scheduler->update(0.5f);
    std::vector<std::string> expected;
    for (const std::string& name : c.expected)
        expected.push_back(name + ".update");
    EXPECT_EQ(log, expected);
    for (const ProbeRef& p : probes)
        EXPECT_EQ(p->updates, std::vector<float>{0.5f});
    // Destroying the scheduler must release each update entry, leaving only the test's own
    // reference.
    scheduler.reset();
    for (const ProbeRef& p : probes)
        EXPECT_EQ(p->retainCount(), 1u) << p->name << " is still retained after the scheduler died";
}

// Updates run by ascending priority and, among equal priorities, in scheduling order. In
// PositiveEqualInArrivalOrder a(3), b(1), c(3), d(2) run as b, d, a, c, with a before c because a
// was scheduled first; INT_MIN and INT_MAX sort like any other value.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerPriorityTest,
    testing::Values(
        PriorityCase{"MixedSigns", {{"p5", 5}, {"n1a", -1}, {"z", 0}, {"n1b", -1}}, {"n1a", "n1b", "z", "p5"}},
        PriorityCase{"IntMinFirst", {{"z", 0}, {"n", -7}, {"min", INT_MIN}, {"max", INT_MAX}}, {"min", "n", "z", "max"}},
        PriorityCase{"IntMinTwiceInArrivalOrder", {{"a", INT_MIN}, {"b", INT_MIN}, {"c", -1}}, {"a", "b", "c"}},
        PriorityCase{"ZeroInArrivalOrder", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
        PriorityCase{"PositiveEqualInArrivalOrder", {{"a", 3}, {"b", 1}, {"c", 3}, {"d", 2}}, {"b", "d", "a", "c"}},
        PriorityCase{"NegativeAscending", {{"a", -1}, {"b", -3}, {"c", -2}, {"d", -3}}, {"b", "d", "c", "a"}}),
    [](const testing::TestParamInfo<PriorityCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, SchedulingAnUpdateAgainKeepsPriorityAndPausedState)
{
    ProbeRef a = probe("a"), b = probe("b");
    scheduler->scheduleUpdateForTarget(a.get(), 5, true);
    scheduler->scheduleUpdateForTarget(b.get(), 1, false);
    // Scheduling a again is ignored: priority -5 and the unpaused flag are dropped and no second
    // retain is taken, so a stays paused and, once resumed, runs after b at its first priority 5.
    scheduler->scheduleUpdateForTarget(a.get(), -5, false);
    EXPECT_EQ(a->retainCount(), 2u);
    scheduler->update(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"b.update"});
    scheduler->resumeTarget(a.get());
    log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.update", "a.update"}));
}

TEST_F(SchedulerTest, UnscheduleUpdateInsideACallbackTakesEffectAtOnceAndFreesAfterTheStep)
{
    ProbeRef a = probe("a"), b = probe("b"), c = probe("c");
    scheduler->scheduleUpdateForTarget(a.get(), -1, false);
    scheduler->scheduleUpdateForTarget(b.get(), 0, false);
    scheduler->scheduleUpdateForTarget(c.get(), 1, false);
    // An interval of 0 fires on every step after the one that arms it, and timers run after all
    // updates.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), c.get(), 0.0f, false);
    // a removes b (later in the walk) and itself; c's timer removes c's update after c ran.
    a->onUpdate = [&](float) {
        // Removal inside a step takes effect at once: b, later in this walk, is skipped in this
        // same step.
        scheduler->unscheduleUpdateForTarget(b.get());
        scheduler->unscheduleUpdateForTarget(a.get());
        // The entries only leave after the step: the targets are still held.
        EXPECT_EQ(a->retainCount(), 2u);
        EXPECT_EQ(b->retainCount(), 2u);
    };
    c->onTick = [&](float) { scheduler->unscheduleUpdateForTarget(c.get()); };
    scheduler->update(0.1f); // arms c's timer
    // b never ran; c's update ran and its timer was only armed.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "c.update"}));
    // After the step the removed entries are gone and their retains released.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);

    log.clear();
    scheduler->update(0.1f);
    // c's update runs before its timer, and the tick then removes that update, so the third step
    // has the tick alone.
    EXPECT_EQ(log, (std::vector<std::string>{"c.update", "c.tick"}));
    log.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"c.tick"}));
}

TEST_F(SchedulerTest, RescheduleBeforeTheStepEndsCancelsTheRemoval)
{
    ProbeRef a = probe("a");
    scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    a->onUpdate = [&](float) {
        scheduler->unscheduleUpdateForTarget(a.get());
        // Scheduling the same target again before the step ends cancels the pending removal, so
        // the entry stays and a is still retained exactly once.
        scheduler->scheduleUpdateForTarget(a.get(), 0, false);
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(a->updates.size(), 2u);
    EXPECT_EQ(a->retainCount(), 2u);
}

// --- Timers ----------------------------------------------------------------------------------

struct TimerCase {
    const char* name;
    // Seconds between firings; 0 fires on every step after the arming one.
    float interval;
    // Firings after the first: 0 fires once, 1 fires twice, kTimerRepeatForever never ends.
    unsigned int repeat;
    // Time before the first firing; that firing passes elapsed including its overshoot past the
    // delay, and the overshoot counts toward the next interval.
    float delay;
    std::vector<float> frames;                // dt of each scheduler step
    std::vector<std::pair<int, float>> fired; // (frame index, elapsed passed to the callback)
    // True when the last firing removed the record, so the target is back to a count of 1.
    bool goneAtEnd;
};

class SchedulerTimerTest : public SchedulerTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(SchedulerTimerTest, FiresExactly)
{
    const TimerCase& c = GetParam();
    ProbeRef p = probe("p");
    std::vector<std::pair<int, float>> fired;
    int frame = 0;
    // frame is captured by reference and advanced by the loop below, so each firing records the
    // index of the step that caused it.
    p->onTick = [&](float elapsed) { fired.emplace_back(frame, elapsed); };
    // The arguments after the target are interval, repeat, delay and paused.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), c.interval, c.repeat, c.delay, false);
    for (frame = 0; frame < static_cast<int>(c.frames.size()); frame++)
        scheduler->update(c.frames[frame]);
    // Every case's first step only arms the timer, whatever its dt. In
    // IntervalTwoRepeatZeroFiresOnceThenEnds elapsed goes 1, 1.75, 2.25 over frames 1 to 3, so the
    // one firing is at frame 3 with 2.25. In DelayCarriesItsOvershoot frame 2 reaches 1.25 past
    // the delay of 1 and fires; the 0.25 overshoot plus frame 3's 0.25 makes 0.5 and fires again.
    EXPECT_EQ(fired, c.fired);
    // In IntervalDropsItsOvershoot frame 1 fires with 1.5 and elapsed restarts at 0, so the next
    // firing needs 0.5 plus 0.5 and comes at frame 3.
    EXPECT_EQ(p->retainCount(), c.goneAtEnd ? 1u : 2u);
}

// Binary fractions keep the sums exact.
INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTimerTest,
    testing::Values(
        TimerCase{"IntervalZeroFiresEveryFrameButTheFirstWithDt", 0.0f, kTimerRepeatForever, 0.0f,
                  {0.25f, 0.5f, 0.125f, 0.0f}, {{1, 0.5f}, {2, 0.125f}, {3, 0.0f}}, false},
        TimerCase{"IntervalTwoRepeatZeroFiresOnceThenEnds", 2.0f, 0, 0.0f,
                  {5.0f, 1.0f, 0.75f, 0.5f, 2.0f, 2.0f}, {{3, 2.25f}}, true},
        TimerCase{"DelayCarriesItsOvershoot", 0.5f, 2, 1.0f,
                  {0.0f, 0.75f, 0.5f, 0.25f, 0.5f, 0.5f}, {{2, 1.25f}, {3, 0.5f}, {4, 0.5f}}, true},
        TimerCase{"IntervalDropsItsOvershoot", 1.0f, 2, 0.0f,
                  {0.0f, 1.5f, 0.5f, 0.5f, 1.0f, 1.0f}, {{1, 1.5f}, {3, 1.0f}, {4, 1.0f}}, true},
        TimerCase{"ForeverWithDelayFiresAfterTheDelayThenByInterval", 0.5f, kTimerRepeatForever, 1.0f,
                  {0.0f, 0.5f, 0.75f, 0.25f, 0.25f, 0.5f}, {{2, 1.25f}, {3, 0.5f}, {5, 0.75f}}, false},
        TimerCase{"RepeatOneFiresTwice", 0.0f, 1, 0.0f, {0.25f, 0.25f, 0.25f, 0.25f}, {{1, 0.25f}, {2, 0.25f}}, true},
        TimerCase{"FirstStepOnlyArmsEvenWithAHugeDt", 1.0f, kTimerRepeatForever, 0.0f,
                  {100.0f, 0.5f, 0.5f}, {{2, 1.0f}}, false}),
    [](const testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, TimersRunByTargetInFirstScheduledOrderAfterAllUpdates)
{
    ProbeRef a = probe("a"), b = probe("b");
    // b gets a timer first, so its timers come before a's even though a is scheduled later.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), b.get(), 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), a.get(), 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tock), b.get(), 0.0f, false);
    scheduler->scheduleUpdateForTarget(a.get(), 10, false);
    scheduler->update(0.1f);
    log.clear();
    scheduler->update(0.1f);
    // All updates run first, even a's at priority 10; then timers by target in the order each
    // target first got one, and within a target in the order its timers were added.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.tick", "b.tock", "a.tick"}));
}

TEST_F(SchedulerTest, SchedulingTheSameSelectorAgainChangesOnlyTheInterval)
{
    ProbeRef p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 1.0f, 1, 0.0f, false);
    scheduler->update(0.0f);  // arm
    scheduler->update(1.0f);  // fires: 1 of 2
    scheduler->update(0.25f); // elapsed 0.25
    // Same selector again: only the interval of 0.5 is taken; repeat 7 and delay 3 are not applied
    // and the elapsed 0.25 is not reset.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 0.5f, 7, 3.0f, false);
    scheduler->update(0.25f); // 0.5 >= 0.5: fires with the kept elapsed; the old repeat (1) ends it
    EXPECT_EQ(p->ticks, (std::vector<float>{1.0f, 0.5f}));
    // The second firing used up the kept repeat of 1, so the record and its retain are gone.
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, ATimerThatUnschedulesItselfFinishesAndTheNextTimerStillRuns)
{
    ProbeRef p = probe("p");
    p->onTick = [&](float) {
        // Unscheduling the timer that is running: its callback still finishes, as tick.returns
        // shows.
        scheduler->unscheduleSelector(schedule_selector(Probe::tick), p.get());
        p->log->push_back("tick.returns");
    };
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tock), p.get(), 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // Step 1 arms both timers; step 2 runs tick, which removes itself, and tock still runs after
    // it; step 3 has tock alone.
    EXPECT_EQ(log, (std::vector<std::string>{"p.tick", "tick.returns", "p.tock", "p.tock"}));
    // Removing the target's last timer drops its record and its retain.
    scheduler->unscheduleSelector(schedule_selector(Probe::tock), p.get());
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, ATimerRemovingItsTargetsOtherTimersDoesNotSkipOrRepeat)
{
    ProbeRef p = probe("p"), q = probe("q");
    // tick removes tock (after it) and q's tick (a later record): neither runs in this frame.
    p->onTick = [&](float) {
        scheduler->unscheduleSelector(schedule_selector(Probe::tock), p.get());
        scheduler->unscheduleSelector(schedule_selector(Probe::tick), q.get());
    };
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tock), p.get(), 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), q.get(), 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // Step 2 calls p's tick once; neither removed timer runs, and the removal makes nothing run
    // twice.
    EXPECT_EQ(log, std::vector<std::string>{"p.tick"});
    // q's only timer is gone, so the scheduler no longer holds q.
    EXPECT_EQ(q->retainCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllForTargetInsideACallbackThenScheduleKeepsTheRecord)
{
    ProbeRef p = probe("p");
    bool first = true;
    p->onTick = [&](float) {
        if (!first)
            return;
        first = false;
        // Removes p's update entry and all its timers, including the tick that is running now.
        scheduler->unscheduleAllForTarget(p.get());
        scheduler->scheduleSelector(schedule_selector(Probe::tock), p.get(), 0.0f, false);
    };
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 0.0f, false);
    scheduler->scheduleUpdateForTarget(p.get(), 0, false);
    scheduler->update(0.1f); // update runs, tick armed
    scheduler->update(0.1f); // update, tick fires: all removed, tock added behind the walk
    scheduler->update(0.1f); // tock armed; the update is gone
    scheduler->update(0.1f); // tock fires
    EXPECT_EQ(log, (std::vector<std::string>{"p.update", "p.update", "p.tick", "p.tock"}));
    EXPECT_EQ(p->retainCount(), 2u); // the timer record only
    // unscheduleAll drops the remaining tock timer and its retain.
    scheduler->unscheduleAll();
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, UnscheduleAllFromInsideATimerIsSafe)
{
    ProbeRef p = probe("p"), q = probe("q"), u = probe("u");
    // Clears everything, including q's timer later in this same walk and u's update.
    p->onTick = [&](float) { scheduler->unscheduleAll(); };
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), q.get(), 0.0f, false);
    scheduler->scheduleUpdateForTarget(u.get(), 3, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // Step 1: u's update, timers armed. Step 2: u's update, then p's tick clears all, so q's tick
    // never runs. Step 3 calls nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"u.update", "u.update", "p.tick"}));
    // Every entry was released once the step ended.
    for (Probe* x : {p.get(), q.get(), u.get()})
        EXPECT_EQ(x->retainCount(), 1u) << x->name;
}

TEST_F(SchedulerTest, PauseKeepsElapsedTime)
{
    ProbeRef p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 1.0f, false);
    scheduler->scheduleUpdateForTarget(p.get(), 0, false);
    scheduler->update(0.0f);   // arm
    scheduler->update(0.375f); // elapsed 0.375
    // Pausing stops both p's update and its timer, and the timer keeps its elapsed 0.375.
    scheduler->pauseTarget(p.get());
    EXPECT_TRUE(scheduler->isTargetPaused(p.get()));
    for (int i = 0; i < 12; i++)
        scheduler->update(0.25f); // 3 s paused: nothing moves
    EXPECT_TRUE(p->ticks.empty());
    // The two updates are from the dt 0 and dt 0.375 steps before the pause.
    EXPECT_EQ(p->updates.size(), 2u);
    scheduler->resumeTarget(p.get());
    scheduler->update(0.5f); // 0.875
    EXPECT_TRUE(p->ticks.empty());
    scheduler->update(0.125f); // 1.0: fires 0.625 s of frame time after resuming
    EXPECT_EQ(p->ticks, std::vector<float>{1.0f});
}

TEST_F(SchedulerTest, ANewTargetScheduledPausedWaitsForResume)
{
    ProbeRef p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), p.get(), 0.0f, true);
    scheduler->scheduleSelector(schedule_selector(Probe::tock), p.get(), 0.0f, false); // record keeps paused
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_TRUE(log.empty());
    scheduler->resumeTarget(p.get());
    scheduler->update(0.1f); // arms both
    scheduler->update(0.1f);
    // After resume, tick and tock fire in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"p.tick", "p.tock"}));
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityZeroKeepsNegativeUpdates)
{
    ProbeRef manager = probe("manager"), n = probe("n"), z = probe("z"), pos = probe("pos"), t = probe("t");
    scheduler->scheduleUpdateForTarget(manager.get(), INT_MIN, false);
    scheduler->scheduleUpdateForTarget(n.get(), -1, false);
    scheduler->scheduleUpdateForTarget(z.get(), 0, false);
    scheduler->scheduleUpdateForTarget(pos.get(), 1, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), manager.get(), 0.0f, false);
    scheduler->scheduleSelector(schedule_selector(Probe::tick), t.get(), 0.0f, false);
    // Removes the updates at priority 0 or more (z, pos) and the timers of every target, manager's
    // included although its update is at INT_MIN; updates with negative priority stay.
    scheduler->unscheduleAllWithMinPriority(0);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // Neither timer fires on the second step, and the remaining updates keep their order.
    EXPECT_EQ(log, (std::vector<std::string>{"manager.update", "n.update", "manager.update", "n.update"}));
    // manager is still held once, for its update entry.
    EXPECT_EQ(manager->retainCount(), 2u);
    EXPECT_EQ(t->retainCount(), 1u);
    EXPECT_EQ(z->retainCount(), 1u);
    scheduler->unscheduleAll();
    EXPECT_EQ(manager->retainCount(), 1u);
    EXPECT_EQ(n->retainCount(), 1u);
}

TEST_F(SchedulerTest, EntriesAddedDuringAStepAreSteppedWhenTheWalkReachesThem)
{
    ProbeRef a = probe("a"), b = probe("b"), c = probe("c");
    scheduler->scheduleUpdateForTarget(a.get(), -1, false);
    a->onUpdate = [&](float) {
        if (a->updates.size() == 1) {
            // b at 4 sorts after a, where the walk is now, so b is updated in this same step.
            scheduler->scheduleUpdateForTarget(b.get(), 4, false);
            scheduler->scheduleSelector(schedule_selector(Probe::tick), c.get(), 0.0f, false);
        }
    };
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update"})); // c's timer only armed
    log.clear();
    scheduler->update(0.1f);
    // On the second step a's hook does nothing; both updates run, then c's timer, which the first
    // step had armed.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "c.tick"}));
}

TEST_F(SchedulerTest, TimeScaleMultipliesTheFrameTime)
{
    ProbeRef p = probe("p");
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleUpdateForTarget(p.get(), 0, false);
    scheduler->update(0.25f);
    // 0.5 × 0.25 = 0.125 is the dt the update receives.
    EXPECT_EQ(p->updates, std::vector<float>{0.125f});
}

TEST_F(SchedulerTest, NullTargetsAndSelectorsAreIgnored)
{
    testsupport::LogCapture capture;
    ProbeRef p = probe("p");
    scheduler->scheduleSelector(schedule_selector(Probe::tick), nullptr, 0.0f, false);
    scheduler->scheduleSelector(nullptr, p.get(), 0.0f, false);
    // Only the schedule calls with a null target or null selector are checked to write an error
    // containing null.
    EXPECT_NE(capture.err().find("null"), std::string::npos);
    scheduler->unscheduleSelector(nullptr, p.get());
    scheduler->unscheduleSelector(schedule_selector(Probe::tick), nullptr);
    scheduler->scheduleUpdateForTarget(nullptr, 0, false);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->pauseTarget(nullptr);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    // No call created an entry, so nothing runs and p was never retained.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->retainCount(), 1u);
}

TEST_F(SchedulerTest, CallbacksCompareByTargetAndFunctionAndANullFunctionIsNoCallback)
{
    ProbeRef a = probe("a"), b = probe("b");
    // A ScheduleSelector pairs a target with a member function; equality needs both to match.
    ScheduleSelector tick(a.get(), schedule_selector(Probe::tick));
    EXPECT_TRUE(tick == ScheduleSelector(a.get(), schedule_selector(Probe::tick)));
    EXPECT_FALSE(tick == ScheduleSelector(b.get(), schedule_selector(Probe::tick)));
    EXPECT_FALSE(tick == ScheduleSelector(a.get(), schedule_selector(Probe::tock)));
    // Calling it calls that member on the target with the given dt.
    tick(0.5f);
    EXPECT_EQ(a->ticks, std::vector<float>{0.5f});

    ScheduleSelector none(a.get(), nullptr);
    // A null function converts to false.
    EXPECT_FALSE(static_cast<bool>(none));
    none(1.0f); // nothing
    // Virtual member functions dispatch virtually.
    ScheduleSelector update(b.get(), static_cast<ScheduleFunction>(&GEObject::update));
    update(0.25f);
    EXPECT_EQ(b->updates, std::vector<float>{0.25f});
    // a's tick and b's update are the only calls; the null callback logged nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a.tick", "b.update"}));
}

TEST_F(SchedulerTest, ATargetKeptOnlyByTheSchedulerDiesWhenItsLastTimerEnds)
{
    // Static so the local struct's destructor can count without capturing anything.
    static int destroyed = 0;
    struct Mortal : Probe {
        using Probe::Probe;
        ~Mortal() override { destroyed++; }
    };
    // Count 1 from new; scheduling below retains it to 2.
    auto* m = new Mortal("m", &log);
    // Repeat 0: a single firing ends the record.
    scheduler->scheduleSelector(schedule_selector(Probe::tick), m, 0.0f, 0, 0.0f, false);
    m->release(); // the scheduler holds the only reference now
    scheduler->update(0.1f);
    // The first step only arms the timer, so the record and m remain.
    EXPECT_EQ(destroyed, 0);
    scheduler->update(0.1f); // fires once and ends: the record goes after the callback
    EXPECT_EQ(destroyed, 1);
    // m logged its tick before it was destroyed, so the release came after the callback returned.
    EXPECT_EQ(log, std::vector<std::string>{"m.tick"});
}

} // namespace
