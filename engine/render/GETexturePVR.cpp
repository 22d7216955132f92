/*
 * Reads PVR texture files of version 2 or 3, optionally packed as .ccz or .gz, and uploads them as
 * GL textures. initWithContentsOfFile loads the bytes and tries the v2 header, then the v3 header;
 * each unpacker matches the file's pixel format against kFormats, limited by the GPU support
 * captured at construction, and walkLevels records where each mipmap level lies inside the loaded
 * bytes. createGLTexture then uploads those levels, after which the bytes are freed and the
 * recorded addresses cleared. resetLevels clears the per-file state that both unpackers fill.
 */
#include "engine/render/GETexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/GEFileUtils.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/ZipUtils.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// The BGRA upload format of the BGRA8888 extension is also its internal format.
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif
#ifndef GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG
#define GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG 0x8C00
#define GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG 0x8C01
#define GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG 0x8C02
#define GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG 0x8C03
#endif

// Both header versions are at least this long; each unpacker refuses shorter data before reading
// any field.
constexpr size_t kHeaderLength = 52;
// A v3 file must begin with this 32-bit value, read little-endian.
constexpr uint32_t kPVRv3Version = 0x03525650;

// Packs up to four channel letters into the low 32 bits, one byte each with the first letter
// lowest, and the bit counts into the high 32 bits in the same order. For v3Format("la", 8, 8) the
// low bytes hold 'l' then 'a' and the high word is 8 | 8 << 8, so a file's 64-bit format field
// matches a row only when letters and bit counts agree position by position.
constexpr uint64_t v3Format(const char* channels, uint8_t b0, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0)
{
    uint64_t letters = 0;
    for (int i = 0; i < 4 && channels[i]; i++)
        letters |= uint64_t(static_cast<unsigned char>(channels[i])) << (8 * i);
    uint64_t bits = uint64_t(b0) | (uint64_t(b1) << 8) | (uint64_t(b2) << 16) | (uint64_t(b3) << 24);
    return letters | (bits << 32);
}

// One supported pixel format: its v2 code, v3 code, whether it needs the BGRA8888 extension, and
// its block size in pixels. A v2Format of -1 never equals a masked format byte, which runs from 0
// to 255, so such rows are reachable only through v3. Uncompressed rows use 1 x 1 blocks so that
// levelSize counts plain pixels.
struct FormatRow {
    GEPVRTexturePixelFormatInfo info;
    int v2Format; // -1: none
    uint64_t v3Format;
    bool bgra;
    uint32_t blockWidth;
    uint32_t blockHeight;
};

// Uncompressed rows first: without PVRTC support only these are searched.
const FormatRow kFormats[] = {
    {{GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, kGETexture2DPixelFormat_RGBA8888},
     0x1A, v3Format("bgra", 8, 8, 8, 8), true, 1, 1},
    {{GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kGETexture2DPixelFormat_RGBA8888},
     0x12, v3Format("rgba", 8, 8, 8, 8), false, 1, 1},
    {{GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kGETexture2DPixelFormat_RGBA4444},
     0x10, v3Format("rgba", 4, 4, 4, 4), false, 1, 1},
    {{GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kGETexture2DPixelFormat_RGB5A1},
     0x11, v3Format("rgba", 5, 5, 5, 1), false, 1, 1},
    {{GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kGETexture2DPixelFormat_RGB565},
     0x13, v3Format("rgb", 5, 6, 5), false, 1, 1},
    {{GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kGETexture2DPixelFormat_RGB888},
     0x15, v3Format("rgb", 8, 8, 8), false, 1, 1},
    {{GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kGETexture2DPixelFormat_A8},
     0x1B, v3Format("a", 8), false, 1, 1},
    {{GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kGETexture2DPixelFormat_I8},
     0x16, v3Format("l", 8), false, 1, 1},
    {{GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kGETexture2DPixelFormat_AI88},
     0x17, v3Format("la", 8, 8), false, 1, 1},
    {{GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, false, kGETexture2DPixelFormat_PVRTC2},
     -1, 0, false, 8, 4},
    {{GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 2, true, true, kGETexture2DPixelFormat_PVRTC2},
     0x18, 1, false, 8, 4},
    {{GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, false, kGETexture2DPixelFormat_PVRTC4},
     -1, 2, false, 4, 4},
    {{GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0xFFFFFFFF, 0xFFFFFFFF, 4, true, true, kGETexture2DPixelFormat_PVRTC4},
     0x19, 3, false, 4, 4},
};
// Must equal the number of uncompressed rows at the top of kFormats; rowsToSearch cuts the table
// here when PVRTC is missing, so adding a row needs this count kept in step.
constexpr size_t kUncompressedRows = 9;
constexpr size_t kAllRows = sizeof kFormats / sizeof kFormats[0];

