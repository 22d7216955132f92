#pragma once
// An overlay view that shows a picture stretched over its frame.
#include <memory>

#include "app/ui/OverlayImage.h"
#include "app/ui/OverlayView.h"

namespace app::ui {

class OverlayImageView : public OverlayView {
public:
    // The frame starts at the image's size in points, at the origin.
    explicit OverlayImageView(std::shared_ptr<OverlayImage> image = nullptr);

    const std::shared_ptr<OverlayImage>& image() const { return m_image; }
    void setImage(std::shared_ptr<OverlayImage> image) { m_image = std::move(image); }

protected:
    void drawContent(OverlayRenderer& renderer, const OverlayRect& rect, float alpha) override;
    bool hasContent() const override { return m_image != nullptr; }

private:
    std::shared_ptr<OverlayImage> m_image;
};

} // namespace app::ui
