/*
 * Draws a modal dialog over the whole overlay: a dimmed backdrop, then a panel with a title, the
 * message wrapped into lines and a row of pill buttons. create stores the request, the answer
 * callback and the font before the first layout. layOut reads those three, picks the scale the
 * panel fits at, and rebuilds every view, again on each resize. A button tap or dismiss goes
 * through answer, which runs once: it takes the view out of the tree and posts the button index to
 * the main-thread queue.
 */
#include "app/services/AlertView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ui/OverlayPanel.h"
#include "host/system/MainThreadQueue.h"

namespace app::services {

namespace {

// Sizes in the game's design points (times the scale the dialog is drawn at).
constexpr float kTitleHeight = 44.0f;
constexpr float kMessageHeight = 32.0f;
constexpr float kMessageWidth = 560.0f;
constexpr float kLineGap = 6.0f;
constexpr float kButtonWidth = 200.0f;
constexpr float kButtonHeight = 76.0f;
constexpr float kButtonLabelHeight = 40.0f;
constexpr float kButtonGap = 40.0f;
constexpr float kMessageToButtons = 36.0f;

} // namespace

std::shared_ptr<AlertView> AlertView::create(const ui::OverlaySize& size, const host::AlertRequest& request,
                                             Answer answer, std::shared_ptr<const ui::OverlayFont> font)
{
    // The view spans the whole overlay, so its dimmer lies over everything behind the panel.
    std::shared_ptr<AlertView> view(new AlertView({0, 0, size.width, size.height}));
    view->m_request = request;
    view->m_answer = std::move(answer);
    view->m_font = std::move(font);
    view->setBackgroundColor(ui::kPanelDimmer);
    view->layOut();
    return view;
}

std::vector<std::string> AlertView::wrap(float width, float height) const
{
    // Without a font, a line is measured by making its text view and reading that view's width.
    auto measure = [&](const std::string& line) {
        return m_font ? m_font->measure(line, height) : ui::panelText(line, nullptr, height)->frame().width;
    };
    std::vector<std::string> lines;
    const std::string& message = m_request.message;
    size_t start = 0;
    // Using <= means the text after a final '\n' still makes a line. An empty message gives one
    // empty line.
    while (start <= message.size()) {
        const size_t end = message.find('\n', start);
        const std::string paragraph = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Words are cut at single blanks, so that a run of blanks stays as it is within a line.
        std::string line;
        size_t at = 0;
        while (at <= paragraph.size()) {
            const size_t blank = paragraph.find(' ', at);
            const std::string word = paragraph.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            // Filling is greedy, and a line's first word is always kept even when it is wider than
            // width. For example, at width 100 with words of 60 each, "aa bb" measures over 100,
            // so "aa" is pushed and "bb" starts the next line. Empty words never force a break.
            if (!line.empty() && !word.empty() && measure(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            if (blank == std::string::npos)
                break;
            at = blank + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void AlertView::layOut()
{
    // layOut runs again on every resize, so the previous panel and buttons are dropped first.
    if (m_panel)
        m_panel->removeFromSuperview();
    m_panel.reset();
    m_buttons.clear();

    struct Made {
        std::shared_ptr<ui::OverlayTextView> title;
        std::vector<std::shared_ptr<ui::OverlayTextView>> message;
        std::vector<std::string> lines;
        std::vector<std::shared_ptr<ui::OverlayTextView>> labels;
        ui::OverlaySize button;
        float messageHeight = 0;
        ui::PanelGeometry geometry;
    };
    const size_t buttons = m_request.buttons.size();
    // panelScale measures the panel at a scale through make. make then runs once more at the
    // chosen scale, so the views that are kept match that scale.
    auto make = [&](float scale) {
        Made made;
        made.title = ui::panelText(m_request.title, m_font, kTitleHeight * scale);
        made.lines = wrap(kMessageWidth * scale, kMessageHeight * scale);
        float width = kMessageWidth * scale;
        for (const std::string& line : made.lines) {
            made.message.push_back(ui::panelText(line, m_font, kMessageHeight * scale));
            const ui::OverlayRect frame = made.message.back()->frame();
            width = std::max(width, frame.width);
            // Each line takes at least the nominal message height plus a gap, so short or empty
            // lines keep the spacing. The placing loop below advances by the same amounts.
            made.messageHeight += std::max(frame.height, kMessageHeight * scale) + kLineGap * scale;
        }
        // Each button a finger's target at every scale, wide enough for its label.
        made.button = {std::max(kButtonWidth * scale, ui::OverlayButton::kMinimumTouchSide),
                       std::max(kButtonHeight * scale, ui::OverlayButton::kMinimumTouchSide)};
        for (const std::string& label : m_request.buttons) {
            made.labels.push_back(ui::panelText(label, m_font, kButtonLabelHeight * scale));
            // Every button takes the widest label plus one button height of padding. For example,
            // at scale 1 a 230-wide label makes each button 306 wide instead of 200.
            made.button.width = std::max(made.button.width, made.labels.back()->frame().width + made.button.height);
        }
        // The row is n buttons plus n-1 gaps, and 0 with no buttons. For example, two 200-wide
        // buttons at scale 1 make 440, so the 560 message width sets the content width.
        const float row = float(buttons) * made.button.width + float(buttons > 0 ? buttons - 1 : 0) * kButtonGap * scale;
        const ui::OverlaySize content{std::max(width, row), made.messageHeight + kMessageToButtons * scale + made.button.height};
        const ui::OverlayRect title = made.title->frame();
        made.geometry = ui::panelGeometry({title.width, title.height}, content, scale, 0);
        return made;
    };
    const ui::OverlaySize whole = size();
    const float scale = ui::panelScale(whole, [&](float at) { return make(at).geometry.size; });
    Made made = make(scale);
    const ui::PanelGeometry& geometry = made.geometry;
    m_panel = ui::makePanelView(geometry, scale, made.title, whole);
    m_messageLines = made.lines;

    float y = geometry.content.y;
    for (const std::shared_ptr<ui::OverlayTextView>& line : made.message) {
        const ui::OverlayRect frame = line->frame();
        line->setFrame({std::floor(geometry.content.x + (geometry.content.width - frame.width) / 2), std::floor(y),
                        frame.width, frame.height});
        line->setUserInteractionEnabled(false);
        m_panel->addSubview(line);
        y += std::max(frame.height, kMessageHeight * scale) + kLineGap * scale;
    }

    // The buttons start below the same messageHeight that make measured, so they never overlap the
    // last line.
    y = geometry.content.y + made.messageHeight + kMessageToButtons * scale;
    const float row = float(buttons) * made.button.width + float(buttons > 0 ? buttons - 1 : 0) * kButtonGap * scale;
    float x = geometry.content.x + (geometry.content.width - row) / 2;
    const int cancel = m_request.cancelButton;
    // The actions hold the view only weakly, so buttons owned by its own panel do not keep it
    // alive.
    std::weak_ptr<OverlayView> weak = weak_from_this();
    for (size_t i = 0; i < buttons; i++) {
        auto button = std::make_shared<ui::OverlayButton>(
            ui::OverlayRect{std::floor(x), std::floor(y), made.button.width, made.button.height});
        button->setBackgroundImage(
            ui::pillPicture(made.button, int(i) == cancel ? ui::kPanelGrey : ui::kPanelGreen));
        // The label sits on the pill's face, above its lip.
        const std::shared_ptr<ui::OverlayTextView>& label = made.labels[i];
        const ui::OverlayRect frame = label->frame();
        label->setFrame({std::floor((made.button.width - frame.width) / 2),
                         std::floor((made.button.height * 0.92f - frame.height) / 2), frame.width, frame.height});
        label->setUserInteractionEnabled(false);
        button->addSubview(label);
        const int index = int(i);
        button->setAction([weak, index] {
            if (auto view = std::static_pointer_cast<AlertView>(weak.lock()))
                view->answer(index);
        });
        m_panel->addSubview(button);
        m_buttons.push_back(button);
        x += made.button.width + kButtonGap * scale;
    }
    addSubview(m_panel);
}

void AlertView::answer(int buttonIndex)
{
    // A second tap, or a dismiss after a tap, does nothing.
    if (m_answered)
        return;
    m_answered = true;
    // keep holds the view through removeFromSuperview, which may drop the view's other owners
    // while this method still runs.
    std::shared_ptr<OverlayView> keep = shared_from_this();
    removeFromSuperview();
    // As the system dialog's, the answer arrives from the main-thread queue.
    if (Answer answer = std::move(m_answer))
        host::postToMainThread([answer, buttonIndex] { answer(buttonIndex); });
}

bool AlertView::dismiss()
{
    if (m_answered)
        return false;
    const int buttons = static_cast<int>(m_request.buttons.size());
    // A cancel index out of range falls back to the first button, and with no buttons the answer
    // is still 0. It returns false only once the dialog has already been answered.
    answer(m_request.cancelButton >= 0 && m_request.cancelButton < buttons ? m_request.cancelButton : 0);
    return true;
}

void AlertView::overlayDidResize(const ui::OverlaySize& size)
{
    setFrame({0, 0, size.width, size.height});
    layOut();
}

} // namespace app::services
