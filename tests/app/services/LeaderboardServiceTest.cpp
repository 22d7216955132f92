#include "app/services/LeaderboardService.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/system/FrameClock.h"
#include "host/system/MainThreadQueue.h"
#include "host/system/ThreadStart.h"
#include "tests/support/TestSupport.h"

namespace {

using app::services::LeaderboardScore;
using app::services::LeaderboardService;
using app::services::LeaderboardStore;

class LeaderboardServiceTest : public testing::Test {
protected:
    void SetUp() override { host::MainThreadQueue::shared().clear(); }
    void TearDown() override { host::MainThreadQueue::shared().clear(); }

    // Drains the main-thread queue until done holds (or a minute has gone by).
    template <typename Condition>
    static bool drainUntil(Condition done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            host::MainThreadQueue::shared().drain(host::steadyMicroseconds());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static std::vector<int64_t> values(const std::vector<LeaderboardScore>& scores)
    {
        std::vector<int64_t> result;
        for (const LeaderboardScore& score : scores)
            result.push_back(score.value);
        return result;
    }

    testsupport::TempDir folder;
};

// What the service shows is what the file holds afterwards, whether the reports came before the
// file was read, after it, or both: the reports join the scores already there, best first, ten at
// most. Without a worker (the system refuses the thread) the same happens on the main thread: each
// report is in the file when report() returns.
TEST_F(LeaderboardServiceTest, ReportsJoinTheScoresOfTheFileWhenEverTheyCome)
{
    struct Case {
        const char* name;
        bool readFirst;
        std::vector<int64_t> before; // reported before the first read is asked
        std::vector<int64_t> after;
    };
    const Case cases[] = {
        {"all before the read", false, {55, 5, 99, 1}, {}},
        {"all after the read", true, {}, {55, 5, 99, 1}},
        {"around the read", false, {55, 5}, {99, 1}},
    };
    for (const bool worker : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(worker ? "on the worker" : "no worker: on the main thread");
        testsupport::TempDir data;
        const std::string path = data.str() + "/leaderboards.plist";
        {
            LeaderboardStore earlier(path);
            for (int64_t value : {50, 40, 30, 20, 10, 9, 8, 7})
                ASSERT_TRUE(earlier.report("board", {"Earlier", value, 1}));
        }
        // In the file already, or (with a worker) perhaps not yet. The best ones stay in it from
        // their report on; the others may drop out of the best ten later.
        auto inTheFile = [&path](int64_t value) {
            if (value < 55)
                return true;
            const std::vector<int64_t> kept = values(LeaderboardStore(path).scores("board"));
            return std::find(kept.begin(), kept.end(), value) != kept.end();
        };
        testsupport::LogCapture log;
        std::optional<host::ThreadStartRefusal> refusal;
        if (!worker)
            refusal.emplace();
        std::vector<int64_t> shown;
        {
            LeaderboardService service(path);
            if (c.readFirst)
                service.scores("board");
            for (int64_t value : c.before) {
                service.report("board", {"Pip", value, 2});
                if (!worker) {
                    EXPECT_TRUE(inTheFile(value)) << value;
                }
            }
            shown = values(service.scores("board"));
            for (int64_t value : c.after) {
                service.report("board", {"Pip", value, 2});
                if (!worker) {
                    EXPECT_TRUE(inTheFile(value)) << value;
                }
            }
            shown = values(service.scores("board"));
        }
        EXPECT_EQ(shown, (std::vector<int64_t>{99, 55, 50, 40, 30, 20, 10, 9, 8, 7}));
        EXPECT_EQ(values(LeaderboardStore(path).scores("board")), shown);
        if (!worker) {
            // Asked for once: the service does without from then on.
            EXPECT_EQ(refusal->refusedStarts(), 1);
            EXPECT_EQ(testsupport::occurrences(log.err(), "[Threads] the leaderboards' worker could not be started "
                                                          "(Resource temporarily unavailable): the leaderboards are "
                                                          "read and written on the main thread\n"),
                      1u);
        }
    }
}

// Each report's outcome comes on the main thread, from its queue, in the order reported: written,
// or not where the file cannot be made (its folder is a file).
TEST_F(LeaderboardServiceTest, OutcomesComeOnTheMainThreadInTheOrderReported)
{
    struct Case {
        const char* name;
        std::string path;
        bool written;
    };
    const Case cases[] = {
        {"a folder", "/data/leaderboards.plist", true},
        {"a file in the folder's place", "/blocked/leaderboards.plist", false},
    };
    for (const bool worker : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(worker ? "written on the worker" : "no worker: written on the main thread");
        testsupport::LogCapture log;
        std::optional<host::ThreadStartRefusal> refusal;
        if (!worker)
            refusal.emplace();
        // Each round in a folder of its own.
        const std::string name = worker ? "worker" : "main";
        folder.write(name + "/blocked", "a file, not a folder");
        const std::string round = folder.str() + "/" + name;
        LeaderboardService service(round + c.path);
        const std::thread::id mainThread = std::this_thread::get_id();
        std::vector<std::string> told;
        for (int i = 0; i < 3; i++)
            service.report("board", {"Pip", 10 + i, 1}, [&, i](bool written) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                told.push_back(std::to_string(i) + (written ? " written" : " not written"));
            });
        // Never told during report(), whoever writes.
        EXPECT_TRUE(told.empty());
        ASSERT_TRUE(drainUntil([&] { return told.size() == 3; })) << told.size();
        const std::string outcome = c.written ? " written" : " not written";
        EXPECT_EQ(told, (std::vector<std::string>{"0" + outcome, "1" + outcome, "2" + outcome}));
        EXPECT_EQ(service.scores("board").size(), 3u);
    }
}

// A program that ends right after its reports (the service ends while the worker writes) loses
// none of them; outcomes not told by then are told to nobody, even when the queue runs later.
TEST_F(LeaderboardServiceTest, EndingWhileWritingKeepsEveryReport)
{
    const std::string path = folder.str() + "/leaderboards.plist";
    int told = 0;
    {
        LeaderboardService service(path);
        for (int board = 0; board < 20; board++)
            service.report("board." + std::to_string(board), {"Pip", board, 1}, [&told](bool) { told++; });
    }
    host::MainThreadQueue::shared().drain(host::steadyMicroseconds());
    EXPECT_EQ(told, 0);
    LeaderboardStore reread(path);
    for (int board = 0; board < 20; board++)
        EXPECT_EQ(values(reread.scores("board." + std::to_string(board))), std::vector<int64_t>{board}) << board;
}

} // namespace
