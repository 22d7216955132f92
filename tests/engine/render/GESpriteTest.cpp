/*
 * Checks how a sprite turns a texture or sprite frame into its quad: corner positions for trimmed
 * frames, texture coordinates for upright and rotated rects, vertex colours from colour and
 * opacity, and the blend pair and shader taken from the texture. Every test runs on the
 * FakeGLRenderTest fixture, whose fake records GL calls as strings, so drawing is judged by which
 * calls appear and in what order. Textures are made from zero-filled raw pixels.
 */
#include <gtest/gtest.h>

#include "engine/platform/GEImage.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GETexture2D.h"
#include "tests/support/RenderFixtures.h"

using ge::GEPoint;
using ge::GERect;
using ge::GESize;
using ge::GESprite;
using ge::GESpriteFrame;
using ge::GETexture2D;

namespace {

class SpriteTest : public testsupport::FakeGLRenderTest {
protected:
    // A texture of raw pixels, which count as straight alpha.
    GETexture2D* texture(unsigned int width, unsigned int height, bool = false)
    {
        // Four bytes per pixel, zero-filled; width is widened to size_t before the product so
        // large sizes cannot wrap in unsigned int.
        std::vector<unsigned char> pixels(size_t(width) * height * 4);
        auto* image = new ge::GEImage();
        EXPECT_TRUE(image->initWithImageData(pixels.data(), long(pixels.size()), ge::GEImage::kFormatRawData,
                                             int(width), int(height)));
        auto* made = new GETexture2D();
        EXPECT_TRUE(made->initWithImage(image));
        // Drops this helper's reference to the image once the texture has been made; the texture
        // is autoreleased, so tests use it without releasing it.
        image->release();
        made->autorelease();
        return made;
    }
};

// The 30 x 20 frame is centred in its 40 x 30 original size: offset ((40 - 30) / 2, (30 - 20) / 2)
// = (5, 5), so the quad runs from (5, 5) to (5 + 30, 5 + 20) = (35, 25), while the content size
// stays 40 x 30.
TEST_F(SpriteTest, TrimmedFrameSitsWhereItLayInTheUntrimmedImage)
{
    GETexture2D* tex = texture(128, 128, false);
    GESpriteFrame* frame = GESpriteFrame::createWithTexture(tex, GERect(0, 0, 30, 20), false, GEPoint(0, 0),
                                                            GESize(40, 30));
    GESprite* sprite = GESprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(GESize(40, 30)));
    EXPECT_TRUE(sprite->getOffsetPosition().equals(GEPoint(5, 5)));
    const ge::_geV3F_C4B_T2F_Quad& quad = sprite->getQuad();
    EXPECT_FLOAT_EQ(quad.bl.vertices.x, 5);
    EXPECT_FLOAT_EQ(quad.bl.vertices.y, 5);
    EXPECT_FLOAT_EQ(quad.tr.vertices.x, 35);
    EXPECT_FLOAT_EQ(quad.tr.vertices.y, 25);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

// On the 128 x 128 texture a 64 x 32 rect spans u 0 to 0.5 and v 0 to 0.25, with the bottom
// corners at the larger v. Rotated, it covers 32 x 64 texels, so u reaches 32 / 128 = 0.25 and v
// 64 / 128 = 0.5, and the corners turn a quarter: bl takes (0, 0) and tr takes (0.25, 0.5).
TEST_F(SpriteTest, TextureCoordinatesUprightAndRotated)
{
    GETexture2D* tex = texture(128, 128, false);
    struct Corner {
        float u, v;
    };
    struct Case {
        bool rotated;
        Corner bl, br, tl, tr;
    } cases[] = {
        {false, {0, 0.25f}, {0.5f, 0.25f}, {0, 0}, {0.5f, 0}},
        {true, {0, 0}, {0, 0.5f}, {0.25f, 0}, {0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotated ? "rotated" : "upright");
        GESprite* sprite = GESprite::createWithTexture(tex);
        sprite->setTextureRect(GERect(0, 0, 64, 32), c.rotated, GESize(64, 32));
        const ge::_geV3F_C4B_T2F_Quad& quad = sprite->getQuad();
        EXPECT_FLOAT_EQ(quad.bl.texCoords.u, c.bl.u);
        EXPECT_FLOAT_EQ(quad.bl.texCoords.v, c.bl.v);
        EXPECT_FLOAT_EQ(quad.br.texCoords.u, c.br.u);
        EXPECT_FLOAT_EQ(quad.br.texCoords.v, c.br.v);
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, c.tl.u);
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, c.tl.v);
        EXPECT_FLOAT_EQ(quad.tr.texCoords.u, c.tr.u);
        EXPECT_FLOAT_EQ(quad.tr.texCoords.v, c.tr.v);
    }
}

