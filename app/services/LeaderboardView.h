#pragma once
// The leaderboard of the local game services as a modal overlay view over the whole game, drawn as
// the game's own overlay panels are (app/ui/OverlayPanel): the game dimmed behind, a board with the
// leaderboard's readable title on a ribbon across its top edge, one line per score (rank, player's
// name and score, best first, or "NO SCORES YET") and a round close button at the board's top right
// corner. It keeps every touch from the game while it shows; its close button, a tap beside the
// board and Escape take it out of the tree. It is sized in the game's scale on the view, smaller
// when that would not fit, its close button never under a finger's size, and it lays itself out
// again when the window is resized. Written in the game's font when one is given, else in the
// built-in dot font. Main thread only.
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
    // The board with its title ribbon (the close button is its subview).
    ui::OverlayView* panel() const { return m_panel.get(); }
    // What the close button does: the view leaves the tree.
    void close();

    // The whole view takes the touches: nothing reaches the game beneath, and a tap that begins
    // and ends beside the board closes it.
    bool takesTouches() const override { return true; }
    bool isModal() const override { return true; }
    bool dismiss() override;
    void touchBegan(ui::OverlayPoint point) override;
    void touchEnded(ui::OverlayPoint point) override;
    void touchCancelled() override { m_tapBeside = false; }
    void overlayDidResize(const ui::OverlaySize& size) override;

private:
    explicit LeaderboardView(const ui::OverlayRect& frame) : OverlayView(frame) {}
    // Builds the board and its lines for the view's size.
    void layOut();
    // Whether point (in this view's space) lies on the board or its ribbon.
    bool onBoard(ui::OverlayPoint point) const;

    std::string m_leaderboardId;
    std::vector<LeaderboardScore> m_scores;
    std::shared_ptr<const ui::OverlayFont> m_font;

    std::shared_ptr<ui::OverlayView> m_panel;
    std::shared_ptr<ui::OverlayButton> m_closeButton;
    // The part of the panel's frame the board and the ribbon cover, in the panel's space.
    ui::OverlayRect m_board;
    ui::OverlayRect m_ribbon;
    std::vector<std::string> m_texts;
    bool m_tapBeside = false;
};

} // namespace app::services
