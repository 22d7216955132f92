/*
 * Shows an alert request as an AlertView added to the overlay that the getter returns, written in
 * the font the font getter gives. Without an overlay or without buttons, the request is only
 * logged and then answered through the main-thread queue.
 */
#include "app/services/OverlayAlertPresenter.h"

#include <utility>

#include "app/services/AlertView.h"
#include "app/ui/OverlayLayer.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace app::services {

OverlayAlertPresenter::OverlayAlertPresenter(OverlayGetter overlay, FontGetter font)
    : m_overlay(std::move(overlay)), m_font(std::move(font))
{
}

void OverlayAlertPresenter::show(const host::AlertRequest& request, Answer answer)
{
    ui::OverlayLayer* overlay = m_overlay ? m_overlay() : nullptr;
    if (!overlay || request.buttons.empty()) {
        // An out-of-range cancel index falls back to 0: cancelButton 3 with two buttons answers 0.
        const int cancel = request.cancelButton >= 0 && request.cancelButton < int(request.buttons.size())
                               ? request.cancelButton
                               : 0;
        host::platformLog("[Alert] %s: %s (no view to show the dialog over: answered with cancel)",
                          request.title.c_str(), request.message.c_str());
        // Posting the answer, rather than calling it here, makes it arrive after show returns.
        if (answer)
            host::postToMainThread([answer = std::move(answer), cancel] { answer(cancel); });
        return;
    }
    std::shared_ptr<AlertView> view =
        AlertView::create(overlay->pointSize(), request, std::move(answer), m_font ? m_font() : nullptr);
    overlay->addSubview(view);
    m_shown = view;
}

} // namespace app::services
