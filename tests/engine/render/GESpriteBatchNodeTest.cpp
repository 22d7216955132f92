/*
 * Drives a sprite batch node against the fake GL and reads its texture atlas back: capacity
 * growth, the order of atlas indices by z and arrival, children of batched sprites, removal,
 * drawing with empty and hidden content, when quads are uploaded, which children are refused, what
 * a destroyed batch leaves behind and the quad limit. The fixture makes one zero-filled 32 x 32
 * texture and a batch on it. Sprites share that texture, and their x position serves as their
 * name, so atlasOrder can list which sprite owns each quad after the batch refreshed them.
 */
#include <gtest/gtest.h>

#include "engine/platform/GEImage.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteBatchNode.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "tests/support/RenderFixtures.h"

using ge::GERect;
using ge::GESprite;
using ge::GESpriteBatchNode;
using ge::GETexture2D;

namespace {

class SpriteBatchTest : public testsupport::FakeGLRenderTest {
protected:
    void SetUp() override
    {
        FakeGLRenderTest::SetUp();
        texture = makeTexture();
        // Capacity 0 is asked for; the growth test expects 29 quads at the start, so a zero
        // request ends in a default size.
        batch = GESpriteBatchNode::createWithTexture(texture, 0);
        ASSERT_NE(batch, nullptr);
    }

    GETexture2D* makeTexture()
    {
        // The pixels stay zero: only the texture's size and identity matter to these tests.
        std::vector<unsigned char> pixels(32 * 32 * 4);
        auto* image = new ge::GEImage();
        EXPECT_TRUE(image->initWithImageData(pixels.data(), long(pixels.size()), ge::GEImage::kFormatRawData, 32, 32));
        auto* made = new GETexture2D();
        EXPECT_TRUE(made->initWithImage(image));
        image->release();
        // Autoreleased, so the texture lives on only while something retains it, such as the batch
        // or a sprite.
        made->autorelease();
        return made;
    }

    // A sprite whose x position names it, so that quads can be told apart after a draw.
    GESprite* sprite(float x)
    {
        GESprite* made = GESprite::createWithTexture(texture, GERect(0, 0, 4, 4));
        // A zero anchor makes the quad's bottom-left x equal the position x, which is what
        // atlasOrder reads back.
        made->setAnchorPoint(ge::GEPoint(0, 0));
        made->setPosition(ge::GEPoint(x, 0));
        return made;
    }

    unsigned int index(GESprite* s) { return s->getAtlasIndex(); }

    // x of each atlas quad's bottom-left corner, after the batch refreshed its quads.
    std::vector<float> atlasOrder()
    {
        // Each child writes its current quad into the atlas first, so the list reflects positions
        // set after the last visit.
        for (ge::GEObject* child : *batch->getChildren())
            static_cast<ge::GENode*>(child)->updateTransform();
        std::vector<float> xs;
        ge::GETextureAtlas* atlas = batch->getTextureAtlas();
        for (unsigned int i = 0; i < atlas->getTotalQuads(); i++)
            xs.push_back(atlas->getQuads()[i].bl.vertices.x);
        return xs;
    }

    GETexture2D* texture = nullptr;
    GESpriteBatchNode* batch = nullptr;
};

TEST_F(SpriteBatchTest, AtlasGrowsByFourThirdsWhenFull)
{
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    for (int i = 0; i < 29; i++)
        batch->addChild(sprite(float(i)));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    // The 30th sprite finds the atlas full; 30 quads times four thirds gives the new capacity of
    // 40.
    batch->addChild(sprite(29));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30u);
}

