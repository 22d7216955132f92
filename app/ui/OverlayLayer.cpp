#include "app/ui/OverlayLayer.h"

#include <algorithm>

#include "engine/platform/GEEGLView.h"
#include "host/system/MainThreadQueue.h"

namespace app::ui {

namespace {

// The subview of root that holds view (view itself when it is one); null when view is not under
// root any more.
const OverlayView* rootChildOf(const OverlayView* view, const OverlayView* root)
{
    for (; view; view = view->superview()) {
        if (view->superview() == root)
            return view;
    }
    return nullptr;
}

bool shows(const OverlayView& view)
{
    return !view.isHidden() && view.alpha() > 0.0f && view.userInteractionEnabled();
}

} // namespace

OverlayLayer::OverlayLayer(float widthPoints, float heightPoints)
    : m_root(std::make_shared<OverlayView>(OverlayRect{0, 0, widthPoints, heightPoints})),
      m_pixelWidth(widthPoints), m_pixelHeight(heightPoints)
{
}

OverlayLayer::~OverlayLayer()
{
    attach(nullptr);
}

void OverlayLayer::attach(ge::EAGLView* view)
{
    if (m_view && m_view->overlay() == this)
        m_view->setOverlay(nullptr);
    m_view = view;
    if (m_view) {
        m_view->setOverlay(this);
        m_pixelWidth = m_view->surfaceSize().width;
        m_pixelHeight = m_view->surfaceSize().height;
    }
}

void OverlayLayer::followViewSize()
{
    if (!m_view)
        return;
    const ge::GERect bounds = m_view->bounds();
    const OverlaySize size{bounds.size.width, bounds.size.height};
    const OverlaySize now = m_root->size();
    if (!(size.width > 0 && size.height > 0) || (size.width == now.width && size.height == now.height))
        return;
    m_root->setFrame({0, 0, size.width, size.height});
    // A view may take itself (or another) out of the tree while it lays itself out.
    const std::vector<std::shared_ptr<OverlayView>> views = m_root->subviews();
    for (const std::shared_ptr<OverlayView>& view : views)
        view->overlayDidResize(size);
}

OverlayView* OverlayLayer::topModal() const
{
    const auto& views = m_root->subviews();
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if ((*view)->isModal() && shows(**view))
            return view->get();
    }
    return nullptr;
}

bool OverlayLayer::dismissTopModal()
{
    OverlayView* modal = topModal();
    if (!modal)
        return false;
    // The view may leave the tree (and drop its last other reference) as it closes.
    std::shared_ptr<OverlayView> keep = modal->shared_from_this();
    return keep->dismiss();
}

void OverlayLayer::advanceAnimations()
{
    std::vector<std::function<void()>> finished;
    m_root->advanceAnimations(host::MainThreadQueue::shared().now(), finished);
    for (std::function<void()>& done : finished)
        done();
}

void OverlayLayer::drawOverlay(int widthPixels, int heightPixels)
{
    m_pixelWidth = static_cast<float>(widthPixels);
    m_pixelHeight = static_cast<float>(heightPixels);
    followViewSize();
    advanceAnimations();
    // A modal view that came on top cancels the touches under it at the start of the next frame
    // (or at the next touch, whichever comes first), not here in the middle of the director's
    // frame, where the game's answers to the cancellation would change the scene being shown.
    OverlayView* modal = topModal();
    if (modal && modal != m_modalHandled.lock().get() && !m_cancelPosted) {
        m_cancelPosted = true;
        std::weak_ptr<int> alive = m_alive;
        host::postToMainThread([this, alive] {
            if (alive.expired())
                return;
            m_cancelPosted = false;
            cancelTouchesUnderModal();
        });
    }
    if (widthPixels <= 0 || heightPixels <= 0 || !m_root->drawsAnything())
        return;
    const OverlaySize points = m_root->size();
    m_renderer.begin(widthPixels, heightPixels, points.width, points.height);
    m_root->drawTree(m_renderer, {0, 0}, 1.0f);
    m_renderer.end();
}

