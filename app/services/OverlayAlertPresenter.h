#pragma once
// Dialogs in the game's own overlay, for when no system dialog can be shown (the fallback of the
// host's SDL dialogs): each request becomes an AlertView over the overlay that overlay() gives,
// written in the game's font that font() gives. The answer arrives from the main-thread queue, as
// a system dialog's does. Without an overlay the dialog is logged and answered with its cancel
// button. Main thread only.
#include <functional>
#include <memory>

#include "app/ui/OverlayFont.h"
#include "host/services/AlertPresenter.h"

namespace app {

namespace ui {
class OverlayLayer;
}

namespace services {

class AlertView;

class OverlayAlertPresenter : public host::AlertPresenter {
public:
    using OverlayGetter = std::function<ui::OverlayLayer*()>;
    using FontGetter = std::function<std::shared_ptr<const ui::OverlayFont>()>;

    OverlayAlertPresenter(OverlayGetter overlay, FontGetter font);
    void show(const host::AlertRequest& request, Answer answer) override;

    // The dialog last shown, while it is in the tree.
    std::shared_ptr<AlertView> shownView() const { return m_shown.lock(); }

private:
    OverlayGetter m_overlay;
    FontGetter m_font;
    std::weak_ptr<AlertView> m_shown;
};

} // namespace services
} // namespace app
