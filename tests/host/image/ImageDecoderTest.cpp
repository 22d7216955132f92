/*
 * Tests the image decoder and the PNG writer by building PNG and JPEG files in memory with the
 * test-support helpers, decoding them through ImageDecoder::decode and comparing the RGBA8 bytes,
 * the size and the alpha flags with hand-worked values. Format sniffing, size limits and
 * premultiply rounding are checked by calling ImageDecoder's static helpers directly. Failure
 * cases capture standard error with LogCapture and look for the expected message. PngWriter is
 * checked by decoding its output straight, without premultiplying, and comparing the bytes with
 * the input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/image/ImageDecoder.h"
#include "host/image/PngWriter.h"
#include "tests/support/TestImages.h"
#include "tests/support/TestSupport.h"

using host::DecodedImage;
using host::ImageDecodeOptions;
using host::ImageDecoder;
using host::ImageFileFormat;
using testsupport::Bytes;
using testsupport::LogCapture;
using testsupport::PngDescription;

namespace {

// Copies byteCount() bytes from the decoded buffer so that whole images compare with one
// EXPECT_EQ; pixels must be non-null whenever byteCount() is above zero.
Bytes pixelsOf(const DecodedImage& image)
{
    return Bytes(image.pixels.get(), image.pixels.get() + image.byteCount());
}

// ---- PNG layouts --------------------------------------------------------------------------------

struct PngCase {
    const char* name;
    PngDescription png;
    // Passed to options.premultiplyAlpha. In these cases the decoder reports premultiplied only
    // when the source had alpha, so RGB and opaque grey expect false even when this is true.
    bool premultiply;
    Bytes expected; // RGBA, rows top first
    bool sourceHasAlpha;
    bool premultiplied;
};

// Fills only size, colour type, bit depth and rows; palette and transparency keep PngDescription's
// defaults until the caller sets them.
PngDescription describe(int width, int height, int colorType, int bitDepth, Bytes rows)
{
    PngDescription d;
    d.width = width;
    d.height = height;
    d.colorType = colorType;
    d.bitDepth = bitDepth;
    d.rows = std::move(rows);
    return d;
}

std::vector<PngCase> pngCases()
{
    std::vector<PngCase> cases;

    // Alpha 128, 0 and 255: colours are multiplied by alpha, rounded to nearest.
    Bytes alphaRow = {255, 0, 0, 128, 10, 20, 30, 0, 200, 100, 50, 255};
    // Worked value: red 255 at alpha 128 gives (255*128*2+255)/510 = 65535/510 = 128. Every colour
    // at alpha 0 becomes 0. Alpha 255 leaves 200, 100, 50 unchanged.
    cases.push_back({"rgba alpha 128/0/255", describe(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, alphaRow), true,
                     {128, 0, 0, 128, 0, 0, 0, 0, 200, 100, 50, 255}, true, true});
    cases.push_back({"rgba kept straight on request", describe(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, alphaRow), false,
                     alphaRow, true, false});

    // Without alpha the decoder appends 255, so premultiplying changes nothing and both flags stay
    // false.
    cases.push_back({"rgb gets opaque alpha", describe(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252}), true,
                     {1, 2, 3, 255, 250, 251, 252, 255}, false, false});

    PngDescription palette = describe(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2});
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Only two transparency entries: index 1 gets alpha 128, so its green 255 becomes 128, and
    // index 2 has no entry, so it stays opaque blue.
    palette.paletteAlpha = {255, 128};
    // Entries past the transparency list are opaque.
    cases.push_back({"palette with transparency", palette, true, {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 255, 255},
                     true, true});

    // 2-bit indices 0, 1, 2, 3 packed into one byte.
    PngDescription packedPalette = describe(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x1B});
    // Four pixels at two bits each fill exactly one byte, so no padding bits are left.
    packedPalette.palette = {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}, {40, 40, 40}};
    cases.push_back({"2-bit palette, opaque", packedPalette, true,
                     {10, 10, 10, 255, 20, 20, 20, 255, 30, 30, 30, 255, 40, 40, 40, 255}, false, false});

    cases.push_back({"grey 8-bit", describe(2, 1, PNG_COLOR_TYPE_GRAY, 8, {77, 255}), true,
                     {77, 77, 77, 255, 255, 255, 255, 255}, false, false});
    // 0xA0 is 1010 0000, so the first three bits give white, black, white; the five low bits are
    // row padding and must be ignored.
    cases.push_back({"grey 1-bit", describe(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA0}), true,
                     {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}, false, false});

    // The transparent grey value 0 turns that sample into alpha 0, and the source then counts as
    // having alpha; sample 90 does not match, so it stays opaque.
    PngDescription greyKey = describe(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 90});
    greyKey.hasTransparentColor = true;
    greyKey.transparentColor.gray = 0;
    cases.push_back({"grey with a transparent value", greyKey, true, {0, 0, 0, 0, 90, 90, 90, 255}, true, true});

    // 200 at alpha 128 gives (200*128*2+255)/510 = 51455/510 = 100.
    cases.push_back({"grey + alpha", describe(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 128, 50, 255}), true,
                     {100, 100, 100, 128, 50, 50, 50, 255}, true, true});

    // 16-bit samples are scaled to 8 bits: 0xFFFF -> 255, 0x8080 -> 128, 0 -> 0.
    cases.push_back({"rgb 16-bit", describe(1, 1, PNG_COLOR_TYPE_RGB, 16, {0xFF, 0xFF, 0x80, 0x80, 0, 0}), true,
                     {255, 128, 0, 255}, false, false});
    // Red 0xFFFF becomes 255, green 0 stays 0, blue and alpha 0x8080 become 128. Premultiplying
    // then gives 255 to 128 and 128 to (128*128*2+255)/510 = 64.
    Bytes rgba16 = {0xFF, 0xFF, 0, 0, 0x80, 0x80, 0x80, 0x80};
    cases.push_back({"rgba 16-bit", describe(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, rgba16), true, {128, 0, 64, 128}, true,
                     true});
    cases.push_back({"grey 16-bit", describe(1, 1, PNG_COLOR_TYPE_GRAY, 16, {0x80, 0x80}), true, {128, 128, 128, 255},
                     false, false});
    return cases;
}

// ASSERT inside the loop ends the whole test at the first layout that fails to decode;
// SCOPED_TRACE names that layout.
TEST(ImageDecoderTest, DecodesEveryPngLayoutToRgba8)
{
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.name);
        Bytes file = testsupport::makePng(c.png);
        ImageDecodeOptions options;
        options.premultiplyAlpha = c.premultiply;
        DecodedImage image;
        ASSERT_TRUE(ImageDecoder::decode(file.data(), file.size(), image, options));
        EXPECT_EQ(image.width, size_t(c.png.width));
        EXPECT_EQ(image.height, size_t(c.png.height));
        EXPECT_EQ(image.sourceHasAlpha, c.sourceHasAlpha);
        EXPECT_EQ(image.premultiplied, c.premultiplied);
        EXPECT_EQ(pixelsOf(image), c.expected);
    }
}

// Interlaced images arrive in seven passes over the same rows; the result must equal the plain
// image pixel for pixel. Odd sizes leave some passes with partial or no columns.
TEST(ImageDecoderTest, InterlacedPngMatchesTheSameImageStoredPlainly)
{
    // 13 by 11 is not a multiple of the 8-pixel interlace grid, which is what produces the partial
    // and empty passes.
    const int width = 13;
    const int height = 11;
    Bytes rgba;
    for (int y = 0; y < height; ++y) {
        // Channel values wrap at 256. Alpha runs from 255 down to 233, so the default
        // premultiplied decode changes colours; the plain and interlaced decodes must still change
        // them identically.
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 19), uint8_t(y * 23), uint8_t(x * y), uint8_t(255 - x - y)});
    }
    DecodedImage plain;
    DecodedImage interlaced;
    Bytes plainFile = testsupport::makeRgbaPng(width, height, rgba, false);
    Bytes interlacedFile = testsupport::makeRgbaPng(width, height, rgba, true);
    // Checks that the interlace flag really changed the encoding, so the comparison below is not
    // between two identical files.
    ASSERT_NE(plainFile, interlacedFile);
    ASSERT_TRUE(ImageDecoder::decode(plainFile.data(), plainFile.size(), plain));
    ASSERT_TRUE(ImageDecoder::decode(interlacedFile.data(), interlacedFile.size(), interlaced));
    EXPECT_EQ(pixelsOf(interlaced), pixelsOf(plain));

    // And the straight decode gives back exactly the rows that were written, top row first.
    ImageDecodeOptions straight;
    straight.premultiplyAlpha = false;
    // Decodes into the same object as before, so decode must replace the earlier result
    // completely.
    ASSERT_TRUE(ImageDecoder::decode(interlacedFile.data(), interlacedFile.size(), interlaced, straight));
    EXPECT_EQ(pixelsOf(interlaced), rgba);
}

TEST(ImageDecoderTest, PremultiplyRoundsEveryColourAndAlphaToNearest)
{
    Bytes pixels;
    // All 65536 pairs of alpha and red value; green runs the other way and blue at half, so every
    // channel is checked independently.
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int colour = 0; colour < 256; ++colour)
            pixels.insert(pixels.end(), {uint8_t(colour), uint8_t(255 - colour), uint8_t(colour / 2), uint8_t(alpha)});
    }
    Bytes result = pixels;
    ImageDecoder::premultiply(result.data(), result.size() / 4);
    // Round to nearest of colour*alpha/255, with halves going up: for example colour 1 at alpha
    // 128 gives (256+255)/510 = 1.
    auto rounded = [](int colour, int alpha) { return (colour * alpha * 2 + 255) / 510; };
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int alpha = pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(result[i + c], rounded(pixels[i + c], alpha))
                << "colour " << int(pixels[i + c]) << " alpha " << alpha;
        }
        // Premultiplying leaves alpha untouched.
        ASSERT_EQ(result[i + 3], alpha);
    }
}

// ---- JPEG ---------------------------------------------------------------------------------------

TEST(ImageDecoderTest, JpegDecodesOpaqueAndNeverPremultiplied)
{
    struct JpegCase {
        const char* name;
        bool grey;
        int width;
        int height;
    };
    // 17 by 9 is not a multiple of JPEG's 8-pixel blocks, so edge blocks are partly outside the
    // image.
    const JpegCase cases[] = {{"colour", false, 16, 8}, {"odd size", false, 17, 9}, {"greyscale", true, 10, 6}};
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        int channels = c.grey ? 1 : 3;
        Bytes source;
        for (int i = 0; i < c.width * c.height; ++i) {
            if (c.grey)
                source.push_back(90);
            else
                source.insert(source.end(), {200, 100, 50});
        }
        Bytes file = testsupport::makeJpeg(source, c.width, c.height, c.grey, 100);
        DecodedImage image;
        ASSERT_TRUE(ImageDecoder::decode(file.data(), file.size(), image));
        EXPECT_EQ(image.width, size_t(c.width));
        EXPECT_EQ(image.height, size_t(c.height));
        EXPECT_FALSE(image.sourceHasAlpha);
        EXPECT_FALSE(image.premultiplied);
        for (size_t i = 0; i < size_t(c.width * c.height); ++i) {
            const unsigned char* pixel = image.pixels.get() + i * 4;
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(pixel[k], source[i * channels + (c.grey ? 0 : k)], 2) << "pixel " << i;
            ASSERT_EQ(pixel[3], 255);
        }
    }
}

// ---- Recognising the format ---------------------------------------------------------------------

TEST(ImageDecoderTest, FormatComesFromTheMagicBytes)
{
    struct SniffCase {
        const char* name;
        Bytes bytes;
        ImageFileFormat expected;
    };
    // A PNG needs all 8 signature bytes, intact. A JPEG needs FF D8 followed by a third FF, so two
    // bytes alone are unknown.
    const SniffCase cases[] = {
        {"png signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ImageFileFormat::png},
        {"png signature cut short", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, ImageFileFormat::unknown},
        {"png with a damaged signature", {0x89, 'P', 'N', 'G', '\n', '\n', 0x1A, '\n'}, ImageFileFormat::unknown},
        {"jpeg start of image", {0xFF, 0xD8, 0xFF, 0xE0}, ImageFileFormat::jpeg},
        {"jpeg marker only", {0xFF, 0xD8}, ImageFileFormat::unknown},
        {"gif", {'G', 'I', 'F', '8', '9', 'a'}, ImageFileFormat::unknown},
        {"webp", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, ImageFileFormat::unknown},
        {"empty", {}, ImageFileFormat::unknown},
    };
    for (const SniffCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoder::sniffFormat(c.bytes.data(), c.bytes.size()), c.expected);
    }
}

// ---- Sizes --------------------------------------------------------------------------------------

TEST(ImageDecoderTest, SizeLimitsHoldWithoutOverflow)
{
    ImageDecodeOptions defaults;
    ImageDecodeOptions unbounded;
    // With both limits at SIZE_MAX, only the overflow check can refuse a size.
    unbounded.maxSide = SIZE_MAX;
    unbounded.maxBytes = SIZE_MAX;
    struct SizeCase {
        const char* name;
        size_t width;
        size_t height;
        const ImageDecodeOptions& options;
        bool acceptable;
    };
    // With the defaults, 8192*8192*4 bytes is accepted and 16384*16384*4 is refused, while a
    // single row 16384 wide is accepted and 16385 is refused. SIZE_MAX/4 times 1 times 4 still
    // fits in size_t.
    const SizeCase cases[] = {
        {"one pixel", 1, 1, defaults, true},
        {"zero width", 0, 10, defaults, false},
        {"zero height", 10, 0, defaults, false},
        {"8192 square fits the byte limit", 8192, 8192, defaults, true},
        {"16384 wide, one row", 16384, 1, defaults, true},
        {"16385 wide", 16385, 1, defaults, false},
        {"16384 square is over the byte limit", 16384, 16384, defaults, false},
        // width x height x 4 would wrap around to a small number in size_t.
        {"product overflows size_t", SIZE_MAX / 2, 4, unbounded, false},
        {"largest side times one", SIZE_MAX / 4, 1, unbounded, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageDecoder::sizeIsAcceptable(c.width, c.height, c.options), c.acceptable);
    }
}

// ---- Bad input ----------------------------------------------------------------------------------

Bytes truncated(Bytes bytes, size_t keep)
{
    // Keeps only the first keep bytes; keep must not exceed the size, or resize pads with zeros
    // instead of cutting.
    bytes.resize(keep);
    return bytes;
}

Bytes withByteChanged(Bytes bytes, size_t index)
{
    // XOR with 0x5A always changes the byte; at() throws if the index is past the end.
    bytes.at(index) ^= 0x5A;
    return bytes;
}

TEST(ImageDecoderTest, BadInputFailsWithAClearMessageAndAnEmptyResult)
{
    Bytes rgba(32 * 32 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 7);
    Bytes png = testsupport::makeRgbaPng(32, 32, rgba);
    Bytes rgb(32 * 32 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 13);
    Bytes jpeg = testsupport::makeJpeg(rgb, 32, 32);

    struct BadCase {
        const char* name;
        Bytes bytes;
        std::string message;
    };
    // After the 8-byte signature, IHDR's length, type and 13 data bytes end at offset 29, so byte
    // 29 is the first byte of IHDR's CRC. IEND is 12 bytes, so size - 12 drops exactly the end
    // chunk. The 2^31 - 1 and zero-width headers are expected to fail at header checking, not at
    // the size limit.
    const BadCase cases[] = {
        {"no bytes", {}, "no image data"},
        {"wrong magic", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "neither PNG nor JPEG"},
        {"png signature only", truncated(png, 8), "truncated"},
        {"png cut in the image data", truncated(png, png.size() / 2), "truncated"},
        {"png without its end chunk", truncated(png, png.size() - 12), "truncated"},
        {"png with a damaged header checksum", withByteChanged(png, 29), "CRC"},
        {"png declaring 100000 x 100000", testsupport::makePngHeaderOnly(100000, 100000), "refused"},
        {"png declaring 16384 x 16384", testsupport::makePngHeaderOnly(16384, 16384), "refused"},
        {"png declaring 2^31 - 1 wide", testsupport::makePngHeaderOnly(0x7FFFFFFF, 1), "IHDR"},
        {"png declaring zero width", testsupport::makePngHeaderOnly(0, 10), "IHDR"},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF}, "JPEG: the data holds no image"},
        {"jpeg cut in the image data", truncated(jpeg, jpeg.size() / 2), "JPEG: Premature end"},
        {"jpeg declaring 60000 x 60000", testsupport::withJpegSize(jpeg, 60000, 60000), "refused"},
        {"jpeg declaring zero height", testsupport::withJpegSize(jpeg, 32, 0), "JPEG"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        DecodedImage image;
        // A result from an earlier decode must not survive a failed one.
        image.width = 5;
        // Empty input is passed as nullptr with size 0, so decode must accept a null pointer when
        // the size is zero.
        EXPECT_FALSE(ImageDecoder::decode(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(), image));
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0u);
        EXPECT_EQ(image.height, 0u);
        // Every failure message must carry the decoder's prefix as well as the case's own text.
        EXPECT_NE(log.err().find("ImageDecoder: "), std::string::npos) << log.err();
        EXPECT_NE(log.err().find(c.message), std::string::npos) << log.err();
    }
}

TEST(ImageDecoderTest, SizeRefusalNamesTheSizeAndTheLimits)
{
    ImageDecodeOptions small;
    small.maxSide = 16;
    // 16*8*4 = 512 bytes, so 16 by 8 fits exactly. 16 by 9 needs 576 bytes and is refused on bytes
    // even though both sides are within 16.
    small.maxBytes = 16 * 8 * 4;
    Bytes fits = testsupport::makeRgbaPng(16, 8, Bytes(16 * 8 * 4, 9));
    Bytes tooMany = testsupport::makeRgbaPng(16, 9, Bytes(16 * 9 * 4, 9));
    DecodedImage image;
    EXPECT_TRUE(ImageDecoder::decode(fits.data(), fits.size(), image, small));

    LogCapture log;
    EXPECT_FALSE(ImageDecoder::decode(tooMany.data(), tooMany.size(), image, small));
    EXPECT_NE(log.err().find("image size 16x9 refused (sides must be 1 to 16 pixels, at most 512 bytes"),
              std::string::npos)
        << log.err();
}

// ---- Encoding -----------------------------------------------------------------------------------

TEST(PngWriterTest, EncodedPixelsDecodeToTheSameBytes)
{
    const size_t width = 7;
    const size_t height = 5;
    Bytes rgba(width * height * 4);
    // Values wrap at 256, so alpha varies from pixel to pixel; only a straight decode can return
    // the bytes unchanged.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 37 + 11);
    std::vector<unsigned char> file;
    ASSERT_TRUE(host::PngWriter::encode(rgba.data(), width, height, file));

    ImageDecodeOptions straight;
    straight.premultiplyAlpha = false;
    DecodedImage image;
    // Straight decoding leaves the colours as written, so the round trip must match byte for byte.
    ASSERT_TRUE(ImageDecoder::decode(file.data(), file.size(), image, straight));
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(pixelsOf(image), rgba);
}

TEST(PngWriterTest, WritesAFileAndRefusesEmptyImages)
{
    testsupport::TempDir dir;
    Bytes rgba = {1, 2, 3, 255, 4, 5, 6, 255};
    std::string path = (dir.path() / "shot.png").string();
    ASSERT_TRUE(host::PngWriter::writeFile(path, rgba.data(), 2, 1));
    std::string contents = testsupport::readFile(path);
    DecodedImage image;
    ASSERT_TRUE(ImageDecoder::decode(contents.data(), contents.size(), image));
    EXPECT_EQ(pixelsOf(image), rgba);

    LogCapture log;
    std::vector<unsigned char> out;
    // A zero width, null pixels and a path in a directory that does not exist must each fail; only
    // the zero-width message is checked in the log.
    EXPECT_FALSE(host::PngWriter::encode(rgba.data(), 0, 1, out));
    EXPECT_FALSE(host::PngWriter::encode(nullptr, 2, 1, out));
    EXPECT_FALSE(host::PngWriter::writeFile((dir.path() / "none" / "shot.png").string(), rgba.data(), 2, 1));
    EXPECT_NE(log.err().find("PngWriter: cannot encode an image of 0x1 pixels"), std::string::npos) << log.err();
}

} // namespace
