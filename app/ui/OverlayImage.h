#pragma once
// A picture for overlay views: decoded RGBA pixels (premultiplied alpha) that become a GL texture
// the first time they are drawn, or ahead of that a piece at a time (prepareTexture), so decoding
// can happen on any thread and only the upload runs on the main thread. Its size in points is its pixel size divided by its scale.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/GERetained.h"

#include "app/ui/OverlayView.h"
#include "host/image/ImageDecoder.h"
#include "host/system/PageReserve.h"

namespace ge {
class GETexture2D;
}

namespace app::ui {

class OverlayImage {
public:
    // Takes over decoded pixels; null for an empty image. scale: pixels per point (> 0).
    static std::shared_ptr<OverlayImage> fromDecoded(host::DecodedImage image, float scale = 1.0f);
    // Decodes bytes (PNG or JPEG); null (logged) when they are not an image. Any thread.
    static std::shared_ptr<OverlayImage> fromBytes(const void* data, size_t size, float scale = 1.0f);
    // Reads and decodes a file (plain file I/O, any thread); null (logged) on failure.
    static std::shared_ptr<OverlayImage> fromFile(const std::string& path, float scale = 1.0f);

    ~OverlayImage();
    OverlayImage(const OverlayImage&) = delete;
    OverlayImage& operator=(const OverlayImage&) = delete;

    size_t pixelWidth() const { return m_width; }
    size_t pixelHeight() const { return m_height; }
    float scale() const { return m_scale; }
    OverlaySize size() const { return {float(m_width) / m_scale, float(m_height) / m_scale}; }

    // The texture, uploaded on the first call (main thread, GL context current); null when the
    // upload failed. The pixels are dropped once uploaded.
    ge::GETexture2D* texture();
    // Whether the texture is made (texture() would make nothing).
    bool hasTexture() const { return m_texture != nullptr; }

    // The most a piece of prepareTexture() sends or touches.
    static constexpr size_t kBytesPerPiece = 512 * 1024;
    // One piece of making the texture before its first draw, so that no single frame pays for a
    // large picture: for a picture over kBytesPerPiece, that much more of the memory its storage
    // will take, touched ahead (host::PageReserve); then the texture's storage; then a band of
    // rows. True once the texture is made or could not be. Main thread, GL context current;
    // texture() finishes what is left.
    bool prepareTexture();

private:
    OverlayImage() = default;

    size_t m_width = 0;
    size_t m_height = 0;
    float m_scale = 1.0f;
    std::unique_ptr<unsigned char[]> m_pixels;
    ge::GERetained<ge::GETexture2D> m_texture;
    bool m_uploadFailed = false;
    // prepareTexture's progress: the reserve (once made), the texture whose rows are being sent,
    // rows sent.
    host::PageReserve m_storageReserve;
    bool m_storageReserved = false;
    ge::GERetained<ge::GETexture2D> m_partial;
    size_t m_rowsSent = 0;
};

} // namespace app::ui
