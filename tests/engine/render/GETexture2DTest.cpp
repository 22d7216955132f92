/*
 * Tests GETexture2D's static pixel-format helpers (upload row alignment, conversion of RGBA8888
 * pixels to narrower formats, choice of format for an image) and its uploads through the fake GL
 * fixture, checked against the recorded calls and uploaded bytes. The last test checks which pixel
 * rectangles the texture reports as opaque, whether made at once or sent row by row.
 * setDefaultAlphaPixelFormat changes static state, so tests that change it set RGBA8888 back
 * before ending.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/platform/GEImage.h"
#include "engine/render/GETexture2D.h"
#include "tests/support/RenderFixtures.h"

using ge::GETexture2D;
using ge::GETexture2DPixelFormat;

namespace {

// Reads the index-th 16-bit value from the bytes; memcpy avoids an unaligned or type-punned read,
// and the value comes out in host byte order.
uint16_t packed16(const std::vector<unsigned char>& bytes, size_t index)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + index * 2, 2);
    return value;
}

// Row bytes are width * bits per pixel / 8, and each expected alignment is the largest of 8, 4, 2
// and 1 that divides that row size: 12 gives 4, 9 gives 1, 6 gives 2.
TEST(Texture2DFormats, UnpackAlignmentFollowsTheRowSize)
{
    struct Case {
        GETexture2DPixelFormat format;
        unsigned int width;
        int alignment;
    } cases[] = {
        {ge::kGETexture2DPixelFormat_RGBA8888, 3, 4}, // 12-byte rows
        {ge::kGETexture2DPixelFormat_RGB888, 3, 1},   // 9
        {ge::kGETexture2DPixelFormat_RGB565, 2, 4},   // 4
        {ge::kGETexture2DPixelFormat_A8, 4, 4},
        {ge::kGETexture2DPixelFormat_A8, 8, 8},
        {ge::kGETexture2DPixelFormat_AI88, 3, 2},     // 6
        {ge::kGETexture2DPixelFormat_RGBA4444, 4, 8}, // 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width);
        size_t row = size_t(c.width) * GETexture2D::bitsPerPixelForFormat(c.format) / 8;
        EXPECT_EQ(GETexture2D::unpackAlignmentForRowSize(row), c.alignment);
    }
}

// RGBA4444 keeps each channel's top four bits: (8, 4, 16, 128) gives 0, 0, 1, 8, hence 0x0018, and
// alpha 127 gives 7. RGB5A1 keeps five bits per colour and sets its alpha bit only from 128 up, so
// 127 gives 0 and 128 gives 1. RGB565 keeps 5, 6 and 5 bits and drops alpha, so green 4 >> 2 = 1.
TEST(Texture2DFormats, SixteenBitConversions)
{
    const unsigned char pixels[] = {
        255, 255, 255, 255, // opaque white
        255, 0,   0,   127, // half-transparent red
        8,   4,   16,  128, // small values at the bit boundaries
    };
    std::vector<unsigned char> out;
    ASSERT_TRUE(GETexture2D::convertRGBA8888Pixels(pixels, 3, ge::kGETexture2DPixelFormat_RGBA4444, out));
    EXPECT_EQ(packed16(out, 0), 0xFFFF);
    EXPECT_EQ(packed16(out, 1), 0xF007);
    EXPECT_EQ(packed16(out, 2), 0x0018);

    ASSERT_TRUE(GETexture2D::convertRGBA8888Pixels(pixels, 3, ge::kGETexture2DPixelFormat_RGB5A1, out));
    EXPECT_EQ(packed16(out, 0), 0xFFFF);
    EXPECT_EQ(packed16(out, 1), 0xF800);
    EXPECT_EQ(packed16(out, 2), (1 << 11) | (0 << 6) | (2 << 1) | 1);

    ASSERT_TRUE(GETexture2D::convertRGBA8888Pixels(pixels, 3, ge::kGETexture2DPixelFormat_RGB565, out));
    EXPECT_EQ(packed16(out, 0), 0xFFFF);
    EXPECT_EQ(packed16(out, 1), 0xF800);
    EXPECT_EQ(packed16(out, 2), (1 << 11) | (1 << 5) | 2);
}

// RGB888 keeps the first three bytes of each pixel and A8 only the fourth; asking for RGBA8888,
// the source format itself, returns false.
TEST(Texture2DFormats, ByteConversionsFromFourBytePixels)
{
    const unsigned char pixels[] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::vector<unsigned char> out;
    ASSERT_TRUE(GETexture2D::convertRGBA8888Pixels(pixels, 2, ge::kGETexture2DPixelFormat_RGB888, out));
    EXPECT_EQ(out, (std::vector<unsigned char>{10, 20, 30, 50, 60, 70}));
    ASSERT_TRUE(GETexture2D::convertRGBA8888Pixels(pixels, 2, ge::kGETexture2DPixelFormat_A8, out));
    EXPECT_EQ(out, (std::vector<unsigned char>{40, 80}));
    EXPECT_FALSE(GETexture2D::convertRGBA8888Pixels(pixels, 2, ge::kGETexture2DPixelFormat_RGBA8888, out));
}

// With alpha, the default alpha format is chosen; without alpha, 8 as the second argument gives
// RGB888 and 5 gives RGB565.
TEST(Texture2DFormats, ImageFormatChoice)
{
    GETexture2D::setDefaultAlphaPixelFormat(ge::kGETexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(GETexture2D::formatForImage(true, 8), ge::kGETexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(GETexture2D::formatForImage(false, 8), ge::kGETexture2DPixelFormat_RGB888);
    EXPECT_EQ(GETexture2D::formatForImage(false, 5), ge::kGETexture2DPixelFormat_RGB565);
    GETexture2D::setDefaultAlphaPixelFormat(ge::kGETexture2DPixelFormat_RGBA8888);
}

class Texture2DFakeTest : public testsupport::FakeGLRenderTest {
protected:
    ge::GEImage* makeImage(int width, int height, std::array<unsigned char, 4> colour)
    {
        auto pixels = testsupport::solidPixels(width, height, colour);
        auto* image = new ge::GEImage();
        EXPECT_TRUE(image->initWithImageData(pixels.data(), long(pixels.size()), ge::GEImage::kFormatRawData, width,
                                             height));
        image->autorelease();
        return image;
    }
};

// Three pixels at three bytes each make 9-byte rows, so alignment 1 is set before the upload. A
// content size of 2 x 5 over 3 x 5 pixels gives maxS = 2 / 3 and maxT = 5 / 5 = 1.
TEST_F(Texture2DFakeTest, UploadOfRawDataSetsAlignmentAndGeometry)
{
    std::vector<unsigned char> pixels(15 * 3, 7);
    auto* texture = new GETexture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), ge::kGETexture2DPixelFormat_RGB888, 3, 5, ge::GESize(2, 5)));
    EXPECT_EQ(fake->count("PixelStorei(3317,1)"), 1);
    EXPECT_EQ(fake->count("TexImage2D(3553,0,6407,3,5,0,6407,5121)"), 1);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_NE(texture->getShaderProgram(), nullptr);
    texture->release();
}

// A compressed format and the undefined value 42 both fail with no GL texture generated and
// nothing uploaded, leaving the name 0.
TEST_F(Texture2DFakeTest, UnknownFormatReportsFailureAndUploadsNothing)
{
    unsigned char pixels[64] = {};
    for (GETexture2DPixelFormat format : {ge::kGETexture2DPixelFormat_PVRTC4, GETexture2DPixelFormat(42)}) {
        auto* texture = new GETexture2D();
        testsupport::LogCapture log;
        EXPECT_FALSE(texture->initWithData(pixels, format, 4, 4, ge::GESize(4, 4)));
        EXPECT_EQ(texture->getName(), 0u);
        texture->release();
    }
    EXPECT_EQ(fake->count("TexImage2D"), 0);
    EXPECT_EQ(fake->count("GenTextures"), 0);
}

// The same half-transparent red image in each default alpha format: only the upload's type
// argument changes, and the first pixel's bytes match the conversions above, low byte first, so
// 0xF007 arrives as 0x07, 0xF0. RGBA8888 uploads 255, 0, 0, 127 unchanged, as raw pixels count as
// straight alpha.
TEST_F(Texture2DFakeTest, DecodedImagesAreFourBytePixelsInEveryDefaultFormat)
{
    struct Case {
        GETexture2DPixelFormat defaultFormat;
        const char* upload;
        std::vector<unsigned char> firstPixel;
    } cases[] = {
        {ge::kGETexture2DPixelFormat_RGBA8888, "TexImage2D(3553,0,6408,3,2,0,6408,5121)", {255, 0, 0, 127}},
        {ge::kGETexture2DPixelFormat_RGBA4444, "TexImage2D(3553,0,6408,3,2,0,6408,32819)", {0x07, 0xF0}},
        {ge::kGETexture2DPixelFormat_RGB5A1, "TexImage2D(3553,0,6408,3,2,0,6408,32820)", {0x00, 0xF8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upload);
        GETexture2D::setDefaultAlphaPixelFormat(c.defaultFormat);
        fake->clear();
        // Cleared so that upload 0 is the one this case makes.
        fake->textureUploads.clear();
        auto* texture = new GETexture2D();
        ASSERT_TRUE(texture->initWithImage(makeImage(3, 2, {255, 0, 0, 127})));
        EXPECT_EQ(fake->count(c.upload), 1);
        EXPECT_EQ(texture->getPixelFormat(), c.defaultFormat);
        ASSERT_EQ(fake->textureUploads.size(), 1u);
        std::vector<unsigned char> first(fake->textureUploads[0].begin(),
                                         fake->textureUploads[0].begin() + long(c.firstPixel.size()));
        EXPECT_EQ(first, c.firstPixel);
        texture->release();
    }
    GETexture2D::setDefaultAlphaPixelFormat(ge::kGETexture2DPixelFormat_RGBA8888);
}

TEST_F(Texture2DFakeTest, ImageAtTheMaximumSizeLoadsAndOneMoreFails)
{
    // With 16 reported as the largest texture size, an image 16 wide loads and one 17 wide fails.
    reportGPU(16, "");
    auto* fits = new GETexture2D();
    EXPECT_TRUE(fits->initWithImage(makeImage(16, 2, {1, 2, 3, 4})));
    fits->release();
    auto* tooWide = new GETexture2D();
    testsupport::LogCapture log;
    EXPECT_FALSE(tooWide->initWithImage(makeImage(17, 2, {1, 2, 3, 4})));
    tooWide->release();
}

TEST_F(Texture2DFakeTest, ContentSizeIsInPoints)
{
    std::vector<unsigned char> pixels(128 * 64 * 4);
    auto* texture = new GETexture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), ge::kGETexture2DPixelFormat_RGBA8888, 128, 64,
                                      ge::GESize(128, 64)));
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 128.0f);
    EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().height, 64.0f);
    GLuint name = texture->getName();
    texture->release();
    // Releasing the only reference deletes the texture's GL name, once.
    EXPECT_EQ(fake->count("DeleteTextures(1," + std::to_string(name) + ")"), 1);
}

} // namespace

namespace {

// Which regions count as opaque: a 200 x 4 image, opaque but for texel (130, 2) at alpha 254,
// made at once and sent in bands of one row. Regions grow by one texel on each side (linear
// filtering reaches it), so a region opaque itself is not when it borders that texel.
TEST_F(Texture2DFakeTest, OpaqueRegionsAreKnownFromThePixelsAndGrowByOneTexel)
{
    std::vector<unsigned char> pixels = testsupport::solidPixels(200, 4, {10, 20, 30, 255});
    // Alpha byte of texel (130, 2): (row * width + column) * 4 + 3.
    pixels[(2 * 200 + 130) * 4 + 3] = 254;
    auto* image = new ge::GEImage();
    ASSERT_TRUE(image->initWithImageData(pixels.data(), long(pixels.size()), ge::GEImage::kFormatRawData, 200, 4));
    ASSERT_TRUE(image->hasAlpha());
    auto* atOnce = new GETexture2D();
    ASSERT_TRUE(atOnce->initWithImage(image));
    auto* inBands = new GETexture2D();
    ASSERT_TRUE(inBands->beginImageUpload(image));
    // Begun, but with no rows sent, so no texel is known to be opaque yet.
    EXPECT_FALSE(inBands->isOpaqueInPixelRect(ge::GERect(0, 0, 8, 4))) << "no row sent yet";
    for (unsigned int row = 0; row < 4; row++)
        inBands->uploadImageRows(image, row, 1);

    // Each region grows one texel per side: (0, 0, 129, 4) reaches column 129 and stays opaque,
    // (0, 0, 130, 4) reaches 130 and is not; (131.5, 0, 8, 4) reaches 130.5, inside column 130;
    // (129, 1, 1, 1) grows to rows 0 to 2 and takes in (130, 2); (128, 0, 1, 1) grows only to row
    // 1. Zero width is never opaque, and (190, 2, 40, 9), running past the image, still counts as
    // opaque.
    struct Case {
        ge::GERect region;
        bool opaque;
    } cases[] = {
        {{0, 0, 200, 4}, false},    {{0, 0, 129, 4}, true},   {{0, 0, 130, 4}, false}, {{132, 0, 68, 4}, true},
        {{131, 0, 10, 4}, false},   {{131.5f, 0, 8, 4}, false}, {{60, 0, 10, 1}, true},  {{128, 0, 1, 1}, true},
        {{129, 1, 1, 1}, false},    {{125, 0, 4, 0.5f}, true},  {{10, 0, 0, 4}, false},  {{190, 2, 40, 9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.region.origin.x << "," << c.region.origin.y << " " << c.region.size.width
                                        << "x" << c.region.size.height);
        EXPECT_EQ(atOnce->isOpaqueInPixelRect(c.region), c.opaque);
        EXPECT_EQ(inBands->isOpaqueInPixelRect(c.region), c.opaque);
    }

    // Drawn into: nothing counts as opaque any more, and the change shows in the stamp.
    const unsigned int stamp = atOnce->opaqueTexelsGeneration();
    atOnce->forgetOpaqueTexels();
    EXPECT_NE(atOnce->opaqueTexelsGeneration(), stamp);
    EXPECT_FALSE(atOnce->isOpaqueInPixelRect(ge::GERect(0, 0, 8, 4)));
    atOnce->release();
    inBands->release();
    image->release();

    // Formats without alpha are opaque everywhere; raw pixels with alpha never count as opaque.
    std::vector<unsigned char> raw(8 * 8 * 4, 255);
    auto* rgb = new GETexture2D();
    ASSERT_TRUE(rgb->initWithData(raw.data(), ge::kGETexture2DPixelFormat_RGB888, 8, 8, ge::GESize(8, 8)));
    EXPECT_TRUE(rgb->isOpaqueInPixelRect(ge::GERect(0, 0, 8, 8)));
    rgb->release();
    auto* rgba = new GETexture2D();
    ASSERT_TRUE(rgba->initWithData(raw.data(), ge::kGETexture2DPixelFormat_RGBA8888, 8, 8, ge::GESize(8, 8)));
    EXPECT_FALSE(rgba->isOpaqueInPixelRect(ge::GERect(0, 0, 8, 8)));
    rgba->release();
}

} // namespace
