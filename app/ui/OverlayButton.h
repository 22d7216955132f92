#pragma once
// An overlay button: a background picture stretched over its frame and an action run when a touch
// that began on it ends on it ("touch up inside"). While pressed it is drawn a little darker. A
// finger hits it reliably whatever its drawn size: it takes touches over at least
// kMinimumTouchSide points each way around its centre.
#include <functional>
#include <memory>

#include "app/ui/OverlayImage.h"
#include "app/ui/OverlayView.h"

namespace app::ui {

class OverlayButton : public OverlayView {
public:
    // Points: the smallest target a finger hits reliably.
    static constexpr float kMinimumTouchSide = 44.0f;

    explicit OverlayButton(const OverlayRect& frame = {});

    void setBackgroundImage(std::shared_ptr<OverlayImage> image) { m_image = std::move(image); }
    const std::shared_ptr<OverlayImage>& backgroundImage() const { return m_image; }
    // Replaces the action (empty: none).
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool isHighlighted() const { return m_highlighted; }

    bool takesTouches() const override { return true; }
    bool hitTest(OverlayPoint point) const override;
    // The area that takes touches, in the superview's space: the frame, grown around its centre
    // to kMinimumTouchSide where it is smaller.
    OverlayRect touchArea() const;
    void touchBegan(OverlayPoint point) override;
    void touchMoved(OverlayPoint point) override;
    void touchEnded(OverlayPoint point) override;
    void touchCancelled() override;

protected:
    void drawContent(OverlayRenderer& renderer, const OverlayRect& rect, float alpha) override;
    bool hasContent() const override { return m_image != nullptr || m_highlighted; }

private:
    bool inside(OverlayPoint point) const;

    std::shared_ptr<OverlayImage> m_image;
    std::function<void()> m_action;
    bool m_highlighted = false;
};

} // namespace app::ui
