#include "app/services/LeaderboardStore.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

using app::services::LeaderboardScore;
using app::services::LeaderboardStore;

std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Only the best ten scores of a leaderboard are kept, best first.
TEST(LeaderboardStore, KeepsTheBestTenBestFirst)
{
    testsupport::TempDir folder;
    LeaderboardStore store(folder.str() + "/leaderboards.plist");
    for (int64_t value = 1; value <= 15; value++)
        ASSERT_TRUE(store.report("board", {"Pip", value * 7 % 16, value}));
    LeaderboardStore reread(store.path());
    const auto scores = reread.scores("board");
    ASSERT_EQ(scores.size(), LeaderboardStore::kMaxScores);
    EXPECT_EQ(scores.front().value, 15);
    for (size_t i = 1; i < scores.size(); i++)
        EXPECT_GE(scores[i - 1].value, scores[i].value);
}

// Damaged files give a defined result with a log line and are never silently overwritten: a file
// that is not a leaderboard file is moved aside as "<file>.damaged" and the next report starts a
// new one; entries that are not scores are left out and the good ones kept.
TEST(LeaderboardStore, DamagedFilesGiveEmptyLeaderboardsAndAreKeptAside)
{
    struct Case {
        const char* name;
        std::string contents;
        size_t kept;
        bool movedAside;
    };
    const std::string good = "<dict><key>player</key><string>Pip</string><key>score</key><integer>12</integer>"
                             "<key>date</key><integer>1700000000</integer></dict>";
    const Case cases[] = {
        {"not xml", "\x01\x02garbage<<<", 0, true},
        {"truncated", plist("<dict><key>board</key><array>" + good), 0, true},
        {"an array at the top", plist("<array/>"), 0, true},
        {"a board that is no list", plist("<dict><key>board</key><string>12</string></dict>"), 0, false},
        {"bad entries beside a good one",
         plist("<dict><key>board</key><array>" + good +
               "<dict><key>player</key><string>X</string><key>score</key><string>lots</string></dict>"
               "<dict><key>score</key><integer>5</integer></dict>"
               "<dict><key>player</key><string>Y</string><key>score</key><string>99999999999999999999</string></dict>"
               "<string>12</string></array></dict>"),
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir folder;
        const std::string path = folder.write("leaderboards.plist", c.contents);
        testsupport::LogCapture log;
        LeaderboardStore store(path);
        EXPECT_EQ(store.scores("board").size(), c.kept);
        EXPECT_NE(log.err().find(path), std::string::npos) << log.err();
        EXPECT_EQ(std::filesystem::exists(path + ".damaged"), c.movedAside);
        if (c.movedAside) {
            EXPECT_EQ(testsupport::readFile(path + ".damaged"), c.contents);
        }
        ASSERT_TRUE(store.report("board", {"Pip", 40, 1}));
        LeaderboardStore reread(path);
        EXPECT_EQ(reread.scores("board").size(), c.kept + 1);
        EXPECT_EQ(reread.scores("board").front().value, 40);
    }
}

// Damaged files of earlier runs stay where they were put: each new damaged file goes to the next
// free name, and none is replaced.
TEST(LeaderboardStore, EarlierDamagedCopiesAreKept)
{
    testsupport::TempDir folder;
    const std::string path = folder.str() + "/leaderboards.plist";
    const std::string names[] = {path + ".damaged", path + ".damaged-2", path + ".damaged-3"};
    for (int run = 0; run < 3; run++) {
        SCOPED_TRACE(run);
        folder.write("leaderboards.plist", "damaged " + std::to_string(run));
        LeaderboardStore store(path);
        EXPECT_TRUE(store.scores("board").empty());
        ASSERT_TRUE(store.report("board", {"Pip", 40 + run, 1}));
    }
    for (int run = 0; run < 3; run++)
        EXPECT_EQ(testsupport::readFile(names[run]), "damaged " + std::to_string(run));
    EXPECT_EQ(LeaderboardStore(path).scores("board").front().value, 42);
}

// A file that could not be read (here a named pipe or a folder in its place: the store refuses
// them unread, as it would a file it has no permission for) is not taken for a damaged one: it
// stays where it is, and a report keeps the score in memory without writing over it.
TEST(LeaderboardStore, AFileThatCouldNotBeReadIsNeitherMovedNorOverwritten)
{
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        {"folder", [](const std::string& path) { return std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir folder;
        const std::string path = folder.str() + "/leaderboards.plist";
        ASSERT_TRUE(c.make(path));
        const auto kind = std::filesystem::symlink_status(path).type();
        testsupport::LogCapture log;
        LeaderboardStore store(path);
        EXPECT_TRUE(store.scores("board").empty());
        EXPECT_FALSE(store.report("board", {"Pip", 40, 1}));
        EXPECT_EQ(store.scores("board").size(), 1u);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
        EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
        EXPECT_NE(log.err().find("could not be read"), std::string::npos) << log.err();
    }
}

// The store writes a few hundred bytes per leaderboard: a file over the cap is not read into
// memory but counted as damaged (moved aside, kept), however valid its contents.
TEST(LeaderboardStore, AFileOverTheCapIsKeptAsideUnparsed)
{
    testsupport::TempDir folder;
    const std::string entry = "<dict><key>player</key><string>Pip</string><key>score</key><integer>12</integer>"
                              "<key>date</key><integer>1700000000</integer></dict>";
    std::string board;
    while (board.size() <= LeaderboardStore::kMaxFileSize)
        board += entry;
    const std::string contents = plist("<dict><key>board</key><array>" + board + "</array></dict>");
    const std::string path = folder.write("leaderboards.plist", contents);
    testsupport::LogCapture log;
    LeaderboardStore store(path);
    EXPECT_TRUE(store.scores("board").empty());
    EXPECT_EQ(testsupport::readFile(path + ".damaged").size(), contents.size());
    ASSERT_TRUE(store.report("board", {"Pip", 40, 1}));
    EXPECT_LT(std::filesystem::file_size(path), 1024u);

    // What the store writes for full leaderboards stays far below the cap.
    for (int b = 0; b < 20; b++)
        for (int s = 0; s < 12; s++)
            ASSERT_TRUE(store.report("board." + std::to_string(b), {"A player with a long name", 1000000 + s, 1700000000}));
    EXPECT_LT(std::filesystem::file_size(path), LeaderboardStore::kMaxFileSize / 16);
}

// Temporary files that interrupted writes left beside the file are removed when it is first read;
// a young one (a write of another process still going on) and files of other names are kept.
TEST(LeaderboardStore, TemporaryFilesOfInterruptedWritesAreRemoved)
{
    testsupport::TempDir folder;
    const std::string path = folder.str() + "/leaderboards.plist";
    auto age = [](const std::string& file, int seconds) {
        struct timeval times[2];
        ::gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        return ::utimes(file.c_str(), times) == 0;
    };
    const std::string stale = folder.write("leaderboards.plist.tmp-a1B2c3", "half");
    const std::string young = folder.write("leaderboards.plist.tmp-d4E5f6", "in progress");
    const std::string other = folder.write("other.plist.tmp-a1B2c3", "not ours");
    ASSERT_TRUE(age(stale, 3600));
    ASSERT_TRUE(age(other, 3600));
    LeaderboardStore store(path);
    EXPECT_TRUE(store.scores("board").empty());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(young));
    EXPECT_TRUE(std::filesystem::exists(other));
}

} // namespace
