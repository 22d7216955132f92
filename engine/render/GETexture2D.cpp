/*
 * Makes GL textures from raw pixels, decoded images (whole, or band by band), and PVR and ETC
 * files, and records which texels are fully opaque. Decoded 4-byte RGBA pixels are converted to
 * the chosen format by convertRGBA8888Pixels, then initWithData allocates and fills the texture.
 * beginImageUpload allocates the texture empty, and uploadPixelRows later sends bands with the
 * same conversion. An opacity state (none, all, or one bit per texel) is built from the source
 * alpha and read by isOpaqueInPixelRect; each change draws a new stamp from a counter shared by
 * all textures.
 */
#include "engine/render/GETexture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GETextureETC.h"
#include "engine/render/GETexturePVR.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// The format formatForImage picks for images with alpha; it is process-wide and can be changed
// from outside, as for the RGBA4444 statistics picture.
GETexture2DPixelFormat s_defaultAlphaPixelFormat = kGETexture2DPixelFormat_Default;
// Stamps of what textures know of their opacity: unique across every texture (main thread only),
// so that an answer kept for one texture never passes for another made at the same address.
unsigned int s_opaqueGenerations = 0;
bool s_PVRHaveAlphaPremultiplied = false;

struct UploadFormat {
    GLenum format;
    GLenum type;
};

// Gives the GL format and type for uploading a pixel format. PVRTC and unknown formats return
// false, since they cannot come from raw pixels.
bool uploadFormatFor(GETexture2DPixelFormat pixelFormat, UploadFormat& upload)
{
    switch (pixelFormat) {
    case kGETexture2DPixelFormat_RGBA8888:
        upload = {GL_RGBA, GL_UNSIGNED_BYTE};
        return true;
    case kGETexture2DPixelFormat_RGB888:
        upload = {GL_RGB, GL_UNSIGNED_BYTE};
        return true;
    case kGETexture2DPixelFormat_RGB565:
        upload = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case kGETexture2DPixelFormat_A8:
        upload = {GL_ALPHA, GL_UNSIGNED_BYTE};
        return true;
    case kGETexture2DPixelFormat_I8:
        upload = {GL_LUMINANCE, GL_UNSIGNED_BYTE};
        return true;
    case kGETexture2DPixelFormat_AI88:
        upload = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
        return true;
    case kGETexture2DPixelFormat_RGBA4444:
        upload = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        return true;
    case kGETexture2DPixelFormat_RGB5A1:
        upload = {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        return true;
    default:
        return false;
    }
}

// Writes the value in the machine's byte order, which is the order GL reads its packed 16-bit
// types in.
void store16(std::vector<unsigned char>& out, size_t index, uint16_t value)
{
    std::memcpy(out.data() + index * 2, &value, 2);
}

} // namespace

GETexture2D::GETexture2D()
    : m_ePixelFormat(kGETexture2DPixelFormat_Default), m_uPixelsWide(0), m_uPixelsHigh(0), m_uName(0), m_fMaxS(0.0f),
      m_fMaxT(0.0f), m_tContentSize(), m_bHasPremultipliedAlpha(false), m_bHasMipmaps(false),
      m_pShaderProgram(nullptr), m_uOpaqueGeneration(++s_opaqueGenerations)
{
}

GETexture2D::~GETexture2D()
{
    GE_SAFE_RELEASE(m_pShaderProgram);
    if (m_uName)
        geGLDeleteTexture(m_uName);
}

// --- Pixel formats ------------------------------------------------------------------------------

unsigned int GETexture2D::bitsPerPixelForFormat(GETexture2DPixelFormat format)
{
    switch (format) {
    case kGETexture2DPixelFormat_RGBA8888:
        return 32;
    case kGETexture2DPixelFormat_RGB888:
        return 24;
    case kGETexture2DPixelFormat_RGB565:
    case kGETexture2DPixelFormat_AI88:
    case kGETexture2DPixelFormat_RGBA4444:
    case kGETexture2DPixelFormat_RGB5A1:
        return 16;
    case kGETexture2DPixelFormat_A8:
    case kGETexture2DPixelFormat_I8:
        return 8;
    case kGETexture2DPixelFormat_PVRTC4:
        return 4;
    case kGETexture2DPixelFormat_PVRTC2:
        return 2;
    default:
        return 0;
    }
}

