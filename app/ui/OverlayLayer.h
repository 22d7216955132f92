#pragma once
// The overlay over the GL view: a root view covering the view, drawn into every finished frame
// and offered every touch before the engine's dispatch. A touch belongs to what was on top where
// it began, for its whole life:
//  - a touch that begins on a view that takes touches (a button) is that view's until it ends and
//    never reaches the game;
//  - while a modal view shows (OverlayView::isModal), every touch that no view in front of it
//    takes is the modal view's: nothing behind it, the game included, takes a touch;
//  - when a modal view appears, the touches already down behind it are cancelled there (the game
//    gets them cancelled and never sees the rest of them), so that no finger that was down before
//    it appeared presses anything under it;
//  - every other touch passes through to the game untouched.
//
// The root follows the view's size: when the window is resized, each view over the overlay lays
// itself out again for the new size (OverlayView::overlayDidResize) instead of being stretched.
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
    // The root view covers widthPoints x heightPoints (until it follows a view it is attached to).
    OverlayLayer(float widthPoints, float heightPoints);
    ~OverlayLayer() override;

    // Puts the layer over view (and takes it off any view it was over); null detaches.
    void attach(ge::EAGLView* view);

    OverlayView& rootView() { return *m_root; }
    const std::shared_ptr<OverlayView>& root() const { return m_root; }
    void addSubview(const std::shared_ptr<OverlayView>& view) { m_root->addSubview(view); }
    OverlaySize pointSize() const { return m_root->size(); }

    // The modal view on top: the front-most view over the root that shows and is modal; null
    // when none shows.
    OverlayView* topModal() const;
    // Closes the modal view on top exactly as its close control does (what the Escape key does);
    // false when no modal view shows or it has nothing to close.
    bool dismissTopModal();

    // Takes the attached view's size in points when it changed (the window was resized): the root
    // takes it and every view over the root lays itself out again. The drawing and the touches do
    // it too.
    void followViewSize();

    // Moves every animation on to now (the drawing does it too).
    void advanceAnimations();

    void drawOverlay(int widthPixels, int heightPixels) override;
    void filterTouches(host::TouchPhase phase, std::vector<host::HostTouch>& touches) override;

private:
    static constexpr size_t kSlots = 16;

    OverlayPoint toPoints(const host::HostTouch& touch) const;
    // The view a touch beginning at point belongs to: the deepest view taking touches in front of
    // the modal view on top (or anywhere, without one), else the modal view itself; null: the game.
    std::shared_ptr<OverlayView> ownerAt(OverlayPoint point, OverlayView* modal) const;
    // Once for each modal view that comes on top: the touches down behind it are cancelled.
    void cancelTouchesUnderModal();

    std::shared_ptr<OverlayView> m_root;
    ge::EAGLView* m_view = nullptr;
    OverlayRenderer m_renderer;
    // The surface's last known pixel size, which touch positions are given in.
    float m_pixelWidth = 0;
    float m_pixelHeight = 0;
    // The view that owns the touch in each slot.
    std::array<std::shared_ptr<OverlayView>, kSlots> m_owners;
    // The touch in the slot went on to the game and has not ended there.
    std::array<bool, kSlots> m_gameTouches{};
    // The touch in the slot was cancelled under a modal view: the rest of it reaches nothing.
    std::array<bool, kSlots> m_cancelled{};
    // The modal view whose appearance has been dealt with.
    std::weak_ptr<OverlayView> m_modalHandled;
    // Tasks posted to the main-thread queue hold it weakly: a layer gone never runs them.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    bool m_cancelPosted = false;
};

} // namespace app::ui
