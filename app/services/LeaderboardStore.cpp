#include "app/services/LeaderboardStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "host/storage/AtomicFile.h"
#include "host/storage/FileReading.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "host/system/Log.h"

namespace app::services {

namespace {

// A whole decimal number (optional minus sign) within 64 bits.
bool parseInteger(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end == text.c_str() || *end)
        return false;
    value = parsed;
    return true;
}

bool better(const LeaderboardScore& a, const LeaderboardScore& b)
{
    // Best first; equal scores keep the earlier report first.
    return a.value != b.value ? a.value > b.value : a.date < b.date;
}

} // namespace

LeaderboardStore::LeaderboardStore(std::string path)
    : m_path(path.empty() ? host::documentsFolder() + "/" + kFileName : std::move(path))
{
}

void LeaderboardStore::reload()
{
    m_loaded = false;
    m_boards.clear();
    ensureLoaded();
}

// The first free name of "<path>.damaged", "<path>.damaged-2", ...: earlier copies are kept.
// Empty when every name up to the limit is taken.
std::string LeaderboardStore::moveAside() const
{
    for (int copy = 1; copy <= kMaxDamagedCopies; copy++) {
        const std::string aside = m_path + ".damaged" + (copy == 1 ? std::string() : "-" + std::to_string(copy));
        // link() never replaces an existing name: a copy kept earlier stays as it was.
        if (::link(m_path.c_str(), aside.c_str()) == 0) {
            ::unlink(m_path.c_str());
            return aside;
        }
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

void LeaderboardStore::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_canWrite = true;
    // Reports cut short by a crash or a kill leave their temporary files beside the file.
    host::removeStaleTemporaryFiles(m_path, host::kStaleTemporaryFileSeconds);
    std::string bytes;
    const host::FileReadStatus read = host::readWholeFile(m_path, kMaxFileSize, bytes, "Leaderboard");
    if (read == host::FileReadStatus::missing)
        return;
    std::unique_ptr<host::PlistNode> root;
    if (read == host::FileReadStatus::ok)
        root = host::readPropertyListTree(bytes.data(), bytes.size(), m_path);
    if (read == host::FileReadStatus::unreadable || read == host::FileReadStatus::noMemory) {
        // Not read (a passing error, a permission, not a regular file): whatever it holds must
        // not be replaced by what this run knows.
        m_canWrite = false;
        host::platformLog("[Leaderboard] %s could not be read: the leaderboards start empty and are not saved "
                          "over it",
                          m_path.c_str());
        return;
    }
    if (!root || !root->isDictionary()) {
        // Read, and not what this store writes (or far larger): kept for whoever wants to look at
        // it, beside earlier damaged copies; the next report starts a new file.
        const std::string aside = moveAside();
        if (aside.empty())
            m_canWrite = false;
        host::platformLog("[Leaderboard] %s is not a leaderboard file: starting with empty leaderboards (%s)",
                          m_path.c_str(),
                          aside.empty() ? "it could not be moved aside and is not saved over"
                                        : ("the file was moved to " + aside).c_str());
        return;
    }
    size_t dropped = 0;
    for (const host::PlistEntry& board : root->entries) {
        if (!board.value.isArray()) {
            dropped++;
            continue;
        }
        std::vector<LeaderboardScore>& scores = m_boards[board.key];
        for (const host::PlistNode& item : board.value.items) {
            const host::PlistNode* player = item.find("player");
            const host::PlistNode* value = item.find("score");
            const host::PlistNode* date = item.find("date");
            LeaderboardScore score;
            if (!player || !player->isString() || !value || !value->isString() ||
                !parseInteger(value->text, score.value) || (date && (!date->isString() || !parseInteger(date->text, score.date)))) {
                dropped++;
                continue;
            }
            score.player = player->text;
            scores.push_back(std::move(score));
        }
        std::stable_sort(scores.begin(), scores.end(), better);
        if (scores.size() > kMaxScores)
            scores.resize(kMaxScores);
    }
    if (dropped)
        host::platformLog("[Leaderboard] %s: %zu malformed entries were left out", m_path.c_str(), dropped);
}

std::vector<LeaderboardScore> LeaderboardStore::scores(const std::string& leaderboardId)
{
    ensureLoaded();
    auto found = m_boards.find(leaderboardId);
    return found == m_boards.end() ? std::vector<LeaderboardScore>() : found->second;
}

const LeaderboardStore::Boards& LeaderboardStore::allScores()
{
    ensureLoaded();
    return m_boards;
}

void LeaderboardStore::addScore(std::vector<LeaderboardScore>& scores, const LeaderboardScore& score)
{
    scores.push_back(score);
    std::stable_sort(scores.begin(), scores.end(), better);
    if (scores.size() > kMaxScores)
        scores.resize(kMaxScores);
}

bool LeaderboardStore::report(const std::string& leaderboardId, const LeaderboardScore& score)
{
    ensureLoaded();
    addScore(m_boards[leaderboardId], score);
    return write();
}

bool LeaderboardStore::write()
{
    if (!m_canWrite) {
        host::platformLog("[Leaderboard] %s is not saved: the file there could not be read", m_path.c_str());
        return false;
    }
    const size_t slash = m_path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !host::createFolders(m_path.substr(0, slash))) {
        host::platformLog("[Leaderboard] cannot make the folder of %s", m_path.c_str());
        return false;
    }
    host::PlistNode root = host::PlistNode::dictionary();
    for (const auto& [id, scores] : m_boards) {
        host::PlistNode list = host::PlistNode::array();
        for (const LeaderboardScore& score : scores) {
            host::PlistNode entry = host::PlistNode::dictionary();
            entry.add("player", host::PlistNode::string(score.player));
            entry.add("score", host::PlistNode::integer(score.value));
            entry.add("date", host::PlistNode::integer(score.date));
            list.append(std::move(entry));
        }
        root.add(id, std::move(list));
    }
    return host::writePropertyListFile(m_path, root);
}

} // namespace app::services