GLint GETexture2D::unpackAlignmentForRowSize(size_t rowBytes)
{
    // Picks the largest of 8, 4, 2 and 1 that divides the row size, so GL expects no padding
    // between rows. For example, 30 RGB888 pixels make 90 bytes, which gives 2.
    if (rowBytes % 8 == 0)
        return 8;
    if (rowBytes % 4 == 0)
        return 4;
    if (rowBytes % 2 == 0)
        return 2;
    return 1;
}

GETexture2DPixelFormat GETexture2D::formatForImage(bool hasAlpha, int bitsPerComponent)
{
    if (hasAlpha)
        return s_defaultAlphaPixelFormat;
    // Without alpha, 8 or more bits per component keep 24-bit colour; fewer bits drop to RGB565.
    return bitsPerComponent >= 8 ? kGETexture2DPixelFormat_RGB888 : kGETexture2DPixelFormat_RGB565;
}

bool GETexture2D::convertRGBA8888Pixels(const unsigned char* rgba, size_t pixelCount, GETexture2DPixelFormat format,
                                        std::vector<unsigned char>& out)
{
    const unsigned char* p = rgba;
    switch (format) {
    case kGETexture2DPixelFormat_RGB565:
        out.resize(pixelCount * 2);
        for (size_t i = 0; i < pixelCount; i++, p += 4)
            store16(out, i, static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3)));
        return true;
    case kGETexture2DPixelFormat_A8:
        out.resize(pixelCount);
        // Only the alpha byte is kept.
        for (size_t i = 0; i < pixelCount; i++, p += 4)
            out[i] = p[3];
        return true;
    case kGETexture2DPixelFormat_RGBA4444:
        out.resize(pixelCount * 2);
        // For example, (255, 255, 255, 128) gives 0xFFF8.
        for (size_t i = 0; i < pixelCount; i++, p += 4)
            store16(out, i,
                    static_cast<uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) | (p[3] >> 4)));
        return true;
    case kGETexture2DPixelFormat_RGB5A1:
        out.resize(pixelCount * 2);
        // Alpha becomes a single bit: 128 and above set it, 127 and below clear it.
        for (size_t i = 0; i < pixelCount; i++, p += 4)
            store16(out, i,
                    static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 3) << 6) | ((p[2] >> 3) << 1) | (p[3] >> 7)));
        return true;
    case kGETexture2DPixelFormat_RGB888:
        out.resize(pixelCount * 3);
        for (size_t i = 0; i < pixelCount; i++, p += 4) {
            out[i * 3] = p[0];
            out[i * 3 + 1] = p[1];
            out[i * 3 + 2] = p[2];
        }
        return true;
    default:
        // RGBA8888 is the source layout; I8, AI88 and the PVRTC formats are never chosen for
        // decoded images and are passed on as they are.
        return false;
    }
}

void GETexture2D::setDefaultAlphaPixelFormat(GETexture2DPixelFormat format)
{
    s_defaultAlphaPixelFormat = format;
}

GETexture2DPixelFormat GETexture2D::defaultAlphaPixelFormat()
{
    return s_defaultAlphaPixelFormat;
}

void GETexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    s_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool GETexture2D::PVRImagesHavePremultipliedAlphaSetting()
{
    return s_PVRHaveAlphaPremultiplied;
}

// --- Initialisation -----------------------------------------------------------------------------

bool GETexture2D::initWithData(const void* data, GETexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const GESize& contentSize)
{
    UploadFormat upload{};
    if (!uploadFormatFor(pixelFormat, upload)) {
        host::platformLog("engine: texture pixel format %u cannot be uploaded from raw data", pixelFormat);
        return false;
    }
    if (pixelsWide == 0 || pixelsHigh == 0) {
        host::platformLog("engine: texture of %ux%u pixels", pixelsWide, pixelsHigh);
        return false;
    }

    // The row size comes from the format's bits per pixel. For example, 100 RGBA4444 pixels make
    // 200 bytes, which gives alignment 8.
    size_t rowBytes = size_t(pixelsWide) * bitsPerPixelForFormat(pixelFormat) / 8;
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentForRowSize(rowBytes));

    // Re-initialising deletes the previous GL texture first, so the old name is not left behind.
    if (m_uName)
        geGLDeleteTexture(m_uName);
    m_uName = 0;
    gl.GenTextures(1, &m_uName);
    geGLBindTexture2D(m_uName);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ES 2 wants the internal format equal to the upload format.
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(upload.format), static_cast<GLsizei>(pixelsWide),
                  static_cast<GLsizei>(pixelsHigh), 0, upload.format, upload.type, data);

    // Data may be null (beginImageUpload): GL then only allocates storage, and these fields are
    // set all the same.
    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The fraction of the texture the content covers. Content 100 wide in 128 pixels gives
    // 0.78125.
    m_fMaxS = contentSize.width / static_cast<float>(pixelsWide);
    m_fMaxT = contentSize.height / static_cast<float>(pixelsHigh);
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    // Formats without alpha sample alpha 1 everywhere; the others are opaque only where the
    // image's pixels say so (the image inits fill the map in), and raw pixels with alpha never.
    forgetOpaqueTexels();
    if (pixelFormat == kGETexture2DPixelFormat_RGB888 || pixelFormat == kGETexture2DPixelFormat_RGB565 ||
        pixelFormat == kGETexture2DPixelFormat_I8)
        m_eOpaqueTexels = kOpaqueTexelsAll;
    // Every texture made from data starts with the position-texture program.
    setShaderProgram(GEShaderCache::sharedShaderCache()->programForKey(kGEShader_PositionTexture));
    return true;
}

