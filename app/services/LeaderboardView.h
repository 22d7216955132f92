#pragma once
// The leaderboard of the local game services as an overlay view over the whole game: a dimmed
// backdrop that keeps touches from the game while it shows, a panel with the leaderboard's readable
// title, one line per score (rank, player's name and score, best first, or "NO SCORES YET") and a
// close button in the panel's top right corner, which takes the view out of the tree. Written in
// the game's font when one is given, else in the built-in dot font. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/services/LeaderboardStore.h"
#include "app/ui/OverlayButton.h"
#include "app/ui/OverlayFont.h"
#include "app/ui/OverlayTextView.h"
#include "app/ui/OverlayView.h"

namespace app::services {

class LeaderboardView : public ui::OverlayView {
public:
    // A view covering size (points) listing the scores of the leaderboard.
    // With the game's font the lines are written in it (rank, name and score in columns), without
    // in the built-in dot font.
    static std::shared_ptr<LeaderboardView> create(const ui::OverlaySize& size, const std::string& leaderboardId,
                                                   const std::vector<LeaderboardScore>& scores,
                                                   std::shared_ptr<const ui::OverlayFont> font = nullptr);

    // The board's readable name shown as its title: the last dot-separated part of the id, its
    // underscores and dashes as spaces, each word capitalised ("MEADOWDASH.BEST_DISTANCE" gives
    // "Best Distance"); "Leaderboard" when the id has no such part.
    static std::string title(const std::string& leaderboardId);
    // The text of each line, title first (columns joined by a blank).
    std::vector<std::string> lines() const;
    ui::OverlayButton* closeButton() const { return m_closeButton.get(); }
    ui::OverlayView* panel() const { return m_panel.get(); }
    // What the close button does: the view leaves the tree.
    void close();

    // The backdrop takes every touch that begins on it, so nothing reaches the game beneath.
    bool takesTouches() const override { return true; }

private:
    explicit LeaderboardView(const ui::OverlayRect& frame) : OverlayView(frame) {}
    void build(const std::string& leaderboardId, const std::vector<LeaderboardScore>& scores);
    // The panel and its lines at scale times the normal dot sizes and spacing.
    void layOut(const std::string& leaderboardId, const std::vector<LeaderboardScore>& scores, float scale);

    std::shared_ptr<ui::OverlayView> m_panel;
    std::shared_ptr<ui::OverlayButton> m_closeButton;
    // One text view, in the font or the dot font, title or not.
    std::shared_ptr<ui::OverlayTextView> text(const std::string& text, bool title, float scale) const;

    std::shared_ptr<const ui::OverlayFont> m_font;
    std::vector<std::shared_ptr<ui::OverlayTextView>> m_lines;
    std::vector<std::string> m_texts;
};

} // namespace app::services
