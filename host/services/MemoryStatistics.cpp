/*
 * Reads the host's memory figures from two /proc text files. readHostMemoryStatistics sets the
 * page size, reads each whole file with readText, and hands the text to parseMeminfo and
 * parseProcessStatus. Both parsers find their figures with kilobytesOf and turn kilobytes into
 * bytes with bytesOfKilobytes. They write only the fields they find, so a missing line leaves that
 * field as it was. parseMeminfo needs pageSize to be set before it is called.
 */
#include "host/services/MemoryStatistics.h"

#include <unistd.h>

#include <cstdio>
#include <limits>
#include <string>

namespace host {

namespace {

// The kB figure of the line "<key> <spaces> <digits> kB" in text.
bool kilobytesOf(std::string_view text, std::string_view key, uint64_t& kilobytes)
{
    // Walks the text line by line, and a last line without '\n' still counts. The key must match
    // the start of the line, so "Active:" does not pick up "Active(anon):".
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.substr(0, key.size()) != key)
            continue;
        size_t i = key.size();
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            i++;
        // A key followed by no digits fails at once; no later line with the same key is looked
        // for.
        if (i >= line.size() || line[i] < '0' || line[i] > '9')
            return false;
        uint64_t value = 0;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; i++) {
            unsigned digit = unsigned(line[i] - '0');
            // Saturates instead of wrapping: once value * 10 + digit would pass the uint64
            // maximum, the maximum is kept and the rest of the digits are ignored.
            if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
                value = std::numeric_limits<uint64_t>::max();
                break;
            }
            value = value * 10 + digit;
        }
        kilobytes = value;
        return true;
    }
    return false;
}

uint64_t bytesOfKilobytes(uint64_t kilobytes)
{
    // A saturating kB-to-bytes conversion: 8 kB gives 8192 bytes, and anything above max / 1024
    // gives the maximum.
    return kilobytes > std::numeric_limits<uint64_t>::max() / 1024 ? std::numeric_limits<uint64_t>::max()
                                                                   : kilobytes * 1024;
}

// The whole text of a file of /proc (whose size is not known before it is read), opened
// close-on-exec.
std::string readText(const std::string& path)
{
    std::string text;
    // The 'e' in the mode asks glibc for close-on-exec. A file that cannot be opened yields empty
    // text, which the parsers then report as not found.
    FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

} // namespace

bool parseMeminfo(std::string_view text, HostMemoryStatistics& statistics)
{
    // Guards the division below. For example, "MemFree: 8 kB" with 4096-byte pages gives 8192 /
    // 4096 = 2 pages.
    if (statistics.pageSize == 0)
        return false;
    struct Field {
        std::string_view key;
        uint64_t* pages;
    } fields[] = {
        {"Active:", &statistics.activePages},
        {"Inactive:", &statistics.inactivePages},
        {"Unevictable:", &statistics.wiredPages},
        {"MemFree:", &statistics.freePages},
    };
    // Every field is tried even after one is missing, so the fields that were found are still
    // filled.
    bool all = true;
    for (const Field& field : fields) {
        uint64_t kilobytes = 0;
        if (kilobytesOf(text, field.key, kilobytes))
            *field.pages = bytesOfKilobytes(kilobytes) / statistics.pageSize;
        else
            all = false;
    }
    return all;
}

bool parseProcessStatus(std::string_view text, HostMemoryStatistics& statistics)
{
    uint64_t kilobytes = 0;
    if (!kilobytesOf(text, "VmRSS:", kilobytes))
        return false;
    statistics.residentBytes = bytesOfKilobytes(kilobytes);
    return true;
}

HostMemoryStatistics readHostMemoryStatistics(const std::string& meminfoPath, const std::string& statusPath)
{
    HostMemoryStatistics statistics;
    long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it cannot tell the page size, and 4096 is used then, so parseMeminfo
    // never refuses for a zero page size.
    statistics.pageSize = pageSize > 0 ? uint64_t(pageSize) : 4096;
    bool pages = parseMeminfo(readText(meminfoPath), statistics);
    // Runs even when the meminfo parse failed, because both results are kept in locals and
    // combined only afterwards.
    bool resident = parseProcessStatus(readText(statusPath), statistics);
    statistics.complete = pages && resident;
    return statistics;
}

} // namespace host
