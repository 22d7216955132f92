#include "app/services/LeaderboardStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void LeaderboardStore::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    host::PlistStatus status = host::PlistStatus::ok;
    std::unique_ptr<host::PlistNode> root = host::readPropertyListTreeFile(m_path, &status);
    if (status == host::PlistStatus::missing)
        return;
    if (!root || !root->isDictionary()) {
        // Kept for whoever wants to look at it; the next report starts a new file.
        const std::string aside = m_path + ".damaged";
        const bool moved = std::rename(m_path.c_str(), aside.c_str()) == 0;
        host::platformLog("[Leaderboard] %s is not a leaderboard file: starting with empty leaderboards (%s)",
                          m_path.c_str(), moved ? ("the file was moved to " + aside).c_str() : std::strerror(errno));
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

bool LeaderboardStore::report(const std::string& leaderboardId, const LeaderboardScore& score)
{
    ensureLoaded();
    std::vector<LeaderboardScore>& scores = m_boards[leaderboardId];
    scores.push_back(score);
    std::stable_sort(scores.begin(), scores.end(), better);
    if (scores.size() > kMaxScores)
        scores.resize(kMaxScores);
    return write();
}

bool LeaderboardStore::write()
{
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