// With opacity modifying RGB, each channel becomes channel * opacity / 255, rounded down: 101 * 51
// / 255 = 20.2 gives 20 and 7 * 51 / 255 = 1.4 gives 1. Without it, the colour stays as set and
// only alpha takes the opacity.
TEST_F(SpriteTest, ColourFormulas)
{
    GETexture2D* tex = texture(4, 4, false);
    struct Case {
        bool modifyRGB;
        ge::_geColor3B colour;
        unsigned char opacity;
        ge::_geColor4B expected;
    } cases[] = {
        {true, {255, 255, 255}, 128, {128, 128, 128, 128}},
        {false, {255, 255, 255}, 128, {255, 255, 255, 128}},
        {true, {200, 100, 3}, 255, {200, 100, 3, 255}},
        {true, {200, 100, 3}, 0, {0, 0, 0, 0}},
        {true, {255, 101, 7}, 51, {51, 20, 1, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.opacity) << (c.modifyRGB ? " premultiplied" : " straight"));
        GESprite* sprite = GESprite::createWithTexture(tex);
        sprite->setOpacityModifyRGB(c.modifyRGB);
        sprite->setColor(c.colour);
        sprite->setOpacity(c.opacity);
        EXPECT_TRUE(sprite->getQuad().tl.colors == c.expected);
        EXPECT_TRUE(sprite->getQuad().br.colors == c.expected);
    }
}

// A straight-alpha texture gives GL_SRC_ALPHA as src and leaves RGB alone; switching to a texture
// whose image reports premultiplied alpha changes the pair to GL_ONE, GL_ONE_MINUS_SRC_ALPHA and
// turns opacityModifyRGB on.
TEST_F(SpriteTest, BlendPairFollowsTheTexture)
{
    GETexture2D* straight = texture(4, 4, false);
    GESprite* sprite = GESprite::createWithTexture(straight);
    EXPECT_EQ(sprite->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_FALSE(sprite->isOpacityModifyRGB());

    auto* image = new ge::GEImage();
    // A 2 x 2 PNG with alpha 128, written into the fixture's dir so the image is decoded from a
    // file rather than taken as raw data.
    testsupport::writePng(dir.str() + "/p.png", testsupport::solidPixels(2, 2, {255, 0, 0, 128}), 2, 2);
    ASSERT_TRUE(image->initWithImageFile((dir.str() + "/p.png").c_str()));
    ASSERT_TRUE(image->isPremultipliedAlpha());
    auto* premultiplied = new GETexture2D();
    ASSERT_TRUE(premultiplied->initWithImage(image));
    image->release();
    sprite->setTexture(premultiplied);
    EXPECT_EQ(sprite->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(sprite->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    premultiplied->release();

    // Without a texture the sprite uses the shared PositionColor program.
    GESprite* untextured = GESprite::create();
    EXPECT_EQ(untextured->getShaderProgram(),
              ge::GEShaderCache::sharedShaderCache()->programForKey(ge::kGEShader_PositionColor));
}

TEST_F(SpriteTest, DrawingAloneUsesClientArraysOnVertexArrayZero)
{
    GESprite* sprite = GESprite::createWithTexture(texture(4, 4, false));
    // A nonzero array object is bound first, so the test can see draw switch back to 0 before the
    // four-vertex DrawArrays fed from client-side arrays through three attribute pointers.
    ge::geGLBindVAO(9);
    fake->clear();
    // With the recorded calls and the global draw counter cleared, every count below covers this
    // one draw.
    ge::g_uNumberOfDraws = 0;
    sprite->draw();
    auto bindZero = std::find(fake->calls.begin(), fake->calls.end(), "BindVertexArrayOES(0)");
    auto draw = std::find(fake->calls.begin(), fake->calls.end(), "DrawArrays(5,0,4)");
    ASSERT_NE(bindZero, fake->calls.end());
    ASSERT_NE(draw, fake->calls.end());
    EXPECT_LT(bindZero, draw);
    EXPECT_EQ(fake->count("VertexAttribPointer"), 3);
    EXPECT_EQ(ge::g_uNumberOfDraws, 1u);

    // The same sprite again: only what changed reaches GL.
    fake->clear();
    sprite->draw();
    // Program, texture, attribute enables and matrix uniform are still in place from the first
    // draw, so none of them is sent again.
    EXPECT_EQ(fake->count("UseProgram"), 0);
    EXPECT_EQ(fake->count("BindTexture"), 0);
    EXPECT_EQ(fake->count("EnableVertexAttribArray"), 0);
    EXPECT_EQ(fake->count("UniformMatrix4fv"), 0);
    EXPECT_EQ(fake->count("DrawArrays"), 1);
}

// The frame that displayFrame returns carries the rect, rotation, offset, original size and
// texture of the frame the sprite was made from, and isFrameDisplayed accepts it.
TEST_F(SpriteTest, DisplayFrameRoundTrip)
{
    GETexture2D* tex = texture(64, 64, false);
    GESpriteFrame* frame = GESpriteFrame::createWithTexture(tex, GERect(8, 8, 16, 8), true, GEPoint(2, 1),
                                                            GESize(20, 12));
    GESprite* sprite = GESprite::createWithSpriteFrame(frame);
    GESpriteFrame* shown = sprite->displayFrame();
    EXPECT_TRUE(shown->getRectInPixels().equals(frame->getRectInPixels()));
    EXPECT_TRUE(shown->isRotated());
    EXPECT_TRUE(shown->getOffsetInPixels().equals(GEPoint(2, 1)));
    EXPECT_TRUE(shown->getOriginalSizeInPixels().equals(GESize(20, 12)));
    EXPECT_EQ(shown->getTexture(), tex);
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));
}

} // namespace
