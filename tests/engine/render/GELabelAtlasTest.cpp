// The atlas node and the label atlas on a real GL context: tiles and their texture coordinates,
// growing with the text, the premultiplied colour, a texture that holds no whole tile, pixels of
// a drawn label, and the director's statistics labels built from them.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENode.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GELabelAtlas.h"
#include "engine/render/GEStatsLabels.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "engine/render/GETextureCache.h"
#include "host/image/PngWriter.h"
#include "tests/engine/render/TextTestSupport.h"
#include "tests/support/DirectorFixture.h"

using namespace ge;
using texttest::LabelGLTest;
using texttest::Pixel;

namespace {

// A 96 x 64 character map of 12 x 32 tiles (8 across, 2 down); tile k is filled with colour k
// of the table, opaque.
const std::array<Pixel, 16> kTileColours = {{{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                             {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255},
                                             {128, 0, 0, 255},   {0, 128, 0, 255},   {0, 0, 128, 255},
                                             {128, 128, 0, 255}, {0, 128, 128, 255}, {128, 0, 128, 255},
                                             {64, 64, 64, 255},  {200, 100, 0, 255}, {0, 100, 200, 255},
                                             {100, 200, 0, 255}}};

std::vector<unsigned char> tilePixels()
{
    std::vector<unsigned char> pixels(96 * 64 * 4);
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 96; x++) {
            const Pixel& colour = kTileColours[(y / 32) * 8 + x / 12];
            std::copy(colour.begin(), colour.end(), pixels.begin() + (y * 96 + x) * 4);
        }
    }
    return pixels;
}

class LabelAtlasTest : public LabelGLTest {
protected:
    void SetUp() override
    {
        LabelGLTest::SetUp();
        if (!surface)
            return;
        std::vector<unsigned char> pixels = tilePixels();
        mapFile = dir.str() + "/digits.png";
        ASSERT_TRUE(host::PngWriter::writeFile(mapFile, pixels.data(), 96, 64));
    }

    GETexture2D* map() { return GETextureCache::sharedTextureCache()->addImage(mapFile.c_str()); }

    static bool near(const Pixel& actual, const Pixel& expected)
    {
        for (int i = 0; i < 3; i++) {
            if (std::abs(int(actual[i]) - int(expected[i])) > 2)
                return false;
        }
        return true;
    }

    std::string mapFile;
};

} // namespace

TEST_F(LabelAtlasTest, TilesAreCutFromTheGridByCharacterCode)
{
    GELabelAtlas* label = GELabelAtlas::create("0", mapFile.c_str(), 12, 32, '.');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getItemsPerRow(), 8u);
    EXPECT_EQ(label->getItemsPerColumn(), 2u);

    // '0' is 48: tile 2 of the first row.
    const _geV3F_C4B_T2F_Quad& zero = label->getTextureAtlas()->getQuads()[0];
    EXPECT_FLOAT_EQ(zero.tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(zero.tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(zero.br.texCoords.u, 0.375f);
    EXPECT_FLOAT_EQ(zero.br.texCoords.v, 0.5f);

    // '9' is tile 11: the second row, fourth column. Positions run along the text.
    label->setString("09");
    const _geV3F_C4B_T2F_Quad& nine = label->getTextureAtlas()->getQuads()[1];
    EXPECT_FLOAT_EQ(nine.tl.texCoords.u, 0.375f);
    EXPECT_FLOAT_EQ(nine.tl.texCoords.v, 0.5f);
    EXPECT_FLOAT_EQ(nine.br.texCoords.u, 0.5f);
    EXPECT_FLOAT_EQ(nine.br.texCoords.v, 1.0f);
    EXPECT_FLOAT_EQ(nine.bl.vertices.x, 12.0f);
    EXPECT_FLOAT_EQ(nine.tr.vertices.x, 24.0f);
    EXPECT_FLOAT_EQ(nine.tr.vertices.y, 32.0f);
}

TEST_F(LabelAtlasTest, TextLengthSetsSizeQuadsAndCapacity)
{
    GELabelAtlas* label = GELabelAtlas::create("1", map(), 12, 32, '.');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 1u);

    label->setString("12345");
    EXPECT_STREQ(label->getString(), "12345");
    EXPECT_TRUE(label->getContentSize().equals(GESize(60.0f, 32.0f)));
    EXPECT_EQ(label->getQuadsToDraw(), 5u);
    EXPECT_GE(label->getTextureAtlas()->getCapacity(), 5u);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 5u);

    label->setString("");
    EXPECT_EQ(label->getQuadsToDraw(), 0u);
    EXPECT_TRUE(label->getContentSize().equals(GESize(0.0f, 32.0f)));
    draw(label);
    EXPECT_EQ(litPixels(0, 0, kWidth, kHeight), 0) << "an empty text draws nothing";
}

