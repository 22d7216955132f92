// The key a misspelt text of the data most likely meant, for the lines that say what to write.
#include "game/model/RZNearestKey.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(RZNearestKey, FindsTheCloseKeyAndNoneWhenNothingIsClose)
{
    const std::vector<std::string> destroy = {"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision",
                                              "kDestroyAllCollision"};
    const std::vector<std::string> menu = {"kStartButton", "kStartCheckpointButton", "kInfoButton", "kShareButton"};
    const std::vector<std::string> enumeration = {"visible", "selectedStringValue"};
    struct Case {
        const char* written;
        const std::vector<std::string>* keys;
        int nearest;
    };
    const Case cases[] = {
        {"kDestroyOnCollision", &destroy, 1},       // two letters more
        {"KDESTROYNO", &destroy, 0},                // case aside, the same
        {"selectedStringVaule", &enumeration, 1},   // two neighbours swapped: one edit
        {"kStartButon", &menu, 0},                  // nearer to the first than to the share button
        {"kPlayButton", &menu, -1},                 // four edits from the nearest: too far
        {"value", &enumeration, -1},
        {"", &menu, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rzNearestKey(c.written, *c.keys), c.nearest) << c.written;
    EXPECT_EQ(rzQuotedKeys(menu, 2), "\"kInfoButton\", \"kStartButton\", \"kStartCheckpointButton\", \"kShareButton\"");
    EXPECT_EQ(rzQuotedKeys(menu, -1), "\"kStartButton\", \"kStartCheckpointButton\", \"kInfoButton\", \"kShareButton\"");
    // What to write instead: the nearest first and marked, or the keys as they are.
    EXPECT_EQ(rzChoicesFor("kInfoButon", menu),
              "\"kInfoButton\" (the nearest), \"kStartButton\", \"kStartCheckpointButton\", \"kShareButton\"");
    EXPECT_EQ(rzChoicesFor("kPlayButton", menu), rzQuotedKeys(menu));
    // Every close key, the closest first: a misspelt class name is near two of the registry's.
    const std::vector<std::string> classes = {"RZModelObjectVector", "RZModelObjectButtonPowerup", "RZModelObjectButton",
                                              "RZModelSound"};
    EXPECT_EQ(rzNearKeys("RZModelObjectButon", classes), (std::vector<int>{2, 0}));
    EXPECT_EQ(rzNearKeys("kPlayButton", menu), std::vector<int>{});
}

} // namespace