bool GETexture2D::initWithImage(GEImage* image)
{
    if (!image || !image->getData() || image->getWidth() == 0 || image->getHeight() == 0) {
        host::platformLog("engine: texture from an empty image");
        return false;
    }
    unsigned int width = image->getWidth();
    unsigned int height = image->getHeight();
    auto maxTextureSize = static_cast<unsigned int>(GEConfiguration::sharedConfiguration()->getMaxTextureSize());
    if (width > maxTextureSize || height > maxTextureSize) {
        host::platformLog("engine: image of %ux%u pixels is larger than the maximum texture size %u", width, height,
                          maxTextureSize);
        return false;
    }
    // Width and height were checked above to be non-zero and within the GL maximum.
    return initPremultipliedATextureWithImage(image, width, height);
}

bool GETexture2D::initPremultipliedATextureWithImage(GEImage* image, unsigned int width, unsigned int height)
{
    // Decoded images always hold 4-byte RGBA pixels, with or without meaningful alpha.
    GETexture2DPixelFormat format = formatForImage(image->hasAlpha(), image->getBitsPerComponent());
    size_t pixelCount = size_t(width) * height;
    // Decoded data must hold 4 bytes for every pixel; for example, 64 x 64 pixels need 16384
    // bytes.
    if (pixelCount * 4 > image->getDataLen()) {
        host::platformLog("engine: image data too short for %ux%u pixels", width, height);
        return false;
    }

    std::vector<unsigned char> converted;
    const void* pixels = image->getData();
    // False means no conversion applies, and the texture is then made as RGBA8888 straight from
    // the decoded bytes.
    if (convertRGBA8888Pixels(image->getData(), pixelCount, format, converted))
        pixels = converted.data();
    else
        format = kGETexture2DPixelFormat_RGBA8888; // the pixels go up as the 4-byte RGBA they are

    if (!initWithData(pixels, format, width, height, GESize(static_cast<float>(width), static_cast<float>(height))))
        return false;
    // Set after initWithData, which resets the flag to false.
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    // The map reads the 4-byte source, not the converted pixels, and counts only alpha exactly
    // 255. A texel that converts to full alpha anyway (250 becomes 15 in RGBA4444) is still
    // recorded as not opaque.
    if (m_eOpaqueTexels != kOpaqueTexelsAll) {
        beginOpaqueTexelMap();
        noteOpaqueTexelRows(image->getData(), 0, height);
    }
    return true;
}

bool GETexture2D::beginImageUpload(GEImage* image)
{
    if (!image || !image->getData() || image->getWidth() == 0 || image->getHeight() == 0) {
        host::platformLog("engine: texture from an empty image");
        return false;
    }
    const unsigned int width = image->getWidth();
    const unsigned int height = image->getHeight();
    auto maxTextureSize = static_cast<unsigned int>(GEConfiguration::sharedConfiguration()->getMaxTextureSize());
    if (width > maxTextureSize || height > maxTextureSize) {
        host::platformLog("engine: image of %ux%u pixels is larger than the maximum texture size %u", width, height,
                          maxTextureSize);
        return false;
    }
    // The format initWithImage ends with: the converted one, or the 4-byte RGBA as it is.
    GETexture2DPixelFormat format = formatForImage(image->hasAlpha(), image->getBitsPerComponent());
    std::vector<unsigned char> none;
    // A zero-pixel conversion only reports whether the format converts, so this ends on the same
    // format as initWithImage without touching the pixels.
    if (!convertRGBA8888Pixels(image->getData(), 0, format, none))
        format = kGETexture2DPixelFormat_RGBA8888;
    // Null data allocates an empty texture; its rows come later through uploadImageRows.
    if (!initWithData(nullptr, format, width, height, GESize(static_cast<float>(width), static_cast<float>(height))))
        return false;
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    if (m_eOpaqueTexels != kOpaqueTexelsAll)
        beginOpaqueTexelMap();
    return true;
}

