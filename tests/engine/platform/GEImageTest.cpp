/*
 * Checks how GEImage decodes pictures from files and from memory. Each test writes bytes built by
 * the test-support helpers into the fixture's root folder, or passes them directly, then loads
 * them with initWithImageFile or initWithImageData. It compares the size, the alpha flags and the
 * pixel bytes. The tests expect PNG pixels with alpha to come out premultiplied, opaque PNG and
 * JPEG pixels to gain an alpha of 255, the decoder to follow the content rather than the format
 * argument, raw data to be size-checked, and every failure to leave the image empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/GEImage.h"
#include "tests/engine/base/FileUtilsFixture.h"
#include "tests/support/TestImages.h"

using ge::GEImage;
using testsupport::Bytes;
using testsupport::LogCapture;

namespace {

// root.write takes text; the range constructor copies one char per byte, so zero bytes inside the
// image survive.
std::string asText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Bytes dataOf(GEImage& image)
{
    // Copies getDataLen bytes from getData so the pixels can be compared with == and printed whole
    // when a check fails.
    return Bytes(image.getData(), image.getData() + image.getDataLen());
}

// The state every failed init must leave: zero sizes, null data and both alpha flags false.
void expectEmpty(GEImage& image)
{
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getHeight(), 0);
    EXPECT_EQ(image.getBitsPerComponent(), 0);
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
}

class GEImageTest : public testsupport::FileUtilsFixture {};

TEST_F(GEImageTest, PngWithTransparencyIsPremultiplied)
{
    // Premultiplying the first pixel by alpha 128 gives red 255 * 128 / 255 = 128, so the expected
    // data is 128,0,0,128; the second pixel has alpha 255 and stays unchanged.
    Bytes png = testsupport::makeRgbaPng(2, 1, {255, 0, 0, 128, 0, 255, 0, 255});
    root.write("sprite.png", asText(png));
    GEImage image;
    ASSERT_TRUE(image.initWithImageFile("sprite.png"));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.isPremultipliedAlpha());
    EXPECT_EQ(dataOf(image), (Bytes{128, 0, 0, 128, 0, 255, 0, 255}));
}

TEST_F(GEImageTest, OpaqueImagesHaveAlphaButAreNotPremultiplied)
{
    testsupport::PngDescription rgb;
    rgb.width = 1;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    // One RGB pixel of three bytes; the expected data at the end of the test has four, so RGB
    // input is widened with an alpha of 255.
    rgb.rows = {10, 20, 30};
    root.write("opaque.png", asText(testsupport::makePng(rgb)));
    // A 4x4 mid-grey JPEG of 48 bytes. Only the width and the first pixel's alpha byte are
    // checked, since JPEG compression need not give back 128 exactly.
    root.write("photo.jpg", asText(testsupport::makeJpeg(Bytes(4 * 4 * 3, 128), 4, 4)));

    GEImage png;
    ASSERT_TRUE(png.initWithImageFile("opaque.png", GEImage::kFormatPng));
    EXPECT_TRUE(png.hasAlpha());
    EXPECT_FALSE(png.isPremultipliedAlpha());
    EXPECT_EQ(dataOf(png), (Bytes{10, 20, 30, 255}));

    GEImage jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile("photo.jpg", GEImage::kFormatJpg));
    EXPECT_EQ(jpeg.getWidth(), 4);
    EXPECT_TRUE(jpeg.hasAlpha());
    EXPECT_FALSE(jpeg.isPremultipliedAlpha());
    EXPECT_EQ(jpeg.getData()[3], 255);
}

// The number the texture cache chose from the extension does not decide the decoder.
TEST_F(GEImageTest, FormatNumberAndFileNameDoNotChooseTheDecoder)
{
    // PNG content under a .jpg name, with one pixel of alpha 0; premultiplying by 0 turns it into
    // all zeros, which shows the PNG decoder ran.
    root.write("misnamed.jpg", asText(testsupport::makeRgbaPng(1, 1, {0, 0, 200, 0})));
    for (GEImage::EImageFormat format : {GEImage::kFormatJpg, GEImage::kFormatTiff, GEImage::kFormatUnknown}) {
        SCOPED_TRACE(format);
        GEImage image;
        ASSERT_TRUE(image.initWithImageFile("misnamed.jpg", format));
        EXPECT_TRUE(image.isPremultipliedAlpha());
        EXPECT_EQ(dataOf(image), (Bytes{0, 0, 0, 0}));
    }
}

TEST_F(GEImageTest, RawDataIsCopiedWhenLongEnough)
{
    // 24 bytes is 2 x 3 pixels at 4 bytes each; filling them with 1..24 makes any shift or
    // reordering show up in the comparison.
    Bytes raw(2 * 3 * 4);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<unsigned char>(i + 1);
    GEImage image;
    // Raw data has no header, so the width, height and bits per component are passed in; the bytes
    // are expected back as given, with alpha and not premultiplied.
    ASSERT_TRUE(image.initWithImageData(raw.data(), long(raw.size()), GEImage::kFormatRawData, 2, 3, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 3);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_EQ(dataOf(image), raw);
}

// Raw data shorter than width x height x 4 would be read past its end; sizes beyond 16 bits would
// be cut down when stored. Both are refused instead.
TEST_F(GEImageTest, RawDataOfTheWrongSizeIsRefused)
{
    Bytes raw(24);
    struct RawCase {
        const char* name;
        long length;
        int width;
        int height;
        const char* message;
    };
    // 16384 x 16384 x 4 gives the 1073741824 bytes in the message; 65537 does not fit in 16 bits.
    // The first two cases check only the refusal, with no message.
    const RawCase cases[] = {
        {"width 0", 24, 0, 3, nullptr},
        {"negative height", 24, 2, -3, nullptr},
        {"one byte short", 23, 2, 3, "GEImage: raw data of 23 bytes is too short for 2x3 pixels (24 bytes)"},
        {"declared far larger than the data", 24, 16384, 16384, "too short for 16384x16384 pixels (1073741824 bytes)"},
        {"side beyond the limit", 24, 65537, 1, "GEImage: raw image of 65537x1 pixels refused"},
    };
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        GEImage image;
        EXPECT_FALSE(image.initWithImageData(raw.data(), c.length, GEImage::kFormatRawData, c.width, c.height, 8));
        expectEmpty(image);
        if (c.message) {
            // The message only needs to appear somewhere in the captured error output.
            EXPECT_NE(log.err().find(c.message), std::string::npos) << log.err();
        }
    }
}

TEST_F(GEImageTest, UnreadableInputFailsAndLeavesTheImageEmpty)
{
    root.write("empty.png", "");
    root.write("garbage.png", "this is not an image at all");
    // A RIFF/WEBP header with no picture after it.
    Bytes webp = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'};
    LogCapture log;

    GEImage image;
    // One image is reused across all these failures, so each refusal must also leave no state from
    // the call before it.
    EXPECT_FALSE(image.initWithImageFile("missing.png"));
    expectEmpty(image);
    EXPECT_FALSE(image.initWithImageFile("empty.png"));
    expectEmpty(image);
    EXPECT_FALSE(image.initWithImageFile("garbage.png"));
    expectEmpty(image);
    EXPECT_FALSE(image.initWithImageFile(nullptr));
    EXPECT_FALSE(image.initWithImageData(webp.data(), long(webp.size()), GEImage::kFormatWebp));
    expectEmpty(image);
    EXPECT_FALSE(image.initWithImageData(nullptr, 10, GEImage::kFormatPng));
    EXPECT_FALSE(image.initWithImageData(webp.data(), 0, GEImage::kFormatPng));
    EXPECT_FALSE(image.initWithImageData(webp.data(), -1, GEImage::kFormatRawData, 1, 1, 8));
    expectEmpty(image);
}

// A failed init on an image that already holds pixels leaves it empty, not half old.
TEST_F(GEImageTest, FailedInitClearsAnEarlierImage)
{
    Bytes png = testsupport::makeRgbaPng(1, 1, {1, 2, 3, 255});
    GEImage image;
    ASSERT_TRUE(image.initWithImageData(png.data(), long(png.size())));
    LogCapture log;
    // The first 10 bytes of a valid PNG, so the image already holding a 1x1 picture must be
    // cleared by the failed decode.
    EXPECT_FALSE(image.initWithImageData(png.data(), 10));
    expectEmpty(image);
}

} // namespace
