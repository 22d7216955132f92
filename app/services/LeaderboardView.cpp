#include "app/services/LeaderboardView.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "app/ui/OverlayImage.h"

namespace app::services {

namespace {

constexpr float kTitleDot = 3.0f;
constexpr float kLineDot = 2.0f;
// Line heights in points in the game's font.
constexpr float kTitleHeight = 44.0f;
constexpr float kLineHeight = 30.0f;
constexpr float kMargin = 16.0f;
constexpr float kLineGap = 8.0f;
constexpr float kCloseSize = 28.0f;
// Characters of the player's name shown.
constexpr size_t kNameLength = 12;

// A cross on a dark red square, the close button's picture.
std::shared_ptr<ui::OverlayImage> closePicture()
{
    constexpr size_t side = 14;
    host::DecodedImage image;
    image.width = side;
    image.height = side;
    image.sourceHasAlpha = true;
    image.premultiplied = true;
    image.pixels.reset(new unsigned char[side * side * 4]);
    for (size_t y = 0; y < side; y++) {
        for (size_t x = 0; x < side; x++) {
            unsigned char* pixel = image.pixels.get() + (y * side + x) * 4;
            const bool border = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            const bool cross = x >= 3 && x <= side - 4 && (x == y || x + 1 == y || x == side - 1 - y || x + 1 == side - 1 - y);
            const unsigned char colour[4] = {cross ? (unsigned char)255 : (unsigned char)150,
                                             cross ? (unsigned char)255 : (unsigned char)30,
                                             cross ? (unsigned char)255 : (unsigned char)30, 255};
            std::memcpy(pixel, border ? (const unsigned char[4]){255, 255, 255, 255} : colour, 4);
        }
    }
    return ui::OverlayImage::fromDecoded(std::move(image), 1.0f);
}

// The player's name cut to kNameLength characters, those the font lacks as '?'.
std::string playerName(const std::string& player, const ui::OverlayFont* font)
{
    std::string name = player.substr(0, kNameLength);
    for (char& c : name)
        if (!(font ? font->hasGlyph(c) : ui::OverlayTextView::hasGlyph(c)))
            c = '?';
    return name;
}

std::string scoreLine(size_t rank, const LeaderboardScore& score)
{
    std::string name = playerName(score.player, nullptr);
    name.resize(kNameLength, ' ');
    std::string position = std::to_string(rank) + ".";
    position.resize(4, ' ');
    return position + name + " " + std::to_string(score.value);
}

} // namespace

std::string LeaderboardView::title(const std::string& leaderboardId)
{
    // Ids are usually "<GAME>.<BOARD>" in capitals with underscores: the last part names the board.
    const size_t dot = leaderboardId.find_last_of('.');
    const std::string board = dot == std::string::npos ? leaderboardId : leaderboardId.substr(dot + 1);
    std::string words;
    bool wordStart = true;
    for (char c : board) {
        if (c == '_' || c == '-' || c == ' ') {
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
    return words.empty() ? std::string("Leaderboard") : words;
}

std::shared_ptr<LeaderboardView> LeaderboardView::create(const ui::OverlaySize& size, const std::string& leaderboardId,
                                                         const std::vector<LeaderboardScore>& scores,
                                                         std::shared_ptr<const ui::OverlayFont> font)
{
    std::shared_ptr<LeaderboardView> view(new LeaderboardView({0, 0, size.width, size.height}));
    view->m_font = std::move(font);
    view->build(leaderboardId, scores);
    return view;
}

void LeaderboardView::build(const std::string& leaderboardId, const std::vector<LeaderboardScore>& scores)
{
    setBackgroundColor({0, 0, 0, 0.6f});
    // Smaller text on small screens, down to one point per dot (a quarter of the font's size).
    for (float scale = 1.0f;; scale /= 2) {
        layOut(leaderboardId, scores, scale);
        const ui::OverlayRect frame = m_panel->frame();
        if ((frame.width <= size().width && frame.height <= size().height) || kLineDot * scale <= 1.0f)
            break;
        m_panel->removeFromSuperview();
        m_lines.clear();
        m_texts.clear();
    }
}

std::shared_ptr<ui::OverlayTextView> LeaderboardView::text(const std::string& text, bool title, float scale) const
{
    if (m_font)
        return std::make_shared<ui::OverlayTextView>(text, m_font, (title ? kTitleHeight : kLineHeight) * scale);
    return std::make_shared<ui::OverlayTextView>(text, (title ? kTitleDot : kLineDot) * scale,
                                                 title ? ui::OverlayColor{1, 0.85f, 0.3f, 1}
                                                       : ui::OverlayColor{1, 1, 1, 1});
}

void LeaderboardView::layOut(const std::string& leaderboardId, const std::vector<LeaderboardScore>& scores, float scale)
{
    const float margin = kMargin * scale;
    const float gap = kLineGap * scale;
    const float closeSize = std::max(16.0f, kCloseSize * scale);

    // Each line in columns: the title alone; rank, name and score for each score. The dot font's
    // characters are all one width, so its lines are single padded texts; the game's font sets
    // the name and score columns apart.
    std::vector<std::vector<std::string>> rows;
    rows.push_back({title(leaderboardId)});
    if (scores.empty())
        rows.push_back({"NO SCORES YET"});
    for (size_t i = 0; i < scores.size(); i++) {
        if (m_font)
            rows.push_back({std::to_string(i + 1) + ".", playerName(scores[i].player, m_font.get()),
                            std::to_string(scores[i].value)});
        else
            rows.push_back({scoreLine(i + 1, scores[i])});
    }

    std::vector<std::vector<std::shared_ptr<ui::OverlayTextView>>> views;
    std::vector<float> columns;
    for (size_t i = 0; i < rows.size(); i++) {
        std::vector<std::shared_ptr<ui::OverlayTextView>> row;
        std::string joined;
        for (size_t c = 0; c < rows[i].size(); c++) {
            row.push_back(text(rows[i][c], i == 0, scale));
            joined += (c ? " " : "") + rows[i][c];
            if (rows[i].size() > 1) {
                columns.resize(std::max(columns.size(), c + 1), 0.0f);
                columns[c] = std::max(columns[c], row.back()->frame().width);
            }
        }
        m_texts.push_back(joined);
        views.push_back(std::move(row));
    }

    float width = 0;
    float columnsWidth = 0;
    for (float column : columns)
        columnsWidth += column;
    if (!columns.empty())
        columnsWidth += gap * 2 * float(columns.size() - 1);
    float height = margin;
    for (size_t i = 0; i < views.size(); i++) {
        float x = margin;
        float lineHeight = 0;
        for (size_t c = 0; c < views[i].size(); c++) {
            const std::shared_ptr<ui::OverlayTextView>& view = views[i][c];
            const ui::OverlayRect frame = view->frame();
            // The last column (the scores) is right aligned.
            const float left = views[i].size() > 1 && c + 1 == views[i].size() ? x + columns[c] - frame.width : x;
            view->setFrame({left, height, frame.width, frame.height});
            if (views[i].size() > 1)
                x += columns[c] + gap * 2;
            else
                width = std::max(width, frame.width);
            lineHeight = std::max(lineHeight, frame.height);
            m_lines.push_back(view);
        }
        height += lineHeight + (i == 0 ? 2 * gap : gap);
    }
    width = std::max(width, columnsWidth);
    height = std::max(height + margin - gap, closeSize + margin);
    width += 3 * margin + closeSize;

    const ui::OverlaySize whole = size();
    m_panel = std::make_shared<ui::OverlayView>(
        ui::OverlayRect{std::max(0.0f, (whole.width - width) / 2), std::max(0.0f, (whole.height - height) / 2), width, height});
    m_panel->setBackgroundColor({0.12f, 0.16f, 0.3f, 0.95f});
    addSubview(m_panel);
    for (const auto& line : m_lines)
        m_panel->addSubview(line);

    m_closeButton = std::make_shared<ui::OverlayButton>(
        ui::OverlayRect{width - margin / 2 - closeSize, margin / 2, closeSize, closeSize});
    m_closeButton->setBackgroundImage(closePicture());
    // The view is owned by its superview; the action must not keep it alive.
    LeaderboardView* self = this;
    m_closeButton->setAction([self] { self->close(); });
    m_panel->addSubview(m_closeButton);
}

std::vector<std::string> LeaderboardView::lines() const
{
    return m_texts;
}

void LeaderboardView::close()
{
    removeFromSuperview();
}

} // namespace app::services