void GETexture2D::uploadImageRows(GEImage* image, unsigned int firstRow, unsigned int rowCount)
{
    // Rows are only taken from an image of the texture's own size, since rows are addressed by the
    // texture's width.
    if (!image || image->getWidth() != m_uPixelsWide || image->getHeight() != m_uPixelsHigh)
        return;
    uploadPixelRows(image->getData(), firstRow, rowCount);
}

void GETexture2D::uploadPixelRows(const unsigned char* pixels, unsigned int firstRow, unsigned int rowCount)
{
    if (!pixels || !m_uName || firstRow >= m_uPixelsHigh)
        return;
    // Clamped to the rows left. For example, firstRow 250 with 20 rows on a 256-high texture sends
    // 6.
    rowCount = std::min(rowCount, m_uPixelsHigh - firstRow);
    UploadFormat upload{};
    if (rowCount == 0 || !uploadFormatFor(m_ePixelFormat, upload))
        return;
    const size_t pixelCount = size_t(m_uPixelsWide) * rowCount;
    // The source is always 4-byte RGBA, so the band starts firstRow * width * 4 bytes in.
    const unsigned char* rows = pixels + size_t(m_uPixelsWide) * firstRow * 4;
    std::vector<unsigned char> converted;
    const void* sent = rows;
    // RGBA8888 is sent as it is; other formats are converted one band at a time, so only that band
    // is ever held converted.
    if (m_ePixelFormat != kGETexture2DPixelFormat_RGBA8888 &&
        convertRGBA8888Pixels(rows, pixelCount, m_ePixelFormat, converted))
        sent = converted.data();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT,
                   unpackAlignmentForRowSize(size_t(m_uPixelsWide) * bitsPerPixelForFormat(m_ePixelFormat) / 8));
    geGLBindTexture2D(m_uName);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(firstRow), static_cast<GLsizei>(m_uPixelsWide),
                     static_cast<GLsizei>(rowCount), upload.format, upload.type, sent);
    // Opacity is noted from the unconverted band, at the same rows.
    noteOpaqueTexelRows(rows, firstRow, rowCount);
}

bool GETexture2D::initWithPVRFile(const char* file)
{
    auto* pvr = new GETexturePVR();
    // A reader that fails has released itself.
    if (!pvr->initWithContentsOfFile(file))
        return false;
    if (pvr->getName() == 0) {
        host::platformLog("engine: PVR file %s holds no image", file);
        pvr->release();
        return false;
    }
    pvr->setRetainName(true);
    if (m_uName)
        geGLDeleteTexture(m_uName);
    // The texture takes over the reader's GL name; the reader itself is released at the end.
    m_uName = pvr->getName();
    // PVR data is treated as filling its pixels, so both maximum texture coordinates are 1.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = GESize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    m_bHasPremultipliedAlpha = s_PVRHaveAlphaPremultiplied;
    m_ePixelFormat = pvr->getFormat();
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    // No opacity is known for PVR data, so isOpaqueInPixelRect answers false for it.
    forgetOpaqueTexels();
    pvr->release();
    return true;
}

bool GETexture2D::initWithETCFile(const char* file)
{
    auto* etc = new GETextureETC();
    bool ok = etc->initWithFile(file);
    etc->release();
    return ok;
}

// --- Properties ---------------------------------------------------------------------------------

// --- Opaque texels --------------------------------------------------------------------------------

void GETexture2D::forgetOpaqueTexels()
{
    // Draws a new stamp every time, so anything kept under the old stamp stops matching.
    m_uOpaqueGeneration = ++s_opaqueGenerations;
    m_eOpaqueTexels = kOpaqueTexelsNone;
    // Assigning an empty vector also frees the map's memory, which clear would keep.
    m_opaqueTexelBits = std::vector<uint64_t>();
    m_uOpaqueRowWords = 0;
    m_uOpaqueTexelCount = 0;
}

void GETexture2D::beginOpaqueTexelMap()
{
    forgetOpaqueTexels();
    // One bit per texel, with each row padded to whole 64-bit words; for example, 100 pixels wide
    // takes 2 words a row.
    m_uOpaqueRowWords = (size_t(m_uPixelsWide) + 63) / 64;
    m_opaqueTexelBits.assign(m_uOpaqueRowWords * m_uPixelsHigh, 0);
    m_eOpaqueTexels = kOpaqueTexelsMap;
}

