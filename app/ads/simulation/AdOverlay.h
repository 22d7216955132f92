#pragma once
// Where the simulated ads draw: the overlay layer over the GL view (the director's view, which is
// also the root view controller's view). When the shell has put an overlay layer over the view,
// the ads add their views to it; when the view has none yet, one is made for the ads and put over
// it. Main thread only.
#include "app/ui/OverlayLayer.h"

namespace app::ads {

// The overlay over the shared GL view; null when there is no GL view.
ui::OverlayLayer* adOverlayLayer();
// Whether an ad can be put on screen now: a GL view exists and the director runs a scene.
bool canPresentFullScreenAd();
// Takes down the layer made for the ads, if any (before its view is destroyed).
void releaseAdOverlay();

} // namespace app::ads
