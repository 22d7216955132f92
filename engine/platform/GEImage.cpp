/*
 * Fills a GEImage from a file, from encoded bytes, from raw RGBA8888 bytes or from a host-decoded
 * image. The image owns m_pData, a new[] buffer that clear and the destructor free. Every init
 * method clears first, so a failure leaves an empty image. The exception is initWithDecodedImage,
 * which checks before clearing and so leaves the image as it was when it refuses one. Encoded data
 * always goes through the host decoder with decodeOptions, whose side limit matches the 16-bit
 * width and height fields.
 */
#include "engine/platform/GEImage.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "engine/base/GEFileUtils.h"
#include "host/image/ImageDecoder.h"
#include "host/system/Log.h"

namespace ge {

// This guarantees that the uint16_t casts of accepted widths and heights never truncate.
static_assert(GEImage::kMaxImageSide <= UINT16_MAX, "image sides are stored in 16 bits");

host::ImageDecodeOptions GEImage::decodeOptions()
{
    host::ImageDecodeOptions options;
    options.premultiplyAlpha = true;
    options.maxSide = GEImage::kMaxImageSide;
    return options;
}

GEImage::GEImage()
    : m_nWidth(0), m_nHeight(0), m_nBitsPerComponent(0), m_pData(nullptr), m_bHasAlpha(false), m_bPreMulti(false)
{
}

GEImage::~GEImage()
{
    delete[] m_pData;
}

void GEImage::clear()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitsPerComponent = 0;
    m_bHasAlpha = false;
    m_bPreMulti = false;
}

bool GEImage::initWithImageFile(const char* path, EImageFormat imageType)
{
    clear();
    if (!path)
        return false;
    GEFileUtils* fileUtils = GEFileUtils::sharedFileUtils();
    std::string fullPath = fileUtils->fullPathForFilename(path);
    unsigned long size = 0;
    unsigned char* bytes = fileUtils->getFileData(fullPath.c_str(), "rb", &size);
    bool ok = false;
    // The size must fit in long, the length type initWithImageData takes, and an unread or empty
    // file fails here.
    if (bytes && size > 0 && size <= static_cast<unsigned long>(LONG_MAX))
        ok = initWithImageData(bytes, static_cast<long>(size), imageType, 0, 0, 8);
    // The pixels are decoded or copied into their own buffer, so the file bytes are freed whatever
    // the result.
    delete[] bytes;
    return ok;
}

bool GEImage::initWithImageData(const void* data, long dataLen, EImageFormat imageType, int width, int height,
                                int bitsPerComponent)
{
    clear();
    if (!data || dataLen <= 0)
        return false;
    if (imageType == kFormatWebp)
        return _initWithWebpData(data, dataLen);
    if (imageType == kFormatRawData)
        return _initWithRawData(data, dataLen, width, height, bitsPerComponent, false);

    host::DecodedImage decoded;
    if (!host::ImageDecoder::decode(data, static_cast<size_t>(dataLen), decoded, decodeOptions()))
        return false;
    return initWithDecodedImage(decoded);
}

bool GEImage::initWithDecodedImage(host::DecodedImage& decoded)
{
    if (!decoded.pixels || decoded.width == 0 || decoded.height == 0 || decoded.width > kMaxImageSide ||
        decoded.height > kMaxImageSide)
        return false;
    clear();
    m_nWidth = static_cast<uint16_t>(decoded.width);
    m_nHeight = static_cast<uint16_t>(decoded.height);
    m_nBitsPerComponent = 8;
    // The image takes ownership of the decoder's buffer, and decoded keeps no pixels afterwards.
    m_pData = decoded.pixels.release();
    m_bHasAlpha = true;
    m_bPreMulti = decoded.premultiplied;
    return true;
}

bool GEImage::_initWithWebpData(const void*, long)
{
    return false;
}

bool GEImage::_initWithRawData(const void* data, long dataLen, int width, int height, int bitsPerComponent,
                               bool preMulti)
{
    if (width <= 0 || height <= 0)
        return false;
    if (width > kMaxImageSide || height > kMaxImageSide) {
        host::platformLog("GEImage: raw image of %dx%d pixels refused (at most %d per side)", width, height,
                          kMaxImageSide);
        return false;
    }
    // Each pixel takes four bytes: 100x50 needs 20000 bytes, and the largest image, 16384x16384,
    // is 1 GiB, which fits in size_t.
    size_t bytes = size_t(width) * size_t(height) * 4;
    // Bytes beyond width x height x 4 are ignored.
    if (dataLen < 0 || static_cast<unsigned long>(dataLen) < bytes) {
        host::platformLog("GEImage: raw data of %ld bytes is too short for %dx%d pixels (%zu bytes)", dataLen, width,
                          height, bytes);
        return false;
    }
    // The nothrow form of new means an allocation failure is logged and returns false instead of
    // throwing.
    unsigned char* pixels = new (std::nothrow) unsigned char[bytes];
    if (!pixels) {
        host::platformLog("GEImage: no memory for %zu bytes of pixels", bytes);
        return false;
    }
    std::memcpy(pixels, data, bytes);
    m_pData = pixels;
    m_nWidth = static_cast<uint16_t>(width);
    m_nHeight = static_cast<uint16_t>(height);
    m_nBitsPerComponent = bitsPerComponent;
    m_bHasAlpha = true;
    m_bPreMulti = preMulti;
    return true;
}

} // namespace ge