// The byte order is fixed by the file, not by the host.
uint32_t readLittleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t readLittleEndian64(const unsigned char* p)
{
    return uint64_t(readLittleEndian32(p)) | (uint64_t(readLittleEndian32(p + 4)) << 32);
}

// Zero is rejected; for 64 the test is 64 & 63 == 0, for 48 it is 48 & 47 == 32, so 48 fails.
bool isPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// Bytes of one level: PVRTC counts whole blocks with at least two across and two down;
// uncompressed data is exactly width x height pixels. 64-bit so that no size can wrap.
uint64_t levelSize(const FormatRow& row, uint32_t width, uint32_t height)
{
    // For PVRTC 4 bpp with 4 x 4 blocks at 16 x 16: 4 x 4 blocks of 4*4*4/8 = 8 bytes give 128
    // bytes; at 4 x 4 the single block each way is raised to 2, giving 32 bytes. For RGBA8888 at
    // 64 x 32 it is 64 * 32 * 4 = 8192 bytes.
    uint64_t blocksAcross = width / row.blockWidth;
    uint64_t blocksDown = height / row.blockHeight;
    if (row.info.compressed) {
        blocksAcross = std::max<uint64_t>(2, blocksAcross);
        blocksDown = std::max<uint64_t>(2, blocksDown);
    }
    uint64_t blockBytes = uint64_t(row.blockWidth) * row.blockHeight * row.info.bpp / 8;
    return blocksAcross * blocksDown * blockBytes;
}

// Records the mipmap levels laid one after another from levels: each level half the size of the
// one before (never below 1 x 1), until levelCount levels (at most kGEPVRMipmapMax) are recorded
// or dataLength bytes are used. Returns how many were recorded, or -1 (logged) when a level runs
// past the data length or past the available bytes.
int walkLevels(const FormatRow& row, uint32_t width, uint32_t height, const unsigned char* levels,
               uint64_t available, uint64_t dataLength, uint32_t levelCount, GEPVRMipmap* out)
{
    // Levels must fit both the bytes actually present and the data length from the header.
    const uint64_t limit = std::min(available, dataLength);
    levelCount = std::min<uint32_t>(levelCount, kGEPVRMipmapMax);
    uint32_t count = 0;
    uint64_t offset = 0;
    // For RGBA4444 at 4 x 2 with a data length of 22, levels of 16, 4 and 2 bytes (4 x 2, 2 x 1, 1
    // x 1) are recorded and the walk stops as the offset reaches 22; with 21, the third level ends
    // at 22, past the limit, and the whole walk fails.
    while (count < levelCount && offset < dataLength) {
        uint64_t size = levelSize(row, width, height);
        if (offset + size > limit) {
            host::platformLog("engine: PVR level %u needs %llu bytes, the file has fewer", count,
                              static_cast<unsigned long long>(size));
            return -1;
        }
        out[count].address = levels + offset;
        out[count].len = static_cast<size_t>(size);
        count++;
        offset += size;
        // The same halving is used by createGLTexture, so the recorded byte counts match the sizes
        // it uploads.
        width = std::max<uint32_t>(width >> 1, 1);
        height = std::max<uint32_t>(height >> 1, 1);
    }
    return static_cast<int>(count);
}

// Without PVRTC only the uncompressed rows are considered, so a PVRTC file is reported as an
// unsupported format.
size_t rowsToSearch(const GEPVRSupport& support)
{
    return support.pvrtc ? kAllRows : kUncompressedRows;
}

