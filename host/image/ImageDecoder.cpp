#include "host/image/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <png.h>
#include <turbojpeg.h>

#include "host/system/Log.h"

namespace host {
namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void logRefusedSize(size_t width, size_t height, const ImageDecodeOptions& options)
{
    platformLog("ImageDecoder: image size %zux%zu refused (sides must be 1 to %zu pixels, at most %zu bytes of "
                "pixels)",
                width, height, options.maxSide, options.maxBytes);
}

std::unique_ptr<unsigned char[]> allocatePixels(size_t bytes)
{
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[bytes]);
    if (!pixels)
        platformLog("ImageDecoder: no memory for %zu bytes of pixels", bytes);
    return pixels;
}

// ---- PNG ----------------------------------------------------------------------------------------
//
// libpng reports errors by longjmp. The functions that call into libpng under a setjmp hold only
// plain values, so that nothing with a destructor is skipped; the pixel buffer is allocated by
// the caller, outside them.

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t position;
    char message[200];
    char warning[200];
};

void pngRead(png_structp png, png_bytep out, size_t count)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position)
        png_error(png, "the data ends early (truncated file)");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

[[noreturn]] void pngError(png_structp png, png_const_charp message)
{
    PngSource* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof(source->message), "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings concern ancillary details (colour profiles, text chunks) that do not change the pixels;
// the last one is kept because libpng explains some errors (a refused header) in a warning first.
void pngWarning(png_structp png, png_const_charp message)
{
    PngSource* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->warning, sizeof(source->warning), "%s", message ? message : "");
}

void logPngError(const PngSource& source)
{
    if (source.warning[0])
        platformLog("ImageDecoder: PNG: %s (after the warning: %s)", source.message, source.warning);
    else
        platformLog("ImageDecoder: PNG: %s", source.message);
}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    bool hasAlpha;
    int passes;
    size_t rowBytes;
};

// Reads the chunks up to the image data. Nothing sized by the image is allocated yet.
bool pngReadHeader(png_structp png, png_infop info, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType, nullptr,
                 nullptr, nullptr);
    header->hasAlpha = (header->colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    return true;
}