TEST_F(SpriteBatchTest, ChildrenAreReindexedInZOrderWithArrivalBreakingTies)
{
    GESprite* two = sprite(2);
    GESprite* minusOne = sprite(-1);
    GESprite* zero = sprite(0);
    GESprite* zeroLater = sprite(10);
    batch->addChild(two, 2);
    batch->addChild(minusOne, -1);
    batch->addChild(zero, 0);
    batch->addChild(zeroLater, 0);
    // Indices are checked after a visit, which sorts the children; ties at z 0 keep the order they
    // were added.
    batch->visit();
    EXPECT_EQ(index(minusOne), 0u);
    EXPECT_EQ(index(zero), 1u);
    EXPECT_EQ(index(zeroLater), 2u);
    EXPECT_EQ(index(two), 3u);
    // By x: minusOne, zero, zeroLater, then two at z 2.
    EXPECT_EQ(atlasOrder(), (std::vector<float>{-1, 0, 10, 2}));
    EXPECT_EQ(batch->getDescendants()->objectAtIndex(0), minusOne);

    batch->reorderChild(two, -5);
    // After reorderChild the new z only shows in the atlas once a visit has run.
    batch->visit();
    EXPECT_EQ(atlasOrder(), (std::vector<float>{2, -1, 0, 10}));
}

TEST_F(SpriteBatchTest, ChildrenOfABatchedSpriteSurroundItByZ)
{
    GESprite* parent = sprite(100);
    GESprite* a = sprite(-10);
    GESprite* b = sprite(10);
    batch->addChild(parent);
    // b is added before a, yet a at z -1 takes the index before its parent and b at z 1 the one
    // after.
    parent->addChild(b, 1);
    parent->addChild(a, -1);
    batch->visit();
    EXPECT_EQ(index(a), 0u);
    EXPECT_EQ(index(parent), 1u);
    EXPECT_EQ(index(b), 2u);
    // Children's quads are placed relative to their parent.
    EXPECT_EQ(atlasOrder(), (std::vector<float>{90, 100, 110}));
}

TEST_F(SpriteBatchTest, RemovingASpriteTakesItsChildrenOutAndShiftsTheRest)
{
    GESprite* first = sprite(1);
    GESprite* second = sprite(2);
    GESprite* third = sprite(3);
    GESprite* child = sprite(5);
    // The child joins first before first joins the batch and still gets a quad, so four quads in
    // total.
    first->addChild(child);
    batch->addChild(first);
    batch->addChild(second);
    batch->addChild(third);
    batch->visit();
    ASSERT_EQ(index(first), 0u);
    ASSERT_EQ(batch->getTextureAtlas()->getTotalQuads(), 4u);

    // Removing first drops its child's quad as well: four quads go to two, and the two remaining
    // sprites shift down to indices 0 and 1.
    batch->removeChild(first, true);
    EXPECT_EQ(index(second), 0u);
    EXPECT_EQ(index(third), 1u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2u);
    EXPECT_EQ(batch->getDescendants()->count(), 2u);
    EXPECT_EQ(first->getBatchNode(), nullptr);
    EXPECT_EQ(child->getBatchNode(), nullptr);
    EXPECT_EQ(child->getAtlasIndex(), ge::kGESpriteIndexNotInitialized);
}

TEST_F(SpriteBatchTest, EmptyBatchDrawsNothing)
{
    fake->clear();
    // The global draw counter is cleared so that only draws made by this visit are counted.
    ge::g_uNumberOfDraws = 0;
    batch->visit();
    EXPECT_EQ(fake->count("DrawElements"), 0);
    EXPECT_EQ(fake->count("UseProgram"), 0);
    EXPECT_EQ(ge::g_uNumberOfDraws, 0u);
}

TEST_F(SpriteBatchTest, InvisibleChildCollapsesWhileTheOthersDrawInOneCall)
{
    GESprite* shown = sprite(1);
    GESprite* hidden = sprite(2);
    GESprite* hiddensChild = sprite(3);
    hidden->addChild(hiddensChild);
    batch->addChild(shown);
    batch->addChild(hidden);
    hidden->setVisible(false);
    fake->clear();
    batch->visit();
    // 18 indices are three quads of six: the hidden sprite and its child stay in the one draw
    // call, only with zero-size quads.
    EXPECT_EQ(fake->count("DrawElements(4,18,5123,0)"), 1);
    const ge::_geV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->getQuads();
    for (GESprite* s : {hidden, hiddensChild}) {
        const ge::_geV3F_C4B_T2F_Quad& quad = quads[s->getAtlasIndex()];
        EXPECT_EQ(quad.tr.vertices.x, 0.0f);
        EXPECT_EQ(quad.tr.vertices.y, 0.0f);
    }
    // shown sits at x 1 with a 4-wide rect, so its top-right corner is at 1 + 4 = 5.
    EXPECT_EQ(quads[shown->getAtlasIndex()].tr.vertices.x, 5.0f);
}

