#include "app/services/LeaderboardView.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/ui/OverlayImage.h"

namespace app::services {

namespace {

constexpr float kTitleDot = 3.0f;
constexpr float kLineDot = 2.0f;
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

std::string scoreLine(size_t rank, const LeaderboardScore& score)
{
    std::string name = score.player.substr(0, kNameLength);
    for (char& c : name)
        if (!ui::OverlayTextView::hasGlyph(c))
            c = '?';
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
                                                         const std::vector<LeaderboardScore>& scores)
{
    std::shared_ptr<LeaderboardView> view(new LeaderboardView({0, 0, size.width, size.height}));
    view->build(leaderboardId, scores);
    return view;
}

void LeaderboardView::build(const std::string& leaderboardId, const std::vector<LeaderboardScore>& scores)
{
    setBackgroundColor({0, 0, 0, 0.6f});
    // Smaller dots on small screens, down to one point per dot.
    for (float scale = 1.0f;; scale /= 2) {
        layOut(leaderboardId, scores, scale);
        const ui::OverlayRect frame = m_panel->frame();
        if ((frame.width <= size().width && frame.height <= size().height) || kLineDot * scale <= 1.0f)
            break;
        m_panel->removeFromSuperview();
        m_lines.clear();
    }
}

void LeaderboardView::layOut(const std::string& leaderboardId, const std::vector<LeaderboardScore>& scores, float scale)
{
    const float margin = kMargin * scale;
    const float gap = kLineGap * scale;
    const float closeSize = std::max(16.0f, kCloseSize * scale);

    std::vector<std::string> texts;
    texts.push_back(title(leaderboardId));
    if (scores.empty())
        texts.push_back("NO SCORES YET");
    for (size_t i = 0; i < scores.size(); i++)
        texts.push_back(scoreLine(i + 1, scores[i]));

    float width = 0;
    float height = margin;
    for (size_t i = 0; i < texts.size(); i++) {
        auto line = std::make_shared<ui::OverlayTextView>(texts[i], (i == 0 ? kTitleDot : kLineDot) * scale,
                                                          i == 0 ? ui::OverlayColor{1, 0.85f, 0.3f, 1}
                                                                 : ui::OverlayColor{1, 1, 1, 1});
        width = std::max(width, line->frame().width);
        line->setFrame({margin, height, line->frame().width, line->frame().height});
        height += line->frame().height + (i == 0 ? 2 * gap : gap);
        m_lines.push_back(std::move(line));
    }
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
    std::vector<std::string> texts;
    for (const auto& line : m_lines)
        texts.push_back(line->text());
    return texts;
}

void LeaderboardView::close()
{
    removeFromSuperview();
}

} // namespace app::services
