#include "app/ui/OverlayLayer.h"

#include "host/system/MainThreadQueue.h"

namespace app::ui {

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
    advanceAnimations();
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

void OverlayLayer::filterTouches(host::TouchPhase phase, std::vector<host::HostTouch>& touches)
{
    std::vector<host::HostTouch> passOn;
    for (const host::HostTouch& touch : touches) {
        if (touch.slot < 0 || touch.slot >= static_cast<int>(m_owners.size())) {
            passOn.push_back(touch);
            continue;
        }
        std::shared_ptr<OverlayView>& owner = m_owners[size_t(touch.slot)];
        const OverlayPoint point = toPoints(touch);
        if (phase == host::TouchPhase::began) {
            owner.reset();
            if (OverlayView* target = m_root->touchTargetAt(point))
                owner = target->shared_from_this();
        }
        if (!owner) {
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
            m_owners[size_t(touch.slot)].reset();
            view->touchEnded(view->convertFromRoot(point));
            break;
        case host::TouchPhase::cancelled:
            m_owners[size_t(touch.slot)].reset();
            view->touchCancelled();
            break;
        }
    }
    touches.swap(passOn);
}

} // namespace app::ui
