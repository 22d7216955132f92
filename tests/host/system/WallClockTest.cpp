#include "host/system/WallClock.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class WallClockTest : public testing::Test {
protected:
    void TearDown() override { host::setWallClock({}); }
};

// The system's clock until another is put in its place, and again once that one is taken away.
TEST_F(WallClockTest, AClockPutInPlaceIsReadUntilTakenAway)
{
    const int64_t before = std::time(nullptr);
    EXPECT_GE(host::wallClockSeconds(), before);
    int64_t fixed = 1577836800;
    host::setWallClock([&fixed] { return fixed; });
    EXPECT_EQ(host::wallClockSeconds(), 1577836800);
    fixed += 61;
    EXPECT_EQ(host::wallClockSeconds(), 1577836861);
    host::setWallClock({});
    const int64_t now = host::wallClockSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}

// Threads read the clock while the main thread replaces it: each reading is one clock's answer.
TEST_F(WallClockTest, ReadersOnOtherThreadsSeeOneClockOrTheOther)
{
    host::setWallClock([] { return int64_t{100}; });
    std::atomic<bool> stop{false};
    std::atomic<int> strange{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; i++)
        readers.emplace_back([&] {
            while (!stop.load()) {
                const int64_t date = host::wallClockSeconds();
                if (date != 100 && date != 200)
                    strange++;
            }
        });
    for (int i = 0; i < 2000; i++)
        host::setWallClock([value = int64_t(i % 2 ? 100 : 200)] { return value; });
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(strange.load(), 0);
}

} // namespace