std::string lowerCaseFileName(const char* path)
{
    std::string name(path);
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

GEPVRSupport GEPVRSupport::fromConfiguration()
{
    GEConfiguration* configuration = GEConfiguration::sharedConfiguration();
    GEPVRSupport support;
    support.pvrtc = configuration->supportsPVRTC();
    support.bgra8888 = configuration->supportsBGRA8888();
    support.npot = configuration->supportsNPOT();
    return support;
}

// GPU support is read once here, so an existing object does not see later configuration changes.
GETexturePVR::GETexturePVR()
    : m_asMipmaps(), m_uNumberOfMipmaps(0), m_uWidth(0), m_uHeight(0), m_uName(0), m_bHasAlpha(false),
      m_bHasPremultipliedAlpha(false), m_bForcePremultipliedAlpha(false), m_bRetainName(false),
      m_eFormat(kGETexture2DPixelFormat_Default), m_pPixelFormatInfo(nullptr),
      m_support(GEPVRSupport::fromConfiguration())
{
}

// A retained name is left for whoever keeps it.
GETexturePVR::~GETexturePVR()
{
    if (m_uName != 0 && !m_bRetainName)
        geGLDeleteTexture(m_uName);
}

// Leaves m_uName and m_eFormat alone; callers deal with the GL name themselves.
void GETexturePVR::resetLevels()
{
    m_uNumberOfMipmaps = 0;
    m_uWidth = m_uHeight = 0;
    m_bHasAlpha = false;
    m_bHasPremultipliedAlpha = false;
    m_bForcePremultipliedAlpha = false;
    m_pPixelFormatInfo = nullptr;
}

bool GETexturePVR::unpackPVRv2Data(const unsigned char* data, size_t length)
{
    // A missing mark fails silently, which lets initWithContentsOfFile try the v3 reader next.
    if (!data || length < kHeaderLength || std::memcmp(data + 44, "PVR!", 4) != 0)
        return false;
    uint32_t height = readLittleEndian32(data + 4);
    uint32_t width = readLittleEndian32(data + 8);
    uint32_t flags = readLittleEndian32(data + 16);
    uint32_t dataLength = readLittleEndian32(data + 20);
    uint32_t alphaMask = readLittleEndian32(data + 40);

    if (width == 0 || height == 0) {
        host::platformLog("engine: PVR file of %ux%u pixels", width, height);
        return false;
    }
    if (!m_support.npot && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        host::platformLog("engine: PVR file of %ux%u pixels needs NPOT support", width, height);
        return false;
    }

    const FormatRow* row = nullptr;
    // The low byte of the flags word selects the format row.
    int formatByte = static_cast<int>(flags & 0xFF);
    for (size_t i = 0; i < rowsToSearch(m_support); i++) {
        if (kFormats[i].v2Format == formatByte) {
            row = &kFormats[i];
            break;
        }
    }
    if (!row) {
        host::platformLog("engine: PVR v2 format 0x%02X is not supported", formatByte);
        return false;
    }
    if (row->bgra && !m_support.bgra8888) {
        host::platformLog("engine: PVR file in BGRA8888 needs BGRA support");
        return false;
    }

    resetLevels();
    m_pPixelFormatInfo = &row->info;
    // v2 takes alpha from the header's mask, v3 from the table row.
    m_bHasAlpha = alphaMask != 0;
    m_eFormat = row->info.ccPixelFormat;
    m_uWidth = width;
    m_uHeight = height;

    // Levels follow the header until the data length the header gives is used up.
    int levels = walkLevels(*row, width, height, data + kHeaderLength, length - kHeaderLength, dataLength,
                            kGEPVRMipmapMax, m_asMipmaps);
    // Clearing again leaves no levels pointing into the data after a failed walk.
    if (levels < 0) {
        resetLevels();
        return false;
    }
    m_uNumberOfMipmaps = static_cast<unsigned int>(levels);
    return true;
}

bool GETexturePVR::unpackPVRv3Data(const unsigned char* data, size_t length)
{
    if (!data || length < kHeaderLength || readLittleEndian32(data) != kPVRv3Version)
        return false;
    uint32_t flags = readLittleEndian32(data + 4);
    uint64_t pixelFormat = readLittleEndian64(data + 8);
    uint32_t height = readLittleEndian32(data + 24);
    uint32_t width = readLittleEndian32(data + 28);
    uint32_t mipmaps = readLittleEndian32(data + 44);
    uint32_t metadataLength = readLittleEndian32(data + 48);

    const FormatRow* row = nullptr;
    for (size_t i = 0; i < rowsToSearch(m_support); i++) {
        if (kFormats[i].v3Format == pixelFormat) {
            row = &kFormats[i];
            break;
        }
    }
    if (!row) {
        host::platformLog("engine: PVR v3 pixel format 0x%016llX is not supported",
                          static_cast<unsigned long long>(pixelFormat));
        return false;
    }
    if (row->bgra && !m_support.bgra8888) {
        host::platformLog("engine: PVR file in BGRA8888 needs BGRA support");
        return false;
    }
    // Zero width or height is accepted only when the header counts no levels, so nothing is
    // recorded for it.
    if (mipmaps > 0 && (width == 0 || height == 0)) {
        host::platformLog("engine: PVR file of %ux%u pixels", width, height);
        return false;
    }
    // Summed in 64 bits so a huge metadata length cannot wrap past the check.
    uint64_t dataOffset = kHeaderLength + uint64_t(metadataLength);
    if (dataOffset > length) {
        host::platformLog("engine: PVR level data would begin beyond the end of the file");
        return false;
    }

    resetLevels();
    m_pPixelFormatInfo = &row->info;
    m_bHasAlpha = row->info.alpha;
    // v3 files always force premultiplied-alpha handling; whether the data already is
    // premultiplied comes from the flag with value 2.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (flags & 2) != 0;
    m_eFormat = row->info.ccPixelFormat;
    m_uWidth = width;
    m_uHeight = height;

    // The header counts the levels; they follow its metadata.
    int levels = walkLevels(*row, width, height, data + dataOffset, length - dataOffset, UINT64_MAX, mipmaps,
                            m_asMipmaps);
    // With an unlimited data length, only the header's level count and the bytes present bound the
    // walk.
    if (levels < 0) {
        resetLevels();
        return false;
    }
    m_uNumberOfMipmaps = static_cast<unsigned int>(levels);
    return true;
}

bool GETexturePVR::createGLTexture()
{
    // With no levels there is nothing to upload and no GL name is made.
    if (m_uNumberOfMipmaps == 0)
        return true;
    const GEPVRTexturePixelFormatInfo* info = m_pPixelFormatInfo;
    if (!info)
        return false;
    if (info->compressed && !m_support.pvrtc) {
        host::platformLog("engine: PVRTC data needs PVRTC support, which this GPU does not have");
        return false;
    }

    if (m_uName != 0) {
        geGLDeleteTexture(m_uName);
        m_uName = 0;
    }
    // Errors left by earlier calls must not be taken for this upload's.
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; i++) {
    }

    // Rows are read byte-packed: an RGB888 level 5 pixels wide has 15-byte rows, which the default
    // 4-byte alignment would misread.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.GenTextures(1, &m_uName);
    geGLBindTexture2D(m_uName);
    // Mipmap filtering is used only when more than one level was recorded.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    unsigned int width = m_uWidth;
    unsigned int height = m_uHeight;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; i++) {
        const GEPVRMipmap& level = m_asMipmaps[i];
        if (info->compressed) {
            gl.CompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info->internalFormat,
                                    static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                                    static_cast<GLsizei>(level.len), level.address);
        } else {
            gl.TexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(info->internalFormat),
                          static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, info->format, info->type,
                          level.address);
        }
        // Checked after every level; a failure deletes the partly filled texture and leaves
        // m_uName at 0.
        GLenum error = gl.GetError();
        if (error != GL_NO_ERROR) {
            host::platformLog("engine: GL error 0x%04X uploading PVR level %u (%ux%u)", error, i, width, height);
            geGLDeleteTexture(m_uName);
            m_uName = 0;
            return false;
        }
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return true;
}

