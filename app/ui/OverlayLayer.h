#pragma once
// The overlay over the GL view: a root view covering the view, drawn into every finished frame
// and offered every touch before the engine's dispatch. A touch that begins on a view that takes
// touches (a button) belongs to that view until it ends and never reaches the game; every other
// touch, and every touch while nothing takes touches, passes through untouched.
//
// Alpha animations move on before each draw, on the clock of the main-thread queue. Nothing is
// drawn (and no GL state is touched) while the tree draws nothing. Main thread only.
#include <array>
#include <functional>
#include <memory>

#include "app/ui/OverlayRenderer.h"
#include "app/ui/OverlayView.h"
#include "engine/platform/EAGLView.h"

namespace app::ui {

class OverlayLayer : public ge::EAGLViewOverlay {
public:
    // The root view covers widthPoints x heightPoints.
    OverlayLayer(float widthPoints, float heightPoints);
    ~OverlayLayer() override;

    // Puts the layer over view (and takes it off any view it was over); null detaches.
    void attach(ge::EAGLView* view);

    OverlayView& rootView() { return *m_root; }
    const std::shared_ptr<OverlayView>& root() const { return m_root; }
    void addSubview(const std::shared_ptr<OverlayView>& view) { m_root->addSubview(view); }
    OverlaySize pointSize() const { return m_root->size(); }

    // Moves every animation on to now (the drawing does it too).
    void advanceAnimations();

    void drawOverlay(int widthPixels, int heightPixels) override;
    void filterTouches(host::TouchPhase phase, std::vector<host::HostTouch>& touches) override;

private:
    OverlayPoint toPoints(const host::HostTouch& touch) const;

    std::shared_ptr<OverlayView> m_root;
    ge::EAGLView* m_view = nullptr;
    OverlayRenderer m_renderer;
    // The surface's last known pixel size, which touch positions are given in.
    float m_pixelWidth = 0;
    float m_pixelHeight = 0;
    // The view that owns the touch in each slot.
    std::array<std::shared_ptr<OverlayView>, 16> m_owners;
};

} // namespace app::ui
