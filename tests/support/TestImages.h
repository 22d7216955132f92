#pragma once
// Image files made on the spot with libpng and libturbojpeg, for tests, benchmarks and seed
// corpora: every PNG layout (palette, grey, grey + alpha, 16-bit, interlaced, transparency
// chunk) and plain JPEGs.
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <png.h>
#include <turbojpeg.h>

namespace testsupport {

using Bytes = std::vector<unsigned char>;

struct PngDescription {
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    // Rows as libpng stores them: packed samples, 16-bit samples big-endian, rowBytes each.
    Bytes rows;
    std::vector<png_color> palette;
    // Transparency chunk: alpha per palette entry, or (for grey and RGB) the one transparent
    // colour in transparentColor.
    Bytes paletteAlpha;
    bool hasTransparentColor = false;
    png_color_16 transparentColor{};
    int compressionLevel = 6;

    size_t rowBytes() const
    {
        int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : colorType == PNG_COLOR_TYPE_RGB     ? 3
                       : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                 : 1;
        return (size_t(width) * channels * bitDepth + 7) / 8;
    }
};

namespace detail {

inline void appendBytes(png_structp png, png_bytep data, size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void noFlush(png_structp) {}

inline bool writePngRows(png_structp png, png_infop info, const PngDescription& d)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(d.width), png_uint_32(d.height), d.bitDepth, d.colorType,
                 d.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, d.compressionLevel);
    if (!d.palette.empty())
        png_set_PLTE(png, info, d.palette.data(), int(d.palette.size()));
    if (!d.paletteAlpha.empty())
        png_set_tRNS(png, info, d.paletteAlpha.data(), int(d.paletteAlpha.size()), nullptr);
    else if (d.hasTransparentColor)
        png_set_tRNS(png, info, nullptr, 0, &d.transparentColor);
    png_write_info(png, info);
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < d.height; ++y)
            png_write_row(png, d.rows.data() + size_t(y) * d.rowBytes());
    }
    png_write_end(png, info);
    return true;
}

} // namespace detail

// The PNG file bytes for a description; throws when libpng refuses it (a broken test).
inline Bytes makePng(const PngDescription& d)
{
    if (d.rows.size() != d.rowBytes() * size_t(d.height))
        throw std::runtime_error("makePng: rows do not match the size");
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, detail::appendBytes, detail::noFlush);
    bool ok = detail::writePngRows(png, info, d);
    png_destroy_write_struct(&png, &info);
    if (!ok)
        throw std::runtime_error("makePng: libpng refused the image");
    return out;
}

// An 8-bit RGBA PNG of the given pixels (rows top first).
inline Bytes makeRgbaPng(int width, int height, const Bytes& rgba, bool interlaced = false)
{
    PngDescription d;
    d.width = width;
    d.height = height;
    d.interlaced = interlaced;
    d.rows = rgba;
    return makePng(d);
}

// A JPEG of width x height pixels given as RGB (3 bytes each) or grey (1 byte each) rows.
inline Bytes makeJpeg(const Bytes& pixels, int width, int height, bool grey = false, int quality = 95,
                      int subsampling = TJSAMP_444)
{
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    int format = grey ? TJPF_GRAY : TJPF_RGB;
    int sampling = grey ? TJSAMP_GRAY : subsampling;
    int pitch = width * (grey ? 1 : 3);
    int result = tjCompress2(handle, pixels.data(), width, pitch, height, format, &jpeg, &size, sampling, quality, 0);
    Bytes out;
    if (result == 0)
        out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    if (result != 0)
        throw std::runtime_error("makeJpeg: libturbojpeg refused the image");
    return out;
}

// The CRC-32 that PNG chunks carry (over the chunk type and data).
inline uint32_t crc32Of(const Bytes& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A PNG whose header declares width x height but whose data is a token: tests that a size is
// refused before anything is allocated for it. The chunks carry correct checksums.
inline Bytes makePngHeaderOnly(uint32_t width, uint32_t height, int colorType = PNG_COLOR_TYPE_RGB_ALPHA)
{
    auto put32 = [](Bytes& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<unsigned char>(value >> shift));
    };
    auto chunk = [&](Bytes& out, const char* type, const Bytes& data) {
        put32(out, uint32_t(data.size()));
        Bytes typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        put32(out, crc32Of(typed));
    };
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, static_cast<unsigned char>(colorType), 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", Bytes{0x78, 0x9C, 0x03, 0x00});
    chunk(out, "IEND", Bytes{});
    return out;
}

// Rewrites the size in a JPEG's start-of-frame segment, found by walking the segments.
inline Bytes withJpegSize(Bytes jpeg, uint16_t width, uint16_t height)
{
    size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        unsigned char marker = jpeg[i + 1];
        size_t length = size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (marker >= 0xC0 && marker <= 0xC2 && i + 9 <= jpeg.size()) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            return jpeg;
        }
        i += 2 + length;
    }
    throw std::runtime_error("withJpegSize: no start-of-frame segment");
}

} // namespace testsupport
