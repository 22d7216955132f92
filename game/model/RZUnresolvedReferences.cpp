/*
 * Buffers unresolved-reference log lines in one shared Pending record. defer keeps a line only
 * while connections are being read and loading is not yet finished. loadingFinished flushes the
 * kept lines once, and restart reopens the buffer.
 */
#include "game/model/RZUnresolvedReferences.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/model/RZLog.h"

namespace {

struct Pending {
    bool readingConnections = false;
    bool loadingFinished = false;
    std::vector<std::pair<uint32_t, std::string>> lines;
};

Pending& pending()
{
    static Pending instance;
    return instance;
}

} // namespace

bool RZUnresolvedReferences::defer(uint32_t id, const std::string& logLine)
{
    Pending& p = pending();
    // After loadingFinished, and until restart, every line is refused, so callers log immediately.
    if (!p.readingConnections || p.loadingFinished)
        return false;
    p.lines.emplace_back(id, logLine);
    return true;
}

void RZUnresolvedReferences::setReadingConnections(bool reading)
{
    pending().readingConnections = reading;
}

void RZUnresolvedReferences::loadingFinished(const std::function<bool(uint32_t)>& isKnown)
{
    Pending& p = pending();
    // A second call before restart does nothing, so lines are never flushed twice.
    if (p.loadingFinished)
        return;
    p.loadingFinished = true;
    // A line met twice (the same file read early and again by the queue) is logged once.
    std::vector<std::string> logged;
    for (const auto& [id, line] : p.lines) {
        if (isKnown(id) || std::find(logged.begin(), logged.end(), line) != logged.end())
            continue;
        RZLog("%s", line.c_str());
        logged.push_back(line);
    }
    // Also drops the known-id lines that were skipped, so nothing carries over to a later loading.
    p.lines.clear();
}

void RZUnresolvedReferences::restart()
{
    Pending& p = pending();
    p.loadingFinished = false;
    // readingConnections is left as it is; the controller sets it around each entry.
    p.lines.clear();
}
