// Feeds arbitrary bytes to the image decoder (PNG and JPEG, recognised from the bytes) and to
// GEImage, which the texture cache uses for every image file of the game's data.
#include <cstddef>
#include <cstdint>

#include "engine/platform/GEImage.h"
#include "host/image/ImageDecoder.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every refused input logs a line; the fuzzer would spend its time printing them.
    host::setLogSink([](host::LogStream, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Smaller limits than the game's keep each run fast; the checks are the same code.
    host::ImageDecodeOptions options;
    options.maxSide = 2048;
    options.maxBytes = size_t(4) << 20;
    host::DecodedImage image;
    if (host::ImageDecoder::decode(data, size, image, options)) {
        if (!image.pixels || image.width == 0 || image.height == 0 || image.width > options.maxSide ||
            image.height > options.maxSide || image.byteCount() > options.maxBytes)
            __builtin_trap();
        if (image.premultiplied && !image.sourceHasAlpha)
            __builtin_trap();
        // Touch the whole buffer: it must be as large as it says; premultiplied colour never
        // exceeds its alpha.
        volatile unsigned sink = 0;
        for (size_t i = 0; i < image.byteCount(); i += 4) {
            const unsigned char* pixel = image.pixels.get() + i;
            if (image.premultiplied && (pixel[0] > pixel[3] || pixel[1] > pixel[3] || pixel[2] > pixel[3]))
                __builtin_trap();
            if (!image.sourceHasAlpha && pixel[3] != 255)
                __builtin_trap();
            sink = sink + pixel[0];
        }
    } else if (image.pixels || image.width || image.height) {
        __builtin_trap(); // a failure leaves the result empty
    }

    // The engine class on top: the same bytes, and the raw path with sizes read from the bytes.
    if (size <= options.maxBytes) {
        ge::GEImage decoded;
        decoded.initWithImageData(data, long(size));
        if (size >= 4) {
            ge::GEImage raw;
            int width = int(data[0]) << 4 | data[1] >> 4;
            int height = int(data[2]) << 4 | data[3] >> 4;
            if (raw.initWithImageData(data, long(size), ge::GEImage::kFormatRawData, width, height, 8) &&
                raw.getDataLen() > size)
                __builtin_trap();
        }
    }
    return 0;
}