TEST_F(LabelAtlasTest, OpacityIsPremultipliedIntoTheColour)
{
    GELabelAtlas* label = GELabelAtlas::create("0", map(), 12, 32, '.');
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isOpacityModifyRGB()) << "PNG textures are premultiplied";
    EXPECT_EQ(label->getBlendFunc().src, GLenum(GL_ONE));

    label->setColor(ge3(255, 0, 0));
    label->setOpacity(128);
    EXPECT_TRUE(label->getDisplayedColor() == ge3(128, 0, 0));
    EXPECT_TRUE(label->getColor() == ge3(255, 0, 0));

    label->setOpacityModifyRGB(false);
    EXPECT_TRUE(label->getDisplayedColor() == ge3(255, 0, 0));
    EXPECT_TRUE(label->getColor() == ge3(255, 0, 0));

    // A texture with straight alpha: straight blending, no premultiplied colour.
    std::vector<unsigned char> pixels = tilePixels();
    auto* straight = new GETexture2D();
    ASSERT_TRUE(straight->initWithData(pixels.data(), kGETexture2DPixelFormat_RGBA8888, 96, 64, GESize(96, 64)));
    GELabelAtlas* plain = GELabelAtlas::create("0", straight, 12, 32, '.');
    straight->release();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isOpacityModifyRGB());
    EXPECT_EQ(plain->getBlendFunc().src, GLenum(GL_SRC_ALPHA));
}

TEST_F(LabelAtlasTest, TextureWithoutAWholeTileDrawsNothing)
{
    // Tiles wider than the texture, or without a width: no tile to pick, and no division by 0.
    struct Case {
        unsigned int width;
        unsigned int height;
    };
    for (Case c : {Case{200, 32}, Case{0, 32}, Case{12, 0}, Case{12, 100}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        testsupport::LogCapture log;
        GELabelAtlas* label = GELabelAtlas::create("012", map(), c.width, c.height, '.');
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getQuadsToDraw(), 0u);
        EXPECT_NE(log.all().find("no whole"), std::string::npos) << log.all();
        draw(label);
        EXPECT_EQ(litPixels(0, 0, kWidth, kHeight), 0);
    }
}