// Returns the byte count with *out holding the buffer, or a negative value. Packed forms are
// chosen by substring in the lower-cased file name, so "hero.pvr.ccz" is inflated as CCZ.
long GETexturePVR::loadFileData(const char* path, unsigned char** out)
{
    *out = nullptr;
    if (!path)
        return -1;
    std::string name = lowerCaseFileName(path);
    if (name.find(".ccz") != std::string::npos)
        return ZipUtils::geInflateCCZFile(path, out);
    if (name.find(".gz") != std::string::npos)
        return ZipUtils::geInflateGZipFile(path, out);
    unsigned long size = 0;
    unsigned char* data = GEFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    // An empty file counts as unreadable.
    if (!data || size == 0) {
        delete[] data;
        host::platformLog("engine: cannot read PVR file %s", path);
        return -1;
    }
    *out = data;
    return static_cast<long>(size);
}

bool GETexturePVR::initWithContentsOfFile(const char* path)
{
    unsigned char* data = nullptr;
    long length = loadFileData(path, &data);
    if (length < 0) {
        // On failure the object releases its own reference, here and below.
        release();
        return false;
    }

    // Per-file state and any owned GL name are cleared before unpacking, so a reload never mixes
    // two files.
    resetLevels();
    if (m_uName != 0 && !m_bRetainName)
        geGLDeleteTexture(m_uName);
    m_uName = 0;

    auto size = static_cast<size_t>(length);
    // v2 is tried first; a file without its "PVR!" mark falls through to the v3 check of the
    // leading word.
    bool unpacked = unpackPVRv2Data(data, size) || unpackPVRv3Data(data, size);
    bool ok = unpacked && createGLTexture();
    // An upload failure is logged by createGLTexture instead.
    if (!unpacked)
        host::platformLog("engine: %s is not a PVR file this GPU can show", path);
    delete[] data;
    // The level addresses pointed into the freed data; the texture holds the pixels now.
    for (GEPVRMipmap& level : m_asMipmaps)
        level = GEPVRMipmap{nullptr, 0};
    if (!ok) {
        release();
        return false;
    }
    return true;
}

} // namespace ge
