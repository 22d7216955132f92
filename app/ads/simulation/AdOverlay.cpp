/*
 * Finds or makes the overlay layer the simulated ads draw into. An overlay layer already on the
 * shared GL view is reused. A view with no overlay gets one owned here, and releaseAdOverlay()
 * destroys only that owned layer.
 */
#include "app/ads/simulation/AdOverlay.h"

#include <memory>

#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"

namespace app::ads {

namespace {

std::unique_ptr<ui::OverlayLayer>& ownLayer()
{
    static std::unique_ptr<ui::OverlayLayer> layer;
    return layer;
}

} // namespace

ui::OverlayLayer* adOverlayLayer()
{
    ge::EAGLView* view = ge::EAGLView::sharedEGLView();
    if (!view)
        return nullptr;
    if (auto* layer = dynamic_cast<ui::OverlayLayer*>(view->overlay()))
        return layer;
    if (view->overlay())
        return nullptr; // something else is over the view; do not take its place
    // The new layer takes the view's bounds size, and assigning it destroys any layer made here
    // earlier.
    const ge::GERect bounds = view->bounds();
    std::unique_ptr<ui::OverlayLayer>& layer = ownLayer();
    layer = std::make_unique<ui::OverlayLayer>(bounds.size.width, bounds.size.height);
    layer->attach(view);
    return layer.get();
}

bool canPresentFullScreenAd()
{
    ge::GEDirector* director = ge::GEDirector::existingDirector();
    return ge::EAGLView::sharedEGLView() && director && director->getRunningScene();
}

void releaseAdOverlay()
{
    ownLayer().reset();
}

} // namespace app::ads
