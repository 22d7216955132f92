/*
 * Checks that meminfo text becomes page counts, and that the reader of the meminfo and status
 * files turns missing files into zeros and an incomplete result. The parser is fed strings; the
 * reader is fed paths in a temporary folder, and once the real /proc files.
 */
#include "host/services/MemoryStatistics.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(MemoryStatisticsTest, MeminfoFiguresBecomePages)
{
    // Worked with 4096-byte pages: Active 2000000 kB is 2048000000 bytes, 500000 pages; Inactive
    // gives 250000, Unevictable 8000 kB gives 2000 wired and MemFree gives 100000, while
    // Active(anon) adds nothing to Active.
    const std::string full = "MemTotal:        8000000 kB\n"
                             "MemFree:          400000 kB\n"
                             "Active:          2000000 kB\n"
                             "Inactive:        1000000 kB\n"
                             "Active(anon):     123 kB\n"
                             "Unevictable:        8000 kB\n";
    // The garbage text is built with an explicit length of 25 because it starts with a NUL byte,
    // where a conversion from a plain literal would stop.
    struct Case {
        const char* name;
        std::string text;
        // complete holds only when MemFree, Active, Inactive and Unevictable all appear; an absent
        // line counts as zero.
        bool complete;
        uint64_t active, inactive, wired, free;
    } cases[] = {
        {"full", full, true, 500000, 250000, 2000, 100000},
        {"missing lines", "MemFree: 4 kB\nActive: 8 kB\n", false, 2, 0, 0, 1},
        {"garbage", std::string("\0\xff MemFree: lots\nActive:\n", 25), false, 0, 0, 0, 0},
        {"saturating", "MemFree: 99999999999999999999999999 kB\nActive: 4 kB\nInactive: 4 kB\nUnevictable: 4 kB\n",
         true, 1, 1, 1, UINT64_MAX / 1024 * 1024 / 4096},
        {"empty", "", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::HostMemoryStatistics statistics;
        // The counts depend on pageSize, so it is set before parsing; 8 kB then gives 2 pages.
        statistics.pageSize = 4096;
        EXPECT_EQ(host::parseMeminfo(c.text, statistics), c.complete);
        EXPECT_EQ(statistics.activePages, c.active);
        EXPECT_EQ(statistics.inactivePages, c.inactive);
        EXPECT_EQ(statistics.wiredPages, c.wired);
        EXPECT_EQ(statistics.freePages, c.free);
    }
}

TEST(MemoryStatisticsTest, UnreadableFilesGiveZerosNotGarbage)
{
    testsupport::TempDir dir;
    host::HostMemoryStatistics missing =
        host::readHostMemoryStatistics(dir.str() + "/no-meminfo", dir.str() + "/no-status");
    EXPECT_FALSE(missing.complete);
    EXPECT_EQ(missing.activePages + missing.inactivePages + missing.wiredPages + missing.freePages, 0u);
    EXPECT_EQ(missing.residentBytes, 0u);

    std::string status = dir.write("status", "Name:\tquorvel\nVmRSS:\t   2048 kB\n");
    std::string meminfo = dir.write("meminfo", "MemFree: 4 kB\nActive: 8 kB\nInactive: 4 kB\nUnevictable: 0 kB\n");
    host::HostMemoryStatistics read = host::readHostMemoryStatistics(meminfo, status);
    // All four meminfo lines are present, so complete is true; VmRSS 2048 kB becomes 2097152
    // bytes.
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.residentBytes, 2048u * 1024);
}

TEST(MemoryStatisticsTest, ThisMachinesFiguresAreRead)
{
    QUORVEL_REQUIRE_MACHINE(std::filesystem::exists("/proc/meminfo") && std::filesystem::exists("/proc/self/status"),
                            "/proc");
    host::HostMemoryStatistics statistics = host::readHostMemoryStatistics();
    EXPECT_TRUE(statistics.complete);
    EXPECT_GT(statistics.freePages + statistics.activePages, 0u);
    EXPECT_GT(statistics.residentBytes, 0u);
}

} // namespace
