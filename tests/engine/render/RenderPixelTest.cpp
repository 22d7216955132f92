// Pictures drawn by Mesa's llvmpipe into the offscreen framebuffer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/base/GEFileUtils.h"
#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEDrawingPrimitives.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaders.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteBatchNode.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/SpriteSheetFiles.h"

using ge::GEPoint;
using ge::GERect;
using ge::GESprite;
using Pixel = std::array<unsigned char, 4>;

namespace {

::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 2, int channels = 4)
{
    // Compares only the first channels entries, each within tolerance, so channels 3 ignores
    // alpha; a failure prints both pixels in full.
    for (int i = 0; i < channels; i++) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << int(actual[0]) << "," << int(actual[1]) << "," << int(actual[2]) << ","
                   << int(actual[3]) << ") expected (" << int(expected[0]) << "," << int(expected[1]) << ","
                   << int(expected[2]) << "," << int(expected[3]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Blocks of colour: each entry paints a w x h block at (x, y) (rows from the top).
struct Block {
    int x, y, w, h;
    Pixel colour;
};

// Row-major RGBA with row 0 first. Untouched pixels stay transparent black, and blocks must lie
// inside the image. Example: pixel (4, 0) of an 8-wide image starts at byte (0 * 8 + 4) * 4 = 16.
std::vector<unsigned char> paint(int width, int height, std::initializer_list<Block> blocks)
{
    std::vector<unsigned char> pixels(size_t(width) * height * 4, 0);
    for (const Block& b : blocks) {
        for (int y = b.y; y < b.y + b.h; y++) {
            for (int x = b.x; x < b.x + b.w; x++)
                std::copy(b.colour.begin(), b.colour.end(), pixels.begin() + (long(y) * width + x) * 4);
        }
    }
    return pixels;
}

constexpr Pixel kRed = {255, 0, 0, 255};
constexpr Pixel kGreen = {0, 255, 0, 255};
constexpr Pixel kBlue = {0, 0, 255, 255};
constexpr Pixel kWhite = {255, 255, 255, 255};
constexpr Pixel kClear = {0, 0, 0, 0};

class RenderPixelTest : public testsupport::RealGLRenderTest {
protected:
    void SetUp() override
    {
        RealGLRenderTest::SetUp();
        // When the base fixture has skipped the test, the search path is left alone.
        if (IsSkipped())
            return;
        // Bare names such as "quadrants.png" resolve against the temporary directory.
        ge::GEFileUtils::sharedFileUtils()->setSearchPaths({dir.str()});
    }

    // Writes the pixels as a PNG in the temporary directory and loads it through the shared
    // texture cache by its bare name; null means the load failed.
    ge::GETexture2D* pngTexture(const std::string& name, int width, int height, const std::vector<unsigned char>& px)
    {
        testsupport::writePng(dir.str() + "/" + name, px, width, height);
        return ge::GETextureCache::sharedTextureCache()->addImage(name.c_str());
    }

    // Clears only the colour buffer; tests call it after beginFrame when they need a different
    // background.
    void clearTo(float r, float g, float b, float a)
    {
        ge::gl.ClearColor(r, g, b, a);
        ge::gl.Clear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(RenderPixelTest, SpriteAloneShowsItsTextureUpright)
{
    // Quadrants of 4 x 4: red top-left, green top-right, blue bottom-left, white bottom-right.
    auto* texture = pngTexture("quadrants.png", 8, 8,
                               paint(8, 8, {{0, 0, 4, 4, kRed}, {4, 0, 4, 4, kGreen}, {0, 4, 4, 4, kBlue},
                                            {4, 4, 4, 4, kWhite}}));
    ASSERT_NE(texture, nullptr);
    GESprite* sprite = GESprite::createWithTexture(texture);
    sprite->setPosition(GEPoint(32, 32));
    // Scale 4 makes the 8 x 8 image 32 x 32, centred on (32, 32), so it covers 16 to 48 on both
    // axes.
    sprite->setScale(4);
    beginFrame();
    sprite->visit();
    readBack();
    // The checks take y = 44 as the upper half, where the image's top rows (red, green) must land
    // if the sprite is upright.
    EXPECT_TRUE(near(pixel(20, 44), kRed));
    EXPECT_TRUE(near(pixel(44, 44), kGreen));
    EXPECT_TRUE(near(pixel(20, 20), kBlue));
    EXPECT_TRUE(near(pixel(44, 20), kWhite));
    // (5, 5) and (50, 32) both lie outside the 16 to 48 square.
    EXPECT_TRUE(near(pixel(5, 5), kClear));
    EXPECT_TRUE(near(pixel(50, 32), kClear));
    EXPECT_EQ(ge::gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderPixelTest, BatchDrawsFramesUprightRotatedAndHiddenInOneCall)
{
    // Region "upright" (0,0)-(8,8): red top half, blue bottom half. Region "turned" (8,0)-(8,8)
    // holds an image stored a quarter turn clockwise: its top (white) lies along the right edge.
    ASSERT_NE(pngTexture("sheet.png", 16, 8,
                         paint(16, 8, {{0, 0, 8, 4, kRed}, {0, 4, 8, 4, kBlue}, {8, 0, 4, 8, kGreen},
                                       {12, 0, 4, 8, kWhite}})),
              nullptr);
    // Two frames of the sheet, the second flagged rotated, so its stored pixels must be turned
    // back when drawn.
    dir.write("sheet.plist",
              testsupport::spriteSheetXml(
                  {{"upright", testsupport::entry("frame", "{{0,0},{8,8}}") + testsupport::entry("sourceSize", "{8,8}")},
                   {"turned", testsupport::entry("frame", "{{8,0},{8,8}}") + testsupport::entry("sourceSize", "{8,8}") +
                                  "<key>rotated</key><true/>"}},
                  2));
    ge::GESpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    ge::GESpriteBatchNode* batch = ge::GESpriteBatchNode::create("sheet.png");
    ASSERT_NE(batch, nullptr);
    GESprite* upright = GESprite::createWithSpriteFrameName("upright");
    GESprite* turned = GESprite::createWithSpriteFrameName("turned");
    GESprite* hidden = GESprite::createWithSpriteFrameName("upright");
    ASSERT_TRUE(upright && turned && hidden);
    upright->setPosition(GEPoint(16, 48));
    turned->setPosition(GEPoint(48, 48));
    hidden->setPosition(GEPoint(16, 16));
    for (GESprite* s : {upright, turned, hidden}) {
        // Scale 2 makes each 8 x 8 frame 16 x 16 about its position; the upright one at (16, 48)
        // covers rows 40 to 56, so 52 is its top half and 44 its bottom half.
        s->setScale(2);
        batch->addChild(s);
    }
    // The hidden sprite stays a child but must add neither pixels nor a separate draw.
    hidden->setVisible(false);

    beginFrame();
    // The draw count is reset just before the batch, so the 1 below means every visible sprite
    // went out in one call.
    ge::g_uNumberOfDraws = 0;
    batch->visit();
    EXPECT_EQ(ge::g_uNumberOfDraws, 1u);
    readBack();
    EXPECT_TRUE(near(pixel(16, 52), kRed));
    EXPECT_TRUE(near(pixel(16, 44), kBlue));
    // The turned frame shows white on top and green below: the white stored along the region's
    // right edge became the top.
    EXPECT_TRUE(near(pixel(48, 52), kWhite));
    EXPECT_TRUE(near(pixel(48, 44), kGreen));
    EXPECT_TRUE(near(pixel(16, 16), kClear));

    // Moving one sprite reaches the picture at the next draw.
    upright->setPosition(GEPoint(16, 16));
    beginFrame();
    batch->visit();
    readBack();
    // At (16, 16) the moved sprite covers rows 8 to 24, so its red half is now at row 20 and its
    // old place is clear.
    EXPECT_TRUE(near(pixel(16, 20), kRed));
    EXPECT_TRUE(near(pixel(16, 52), kClear));
    EXPECT_TRUE(near(pixel(48, 52), kWhite));

    // After the batch, a sprite alone still draws (client arrays need array object 0 back).
    GESprite* alone = GESprite::createWithSpriteFrameName("upright");
    alone->setPosition(GEPoint(48, 16));
    alone->setScale(2);
    alone->visit();
    readBack();
    EXPECT_TRUE(near(pixel(48, 20), kRed));
    EXPECT_EQ(ge::gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderPixelTest, PrimitivesFillAndStroke)
{
    beginFrame();
    // Blending with ONE, ZERO writes the primitive colours unchanged, so exact colours can be
    // checked.
    ge::geGLBlendFunc(GL_ONE, GL_ZERO);
    ge::geDrawSolidRect(GEPoint(8, 8), GEPoint(24, 24), ge::_geColor4F{0, 1, 0, 1});
    ge::geDrawColor4F(1, 0, 0, 1);
    // A horizontal line at y = 40.5 runs through the centres of row 40, so row 40 turns red and
    // row 42 stays untouched.
    ge::geDrawLine(GEPoint(0, 40.5f), GEPoint(64, 40.5f));
    // The hypotenuse runs from (40, 4) to (60, 24), which is y = x - 36: (56, 8) lies under it and
    // inside the triangle, while (44, 20) lies above it and outside.
    GEPoint triangle[3] = {GEPoint(40, 4), GEPoint(60, 4), GEPoint(60, 24)};
    ge::geDrawSolidPoly(triangle, 3, ge::_geColor4F{0, 0, 1, 1});
    readBack();
    EXPECT_TRUE(near(pixel(16, 16), kGreen));
    EXPECT_TRUE(near(pixel(7, 16), kClear));
    EXPECT_TRUE(near(pixel(30, 40), kRed));
    EXPECT_TRUE(near(pixel(30, 42), kClear));
    EXPECT_TRUE(near(pixel(56, 8), kBlue));
    EXPECT_TRUE(near(pixel(44, 20), kClear));
}

TEST_F(RenderPixelTest, PremultipliedAndStraightTexturesBlendAlike)
{
    // Half-transparent red, once decoded from PNG (premultiplied) and once as raw straight data.
    Pixel halfRed = {255, 0, 0, 128};
    ge::GETexture2D* premultiplied = pngTexture("half.png", 4, 4, testsupport::solidPixels(4, 4, halfRed));
    ASSERT_NE(premultiplied, nullptr);
    // PNG loading gives premultiplied data, while raw data through GEImage stays straight; the two
    // checks confirm this.
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
    auto straightPixels = testsupport::solidPixels(4, 4, halfRed);
    auto* image = new ge::GEImage();
    ASSERT_TRUE(image->initWithImageData(straightPixels.data(), long(straightPixels.size()),
                                         ge::GEImage::kFormatRawData, 4, 4));
    auto* straight = new ge::GETexture2D();
    ASSERT_TRUE(straight->initWithImage(image));
    image->release();
    ASSERT_FALSE(straight->hasPremultipliedAlpha());

    // Alpha 128 over opaque black leaves red at 255 x 128 / 255 = 128 either way, and opacity 128
    // halves that again to about 64.
    struct Case {
        const char* name;
        ge::GETexture2D* texture;
        unsigned char opacity;
        bool forcePremultipliedPair;
        Pixel expected; // colour over opaque black (alpha differs by pair and is not compared)
    } cases[] = {
        {"premultiplied", premultiplied, 255, false, {128, 0, 0, 255}},
        {"straight", straight, 255, false, {128, 0, 0, 255}},
        {"premultiplied at half opacity", premultiplied, 128, false, {64, 0, 0, 255}},
        {"straight at half opacity", straight, 128, false, {64, 0, 0, 255}},
        // Straight data drawn with the premultiplied pair adds full red: the pairs are not
        // interchangeable.
        {"straight with the wrong pair", straight, 255, true, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GESprite* sprite = GESprite::createWithTexture(c.texture);
        sprite->setPosition(GEPoint(32, 32));
        sprite->setScale(8);
        sprite->setOpacity(c.opacity);
        // Only this case forces the premultiplied pair onto straight data, so red contributes 255
        // x ONE = 255 instead of 128.
        if (c.forcePremultipliedPair)
            sprite->setBlendFunc(ge::kGEBlendFuncPremultiplied);
        beginFrame();
        // An opaque black background makes the result depend on the source colour and alpha alone.
        clearTo(0, 0, 0, 1);
        sprite->visit();
        readBack();
        // Tolerance is 3 on three channels; alpha is not compared, because the two blend pairs
        // leave it differently.
        EXPECT_TRUE(near(pixel(32, 32), c.expected, 3, 3));
    }
    straight->release();
}

// Blending is left off for quads that are opaque throughout (alpha-pair, full opacity, every
// texel the region can sample opaque), and a quad faded to nothing is not drawn: the picture
// must stay the same to the byte. The same scene is drawn twice, the second time with every
// node on a copy of the texture-and-colour program, which the drawing does not recognise and
// so blends and draws everything as it always did.
TEST_F(RenderPixelTest, OpaqueQuadsDrawUnblendedAndFadedOnesNotAtAllWithTheSamePixels)
{
    // Columns 0-9 opaque in varied colours; 10-11 opaque; 12-13 half transparent; 14-15 clear.
    std::vector<unsigned char> pattern(16 * 16 * 4);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            // Column x has red x * 16 + 7, green 255 - y * 13 and blue (x * y * 7) mod 256, varied
            // so that any texel mix-up changes bytes.
            unsigned char* p = pattern.data() + (y * 16 + x) * 4;
            p[0] = static_cast<unsigned char>(x * 16 + 7);
            p[1] = static_cast<unsigned char>(255 - y * 13);
            p[2] = static_cast<unsigned char>((x * y * 7) & 255);
            p[3] = x < 12 ? 255 : (x < 14 ? 128 : 0);
        }
    }
    ge::GETexture2D* premultiplied = pngTexture("pattern.png", 16, 16, pattern);
    ASSERT_NE(premultiplied, nullptr);
    auto* image = new ge::GEImage();
    // The same pattern exists twice: as a PNG texture (premultiplied) and as raw straight data.
    ASSERT_TRUE(image->initWithImageData(pattern.data(), long(pattern.size()), ge::GEImage::kFormatRawData, 16, 16));
    auto* straight = new ge::GETexture2D();
    ASSERT_TRUE(straight->initWithImage(image));
    image->release();

    // Regions are in texels. {0, 0, 10, 16} spans columns 0 to 9 and {0, 2, 11, 12} reaches column
    // 10, all opaque. {0, 0, 12, 16} ends right against half-transparent column 12 and is expected
    // to blend. Opacity 254 blends while a tint at full opacity does not, and opacity 0 is
    // expected not to draw at all.
    struct Case {
        const char* name;
        ge::GETexture2D* texture;
        GERect region;
        GEPoint position;
        float scale, rotation;
        unsigned char opacity;
        ge::_geColor3B colour;
        bool blended; // the blending state a draw leaves
        bool drawn;
    } cases[] = {
        {"opaque region, turned and scaled", premultiplied, {0, 0, 10, 16}, {20.3f, 30.6f}, 2.7f, 17, 255, {255, 255, 255}, false, true},
        {"opaque to its last column", premultiplied, {0, 2, 11, 12}, {44.5f, 20.25f}, 1.6f, -33, 255, {255, 255, 255}, false, true},
        {"next to translucent texels", premultiplied, {0, 0, 12, 16}, {40, 44}, 1.9f, 5, 255, {255, 255, 255}, true, true},
        {"opaque but faded a little", premultiplied, {2, 2, 8, 8}, {14, 50}, 2.2f, 0, 254, {255, 255, 255}, true, true},
        {"opaque and tinted", premultiplied, {1, 0, 8, 16}, {52, 48}, 1.3f, 71, 255, {200, 90, 40}, false, true},
        {"straight alpha, opaque", straight, {0, 0, 10, 10}, {30, 12}, 1.7f, -8, 255, {255, 255, 255}, false, true},
        {"straight alpha, faded out", straight, {0, 0, 16, 16}, {32, 32}, 4, 0, 0, {255, 255, 255}, true, false},
        {"premultiplied, faded out", premultiplied, {0, 0, 16, 16}, {32, 32}, 4, 30, 0, {255, 255, 255}, true, false},
    };

    std::vector<GESprite*> sprites;
    for (const Case& c : cases) {
        GESprite* sprite = GESprite::createWithTexture(c.texture, c.region);
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.colour);
        // Retained so each parentless sprite lasts until the release at the end, and both drawings
        // use the same objects.
        sprite->retain();
        sprites.push_back(sprite);
    }
    // A batch of opaque quads draws unblended; one translucent quad among them turns it back on.
    ge::GESpriteBatchNode* batch = ge::GESpriteBatchNode::createWithTexture(premultiplied, 0);
    batch->retain();
    for (int i = 0; i < 3; i++) {
        // Region columns run from i to i + 8, at most column 10, so all three batch quads are
        // opaque.
        GESprite* sprite = GESprite::createWithTexture(premultiplied, GERect(float(i), 0, 9, 16));
        sprite->setPosition(GEPoint(10.5f + 17.0f * float(i), 12.25f));
        sprite->setScale(1.5f + 0.3f * float(i));
        sprite->setRotation(float(i) * 23.0f);
        batch->addChild(sprite);
    }
    // Columns 4 to 15 take in the half-transparent and clear ones; it is retained because the
    // batch drops it after each drawing.
    GESprite* translucent = GESprite::createWithTexture(premultiplied, GERect(4, 0, 12, 16));
    translucent->setPosition(GEPoint(50, 40));
    translucent->setScale(1.5f);
    translucent->retain();

    // Draws every piece over the clear colour 0.2, 0.4, 0.6 and returns the read-back frame. State
    // checks run only on the first drawing, since the second exists only to compare pixels.
    auto drawScene = [&](bool checkState) {
        beginFrame({0.2f, 0.4f, 0.6f, 1.0f});
        for (size_t i = 0; i < sprites.size(); i++) {
            SCOPED_TRACE(cases[i].name);
            // The count is reset per sprite, so a faded-out case must show 0 draws.
            ge::g_uNumberOfDraws = 0;
            sprites[i]->visit();
            if (checkState) {
                EXPECT_EQ(ge::g_uNumberOfDraws, cases[i].drawn ? 1u : 0u);
                if (cases[i].drawn) {
                    // Blending is read right after each draw, which gives the state that draw
                    // leaves behind.
                    EXPECT_EQ(ge::gl.IsEnabled(GL_BLEND) == GL_TRUE, cases[i].blended);
                }
            }
        }
        batch->visit();
        if (checkState) {
            EXPECT_EQ(ge::gl.IsEnabled(GL_BLEND), GL_FALSE) << "batch of opaque quads";
        }
        batch->addChild(translucent);
        batch->visit();
        if (checkState) {
            EXPECT_EQ(ge::gl.IsEnabled(GL_BLEND), GL_TRUE) << "batch with a translucent quad";
        }
        // The translucent sprite is added for one visit and removed with false, so the second
        // drawing starts from the same three-quad batch.
        batch->removeChild(translucent, false);
        readBack();
        return frame;
    };
    const std::vector<unsigned char> fast = drawScene(true);

    auto* copy = new ge::GEGLProgram();
    // A separate program from the same shaders, with the same attributes, linked and with its
    // uniforms set: it draws identically but is a different object.
    ASSERT_TRUE(copy->initWithVertexShaderByteArray(ge::gePositionTextureColor_vert, ge::gePositionTextureColor_frag));
    copy->addAttribute(ge::kGEAttributeNamePosition, ge::kGEVertexAttrib_Position);
    copy->addAttribute(ge::kGEAttributeNameColor, ge::kGEVertexAttrib_Color);
    copy->addAttribute(ge::kGEAttributeNameTexCoord, ge::kGEVertexAttrib_TexCoords);
    ASSERT_TRUE(copy->link());
    copy->updateUniforms();
    for (GESprite* sprite : sprites)
        sprite->setShaderProgram(copy);
    batch->setShaderProgram(copy);
    const std::vector<unsigned char> blended = drawScene(false);

    ASSERT_EQ(fast.size(), blended.size());
    // Counts every differing byte rather than stopping at the first, so a failure shows how much
    // differs.
    size_t differing = 0;
    for (size_t i = 0; i < fast.size(); i++)
        differing += fast[i] != blended[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // The scene is not empty: the opaque sprites show over the clear colour.
    EXPECT_FALSE(near(pixel(20, 30), Pixel{51, 102, 153, 255}, 0));

    copy->release();
    for (GESprite* sprite : sprites)
        sprite->release();
    batch->release();
    translucent->release();
    straight->release();
    EXPECT_EQ(ge::gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

unsigned int s_drawArrays = 0;
decltype(ge::gl.DrawArrays) s_realDrawArrays = nullptr;
// Counts each call, then forwards it to the real entry point saved in s_realDrawArrays.
void countingDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    s_drawArrays++;
    s_realDrawArrays(mode, first, count);
}

TEST_F(RenderPixelTest, AnUnseenDrawReachesTheDriverAndChangesNothing)
{
    ge::GETexture2D* texture = pngTexture("unseen.png", 8, 8, paint(8, 8, {{0, 0, 8, 8, kRed}, {2, 2, 4, 4, kGreen}}));
    ASSERT_NE(texture, nullptr);
    GESprite* sprite = GESprite::createWithTexture(texture);
    sprite->setPosition(GEPoint(32, 32));
    sprite->setScale(6);
    beginFrame({0.2f, 0.4f, 0.6f, 1.0f});
    sprite->visit();
    readBack();
    // The drawn frame is the baseline, so an unseen draw that touched any pixel would show.
    const std::vector<unsigned char> before = frame;
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    // A non-zero array buffer is bound beforehand, and the unseen draw must leave it bound.
    GLuint buffer = 0;
    ge::gl.GenBuffers(1, &buffer);
    ge::gl.BindBuffer(GL_ARRAY_BUFFER, buffer);

    s_drawArrays = 0;
    s_realDrawArrays = ge::gl.DrawArrays;
    // Swapped only around the two calls and restored before any assertion, so later draws go
    // straight to the driver.
    ge::gl.DrawArrays = countingDrawArrays;
    GESprite::drawUnseen(texture);
    // A null texture issues no draw, so the count of 1 comes from the texture call alone.
    GESprite::drawUnseen(nullptr);
    ge::gl.DrawArrays = s_realDrawArrays;
    EXPECT_EQ(s_drawArrays, 1u);

    // Every pixel, the matrices and the bound buffer as they were.
    readBack();
    EXPECT_TRUE(frame == before);
    kmMat4 projectionAfter, modelviewAfter;
    kmGLGetMatrix(KM_GL_PROJECTION, &projectionAfter);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelviewAfter);
    EXPECT_EQ(std::memcmp(&projection, &projectionAfter, sizeof projection), 0);
    EXPECT_EQ(std::memcmp(&modelview, &modelviewAfter, sizeof modelview), 0);
    GLint bound = 0;
    ge::gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), buffer);
    ge::gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    ge::gl.DeleteBuffers(1, &buffer);
    EXPECT_EQ(ge::gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

// A texture sent a band of rows at a time draws exactly what the texture made at once from the
// same image draws, in the RGBA8888 format as in a converted one, whatever the band height.
TEST_F(RenderPixelTest, TextureSentInBandsDrawsLikeTheTextureMadeAtOnce)
{
    // 13 x 11, so band 3 leaves a short last band (rows 9 and 10), band 11 is exactly one band,
    // and band 64 is larger than the image.
    constexpr int kW = 13, kH = 11;
    std::vector<unsigned char> px(size_t(kW) * kH * 4);
    for (size_t i = 0; i < px.size(); i++)
        px[i] = static_cast<unsigned char>((i * 37 + i / 4 * 11) % 256);
    testsupport::writePng(dir.str() + "/bands.png", px, kW, kH);
    // The default format is global; it is saved here and restored after both loops.
    const ge::GETexture2DPixelFormat previous = ge::GETexture2D::defaultAlphaPixelFormat();
    for (ge::GETexture2DPixelFormat format : {ge::kGETexture2DPixelFormat_RGBA8888, ge::kGETexture2DPixelFormat_RGBA4444}) {
        for (unsigned int band : {1u, 3u, 11u, 64u}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", band " << band);
            // Set before loading, so both textures are made under the same format.
            ge::GETexture2D::setDefaultAlphaPixelFormat(format);
            auto* image = new ge::GEImage();
            ASSERT_TRUE(image->initWithImageFile("bands.png"));
            auto* atOnce = new ge::GETexture2D();
            ASSERT_TRUE(atOnce->initWithImage(image));
            auto* inBands = new ge::GETexture2D();
            ASSERT_TRUE(inBands->beginImageUpload(image));
            // With band 3 the calls start at rows 0, 3, 6 and 9; the last asks for 3 rows when
            // only 2 remain, and the picture must still match.
            for (unsigned int row = 0; row < static_cast<unsigned int>(kH); row += band)
                inBands->uploadImageRows(image, row, band);
            EXPECT_EQ(inBands->getPixelFormat(), atOnce->getPixelFormat());
            EXPECT_EQ(inBands->hasPremultipliedAlpha(), atOnce->hasPremultipliedAlpha());

            std::vector<std::vector<Pixel>> pictures;
            // Each texture is drawn alone at 4x in the same place, and the whole frame is kept for
            // comparison.
            for (ge::GETexture2D* texture : {atOnce, inBands}) {
                GESprite* sprite = GESprite::createWithTexture(texture);
                sprite->setPosition(GEPoint(32, 32));
                sprite->setScale(4);
                beginFrame();
                sprite->visit();
                readBack();
                std::vector<Pixel> picture;
                for (int y = 0; y < kHeight; y++) {
                    for (int x = 0; x < kWidth; x++)
                        picture.push_back(pixel(x, y));
                }
                pictures.push_back(picture);
            }
            EXPECT_TRUE(pictures[0] == pictures[1]);
            // Something was drawn.
            EXPECT_NE(std::count(pictures[1].begin(), pictures[1].end(), kClear), static_cast<long>(pictures[1].size()));
            atOnce->release();
            inBands->release();
            image->release();
        }
    }
    ge::GETexture2D::setDefaultAlphaPixelFormat(previous);
    EXPECT_EQ(ge::gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}