TEST_F(LabelAtlasTest, DrawnTilesShowTheirPartOfTheMap)
{
    // "10." with start '.': tiles 3, 2 and 0; characters below the start wrap around to tiles
    // far outside the grid, which must not crash (they sample the clamped edge).
    GELabelAtlas* label = GELabelAtlas::create("10.", map(), 12, 32, '.');
    ASSERT_NE(label, nullptr);
    label->setPosition(GEPoint(10.0f, 20.0f));
    draw(label);
    EXPECT_TRUE(near(pixel(10 + 6, 20 + 16), kTileColours[3]));
    EXPECT_TRUE(near(pixel(10 + 12 + 6, 20 + 16), kTileColours[2]));
    EXPECT_TRUE(near(pixel(10 + 24 + 6, 20 + 16), kTileColours[0]));
    EXPECT_TRUE(near(pixel(10 + 36 + 6, 20 + 16), Pixel{0, 0, 0, 255})) << "nothing past the text";

    // The tint is one uniform: blue keeps only the blue of each tile.
    label->setColor(ge3(0, 0, 255));
    draw(label);
    EXPECT_TRUE(near(pixel(10 + 6, 20 + 16), Pixel{0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(10 + 12 + 6, 20 + 16), kTileColours[2]));

    label->setString(" 1");
    draw(label);
    EXPECT_TRUE(near(pixel(10 + 12 + 6, 20 + 16), Pixel{0, 0, 0, 255}));
}

TEST_F(LabelAtlasTest, DirectorStatisticsUseThreeLabelAtlases)
{
    auto* view = new testsupport::FakeView(GESize(kWidth, kHeight));
    director->setOpenGLView(view);
    GELabelAtlas* fps = geStatsFPSLabel();
    GELabelAtlas* spf = geStatsSPFLabel();
    GELabelAtlas* draws = geStatsDrawsLabel();
    ASSERT_TRUE(fps && spf && draws);
    EXPECT_STREQ(fps->getString(), "00.0");
    EXPECT_STREQ(spf->getString(), "0.000");
    EXPECT_STREQ(draws->getString(), "000");
    const float scale = kHeight / 1136.0f;
    EXPECT_FLOAT_EQ(fps->getScale(), scale);
    EXPECT_TRUE(spf->getPosition().equals(GEPoint(0.0f, 17.0f * scale)));
    EXPECT_TRUE(draws->getPosition().equals(GEPoint(0.0f, 34.0f * scale)));
    EXPECT_NE(GETextureCache::sharedTextureCache()->textureForKey(kGEStatsImageKey), nullptr);

    // Drawn by the frame only while the statistics are on.
    auto drawFrame = [&] {
        surface->bindFramebuffer();
        gl.Viewport(0, 0, kWidth, kHeight);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        director->drawScene();
        ASSERT_TRUE(surface->readPixels(frame));
    };
    drawFrame();
    EXPECT_EQ(litPixels(0, 0, kWidth, kHeight), 0);
    director->setDisplayStats(true);
    drawFrame();
    EXPECT_GT(litPixels(0, 0, 40, 20), 0);
    EXPECT_EQ(litPixels(40, 20, kWidth, kHeight), 0);

    // Half a second of frames at 60 a second: the texts follow.
    director->runWithScene(GENode::create());
    for (int i = 0; i < 31; i++)
        clock.step();
    // (The two frames drawn by hand above count too.)
    EXPECT_NEAR(std::atof(fps->getString()), 60.0, 3.0) << fps->getString();
    EXPECT_STRNE(fps->getString(), "00.0");
    EXPECT_EQ(std::string(draws->getString()).size(), 4u);

    // A new design size builds them again; the purge lets them go with their picture.
    director->createStatsLabel();
    EXPECT_NE(geStatsFPSLabel(), nullptr);
    director->end();
    director->mainLoop();
    director = nullptr;
    EXPECT_EQ(geStatsFPSLabel(), nullptr);
    EXPECT_EQ(GETextureCache::sharedTextureCache()->textureForKey(kGEStatsImageKey), nullptr);
}

TEST(StatsDigitPictureTest, EveryTileHasInkInsideItsCell)
{
    std::vector<unsigned char> pixels(size_t(kGEStatsGlyphWidth) * kGEStatsGlyphCount * kGEStatsGlyphHeight * 4, 0);
    geStatsDigitPixels(pixels.data());
    const int width = kGEStatsGlyphWidth * kGEStatsGlyphCount;
    for (int tile = 0; tile < kGEStatsGlyphCount; tile++) {
        int ink = 0;
        for (int y = 0; y < kGEStatsGlyphHeight; y++) {
            for (int x = 0; x < kGEStatsGlyphWidth; x++)
                ink += pixels[(size_t(y) * width + tile * kGEStatsGlyphWidth + x) * 4 + 3] != 0;
        }
        EXPECT_GT(ink, 0) << "tile " << tile;
        // The cell's border column and bottom rows stay empty, so neighbours never touch.
        for (int y = 0; y < kGEStatsGlyphHeight; y++)
            EXPECT_EQ(pixels[(size_t(y) * width + tile * kGEStatsGlyphWidth + 11) * 4 + 3], 0);
    }
}