void GETexture2D::noteOpaqueTexelRows(const unsigned char* rgba, unsigned int firstRow, unsigned int rowCount)
{
    if (m_eOpaqueTexels != kOpaqueTexelsMap || !rgba)
        return;
    // A new stamp, because the map is about to change.
    m_uOpaqueGeneration = ++s_opaqueGenerations;
    for (unsigned int row = 0; row < rowCount && firstRow + row < m_uPixelsHigh; row++) {
        const unsigned char* pixel = rgba + size_t(row) * m_uPixelsWide * 4;
        uint64_t* words = m_opaqueTexelBits.data() + size_t(firstRow + row) * m_uOpaqueRowWords;
        // The row's bits are cleared before they are set, so the row reflects only the pixels
        // given now.
        std::fill(words, words + m_uOpaqueRowWords, 0);
        for (unsigned int x = 0; x < m_uPixelsWide; x++, pixel += 4) {
            if (pixel[3] == 255) {
                words[x / 64] |= uint64_t(1) << (x % 64);
                m_uOpaqueTexelCount++;
            }
        }
    }
    // Every texel opaque: the map says no more than the flag.
    if (m_uOpaqueTexelCount == size_t(m_uPixelsWide) * m_uPixelsHigh) {
        forgetOpaqueTexels();
        m_eOpaqueTexels = kOpaqueTexelsAll;
    }
}

bool GETexture2D::isOpaqueInPixelRect(const GERect& pixels) const
{
    // A texture whose opacity is unknown answers false, as does a zero-sized texture. So does a
    // rect whose width or height is zero, negative or NaN.
    if (m_eOpaqueTexels == kOpaqueTexelsNone || !(pixels.size.width > 0.0f) || !(pixels.size.height > 0.0f) ||
        m_uPixelsWide == 0 || m_uPixelsHigh == 0)
        return false;
    if (m_eOpaqueTexels == kOpaqueTexelsAll)
        return true;
    // The texels the region touches, and one more on every side.
    const double wide = m_uPixelsWide;
    const double high = m_uPixelsHigh;
    // For example, on a 64 x 64 texture, origin (10.5, 4) with size (20, 8) checks columns 9 to 31
    // and rows 3 to 12. The range is clamped to the texture.
    const double left = std::clamp(std::floor(double(pixels.origin.x)) - 1.0, 0.0, wide);
    const double right = std::clamp(std::ceil(double(pixels.origin.x) + double(pixels.size.width)) + 1.0, 0.0, wide);
    const double top = std::clamp(std::floor(double(pixels.origin.y)) - 1.0, 0.0, high);
    const double bottom = std::clamp(std::ceil(double(pixels.origin.y) + double(pixels.size.height)) + 1.0, 0.0, high);
    // A rect wholly outside the texture clamps to an empty range and answers false.
    if (!(left < right) || !(top < bottom))
        return false;
    const auto x0 = static_cast<size_t>(left);
    const auto x1 = static_cast<size_t>(right); // exclusive
    for (auto y = static_cast<size_t>(top); y < static_cast<size_t>(bottom); y++) {
        const uint64_t* words = m_opaqueTexelBits.data() + y * m_uOpaqueRowWords;
        for (size_t x = x0; x < x1;) {
            const size_t word = x / 64;
            const size_t bit = x % 64;
            // Tests a run of bits in one word at a time, up to the end of the word or of the
            // range. In the example, x 9 gives a count of 23 and a mask of 23 bits starting at bit
            // 9.
            const size_t count = std::min<size_t>(64 - bit, x1 - x);
            // A count of 64 is built directly as all ones, because shifting a 64-bit value by 64
            // is undefined.
            const uint64_t wanted = (count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1)) << bit;
            if ((words[word] & wanted) != wanted)
                return false;
            x += count;
        }
    }
    return true;
}

GESize GETexture2D::getContentSize() const
{
    // Returns points: the pixel content size is divided by the scale factor current at each call.
    float scale = GEDirector::sharedDirector()->getContentScaleFactor();
    return GESize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

void GETexture2D::setShaderProgram(GEGLProgram* program)
{
    // Setting the current program again returns before the release, which could otherwise free it
    // while still stored.
    if (program == m_pShaderProgram)
        return;
    GE_SAFE_RETAIN(program);
    GE_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

} // namespace ge
