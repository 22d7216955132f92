// Background layers drawn over each other: the rows of a sprite that the opaque bottom rows of
// sprites drawn after it cover are left undrawn. Drawn by Mesa's llvmpipe into the offscreen
// framebuffer and compared pixel by pixel with the same layers drawn whole.
#include "game/player/objects/effects/GEParallaxScrollNode.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEFileUtils.h"
#include "engine/math/kmGL.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "tests/support/RenderFixtures.h"

using namespace ge;

namespace {

// An 8 x 8 picture of varied opaque colours whose rows from the top down to `clearRows` are
// half transparent, and whose row below those is transparent in one texel.
std::vector<unsigned char> picture(int clearRows, int seed)
{
    std::vector<unsigned char> pixels(8 * 8 * 4);
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            unsigned char* p = pixels.data() + (y * 8 + x) * 4;
            p[0] = static_cast<unsigned char>(x * 31 + seed * 17);
            p[1] = static_cast<unsigned char>(y * 29 + seed * 53);
            p[2] = static_cast<unsigned char>((x * y * 11 + seed * 7) & 255);
            p[3] = y < clearRows ? 120 : (y == clearRows && x == 3 ? 200 : 255);
            for (int c = 0; c < 3; c++)
                p[c] = static_cast<unsigned char>(p[c] * p[3] / 255); // premultiplied
        }
    }
    return pixels;
}

class ParallaxCoverTest : public testsupport::RealGLRenderTest {
protected:
    void SetUp() override
    {
        RealGLRenderTest::SetUp();
        if (IsSkipped())
            return;
        GEFileUtils::sharedFileUtils()->setSearchPaths({dir.str()});
        // The sky is opaque throughout; the hills' bottom two rows count (the row above them is
        // opaque too, as filtering reaches it); the mountains' bottom four.
        sky = texture("sky.png", picture(-1, 1));
        hills = texture("hills.png", picture(4, 2));
        mountains = texture("mountains.png", picture(2, 3));
    }

    GETexture2D* texture(const std::string& name, const std::vector<unsigned char>& pixels)
    {
        testsupport::writePng(dir.str() + "/" + name, pixels, 8, 8);
        return GETextureCache::sharedTextureCache()->addImage(name.c_str());
    }

    // A parallax node holding sprites of the texture, each centred at a point and scaled.
    struct Tile {
        GEPoint centre;
        float scaleX, scaleY;
    };
    GEParallaxScrollNode* layer(GETexture2D* picture, std::initializer_list<Tile> tiles)
    {
        GEParallaxScrollNode* node = GEParallaxScrollNode::create();
        for (const Tile& tile : tiles) {
            GESprite* sprite = GESprite::createWithTexture(picture);
            sprite->setScaleX(tile.scaleX);
            sprite->setScaleY(tile.scaleY);
            sprite->setPosition(tile.centre);
            node->addChild(sprite, 0);
        }
        return node;
    }

    static GESprite* tile(GEParallaxScrollNode* node, unsigned int index)
    {
        return static_cast<GESprite*>(node->getChildren()->objectAtIndex(index));
    }

    // Draws the nodes back to front, covering each other or not, and returns the pixels.
    std::vector<unsigned char> draw(const std::vector<GEParallaxScrollNode*>& stack, bool cover)
    {
        beginFrame({0.1f, 0.2f, 0.3f, 1.0f});
        if (cover) {
            std::vector<GEParallaxScrollNode::Stacked> stacked;
            for (GEParallaxScrollNode* node : stack) {
                stacked.push_back({node, {}});
                kmGLGetModelViewProjection(&stacked.back().parentToClip);
            }
            GEParallaxScrollNode::coverEachOther(stacked);
        }
        for (GEParallaxScrollNode* node : stack)
            node->visit();
        readBack();
        return frame;
    }

    GETexture2D* sky = nullptr;
    GETexture2D* hills = nullptr;
    GETexture2D* mountains = nullptr;
};

