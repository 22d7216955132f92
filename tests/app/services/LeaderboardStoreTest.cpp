#include "app/services/LeaderboardStore.h"

#include <filesystem>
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
        if (c.movedAside)
            EXPECT_EQ(testsupport::readFile(path + ".damaged"), c.contents);
        ASSERT_TRUE(store.report("board", {"Pip", 40, 1}));
        LeaderboardStore reread(path);
        EXPECT_EQ(reread.scores("board").size(), c.kept + 1);
        EXPECT_EQ(reread.scores("board").front().value, 40);
    }
}

} // namespace
