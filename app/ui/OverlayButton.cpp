#include "app/ui/OverlayButton.h"

#include "app/ui/OverlayRenderer.h"

namespace app::ui {

OverlayButton::OverlayButton(const OverlayRect& frame) : OverlayView(frame) {}

bool OverlayButton::inside(OverlayPoint point) const
{
    return point.x >= 0 && point.y >= 0 && point.x < frame().width && point.y < frame().height;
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
