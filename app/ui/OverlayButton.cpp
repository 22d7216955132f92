/*
 * Handles hit testing, press tracking and drawing for an overlay button. hitTest and inside both
 * check the centred, enlarged touch area, one in the superview's space and the other in the
 * button's own. The highlight set on touchBegan then follows the finger until the touch ends or is
 * cancelled.
 */
#include "app/ui/OverlayButton.h"

#include <algorithm>

#include "app/ui/OverlayRenderer.h"

namespace app::ui {

OverlayButton::OverlayButton(const OverlayRect& frame) : OverlayView(frame) {}

OverlayRect OverlayButton::touchArea() const
{
    const OverlayRect own = frame();
    const float width = std::max(own.width, kMinimumTouchSide);
    const float height = std::max(own.height, kMinimumTouchSide);
    // The added size is split evenly on both sides: a frame {10, 20, 20, 30} becomes {-2, 13, 44,
    // 44}.
    return {own.x - (width - own.width) / 2, own.y - (height - own.height) / 2, width, height};
}

bool OverlayButton::hitTest(OverlayPoint point) const
{
    return touchArea().contains(point);
}

bool OverlayButton::inside(OverlayPoint point) const
{
    // point is in the button's own space.
    const OverlayRect own = frame();
    // Adding the frame origin moves the point into the superview's space that touchArea uses.
    return touchArea().contains({point.x + own.x, point.y + own.y});
}

void OverlayButton::touchBegan(OverlayPoint)
{
    m_highlighted = true;
}

void OverlayButton::touchMoved(OverlayPoint point)
{
    m_highlighted = inside(point);
}

void OverlayButton::touchEnded(OverlayPoint point)
{
    m_highlighted = false;
    // The highlight clears wherever the touch ends, but the action runs only when it ends within
    // the touch area.
    if (inside(point) && m_action) {
        // The action may drop the last reference to this button (closing its screen).
        std::function<void()> action = m_action;
        action();
    }
}

void OverlayButton::touchCancelled()
{
    m_highlighted = false;
}

void OverlayButton::drawContent(OverlayRenderer& renderer, const OverlayRect& rect, float alpha)
{
    if (m_image)
        renderer.drawImage(rect, *m_image, alpha);
    if (m_highlighted)
        renderer.fillRect(rect, {0, 0, 0, 0.3f}, alpha);
}

} // namespace app::ui