OverlayPoint OverlayLayer::toPoints(const host::HostTouch& touch) const
{
    const OverlaySize points = m_root->size();
    float sx = m_pixelWidth > 0 ? points.width / m_pixelWidth : 1.0f;
    float sy = m_pixelHeight > 0 ? points.height / m_pixelHeight : 1.0f;
    return {touch.x * sx, touch.y * sy};
}

std::shared_ptr<OverlayView> OverlayLayer::ownerAt(OverlayPoint point, OverlayView* modal) const
{
    const auto& views = m_root->subviews();
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        if (OverlayView* target = (*view)->touchTargetAt(point))
            return target->shared_from_this();
        if (view->get() == modal)
            return modal->shared_from_this();
    }
    return nullptr;
}

void OverlayLayer::cancelTouchesUnderModal()
{
    OverlayView* modal = topModal();
    if (!modal) {
        m_modalHandled.reset();
        return;
    }
    if (modal == m_modalHandled.lock().get())
        return;
    m_modalHandled = modal->shared_from_this();

    // The game's touches: the engine's view cancels every touch it has, and forgets them.
    bool gameTouches = false;
    for (size_t slot = 0; slot < kSlots; slot++) {
        if (!m_gameTouches[slot])
            continue;
        gameTouches = true;
        m_gameTouches[slot] = false;
        m_cancelled[slot] = true;
    }
    if (gameTouches) {
        if (ge::GEEGLView* view = ge::GEEGLView::existingOpenGLView())
            view->cancelAllTouches();
    }

    // The overlay's own touches on views behind the modal one.
    const auto& views = m_root->subviews();
    const auto modalAt = std::find_if(views.begin(), views.end(), [modal](const auto& view) { return view.get() == modal; });
    for (size_t slot = 0; slot < kSlots; slot++) {
        std::shared_ptr<OverlayView> owner = m_owners[slot];
        if (!owner)
            continue;
        const OverlayView* child = rootChildOf(owner.get(), m_root.get());
        const auto ownerAt = std::find_if(views.begin(), views.end(), [child](const auto& view) { return view.get() == child; });
        if (child && ownerAt >= modalAt)
            continue;
        m_owners[slot].reset();
        m_cancelled[slot] = true;
        owner->touchCancelled();
    }
}

void OverlayLayer::filterTouches(host::TouchPhase phase, std::vector<host::HostTouch>& touches)
{
    followViewSize();
    cancelTouchesUnderModal();
    OverlayView* modal = topModal();
    std::vector<host::HostTouch> passOn;
    for (const host::HostTouch& touch : touches) {
        if (touch.slot < 0 || touch.slot >= static_cast<int>(kSlots)) {
            if (!modal)
                passOn.push_back(touch);
            continue;
        }
        const size_t slot = size_t(touch.slot);
        std::shared_ptr<OverlayView>& owner = m_owners[slot];
        const OverlayPoint point = toPoints(touch);
        const bool ends = phase == host::TouchPhase::ended || phase == host::TouchPhase::cancelled;
        if (phase == host::TouchPhase::began) {
            m_cancelled[slot] = false;
            m_gameTouches[slot] = false;
            owner = ownerAt(point, modal);
        }
        if (m_cancelled[slot]) {
            if (ends)
                m_cancelled[slot] = false;
            continue;
        }
        if (!owner) {
            if (phase == host::TouchPhase::began)
                m_gameTouches[slot] = true;
            else if (ends)
                m_gameTouches[slot] = false;
            passOn.push_back(touch);
            continue;
        }
        // Keep the view alive through its own callback, which may take it out of the tree.
        std::shared_ptr<OverlayView> view = owner;
        switch (phase) {
        case host::TouchPhase::began:
            view->touchBegan(view->convertFromRoot(point));
            break;
        case host::TouchPhase::moved:
            view->touchMoved(view->convertFromRoot(point));
            break;
        case host::TouchPhase::ended:
            m_owners[slot].reset();
            view->touchEnded(view->convertFromRoot(point));
            break;
        case host::TouchPhase::cancelled:
            m_owners[slot].reset();
            view->touchCancelled();
            break;
        }
    }
    touches.swap(passOn);
}

} // namespace app::ui
