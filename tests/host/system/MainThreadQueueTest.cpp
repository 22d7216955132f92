/*
 * Tests host::MainThreadQueue through its drain calls. Tasks posted from several threads each run
 * in their own thread's posting order. Delayed tasks become due by the time source set with
 * setTimeSource, and equal due times run in posting order. A task posted during a drain waits for
 * the next drain, and the queue stops reading a ManualClock once that clock is destroyed.
 */
#include "host/system/MainThreadQueue.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/system/FrameClock.h"

namespace {

TEST(MainThreadQueueTest, TasksFromManyThreadsAllRunInPostingOrderPerThread)
{
    host::MainThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kTasks = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTasks; i++)
                queue.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    size_t ran = 0;
    // Drain while the threads are still posting, as the frames would.
    while (ran < static_cast<size_t>(kThreads * kTasks)) {
        // drain returns how many tasks it ran, so the loop ends once all 2000 posted tasks have
        // run.
        ran += queue.drain(host::steadyMicroseconds());
        std::this_thread::yield();
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(queue.pendingCount(), 0u);
    for (int t = 0; t < kThreads; t++) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kTasks));
        for (int i = 0; i < kTasks; i++)
            ASSERT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueueTest, DelayedTasksFollowTheDrivingClocksTime)
{
    host::MainThreadQueue queue;
    host::ManualClock clock(5000000, &queue);
    queue.setTimeSource(&clock);
    std::vector<std::string> log;
    queue.postDelayed([&] { log.push_back("late"); }, 0.5);
    queue.postDelayed([&] { log.push_back("soon"); }, 0.1);
    queue.post([&] { log.push_back("now"); });
    queue.postDelayed([&] { log.push_back("negative"); }, -3.0);
    struct Case {
        int64_t advance;
        std::vector<std::string> expected;
    };
    // The clock starts at 5000000 µs, so "soon" is due at 5100000 and "late" at 5500000. The
    // advances sum to 99999, then 100000, then 499999, then 500000, so each task appears exactly
    // when its delay is reached. The negative delay runs at once, like a plain post.
    const Case cases[] = {
        {0, {"now", "negative"}},
        {99999, {"now", "negative"}},
        {1, {"now", "negative", "soon"}},
        {399999, {"now", "negative", "soon"}},
        {1, {"now", "negative", "soon", "late"}},
    };
    for (const Case& c : cases) {
        clock.advance(c.advance);
        queue.drain(clock.now());
        EXPECT_EQ(log, c.expected);
    }
}

TEST(MainThreadQueueTest, ATaskPostedWhileDrainingWaitsForTheNextDrain)
{
    host::MainThreadQueue queue;
    int runs = 0;
    std::function<void()> again = [&] {
        runs++;
        queue.post(again);
    };
    queue.post(again);
    // The repost lands in the queue during the drain but is not run by it, so each drain runs
    // exactly one task and leaves one pending.
    EXPECT_EQ(queue.drain(queue.now()), 1u);
    EXPECT_EQ(queue.drain(queue.now()), 1u);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.clear();
    EXPECT_EQ(queue.drain(queue.now()), 0u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueueTest, EqualDueTimesRunInPostingOrderAndEmptyTasksAreIgnored)
{
    host::MainThreadQueue queue;
    host::ManualClock clock(0, &queue);
    queue.setTimeSource(&clock);
    std::string order;
    queue.postDelayed([&] { order += "b"; }, 1.0);
    queue.post({});
    queue.post([&] { order += "a"; });
    clock.advance(1000000);
    // After the 1 s advance, a zero delay makes this task due at 1000000, the same time as "b".
    queue.postDelayed([&] { order += "c"; }, 0.0); // due at the same time as b, posted later
    // The count is 3, not 4, because the empty task posted earlier is neither run nor counted.
    EXPECT_EQ(queue.drain(clock.now()), 3u);
    EXPECT_EQ(order, "abc");
}

TEST(MainThreadQueueTest, ADestroyedClockStopsBeingTheTimeSource)
{
    host::MainThreadQueue queue;
    {
        host::ManualClock clock(-1000000000, &queue);
        clock.start(1.0 / 60.0, [] {});
        // While the clock lives, now() returns the clock's negative start time, so the positive
        // reading after the scope shows the queue no longer uses it.
        EXPECT_EQ(queue.now(), -1000000000);
    }
    EXPECT_GT(queue.now(), 0);
}

} // namespace
