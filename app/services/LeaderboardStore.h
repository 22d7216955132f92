#pragma once
// The local game services' leaderboards, kept in one property-list file in the data folder
// ("leaderboards.plist"): for each leaderboard id the best scores reported on this machine, best
// first, each with the player's name and the time it was reported. Reports write the whole file
// atomically, so a crash never leaves half a file.
//
// The file is outside input: a file that is not a property list, or whose entries are not what
// this store writes, gives an empty leaderboard (or drops the bad entries) with a log line; a
// damaged file is moved aside as "<file>.damaged" ("<file>.damaged-2" and so on when earlier
// copies are there: none is replaced) before anything new is written, never silently
// overwritten. A file that could not be read at all (a read error, no permission) is left as it is
// and not written over during this run. Files larger than kMaxFileSize count as damaged: the store
// writes a few hundred bytes per leaderboard. Temporary files of interrupted writes are removed
// when the file is first read. One thread at a time: the program's store lives on the worker of
// its LeaderboardService.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app::services {

struct LeaderboardScore {
    std::string player;
    int64_t value = 0;
    // Seconds since the epoch.
    int64_t date = 0;
};

class LeaderboardStore {
public:
    // Scores kept per leaderboard.
    static constexpr size_t kMaxScores = 10;
    static constexpr const char* kFileName = "leaderboards.plist";
    // Largest file read. Ten scores of a leaderboard take about 1.5 KB; 1 MiB holds hundreds of
    // leaderboards with room to spare, and reads and parses in tens of milliseconds.
    static constexpr size_t kMaxFileSize = size_t(1) << 20;
    // Damaged files kept aside at most.
    static constexpr int kMaxDamagedCopies = 100;

    // path empty: "<documents folder>/leaderboards.plist". The file is read on first use.
    explicit LeaderboardStore(std::string path = {});

    const std::string& path() const { return m_path; }
    using Boards = std::map<std::string, std::vector<LeaderboardScore>>;

    // Adds the score to the scores of a leaderboard (best first) and keeps the best kMaxScores.
    static void addScore(std::vector<LeaderboardScore>& scores, const LeaderboardScore& score);

    // The scores of the leaderboard, best first (empty for an unknown id).
    std::vector<LeaderboardScore> scores(const std::string& leaderboardId);
    // Every leaderboard's scores.
    const Boards& allScores();
    // Adds the score, keeps the best kMaxScores and writes the file. False (logged) when the file
    // could not be written; the score is kept in memory all the same.
    bool report(const std::string& leaderboardId, const LeaderboardScore& score);
    // Reads the file again (what another run wrote).
    void reload();

private:
    void ensureLoaded();
    bool write();
    // Moves the damaged file to a free ".damaged" name; the name, or empty when it could not.
    std::string moveAside() const;

    std::string m_path;
    bool m_loaded = false;
    // False when the file there could not be read (or moved aside): it is not written over.
    bool m_canWrite = true;
    Boards m_boards;
};

} // namespace app::services
