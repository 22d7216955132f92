/*
 * Tests animations built from frames of one 64x16 texture, cut into four 16x16 sprite frames so
 * that a frame's number can be read back as its texture rect x (number times 16). The tests cover
 * duration from delay units, sharing of frame objects between created and copied animations,
 * lookup in the shared animation cache by name, and GEAnimate stepping through frames over time
 * from 0 to 1 and restoring the sprite's first frame on stop.
 */
#include <gtest/gtest.h>

#include "engine/nodes/GEAnimate.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEAnimation.h"
#include "engine/render/GEAnimationCache.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GETexture2D.h"
#include "tests/support/RenderFixtures.h"

using ge::GEAnimation;
using ge::GEAnimationFrame;
using ge::GEArray;
using ge::GERect;
using ge::GESpriteFrame;

namespace {

class AnimationTest : public testsupport::FakeGLRenderTest {
protected:
    void SetUp() override
    {
        FakeGLRenderTest::SetUp();
        // Zero-filled pixels: only the 64 x 16 x 4 size matters here.
        std::vector<unsigned char> pixels(64 * 16 * 4);
        auto* image = new ge::GEImage();
        ASSERT_TRUE(image->initWithImageData(pixels.data(), long(pixels.size()), ge::GEImage::kFormatRawData, 64, 16));
        texture = new ge::GETexture2D();
        ASSERT_TRUE(texture->initWithImage(image));
        // The test gives up its own reference from new once the texture is built, and the texture
        // goes to the autorelease pool, so no test releases either one.
        image->release();
        texture->autorelease();
    }

    // Frame i covers x from 16 * i; frame 3 starts at 48, the last column.
    GESpriteFrame* frame(int i) { return GESpriteFrame::createWithTexture(texture, GERect(float(i) * 16, 0, 16, 16)); }

    GEAnimationFrame* animationFrame(int i, float units)
    {
        auto* made = new GEAnimationFrame();
        made->initWithSpriteFrame(frame(i), units, nullptr);
        made->autorelease();
        return made;
    }

    ge::GETexture2D* texture = nullptr;
};

TEST_F(AnimationTest, DurationFromUnitsAndDelay)
{
    // Ten frames at 0.05 give the expected duration of 0.5, so each sprite frame added this way
    // counts one delay unit.
    GEAnimation* empty = GEAnimation::create();
    for (int i = 0; i < 10; i++)
        empty->addSpriteFrame(frame(i % 4));
    empty->setDelayPerUnit(0.05f);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.5f);
    EXPECT_EQ(empty->getLoops(), 1u);
    EXPECT_FALSE(empty->getRestoreOriginalFrame());

    GEArray* frames = GEArray::create();
    frames->addObject(animationFrame(0, 1));
    frames->addObject(animationFrame(1, 2));
    frames->addObject(animationFrame(2, 1));
    // Delay units 1 + 2 + 1 = 4, times 0.1 gives 0.4; the 3 loops do not multiply the duration.
    GEAnimation* weighted = GEAnimation::create(frames, 0.1f, 3);
    EXPECT_FLOAT_EQ(weighted->getTotalDelayUnits(), 4.0f);
    EXPECT_FLOAT_EQ(weighted->getDuration(), 0.4f);
    EXPECT_EQ(weighted->getLoops(), 3u);
}

TEST_F(AnimationTest, CreatedAndCopiedAnimationsShareTheFrameObjects)
{
    GEArray* frames = GEArray::create();
    frames->addObject(animationFrame(0, 1));
    frames->addObject(animationFrame(1, 1));
    GEAnimation* animation = GEAnimation::createWithArray(frames, 0.1f, 1);
    // The animation holds its own array, but the frame objects in it are the same ones.
    EXPECT_NE(animation->getFrames(), frames);
    EXPECT_EQ(animation->getFrames()->objectAtIndex(0), frames->objectAtIndex(0));
    EXPECT_EQ(animation->getFrames()->objectAtIndex(1), frames->objectAtIndex(1));

    animation->setRestoreOriginalFrame(true);
    // The caller owns the copy and releases it below; the copy keeps the restore flag.
    auto* copy = static_cast<GEAnimation*>(animation->copy());
    EXPECT_NE(copy->getFrames(), animation->getFrames());
    EXPECT_EQ(copy->getFrames()->objectAtIndex(1), animation->getFrames()->objectAtIndex(1));
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    copy->release();

    // A frame's own copy copies its sprite frame.
    auto* frameCopy = static_cast<GEAnimationFrame*>(animationFrame(3, 2)->copy());
    EXPECT_FLOAT_EQ(frameCopy->getDelayUnits(), 2.0f);
    // Frame 3 starts at x = 3 * 16 = 48.
    EXPECT_TRUE(frameCopy->getSpriteFrame()->getRectInPixels().equals(GERect(48, 0, 16, 16)));
    frameCopy->release();
}

TEST_F(AnimationTest, CacheFindsOnlyWhatWasStored)
{
    EXPECT_EQ(ge::GEAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
    GEAnimation* animation = GEAnimation::create();
    animation->addSpriteFrame(frame(2));
    ge::GEAnimationCache::sharedAnimationCache()->addAnimation(animation, "walk");
    ge::GESprite* sprite = ge::GESprite::createWithSpriteFrame(frame(0));
    // Index 5 lies past the animation's single frame, and the sprite keeps frame 0 (x 0).
    sprite->setDisplayFrameWithAnimationName("walk", 5);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 0.0f);
    // Index 0 is the stored frame(2), at x = 32.
    sprite->setDisplayFrameWithAnimationName("walk", 0);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 32.0f);
}

TEST_F(AnimationTest, AnimateShowsEachFrameInTurnAndRestoresTheFirst)
{
    // The sprite starts on frame 3 (x 48), which stop must bring back.
    ge::GESprite* sprite = ge::GESprite::createWithSpriteFrame(frame(3));
    GEArray* spriteFrames = GEArray::create();
    for (int i = 0; i < 3; i++)
        spriteFrames->addObject(frame(i));
    GEAnimation* animation = GEAnimation::createWithSpriteFrames(spriteFrames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    ge::GEAnimate* animate = ge::GEAnimate::create(animation);
    ASSERT_NE(animate, nullptr);
    animate->startWithTarget(sprite);
    std::vector<float> shown;
    // Each of the three frames takes a third of the time from 0 to 1, so 0, 0.34 and 0.67 fall on
    // frames 0, 1 and 2.
    for (float t : {0.0f, 0.34f, 0.67f}) {
        animate->update(t);
        shown.push_back(sprite->getTextureRect().origin.x);
    }
    EXPECT_EQ(shown, (std::vector<float>{0, 16, 32}));
    animate->stop();
    EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 48.0f);

    // The reversed animation plays copies of the frames from the last.
    auto* reversed = dynamic_cast<GEAnimation*>(animation->createReversed());
    ASSERT_NE(reversed, nullptr);
    // The first frame of the reversed animation is the original's last, frame 2 at x 32.
    auto* last = static_cast<GEAnimationFrame*>(reversed->getFrames()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(last->getSpriteFrame()->getRectInPixels().origin.x, 32.0f);
}

} // namespace
