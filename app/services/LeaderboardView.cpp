/*
 * Shows one leaderboard as a modal overlay: a dimmed view covering the whole overlay, holding a
 * panel whose ribbon carries a title made from the leaderboard id and whose board lists rank, name
 * and score for each score. layOut rebuilds everything from the stored scores and the current
 * size. It first finds the scale at which the panel fits, then builds and places the text views
 * and a round close button; it runs at creation and again on every resize. The view removes itself
 * from its superview when the close button is tapped, when a tap both begins and ends off the
 * board, or on dismiss. lines() returns the heading and each row's text as laid out.
 */
#include "app/services/LeaderboardView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "app/ui/OverlayImageView.h"
#include "app/ui/OverlayPanel.h"

namespace app::services {

namespace {

// Sizes in the game's design points (times the scale the board is drawn at).
// Line heights.
constexpr float kTitleHeight = 44.0f;
constexpr float kLineHeight = 34.0f;
constexpr float kLineGap = 10.0f;
constexpr float kMinimumWidth = 376.0f;
// This is the close button's side at scale 1. At small scales it is raised to
// OverlayButton::kMinimumTouchSide.
constexpr float kCloseSize = 72.0f;
// Characters of the player's name shown.
constexpr size_t kNameLength = 12;

// The player's name cut to kNameLength characters, those the font lacks as '?'.
std::string playerName(const std::string& player, const ui::OverlayFont* font)
{
    // The name is cut before the glyph test. Each char the font lacks (the dot font when font is
    // null) becomes one '?'.
    std::string name = player.substr(0, kNameLength);
    for (char& c : name)
        if (!(font ? font->hasGlyph(c) : ui::OverlayTextView::hasGlyph(c)))
            c = '?';
    return name;
}

std::string scoreLine(size_t rank, const LeaderboardScore& score)
{
    // This is used only when there is no game font, so the dot font's glyphs are the ones tested.
    std::string name = playerName(score.player, nullptr);
    // The dot font's characters are all one width, so padding the name to kNameLength lines up the
    // scores in every row.
    name.resize(kNameLength, ' ');
    std::string position = std::to_string(rank) + ".";
    // The rank is padded to four characters. For example, rank 2, player "Ann" and score 150 give
    // "2." plus two spaces, then "Ann", then ten spaces, then "150".
    position.resize(4, ' ');
    return position + name + " " + std::to_string(score.value);
}

} // namespace

std::string LeaderboardView::title(const std::string& leaderboardId)
{
    // Ids are usually "<GAME>.<BOARD>" in capitals with underscores: the last part names the board.
    const size_t dot = leaderboardId.find_last_of('.');
    // Example: "GAME.HIGH_SCORES" keeps "HIGH_SCORES", and the loop turns it into "High Scores".
    const std::string board = dot == std::string::npos ? leaderboardId : leaderboardId.substr(dot + 1);
    std::string words;
    bool wordStart = true;
    for (char c : board) {
        if (c == '_' || c == '-' || c == ' ') {
            // A run of separators, or separators at the start, adds at most one space.
            if (!words.empty() && words.back() != ' ')
                words += ' ';
            wordStart = true;
            continue;
        }
        const unsigned char u = static_cast<unsigned char>(c);
        words += wordStart ? static_cast<char>(std::toupper(u)) : static_cast<char>(std::tolower(u));
        wordStart = false;
    }
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    // An empty id, an id of separators only, or an id ending in '.' is titled "Leaderboard".
    return words.empty() ? std::string("Leaderboard") : words;
}

std::shared_ptr<LeaderboardView> LeaderboardView::create(const ui::OverlaySize& size, const std::string& leaderboardId,
                                                         const std::vector<LeaderboardScore>& scores,
                                                         std::shared_ptr<const ui::OverlayFont> font)
{
    // The view spans the whole overlay, so the dimmer covers the game and taps beside the board
    // reach this view.
    std::shared_ptr<LeaderboardView> view(new LeaderboardView({0, 0, size.width, size.height}));
    view->m_leaderboardId = leaderboardId;
    view->m_scores = scores;
    view->m_font = std::move(font);
    view->setBackgroundColor(ui::kPanelDimmer);
    view->layOut();
    return view;
}

void LeaderboardView::layOut()
{
    // Each layout starts from nothing, so a resize never leaves an earlier panel behind.
    if (m_panel)
        m_panel->removeFromSuperview();
    m_panel.reset();
    m_closeButton.reset();
    m_texts.clear();

    // Each line in columns: rank, name and score for each score. The dot font's characters are
    // all one width, so its lines are single padded texts; the game's font sets the name and score
    // columns apart.
    std::vector<std::vector<std::string>> rows;
    if (m_scores.empty())
        rows.push_back({"NO SCORES YET"});
    for (size_t i = 0; i < m_scores.size(); i++) {
        // With the game's font, each row is three separate texts so that the columns can be set
        // apart by measured widths.
        if (m_font)
            rows.push_back({std::to_string(i + 1) + ".", playerName(m_scores[i].player, m_font.get()),
                            std::to_string(m_scores[i].value)});
        else
            rows.push_back({scoreLine(i + 1, m_scores[i])});
    }
    const std::string heading = title(m_leaderboardId);

    struct Made {
        std::shared_ptr<ui::OverlayTextView> heading;
        std::vector<std::vector<std::shared_ptr<ui::OverlayTextView>>> rows;
        std::vector<float> columns;
        ui::OverlaySize lines;
        ui::PanelGeometry geometry;
    };
    // make builds and measures every text at one scale. panelScale calls it for trial scales, and
    // it is called once more at the chosen scale.
    auto make = [&](float scale) {
        Made made;
        made.heading = ui::panelText(heading, m_font, kTitleHeight * scale);
        for (const std::vector<std::string>& row : rows) {
            std::vector<std::shared_ptr<ui::OverlayTextView>> views;
            float height = 0;
            for (size_t c = 0; c < row.size(); c++) {
                views.push_back(ui::panelText(row[c], m_font, kLineHeight * scale));
                const ui::OverlayRect frame = views.back()->frame();
                height = std::max(height, frame.height);
                if (row.size() > 1) {
                    made.columns.resize(std::max(made.columns.size(), c + 1), 0.0f);
                    made.columns[c] = std::max(made.columns[c], frame.width);
                } else {
                    made.lines.width = std::max(made.lines.width, frame.width);
                }
            }
            // Gaps fall only between rows. For example, three rows 34 tall at scale 1 give 3 × 34
            // + 2 × 10 = 122.
            made.lines.height += height + (made.rows.empty() ? 0.0f : kLineGap * scale);
            made.rows.push_back(std::move(views));
        }
        float columns = 0;
        for (float column : made.columns)
            columns += column;
        if (!made.columns.empty())
            columns += 2 * kLineGap * scale * float(made.columns.size() - 1);
        made.lines.width = std::max({made.lines.width, columns, kMinimumWidth * scale});
        const ui::OverlayRect title = made.heading->frame();
        // The close button is a finger's target at every scale.
        made.geometry = ui::panelGeometry({title.width, title.height}, made.lines, scale,
                                          std::max(ui::OverlayButton::kMinimumTouchSide, kCloseSize * scale));
        return made;
    };
    // The board at the game's scale, or smaller when that would not fit the view.
    const ui::OverlaySize whole = size();
    const float scale = ui::panelScale(whole, [&](float at) { return make(at).geometry.size; });
    Made made = make(scale);
    const ui::PanelGeometry& geometry = made.geometry;
    // The board and ribbon rectangles are kept in the panel's coordinates for onBoard's hit test.
    m_board = geometry.board;
    m_ribbon = geometry.ribbon;
    m_panel = ui::makePanelView(geometry, scale, made.heading, whole);
    // m_texts lists the heading first, then each row as one string.
    m_texts.push_back(heading);

    float y = geometry.content.y;
    for (size_t i = 0; i < made.rows.size(); i++) {
        const auto& row = made.rows[i];
        float x = geometry.content.x;
        float lineHeight = 0;
        std::string joined;
        for (size_t c = 0; c < row.size(); c++) {
            const ui::OverlayRect frame = row[c]->frame();
            // The last column (the scores) is right aligned; a line alone is centred.
            const float at = row.size() == 1             ? geometry.content.x + (geometry.content.width - frame.width) / 2
                             : c + 1 == row.size() ? x + made.columns[c] - frame.width
                                                   : x;
            // Positions are floored to whole points. Widths and heights stay as measured.
            row[c]->setFrame({std::floor(at), std::floor(y), frame.width, frame.height});
            if (row.size() > 1)
                x += made.columns[c] + 2 * kLineGap * scale;
            lineHeight = std::max(lineHeight, frame.height);
            m_panel->addSubview(row[c]);
            // For a dot-font row this is its padded line; for the game's font it is the three
            // columns joined by single spaces.
            joined += (c ? " " : "") + rows[i][c];
        }
        m_texts.push_back(joined);
        y += lineHeight + kLineGap * scale;
    }

    m_closeButton = std::make_shared<ui::OverlayButton>(geometry.cornerButton);
    m_closeButton->setBackgroundImage(ui::roundClosePicture(geometry.cornerButton.width, ui::kPanelPink));
    // The view is owned by its superview; the action must not keep it alive.
    LeaderboardView* self = this;
    m_closeButton->setAction([self] { self->close(); });
    m_panel->addSubview(m_closeButton);
    addSubview(m_panel);
}

bool LeaderboardView::onBoard(ui::OverlayPoint point) const
{
    if (!m_panel)
        return false;
    const ui::OverlayRect panel = m_panel->frame();
    // The point is moved into the panel's coordinates, where the board and ribbon rectangles were
    // recorded.
    const ui::OverlayPoint local{point.x - panel.x, point.y - panel.y};
    return m_board.contains(local) || m_ribbon.contains(local);
}

void LeaderboardView::touchBegan(ui::OverlayPoint point)
{
    m_tapBeside = !onBoard(point);
}

void LeaderboardView::touchEnded(ui::OverlayPoint point)
{
    // The view closes only when the touch both begins and ends off the board, so a drag into or
    // out of the board leaves it open.
    const bool beside = m_tapBeside && !onBoard(point);
    m_tapBeside = false;
    if (beside)
        close();
}

bool LeaderboardView::dismiss()
{
    // When the view is not shown, false tells the caller that nothing was dismissed.
    if (!superview())
        return false;
    close();
    return true;
}

void LeaderboardView::overlayDidResize(const ui::OverlaySize& size)
{
    // The frame takes the new size first, because layOut reads size().
    setFrame({0, 0, size.width, size.height});
    layOut();
}

std::vector<std::string> LeaderboardView::lines() const
{
    return m_texts;
}

void LeaderboardView::close()
{
    // This gives up the superview's reference to the view.
    removeFromSuperview();
}

} // namespace app::services
