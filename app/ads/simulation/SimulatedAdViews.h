#pragma once
// What the simulated ads look like over the game: a banner strip labelled "SIMULATED AD" and a
// full-screen ad with a close button at its top right. The full-screen ad is modal: it takes every
// touch (nothing under it gets one) and Escape closes it as its close button does. A rewarded
// video counts its seconds down and offers its close button only once it has played to the end;
// closed before that (Escape), it ends without its reward. Both lay themselves out again when the
// window is resized: the strip along its edge, the full-screen ad over the whole view.
#include <functional>
#include <memory>
#include <string>

#include "app/ui/OverlayButton.h"
#include "app/ui/OverlayImageView.h"
#include "app/ui/OverlayView.h"

namespace app::ads {

constexpr ui::OverlayColor kBannerColour{0.12f, 0.35f, 0.75f, 1.0f};
constexpr ui::OverlayColor kFullScreenColour{0.08f, 0.08f, 0.16f, 1.0f};
constexpr ui::OverlayColor kCloseButtonColour{0.85f, 0.15f, 0.15f, 1.0f};
constexpr ui::OverlayColor kLabelColour{1.0f, 1.0f, 1.0f, 1.0f};

class AdBannerStrip : public ui::OverlayView {
public:
    explicit AdBannerStrip(const ui::OverlayRect& frame);
    // A tap on the banner (a touch that begins and ends on it); empty: taps do nothing.
    void setTapAction(std::function<void()> action) { m_tap = std::move(action); }

    bool takesTouches() const override { return true; }
    void touchBegan(ui::OverlayPoint point) override;
    void touchEnded(ui::OverlayPoint point) override;
    void touchCancelled() override { m_pressed = false; }
    // Keeps to the edge it was placed along (the bottom, or the top), across the whole width.
    void overlayDidResize(const ui::OverlaySize& size) override;

private:
    void placeLabel();

    std::function<void()> m_tap;
    bool m_pressed = false;
    std::shared_ptr<ui::OverlayImageView> m_label;
};

class AdFullScreenView : public ui::OverlayView {
public:
    struct Actions {
        std::function<void()> click;    // a tap on the ad itself
        std::function<void()> complete; // the countdown reached its end
        std::function<void()> close;    // closed; the view has left its superview
    };
    // Points: the smallest target a finger hits reliably.
    static constexpr float kCloseSize = 44.0f;
    static constexpr float kCloseMargin = 8.0f;

    // countdownSeconds < 0: no countdown, the close button is there at once. The countdown runs
    // on the simulation's clock from the moment of creation.
    static std::shared_ptr<AdFullScreenView> create(const ui::OverlayRect& bounds, const std::string& title,
                                                    double countdownSeconds, Actions actions);

    const std::shared_ptr<ui::OverlayButton>& closeButton() const { return m_closeButton; }
    bool isCountingDown() const { return m_left > 0.0; }
    // Whole seconds still to play (rounded up).
    int secondsLeft() const;
    // What the close button does: leave the superview, then the close action.
    void close();

    bool takesTouches() const override { return true; }
    void touchEnded(ui::OverlayPoint point) override;
    bool isModal() const override { return !m_closed; }
    // Closes the ad as its close button does, also while a video still counts down.
    bool dismiss() override;
    void overlayDidResize(const ui::OverlaySize& size) override;

    explicit AdFullScreenView(const ui::OverlayRect& bounds);

private:
    void build(const std::string& title, double countdownSeconds, Actions actions);
    // Places the title, the countdown and the close button for the view's frame.
    void layOut();
    void tick(double step);
    void scheduleTick();
    void showCountdown();

    Actions m_actions;
    double m_left = 0.0;
    bool m_closed = false;
    bool m_countsDown = false;
    std::string m_title;
    std::shared_ptr<ui::OverlayImageView> m_titleLabel;
    std::shared_ptr<ui::OverlayImageView> m_countdown;
    std::shared_ptr<ui::OverlayButton> m_closeButton;
};

} // namespace app::ads
