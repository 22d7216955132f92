#pragma once
// A dialog of the game's own, for when no system dialog can be shown (OverlayAlertPresenter): a
// modal overlay view drawn as the game's overlay panels are (app/ui/OverlayPanel), the request's
// title on the ribbon, its message in lines that fit the board, and a row of buttons, one per
// answer in the request's order (the cancel button grey, the others green). It keeps every touch
// from the game while it shows. A button answers with its index and takes the dialog away; Escape
// answers as the cancel button does. It answers once, and lays itself out again when the window
// is resized. Written in the game's font when one is given, else in the built-in dot font. Main
// thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/OverlayButton.h"
#include "app/ui/OverlayFont.h"
#include "app/ui/OverlayTextView.h"
#include "app/ui/OverlayView.h"
#include "host/services/AlertPresenter.h"

namespace app::services {

class AlertView : public ui::OverlayView {
public:
    using Answer = std::function<void(int buttonIndex)>;

    // A dialog covering size (points); answer gets the chosen button's index.
    static std::shared_ptr<AlertView> create(const ui::OverlaySize& size, const host::AlertRequest& request,
                                             Answer answer, std::shared_ptr<const ui::OverlayFont> font = nullptr);

    // The button of the answer at index; null out of range.
    ui::OverlayButton* button(size_t index) const { return index < m_buttons.size() ? m_buttons[index].get() : nullptr; }
    // The board with its title ribbon (the message and the buttons are its subviews).
    ui::OverlayView* panel() const { return m_panel.get(); }
    // The message as laid out, a line each.
    const std::vector<std::string>& messageLines() const { return m_messageLines; }
    // Takes the dialog away and gives the answer (once; later calls do nothing).
    void answer(int buttonIndex);

    bool takesTouches() const override { return true; }
    bool isModal() const override { return !m_answered; }
    // Answers with the cancel button.
    bool dismiss() override;
    void overlayDidResize(const ui::OverlaySize& size) override;

private:
    explicit AlertView(const ui::OverlayRect& frame) : OverlayView(frame) {}
    void layOut();
    // The message cut into lines no wider than width for text height points tall (its own line
    // breaks kept, its blanks as they are).
    std::vector<std::string> wrap(float width, float height) const;

    host::AlertRequest m_request;
    Answer m_answer;
    std::shared_ptr<const ui::OverlayFont> m_font;
    bool m_answered = false;

    std::shared_ptr<ui::OverlayView> m_panel;
    std::vector<std::shared_ptr<ui::OverlayButton>> m_buttons;
    std::vector<std::string> m_messageLines;
};

} // namespace app::services
