/*
 * Builds the banner strip and the full-screen ad as overlay views with dot-font labels. Labels are
 * remade, not moved, when the layout changes, so each placement first removes the old label. The
 * full-screen view owns its close button and, for a rewarded video, a countdown driven by ticks
 * posted on the simulation clock. Ticks and the button hold the view weakly, so a released view
 * stops ticking. close() is the one ending path, and m_closed makes its action run only once.
 */
#include "app/ads/simulation/SimulatedAdViews.h"

#include <algorithm>
#include <cmath>

#include "app/ads/simulation/AdLabel.h"
#include "app/ads/simulation/AdSimulation.h"

namespace app::ads {

namespace {

constexpr int kGlyphRows = 7;

// A label view centred on (x, y) with dots that fill about half of height.
std::shared_ptr<ui::OverlayImageView> centredLabel(const std::string& text, float height, float x, float y)
{
    // Half the height over the 7 glyph rows, at least 1: a 50-point banner gives 25 / 7 = 3.
    const int dot = std::max(1, int(height * 0.5f) / kGlyphRows);
    auto label = std::make_shared<ui::OverlayImageView>(adLabelImage(text, dot, kLabelColour));
    label->setUserInteractionEnabled(false);
    label->setCenter({std::floor(x), std::floor(y)});
    return label;
}

} // namespace

AdBannerStrip::AdBannerStrip(const ui::OverlayRect& frame) : ui::OverlayView(frame)
{
    setBackgroundColor(kBannerColour);
    placeLabel();
}

void AdBannerStrip::placeLabel()
{
    if (m_label)
        m_label->removeFromSuperview();
    m_label = centredLabel("SIMULATED AD", frame().height, frame().width / 2, frame().height / 2);
    addSubview(m_label);
}

void AdBannerStrip::overlayDidResize(const ui::OverlaySize& size)
{
    const ui::OverlayRect old = frame();
    // A strip with y above 0 was along the bottom and moves to the new bottom edge; one at y 0
    // stays at the top.
    const float top = old.y > 0 ? size.height - old.height : 0.0f;
    setFrame({0, top, size.width, old.height});
    placeLabel();
}

void AdBannerStrip::touchBegan(ui::OverlayPoint)
{
    m_pressed = true;
}

void AdBannerStrip::touchEnded(ui::OverlayPoint point)
{
    // A tap needs the touch to have begun on the strip and to end inside its own bounds, judged in
    // the strip's coordinates.
    const bool tapped = m_pressed && ui::OverlayRect{0, 0, frame().width, frame().height}.contains(point);
    m_pressed = false;
    if (tapped && m_tap)
        m_tap();
}

AdFullScreenView::AdFullScreenView(const ui::OverlayRect& bounds) : ui::OverlayView(bounds)
{
    setBackgroundColor(kFullScreenColour);
}

std::shared_ptr<AdFullScreenView> AdFullScreenView::create(const ui::OverlayRect& bounds, const std::string& title,
                                                           double countdownSeconds, Actions actions)
{
    auto view = std::make_shared<AdFullScreenView>(bounds);
    view->build(title, countdownSeconds, std::move(actions));
    return view;
}

void AdFullScreenView::build(const std::string& title, double countdownSeconds, Actions actions)
{
    m_actions = std::move(actions);
    m_title = title;
    m_closeButton = std::make_shared<ui::OverlayButton>();
    m_closeButton->setBackgroundColor(kCloseButtonColour);
    m_closeButton->setBackgroundImage(adLabelImage("X", 4, kLabelColour));
    // Weak, so the button's action does not keep its own view alive.
    std::weak_ptr<OverlayView> weak = weak_from_this();
    m_closeButton->setAction([weak] {
        if (auto view = std::static_pointer_cast<AdFullScreenView>(weak.lock()))
            view->close();
    });
    addSubview(m_closeButton);

    // Any countdown of 0 or more hides the close button until the countdown ends.
    if (countdownSeconds >= 0.0) {
        m_countsDown = true;
        m_left = countdownSeconds;
        m_closeButton->setHidden(true);
        scheduleTick();
    }
    layOut();
}

void AdFullScreenView::layOut()
{
    const float width = frame().width;
    const float height = frame().height;
    if (m_titleLabel)
        m_titleLabel->removeFromSuperview();
    m_titleLabel = centredLabel(m_title, std::min(height / 6, 64.0f), width / 2, height / 2);
    // Behind the close button and the countdown.
    addSubview(m_titleLabel);
    // The title was just added on top, so the close button is brought back in front of it.
    bringSubviewToFront(m_closeButton.get());
    // The close button keeps its size in points at every view size: a finger's target.
    m_closeButton->setFrame({width - kCloseSize - kCloseMargin, kCloseMargin, kCloseSize, kCloseSize});
    if (m_countsDown)
        showCountdown();
}

void AdFullScreenView::overlayDidResize(const ui::OverlaySize& size)
{
    setFrame({0, 0, size.width, size.height});
    layOut();
}

int AdFullScreenView::secondsLeft() const
{
    // The epsilon stops a hair above a whole number from rounding up: 3.0000000001 shows 3, and
    // 2.4 shows 3.
    return m_left > 0.0 ? int(std::ceil(m_left - 1e-9)) : 0;
}

void AdFullScreenView::showCountdown()
{
    const std::string text = m_left > 0.0 ? "REWARD IN " + std::to_string(secondsLeft()) : "REWARD EARNED!";
    if (m_countdown)
        m_countdown->removeFromSuperview();
    const float height = std::min(frame().height / 10, 40.0f);
    m_countdown = centredLabel(text, height, frame().width / 2, frame().height * 0.75f);
    addSubview(m_countdown);
}

void AdFullScreenView::tick(double step)
{
    if (m_closed)
        return;
    // Clamped so the remaining time never goes below 0.
    m_left = std::max(0.0, m_left - step);
    showCountdown();
    // At the end the close button appears, complete runs, and no further tick is scheduled.
    if (m_left <= 0.0) {
        m_closeButton->setHidden(false);
        if (m_actions.complete)
            m_actions.complete();
        return;
    }
    scheduleTick();
}

void AdFullScreenView::scheduleTick()
{
    // The fraction first, then whole seconds, so the label changes on the second; a countdown
    // of 0 still ends on the clock, after whoever opened the view has been told it is on screen.
    double next = 0.0;
    if (m_left > 0.0) {
        // With 2.4 seconds left, the first tick comes after 0.4 and then every 1.0. A whole 3.0
        // gives floor(2.999999999) = 2, so its fraction is a full 1.0.
        const double fraction = m_left - std::floor(m_left - 1e-9);
        next = fraction > 1e-9 ? fraction : 1.0;
    }
    std::weak_ptr<OverlayView> weak = weak_from_this();
    // The tick subtracts exactly the delay it waited for.
    AdSimulation::shared().after(next, [weak, next] {
        if (auto view = std::static_pointer_cast<AdFullScreenView>(weak.lock()))
            view->tick(next);
    });
}

void AdFullScreenView::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // Keeps the view alive through removeFromSuperview and the close action, even if the superview
    // held its last reference.
    std::shared_ptr<OverlayView> keep = shared_from_this();
    removeFromSuperview();
    if (m_actions.close)
        m_actions.close();
}

bool AdFullScreenView::dismiss()
{
    // False when already closed, so a second dismiss reports that nothing happened.
    if (m_closed)
        return false;
    close();
    return true;
}

void AdFullScreenView::touchEnded(ui::OverlayPoint point)
{
    // Unlike the banner, only the end point is checked: any touch ending inside counts as a click.
    if (ui::OverlayRect{0, 0, frame().width, frame().height}.contains(point) && m_actions.click)
        m_actions.click();
}

} // namespace app::ads
