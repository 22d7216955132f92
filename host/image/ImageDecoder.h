#pragma once
// Decodes PNG and JPEG bytes into 8-bit RGBA pixels, rows top first, in one allocation that the
// caller takes over. The format is recognised from the first bytes, never from a file name. The
// declared width and height are checked against the limits before anything is allocated for the
// pixels, and every size is computed in size_t, so a hostile header can neither overflow a size
// nor make the decoder reserve more than the limits allow.
#include <cstddef>
#include <memory>

namespace host {

enum class ImageFileFormat { unknown, png, jpeg };

struct DecodedImage {
    size_t width = 0;
    size_t height = 0;
    // The source carries alpha: an alpha channel or a PNG transparency chunk.
    bool sourceHasAlpha = false;
    // The colour bytes are multiplied by alpha (only ever for sources with alpha).
    bool premultiplied = false;
    // width x height x 4 bytes: R, G, B, A per pixel, rows top first. Sources without alpha get
    // alpha 255. Allocated with new[]: whoever takes it over frees it with delete[].
    std::unique_ptr<unsigned char[]> pixels;

    size_t byteCount() const { return width * height * 4; }
};

struct ImageDecodeOptions {
    // Multiply colours by alpha when the source carries alpha (0..255 scale, rounded).
    bool premultiplyAlpha = true;
    // Largest accepted width and height, and largest pixel buffer, in bytes.
    size_t maxSide = 16384;
    size_t maxBytes = size_t(256) << 20;
};

class ImageDecoder {
public:
    // The format named by the magic bytes at the start of data.
    static ImageFileFormat sniffFormat(const void* data, size_t size);

    // Whether width x height RGBA8 pixels are acceptable under the options: both sides at least 1
    // and at most maxSide, and the buffer no larger than maxBytes.
    static bool sizeIsAcceptable(size_t width, size_t height, const ImageDecodeOptions& options);

    // Decodes data into out. False with a logged error on any failure (no data, unknown format,
    // a refused size, corrupt or truncated data, no memory); out is then left empty.
    static bool decode(const void* data, size_t size, DecodedImage& out,
                       const ImageDecodeOptions& options = ImageDecodeOptions());

    // Multiplies the colour bytes of count RGBA pixels by their alpha, rounding to nearest.
    static void premultiply(unsigned char* rgba, size_t count);
};

} // namespace host
