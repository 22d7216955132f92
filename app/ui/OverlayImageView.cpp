/*
 * Shows an OverlayImage in an OverlayView: the frame starts at the image's point size, and drawing
 * hands the frame to the renderer; with no image nothing is drawn.
 */
#include "app/ui/OverlayImageView.h"

#include "app/ui/OverlayRenderer.h"

namespace app::ui {

OverlayImageView::OverlayImageView(std::shared_ptr<OverlayImage> image)
    : OverlayView(image ? OverlayRect{0, 0, image->size().width, image->size().height} : OverlayRect{}),
      m_image(std::move(image))
{
}

void OverlayImageView::drawContent(OverlayRenderer& renderer, const OverlayRect& rect, float alpha)
{
    if (m_image)
        renderer.drawImage(rect, *m_image, alpha);
}

} // namespace app::ui