// Asks libpng for 8-bit RGBA rows whatever the source layout: palettes and grey expanded,
// transparency chunks turned into alpha, 16-bit samples scaled down, a filler alpha of 255 where
// the source has none. libpng allocates its row buffers here, so the size check comes first.
bool pngSetUpTransforms(png_structp png, png_infop info, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (header->colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (header->colorType == PNG_COLOR_TYPE_GRAY && header->bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (header->bitDepth == 16)
        png_set_scale_16(png);
    if (header->colorType == PNG_COLOR_TYPE_GRAY || header->colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!header->hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    header->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Reads the rows straight into the final buffer, premultiplying each finished row while it is
// still in the cache. Interlaced images take several passes over the same rows (libpng combines
// each pass into what the row already holds), so their rows are finished only in the last pass.
bool pngReadRows(png_structp png, png_infop info, unsigned char* pixels, size_t stride, size_t height, int passes,
                 bool premultiply)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        bool lastPass = pass == passes - 1;
        for (size_t y = 0; y < height; ++y) {
            unsigned char* row = pixels + y * stride;
            png_read_row(png, row, nullptr);
            if (premultiply && lastPass)
                ImageDecoder::premultiply(row, stride / 4);
        }
    }
    // Reading up to the end chunk refuses files cut off after the image data.
    png_read_end(png, info);
    return true;
}

bool decodePng(const unsigned char* data, size_t size, const ImageDecodeOptions& options, DecodedImage& out)
{
    PngSource source{data, size, 0, {0}, {0}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        platformLog("ImageDecoder: PNG: cannot create a reader");
        return false;
    }
    png_set_read_fn(png, &source, pngRead);

    bool ok = false;
    PngHeader header{};
    if (!pngReadHeader(png, info, &header)) {
        logPngError(source);
    } else if (!ImageDecoder::sizeIsAcceptable(header.width, header.height, options)) {
        logRefusedSize(header.width, header.height, options);
    } else if (!pngSetUpTransforms(png, info, &header)) {
        logPngError(source);
    } else if (header.rowBytes != size_t(header.width) * 4) {
        platformLog("ImageDecoder: PNG: unexpected row layout (%zu bytes for %u pixels)", header.rowBytes,
                    unsigned(header.width));
    } else {
        size_t stride = size_t(header.width) * 4;
        std::unique_ptr<unsigned char[]> pixels = allocatePixels(stride * header.height);
        if (pixels) {
            bool premultiply = header.hasAlpha && options.premultiplyAlpha;
            if (!pngReadRows(png, info, pixels.get(), stride, header.height, header.passes, premultiply)) {
                logPngError(source);
            } else {
                out.width = header.width;
                out.height = header.height;
                out.sourceHasAlpha = header.hasAlpha;
                out.premultiplied = header.hasAlpha && options.premultiplyAlpha;
                out.pixels = std::move(pixels);
                ok = true;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct TurboJpegHandle {
    tjhandle handle = tjInitDecompress();
    ~TurboJpegHandle()
    {
        if (handle)
            tjDestroy(handle);
    }
};

bool decodeJpeg(const unsigned char* data, size_t size, const ImageDecodeOptions& options, DecodedImage& out)
{
    TurboJpegHandle decoder;
    if (!decoder.handle) {
        platformLog("ImageDecoder: JPEG: cannot create a decoder");
        return false;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // tjDecompressHeader3 takes a non-const pointer but only reads.
    unsigned char* bytes = const_cast<unsigned char*>(data);
    if (tjDecompressHeader3(decoder.handle, bytes, size, &width, &height, &subsampling, &colorspace) != 0) {
        platformLog("ImageDecoder: JPEG: %s", tjGetErrorStr2(decoder.handle));
        return false;
    }
    // The header reader stops quietly at the end of the data: a file without a frame header
    // comes back with a size of 0.
    if (width <= 0 || height <= 0) {
        platformLog("ImageDecoder: JPEG: the data holds no image (missing or empty frame header)");
        return false;
    }
    if (!ImageDecoder::sizeIsAcceptable(size_t(width), size_t(height), options)) {
        logRefusedSize(size_t(width), size_t(height), options);
        return false;
    }
    if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) {
        platformLog("ImageDecoder: JPEG: CMYK images are not supported");
        return false;
    }
    size_t stride = size_t(width) * 4;
    std::unique_ptr<unsigned char[]> pixels = allocatePixels(stride * size_t(height));
    if (!pixels)
        return false;
    // Warnings (a file cut short, corrupt entropy data) count as failures: the decoder would
    // otherwise hand back an image with grey or garbage rows as if it were whole. The scan limit
    // keeps crafted progressive files from taking unbounded time.
    int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(decoder.handle, bytes, size, pixels.get(), width, int(stride), height, TJPF_RGBA, flags) != 0) {
        platformLog("ImageDecoder: JPEG: %s", tjGetErrorStr2(decoder.handle));
        return false;
    }
    out.width = size_t(width);
    out.height = size_t(height);
    out.sourceHasAlpha = false;
    out.premultiplied = false;
    out.pixels = std::move(pixels);
    return true;
}

} // namespace

ImageFileFormat ImageDecoder::sniffFormat(const void* data, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (!bytes)
        return ImageFileFormat::unknown;
    if (size >= sizeof(kPngSignature) && std::memcmp(bytes, kPngSignature, sizeof(kPngSignature)) == 0)
        return ImageFileFormat::png;
    // Start-of-image marker followed by the first marker of any JPEG flavour (JFIF, Exif, raw).
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageFileFormat::jpeg;
    return ImageFileFormat::unknown;
}

bool ImageDecoder::sizeIsAcceptable(size_t width, size_t height, const ImageDecodeOptions& options)
{
    if (width == 0 || height == 0 || width > options.maxSide || height > options.maxSide)
        return false;
    // Divisions instead of products: the test itself must not overflow.
    size_t pixelLimit = options.maxBytes / 4;
    return width <= pixelLimit / height;
}

bool ImageDecoder::decode(const void* data, size_t size, DecodedImage& out, const ImageDecodeOptions& options)
{
    out = DecodedImage();
    if (!data || size == 0) {
        platformLog("ImageDecoder: no image data");
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    bool ok = false;
    switch (sniffFormat(data, size)) {
    case ImageFileFormat::png:
        ok = decodePng(bytes, size, options, out);
        break;
    case ImageFileFormat::jpeg:
        ok = decodeJpeg(bytes, size, options, out);
        break;
    case ImageFileFormat::unknown:
        platformLog("ImageDecoder: unrecognised image data (%zu bytes): neither PNG nor JPEG", size);
        break;
    }
    if (!ok) {
        out = DecodedImage();
        return false;
    }
    return true;
}

void ImageDecoder::premultiply(unsigned char* rgba, size_t count)
{
    // round(colour x alpha / 255) without a division; alpha 255 gives the colour back exactly.
    // No branch per pixel, so that the compiler can vectorise the loop.
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        unsigned alpha = rgba[3];
        for (int c = 0; c < 3; ++c) {
            unsigned t = unsigned(rgba[c]) * alpha + 128;
            rgba[c] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
        }
    }
}

} // namespace host
