/*
 * Builds overlay pictures from decoded pixels, raw bytes or a file, premultiplying the pixels when
 * the source has alpha and is not yet premultiplied. It then turns them into a GL texture, either
 * all at once in texture() or spread over frames by prepareTexture(). Both paths end in the same
 * state: either m_texture is set and m_pixels freed, or m_uploadFailed is set. prepareTexture()
 * first touches a page reserve piece by piece, then makes empty storage in m_partial, then sends
 * bands of rows counted by m_rowsSent. texture() finishes whatever stage it finds.
 */
#include "app/ui/OverlayImage.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/GETexture2D.h"
#include "host/storage/FileReading.h"
#include "host/system/Log.h"

namespace app::ui {

namespace {

// Overlay pictures are at most a screen or two: refuse anything larger before decoding it.
host::ImageDecodeOptions overlayDecodeOptions()
{
    host::ImageDecodeOptions options;
    options.premultiplyAlpha = true;
    options.maxSide = 4096;
    // 4096 * 4096 * 4 bytes is the RGBA size of the largest square allowed by maxSide; fromFile
    // also uses it as the cap on a file's size.
    options.maxBytes = size_t(4096) * 4096 * 4;
    return options;
}

} // namespace

std::shared_ptr<OverlayImage> OverlayImage::fromDecoded(host::DecodedImage image, float scale)
{
    // Refusing these here means every image made has pixels and a non-empty size, which texture()
    // and prepareTexture() rely on.
    if (!image.pixels || image.width == 0 || image.height == 0)
        return nullptr;
    std::shared_ptr<OverlayImage> made(new OverlayImage());
    made->m_width = image.width;
    made->m_height = image.height;
    // A scale of zero or below falls back to 1, so size() never divides by zero or flips sign.
    made->m_scale = scale > 0.0f ? scale : 1.0f;
    // Opaque sources need no premultiplying, and pixels already premultiplied (as
    // overlayDecodeOptions asks the decoder for) are left as they are.
    if (!image.premultiplied && image.sourceHasAlpha)
        host::ImageDecoder::premultiply(image.pixels.get(), image.width * image.height);
    made->m_pixels = std::move(image.pixels);
    return made;
}

std::shared_ptr<OverlayImage> OverlayImage::fromBytes(const void* data, size_t size, float scale)
{
    host::DecodedImage image;
    if (!host::ImageDecoder::decode(data, size, image, overlayDecodeOptions()))
        return nullptr;
    return fromDecoded(std::move(image), scale);
}

std::shared_ptr<OverlayImage> OverlayImage::fromFile(const std::string& path, float scale)
{
    // Read close-on-exec (host::readWholeFile), as every file of the program: pictures are read
    // on the promotion's worker while the main thread may start a program.
    std::string bytes;
    if (host::readWholeFile(path, overlayDecodeOptions().maxBytes, bytes, "OverlayImage") != host::FileReadStatus::ok) {
        host::platformLog("[OverlayImage] cannot read %s", path.c_str());
        return nullptr;
    }
    std::shared_ptr<OverlayImage> image = fromBytes(bytes.data(), bytes.size(), scale);
    if (!image)
        host::platformLog("[OverlayImage] %s is not an image", path.c_str());
    return image;
}

OverlayImage::~OverlayImage() = default;

ge::GETexture2D* OverlayImage::texture()
{
    // After success or failure the cached result is returned (null after a failure), and no upload
    // is tried again.
    if (m_texture || m_uploadFailed)
        return m_texture;
    // prepareTexture() left storage with m_rowsSent rows filled; the rest are sent in one call and
    // the texture is finished.
    if (m_partial) {
        m_partial->uploadPixelRows(m_pixels.get(), unsigned(m_rowsSent), unsigned(m_height - m_rowsSent));
        m_texture = std::move(m_partial);
        m_pixels.reset();
        return m_texture;
    }
    // The touched reserve is released before the storage is made, so its pages are free for the
    // storage.
    m_storageReserve.release();
    auto texture = ge::GERetained<ge::GETexture2D>::adopt(new ge::GETexture2D());
    if (!texture->initWithData(m_pixels.get(), ge::kGETexture2DPixelFormat_RGBA8888, unsigned(m_width),
                               unsigned(m_height), ge::GESize(float(m_width), float(m_height)))) {
        m_uploadFailed = true;
        return nullptr;
    }
    m_texture = std::move(texture);
    m_pixels.reset();
    return m_texture;
}

bool OverlayImage::prepareTexture()
{
    if (m_texture || m_uploadFailed)
        return true;
    if (!m_partial) {
        // The reserve is sized only once. A picture whose storage fits in one piece gets none, and
        // goes straight on to making storage.
        if (!m_storageReserved) {
            m_storageReserved = true;
            const size_t storage = host::PageReserve::textureStorageBytes(m_width, m_height);
            if (storage > kBytesPerPiece)
                m_storageReserve.reserve(storage);
        }
        // Freed right before the storage is made, so that nothing else takes its pages.
        if (m_storageReserve.touchNextOrRelease(kBytesPerPiece))
            return false;
        // Null data makes storage without contents; the rows follow in later calls.
        auto texture = ge::GERetained<ge::GETexture2D>::adopt(new ge::GETexture2D());
        if (!texture->initWithData(nullptr, ge::kGETexture2DPixelFormat_RGBA8888, unsigned(m_width),
                                   unsigned(m_height), ge::GESize(float(m_width), float(m_height)))) {
            m_uploadFailed = true;
            return true;
        }
        m_partial = std::move(texture);
        return false;
    }
    // Rows per band: a picture 1024 wide has 4096 bytes a row, so 524288 / 4096 = 128 rows. A row
    // wider than a piece still sends one row a call.
    const size_t rows = std::max<size_t>(1, kBytesPerPiece / (m_width * 4));
    m_partial->uploadPixelRows(m_pixels.get(), unsigned(m_rowsSent), unsigned(rows));
    // Clamped to the height: with 300 rows and 128 a band, the count runs 128, 256, 300.
    m_rowsSent = std::min(m_height, m_rowsSent + rows);
    if (m_rowsSent < m_height)
        return false;
    // The last band is in, so the texture moves out of m_partial and the CPU copy of the pixels is
    // dropped.
    m_texture = std::move(m_partial);
    m_pixels.reset();
    return true;
}

} // namespace app::ui