TEST_F(SpriteBatchTest, QuadsGoToGLOnlyAfterAChange)
{
    GESprite* moving = sprite(1);
    batch->addChild(moving);
    batch->addChild(sprite(2));
    batch->visit();
    fake->clear();
    batch->visit();
    // A second visit with nothing changed maps no buffer but still draws once; moving a sprite
    // makes the next visit map it once.
    EXPECT_EQ(fake->count("MapBufferOES"), 0);
    EXPECT_EQ(fake->count("DrawElements"), 1);
    moving->setPosition(ge::GEPoint(7, 0));
    batch->visit();
    EXPECT_EQ(fake->count("MapBufferOES"), 1);
    // Recolouring writes the quad into the atlas at once.
    moving->setOpacity(10);
    EXPECT_EQ(batch->getTextureAtlas()->getQuads()[index(moving)].bl.colors.a, 10);
}

TEST_F(SpriteBatchTest, SpritesOfAnotherTextureOrNotSpritesAreRefused)
{
    testsupport::LogCapture log;
    // makeTexture returns a new texture object, so this sprite's texture differs from the batch's.
    GESprite* stranger = GESprite::createWithTexture(makeTexture(), GERect(0, 0, 4, 4));
    batch->addChild(stranger);
    batch->addChild(ge::GENode::create());
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    GESprite* member = sprite(1);
    batch->addChild(member);
    // The refusal also holds below a batched sprite: the sprite keeps no child and the atlas keeps
    // one quad.
    member->addChild(stranger);
    EXPECT_EQ(member->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 1u);
}

TEST_F(SpriteBatchTest, DestroyedBatchLeavesItsSpritesStandingAlone)
{
    // Made with new and released below, so the release destroys this batch while the sprite it
    // held lives on.
    auto* own = new GESpriteBatchNode();
    ASSERT_TRUE(own->initWithTexture(texture, 4));
    GESprite* survivor = sprite(1);
    GESprite* child = sprite(2);
    survivor->addChild(child);
    own->addChild(survivor);
    // The extra retain keeps survivor alive once the batch holding it is destroyed.
    survivor->retain();
    own->release();

    EXPECT_EQ(survivor->getBatchNode(), nullptr);
    EXPECT_EQ(survivor->getTextureAtlas(), nullptr);
    EXPECT_EQ(child->getBatchNode(), nullptr);
    // Still a working sprite: it moves and draws by itself.
    survivor->setPosition(ge::GEPoint(3, 3));
    survivor->setOpacity(100);
    fake->clear();
    survivor->draw();
    // Drawing alone is expected to go through a single DrawArrays call, not the batch's
    // DrawElements.
    EXPECT_EQ(fake->count("DrawArrays"), 1);
    survivor->release();
}

TEST_F(SpriteBatchTest, NoMoreQuadsThanSixteenBitIndicesReach)
{
    testsupport::LogCapture log;
    // Fills the atlas up to the maximum; the next addChild is refused and an error mentioning the
    // limit is logged, which LogCapture collects.
    for (unsigned int i = 0; i < ge::kGETextureAtlasMaxQuads; i++)
        batch->addChild(GESprite::createWithTexture(texture, GERect(0, 0, 1, 1)));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), ge::kGETextureAtlasMaxQuads);
    batch->addChild(sprite(1));
    EXPECT_EQ(batch->getChildrenCount(), ge::kGETextureAtlasMaxQuads);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), ge::kGETextureAtlasMaxQuads);
    EXPECT_NE(log.err().find("limit"), std::string::npos);
}

} // namespace
