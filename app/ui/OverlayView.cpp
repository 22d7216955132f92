/*
 * Keeps the overlay's view tree and walks it for drawing, touches and alpha animation. Parents own
 * their children through shared pointers, while each child keeps a plain back pointer; the
 * destructor and removeFromSuperview clear that pointer. drawTree passes the summed origin and the
 * multiplied alpha down the tree. touchTargetAt tries children in reverse drawing order.
 * advanceAnimations gathers finished callbacks into a list that the caller runs after the walk.
 */
#include "app/ui/OverlayView.h"

#include <algorithm>
#include <cmath>

#include "app/ui/OverlayRenderer.h"
#include "host/system/MainThreadQueue.h"

namespace app::ui {

namespace {

float clampAlpha(float alpha)
{
    // The negated test also turns NaN into 0.
    if (!(alpha > 0.0f))
        return 0.0f;
    return std::min(alpha, 1.0f);
}

} // namespace

OverlayView::OverlayView(const OverlayRect& frame) : m_frame(frame) {}

OverlayView::~OverlayView()
{
    // Children may outlive this view through other owners, so their back pointer is cleared and
    // they stop referring to it.
    for (const std::shared_ptr<OverlayView>& child : m_subviews)
        child->m_superview = nullptr;
}

void OverlayView::setCenter(OverlayPoint centre)
{
    m_frame.x = centre.x - m_frame.width / 2;
    m_frame.y = centre.y - m_frame.height / 2;
}

void OverlayView::setAlpha(float alpha)
{
    m_animation.reset();
    m_alpha = clampAlpha(alpha);
}

void OverlayView::addSubview(const std::shared_ptr<OverlayView>& view)
{
    if (!view || view.get() == this)
        return;
    // The local copy keeps the view alive while it leaves its old superview, which may hold the
    // only other reference. Re-adding a view to its own superview therefore moves it to the end.
    std::shared_ptr<OverlayView> keep = view;
    keep->removeFromSuperview();
    keep->m_superview = this;
    m_subviews.push_back(std::move(keep));
}

void OverlayView::removeFromSuperview()
{
    OverlayView* parent = m_superview;
    if (!parent)
        return;
    // Cleared before the search, so the view counts as detached even if the parent's list lacks
    // it.
    m_superview = nullptr;
    auto& siblings = parent->m_subviews;
    // The superview may hold the last reference: move it out before erasing.
    auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    if (found != siblings.end()) {
        // If the parent held the last reference, this view is destroyed when self leaves the
        // block, after erase is done with the vector.
        std::shared_ptr<OverlayView> self = std::move(*found);
        siblings.erase(found);
    }
}

void OverlayView::bringSubviewToFront(OverlayView* view)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(), [view](const auto& child) { return child.get() == view; });
    if (found == m_subviews.end())
        return;
    // At the end the view is drawn last and is tried first for touches.
    std::shared_ptr<OverlayView> moved = std::move(*found);
    m_subviews.erase(found);
    m_subviews.push_back(std::move(moved));
}

void OverlayView::animateAlpha(float target, double seconds, std::function<void()> done)
{
    auto animation = std::make_unique<AlphaAnimation>();
    animation->from = m_alpha;
    animation->to = clampAlpha(target);
    animation->start = host::MainThreadQueue::shared().now();
    // Seconds become whole microseconds: 0.25 s gives 250000. Zero or negative gives 0, which the
    // next advanceAnimations finishes at once. The assignment below drops any earlier animation
    // without calling its done.
    animation->duration = seconds > 0.0 ? static_cast<int64_t>(std::llround(seconds * 1e6)) : 0;
    animation->done = std::move(done);
    m_animation = std::move(animation);
}

void OverlayView::advanceAnimations(int64_t nowMicroseconds, std::vector<std::function<void()>>& finished)
{
    if (m_animation) {
        AlphaAnimation& animation = *m_animation;
        // An elapsed time of 0 or less, before the start, leaves alpha as it is.
        int64_t elapsed = nowMicroseconds - animation.start;
        if (animation.duration <= 0 || elapsed >= animation.duration) {
            m_alpha = animation.to;
            if (animation.done)
                finished.push_back(std::move(animation.done));
            m_animation.reset();
        } else if (elapsed > 0) {
            // For example, from 0 to 1 over 200000 µs, 50000 µs in: progress 0.25, alpha 0.25.
            float progress = static_cast<float>(double(elapsed) / double(animation.duration));
            m_alpha = animation.from + (animation.to - animation.from) * progress;
        }
    }
    for (const std::shared_ptr<OverlayView>& child : m_subviews)
        child->advanceAnimations(nowMicroseconds, finished);
}

bool OverlayView::drawsAnything() const
{
    // Unlike drawTree, this looks only at each view's own alpha, not its parents'.
    if (m_hidden || m_alpha <= 0.0f)
        return false;
    if (m_background.a > 0.0f || hasContent())
        return true;
    return std::any_of(m_subviews.begin(), m_subviews.end(), [](const auto& child) { return child->drawsAnything(); });
}

void OverlayView::drawTree(OverlayRenderer& renderer, OverlayPoint origin, float parentAlpha)
{
    if (m_hidden)
        return;
    // Alpha multiplies down the tree: a child at 0.5 under a parent at 0.5 draws at 0.25.
    float alpha = parentAlpha * m_alpha;
    if (alpha <= 0.0f)
        return;
    OverlayRect rect{origin.x + m_frame.x, origin.y + m_frame.y, m_frame.width, m_frame.height};
    if (m_background.a > 0.0f)
        renderer.fillRect(rect, m_background, alpha);
    drawContent(renderer, rect, alpha);
    // Children receive this view's absolute top-left as their origin.
    for (const std::shared_ptr<OverlayView>& child : m_subviews)
        child->drawTree(renderer, {rect.x, rect.y}, alpha);
}

OverlayView* OverlayView::touchTargetAt(OverlayPoint point)
{
    // Failing here hides the whole subtree from touches, interactive children included.
    if (m_hidden || m_alpha <= 0.0f || !m_userInteraction)
        return nullptr;
    // The point moves into this view's own space, which is the space its children's frames are in.
    OverlayPoint local{point.x - m_frame.x, point.y - m_frame.y};
    // Front-most first: the subviews drawn last.
    for (auto child = m_subviews.rbegin(); child != m_subviews.rend(); ++child) {
        if (OverlayView* target = (*child)->touchTargetAt(local))
            return target;
    }
    // hitTest expects the point in superview space, so it gets point rather than local.
    if (takesTouches() && hitTest(point))
        return this;
    return nullptr;
}

OverlayPoint OverlayView::convertFromRoot(OverlayPoint point) const
{
    // Subtracts the frame offset of this view and of every superview up to the root.
    for (const OverlayView* view = this; view; view = view->m_superview) {
        point.x -= view->m_frame.x;
        point.y -= view->m_frame.y;
    }
    return point;
}

} // namespace app::ui
