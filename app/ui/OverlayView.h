#pragma once
// The shell's overlay views, the stand-in for the phone's view tree over the GL view: a small
// retained tree of rectangles, images and buttons drawn after the scene. Geometry is in points
// with the origin at the top left, each frame relative to its superview. A view draws its
// background colour, then its own content, then its subviews in order, everything multiplied by
// its alpha and its superviews' alphas; a hidden view or one at alpha 0 draws nothing and takes
// no touches. Alpha can be animated linearly on the frame clock.
//
// Only views that take touches (buttons) ever take one: a touch that begins on such a view is the
// overlay's for its whole life; every other touch goes on to the game. A modal view (a full-screen
// ad, the leaderboard, the cross-promotion, a dialog) keeps every touch from what lies under it for
// as long as it shows (OverlayLayer). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace app::ui {

class OverlayRenderer;

struct OverlayPoint {
    float x = 0;
    float y = 0;
};

struct OverlaySize {
    float width = 0;
    float height = 0;
};

struct OverlayRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool contains(OverlayPoint point) const
    {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    OverlayPoint centre() const { return {x + width / 2, y + height / 2}; }
};

// Straight (not premultiplied) colour, components 0..1.
struct OverlayColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

class OverlayView : public std::enable_shared_from_this<OverlayView> {
public:
    explicit OverlayView(const OverlayRect& frame = {});
    virtual ~OverlayView();
    OverlayView(const OverlayView&) = delete;
    OverlayView& operator=(const OverlayView&) = delete;

    const OverlayRect& frame() const { return m_frame; }
    void setFrame(const OverlayRect& frame) { m_frame = frame; }
    OverlaySize size() const { return {m_frame.width, m_frame.height}; }
    void setCenter(OverlayPoint centre);

    // Transparent by default.
    void setBackgroundColor(const OverlayColor& colour) { m_background = colour; }
    const OverlayColor& backgroundColor() const { return m_background; }
    float alpha() const { return m_alpha; }
    // Clamped to 0..1; stops a running alpha animation.
    void setAlpha(float alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool userInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool enabled) { m_userInteraction = enabled; }

    // The tree. A view added elsewhere leaves its old superview first.
    void addSubview(const std::shared_ptr<OverlayView>& view);
    void removeFromSuperview();
    void bringSubviewToFront(OverlayView* view);
    OverlayView* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<OverlayView>>& subviews() const { return m_subviews; }

    // Animates alpha from its value now to target over seconds (linear), on the clock of the
    // main-thread queue, which follows the frame clock. done runs on the main thread once the
    // target is reached; an animation replaced by another, or by setAlpha, never calls its done.
    void animateAlpha(float target, double seconds, std::function<void()> done = {});
    bool isAnimating() const { return m_animation != nullptr; }

    // Moves animations on to nowMicroseconds in this view and below; the done callbacks of the
    // animations that finished are appended to finished (run by the caller after the walk, so
    // that they may change the tree).
    void advanceAnimations(int64_t nowMicroseconds, std::vector<std::function<void()>>& finished);

    // Draws the view and its subviews; origin is the superview's top-left in overlay points.
    void drawTree(OverlayRenderer& renderer, OverlayPoint origin, float parentAlpha);
    // Whether this view or any below would draw something.
    bool drawsAnything() const;

    // The deepest visible, interactive view under point (in this view's superview's space) that
    // takes touches; null when none.
    OverlayView* touchTargetAt(OverlayPoint point);
    // The position of point (overlay points) in this view's own space.
    OverlayPoint convertFromRoot(OverlayPoint point) const;

    // Whether point (in this view's superview's space) hits the view: its frame by default.
    virtual bool hitTest(OverlayPoint point) const { return m_frame.contains(point); }

    // A modal view covers the whole overlay: while it shows, no touch reaches the game or the views
    // behind it, and the touches already down under it when it appears are cancelled.
    virtual bool isModal() const { return false; }
    // Closes the view exactly as its own close control does (the Escape key closes the modal view
    // on top this way); false when the view has nothing to close.
    virtual bool dismiss() { return false; }
    // The overlay took a new size (the window was resized): a view laid out over the whole overlay
    // lays itself out again for it, as it would have been laid out had it been made at that size.
    // The default keeps the frame.
    virtual void overlayDidResize(const OverlaySize&) {}

    // Touches, in this view's own space. Only views that take touches receive them.
    virtual bool takesTouches() const { return false; }
    virtual void touchBegan(OverlayPoint) {}
    virtual void touchMoved(OverlayPoint) {}
    virtual void touchEnded(OverlayPoint) {}
    virtual void touchCancelled() {}

protected:
    // Draws this view's own content into rect (overlay points) at alpha.
    virtual void drawContent(OverlayRenderer&, const OverlayRect&, float) {}
    virtual bool hasContent() const { return false; }

private:
    struct AlphaAnimation {
        float from;
        float to;
        int64_t start;
        int64_t duration;
        std::function<void()> done;
    };

    OverlayRect m_frame;
    OverlayColor m_background;
    float m_alpha = 1.0f;
    bool m_hidden = false;
    bool m_userInteraction = true;
    OverlayView* m_superview = nullptr;
    std::vector<std::shared_ptr<OverlayView>> m_subviews;
    std::unique_ptr<AlphaAnimation> m_animation;
};

} // namespace app::ui