TEST_F(ParallaxCoverTest, RowsUnderOpaqueBandsAreLeftUndrawnAndNoPixelChanges)
{
    // The window is 64 x 64 pixels. The sky's two tiles fill it, overlapping by a pixel; the
    // hills' two tiles stand side by side over its bottom half, their opaque band 8 pixels high.
    struct Rows {
        int node;
        unsigned int tile;
        int covered; // the first row drawn (0: all are)
    };
    struct Case {
        const char* name;
        std::function<std::vector<GEParallaxScrollNode*>()> build;
        std::vector<Rows> rows;
    };
    auto skyLayer = [&] { return layer(sky, {{{16.5f, 32.0f}, 4.25f, 8.0f}, {{49.5f, 32.0f}, 4.25f, 8.0f}}); };
    auto hillLayer = [&](float secondX) {
        return layer(hills, {{{16.0f, 16.0f}, 4.0f, 4.0f}, {{secondX, 16.0f}, 4.0f, 4.0f}});
    };
    const Case cases[] = {
        {"touching tiles in front cover the bottom rows",
         [&] { return std::vector<GEParallaxScrollNode*>{skyLayer(), hillLayer(48.0f)}; },
         {{0, 0, 8}, {0, 1, 8}, {1, 0, 0}, {1, 1, 0}}},
        {"a tile in front faded a little covers nothing",
         [&] {
             GEParallaxScrollNode* front = hillLayer(48.0f);
             tile(front, 0)->setOpacity(254);
             return std::vector<GEParallaxScrollNode*>{skyLayer(), front};
         },
         {{0, 0, 0}, {0, 1, 8}, {1, 0, 0}, {1, 1, 0}}},
        {"a column between the tiles in front covers nothing across it",
         [&] { return std::vector<GEParallaxScrollNode*>{skyLayer(), hillLayer(49.0f)}; },
         {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
        {"a turned tile in front covers nothing",
         [&] {
             GEParallaxScrollNode* front = hillLayer(48.0f);
             tile(front, 0)->setRotation(10.0f);
             return std::vector<GEParallaxScrollNode*>{skyLayer(), front};
         },
         {{0, 0, 0}, {0, 1, 8}, {1, 0, 0}, {1, 1, 0}}},
        {"a layer drawn first is covered by an opaque one drawn after it, whole",
         [&] { return std::vector<GEParallaxScrollNode*>{hillLayer(48.0f), skyLayer()}; },
         {{0, 0, 64}, {0, 1, 64}, {1, 0, 0}, {1, 1, 0}}},
        {"bands stacked over each other cover up to the higher one",
         [&] {
             GEParallaxScrollNode* middle = layer(mountains, {{{32.0f, 22.0f}, 8.0f, 4.0f}});
             return std::vector<GEParallaxScrollNode*>{skyLayer(), middle, hillLayer(48.0f)};
         },
         {{0, 0, 22}, {0, 1, 22}, {1, 0, 8}, {2, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GEParallaxScrollNode*> stack = c.build();
        const std::vector<unsigned char> whole = draw(stack, false);
        const std::vector<unsigned char> covered = draw(stack, true);
        for (const Rows& rows : c.rows) {
            const GESprite* sprite = tile(stack[rows.node], rows.tile);
            EXPECT_EQ(stack[rows.node]->coveredRowsOf(sprite), rows.covered) << "node " << rows.node << " tile " << rows.tile;
        }
        ASSERT_EQ(whole.size(), covered.size());
        size_t differing = 0;
        for (size_t i = 0; i < whole.size(); i++)
            differing += whole[i] != covered[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        // The scissor is as it was, and the next visit draws whole again.
        EXPECT_EQ(gl.IsEnabled(GL_SCISSOR_TEST), GL_FALSE);
        EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
        draw(stack, false);
        EXPECT_EQ(stack[0]->coveredRowsOf(tile(stack[0], 0)), 0);
    }
}

TEST_F(ParallaxCoverTest, TheOpaqueHeightCountsTheBottomRowsUnderTheDrawingTerms)
{
    GESprite* opaque = GESprite::createWithTexture(sky);
    GESprite* banded = GESprite::createWithTexture(hills);
    GESprite* region = GESprite::createWithTexture(hills, GERect(0, 4, 8, 4));
    GESprite* faded = GESprite::createWithTexture(sky);
    faded->setOpacity(200);
    GESprite* turned = GESprite::createWithSpriteFrame(
        GESpriteFrame::createWithTexture(sky, GERect(0, 0, 4, 4), true, GEPointZero, GESize(4, 4)));
    GESprite* beyond = GESprite::createWithTexture(sky, GERect(0, 0, 8, 1.0e30f));
    GESprite* added = GESprite::createWithTexture(sky);
    added->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    struct Case {
        const char* name;
        GESprite* sprite;
        float height;
    } cases[] = {
        {"opaque throughout", opaque, 8.0f},
        {"two rows of eight", banded, 2.0f},
        {"two rows of a four-row region", region, 2.0f},
        {"faded", faded, 0.0f},
        {"turned in its texture", turned, 0.0f},
        {"added, not laid over", added, 0.0f},
        {"a region far beyond its texture", beyond, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.sprite->opaqueHeightFromBottom(), c.height);
    }
    // The answer follows the region.
    banded->setTextureRect(GERect(0, 0, 8, 4));
    EXPECT_FLOAT_EQ(banded->opaqueHeightFromBottom(), 0.0f);
}

} // namespace
