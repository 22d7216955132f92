#pragma once
// The host's memory figures, the stand-in for the phone's virtual-memory statistics: page counts
// from /proc/meminfo (active, inactive, unevictable as "wired", free) and the process's resident
// size from /proc/self/status. Every figure starts at zero, so one that cannot be read is 0,
// never garbage; complete says whether all of them were read.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct HostMemoryStatistics {
    uint64_t pageSize = 0;
    uint64_t activePages = 0;
    uint64_t inactivePages = 0;
    uint64_t wiredPages = 0;
    uint64_t freePages = 0;
    uint64_t residentBytes = 0;
    bool complete = false;
};

// Fills the page counts from the text of /proc/meminfo (sizes in kB, converted with pageSize,
// which must be set). True when all four were found. Malformed lines are ignored; sizes that do
// not fit saturate.
bool parseMeminfo(std::string_view text, HostMemoryStatistics& statistics);
// Fills residentBytes from the text of /proc/self/status ("VmRSS:"). True when found.
bool parseProcessStatus(std::string_view text, HostMemoryStatistics& statistics);

// Reads the files now (the paths are for tests).
HostMemoryStatistics readHostMemoryStatistics(const std::string& meminfoPath = "/proc/meminfo",
                                              const std::string& statusPath = "/proc/self/status");

} // namespace host
