#include "app/services/LeaderboardView.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/OverlayFont.h"
#include "tests/app/ui/OverlayTestSupport.h"

namespace {

using app::services::LeaderboardScore;
using app::services::LeaderboardView;

class LeaderboardViewTest : public overlaytest::OverlayTest {};

// The leaderboard lists its scores best first under its title, keeps touches from the game while
// it shows, and closes with its close button or a tap beside its board.
TEST_F(LeaderboardViewTest, ListsTheScoresHoldsTheGameAndClosesWithItsButtonOrATapBeside)
{
    const std::vector<LeaderboardScore> scores = {{"Pip", 321, 1}, {"a name far too long for it", 45, 2}};
    std::shared_ptr<LeaderboardView> board = LeaderboardView::create(overlay->pointSize(), "dash", scores);
    EXPECT_EQ(board->lines(), (std::vector<std::string>{"Dash", "1.  Pip          321",
                                                        "2.  a name far t 45"}));
    overlay->addSubview(board);
    drawFrame();
    // Dimmed game around the panel; the board's violet inside it, over its lower edge.
    const app::ui::OverlayRect panel = board->panel()->frame();
    ASSERT_GT(panel.width, 0);
    ASSERT_LE(panel.x + panel.width, float(kWidth));
    const overlaytest::Pixel beside = pixel(int(panel.x + 4), int(panel.y + panel.height - 4));
    EXPECT_LT(beside[0], 60);
    EXPECT_GT(beside[2], beside[0]);
    const overlaytest::Pixel inside = pixel(int(panel.x + panel.width / 2), int(panel.y + panel.height - 24));
    EXPECT_GT(inside[2], 100);
    EXPECT_GT(inside[2], inside[0]);
    EXPECT_GT(inside[0], inside[1]);

    // A tap on the board stays with the leaderboard and leaves it open.
    tap(0, panel.x + panel.width / 2, panel.y + panel.height - 24);
    EXPECT_EQ(board->superview(), &overlay->rootView());
    // A tap beside the board closes it; the game gets nothing of it.
    tap(0, 2, 2);
    EXPECT_EQ(board->superview(), nullptr);
    EXPECT_TRUE(game->began.empty());

    // Shown again: the close button, at the board's top right corner, closes it too.
    overlay->addSubview(board);
    const app::ui::OverlayRect close = board->closeButton()->frame();
    tap(0, panel.x + close.x + close.width / 2, panel.y + close.y + close.height / 2);
    EXPECT_EQ(board->superview(), nullptr);
    EXPECT_TRUE(game->began.empty());
    tap(0, 2, 2);
    EXPECT_EQ(game->began.size(), 1u);
}

TEST_F(LeaderboardViewTest, AnEmptyLeaderboardSaysSo)
{
    std::shared_ptr<LeaderboardView> board = LeaderboardView::create(overlay->pointSize(), "dash", {});
    EXPECT_EQ(board->lines(), (std::vector<std::string>{"Dash", "NO SCORES YET"}));
}

// Given the game's font, the board writes in it: rank, name and score in columns, the title in
// the font's smoothed lettering at a readable size rather than the small square dots.
TEST_F(LeaderboardViewTest, WritesInTheGamesFont)
{
    const std::shared_ptr<app::ui::OverlayFont> font =
        app::ui::OverlayFont::load(QUORVEL_SAMPLE_GAME_DIR "/data/fonts/RZModelFont_ID10.fnt");
    ASSERT_TRUE(font) << "the sample game's font";
    EXPECT_TRUE(font->hasGlyph('p'));
    EXPECT_FALSE(font->hasGlyph('\xC3'));
    const std::vector<LeaderboardScore> scores = {{"Pip", 321, 1}, {"a name far too long for it", 45, 2}};
    std::shared_ptr<LeaderboardView> board = LeaderboardView::create(overlay->pointSize(), "GAME.DASH", scores, font);
    EXPECT_EQ(board->lines(), (std::vector<std::string>{"Dash", "1. Pip 321", "2. a name far t 45"}));
    overlay->addSubview(board);
    drawFrame();
    const app::ui::OverlayRect panel = board->panel()->frame();
    ASSERT_LE(panel.x + panel.width, float(kWidth));
    ASSERT_LE(panel.y + panel.height, float(kHeight));

    // The title's band: the upper three eighths of the panel, left of the close button.
    const app::ui::OverlayRect close = board->closeButton()->frame();
    std::set<int> shades;
    int top = kHeight;
    int bottom = -1;
    for (int y = int(panel.y); y < int(panel.y + panel.height * 3 / 8); y++)
        for (int x = int(panel.x); x < int(panel.x + close.x); x++) {
            const overlaytest::Pixel p = pixel(x, y);
            shades.insert(p[0]);
            if (p[0] > 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    // Smoothed edges give many shades; the dots give the panel's and the text's colour only.
    EXPECT_GT(shades.size(), 12u);
    // The title at a readable size: capitals at least 13 pixels tall on this small view.
    EXPECT_GE(bottom - top + 1, 13) << "from row " << top << " to " << bottom;
    // A font that cannot be read is no font: the board then writes in the dots.
    EXPECT_EQ(app::ui::OverlayFont::load(QUORVEL_SAMPLE_GAME_DIR "/data/fonts/no such font.fnt"), nullptr);
}

// The title is the board's name read from its id, not the raw id.
TEST_F(LeaderboardViewTest, TheTitleIsTheBoardsReadableName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"MEADOWDASH.DISTANCE", "Distance"},
        {"com.example.game.BEST_RUN", "Best Run"},
        {"coins-collected", "Coins Collected"},
        {"__weird__ID__", "Weird Id"},
        {"GAME.", "Leaderboard"},
        {"", "Leaderboard"},
    };
    for (const auto& [id, title] : cases)
        EXPECT_EQ(LeaderboardView::title(id), title) << id;
}

} // namespace
