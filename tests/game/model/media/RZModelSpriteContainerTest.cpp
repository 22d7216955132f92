// Sprite containers, fonts and labels turned into engine nodes: a real sprite-frame cache and
// Mesa's llvmpipe through a headless EGL context, pictures read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEFileUtils.h"
#include "engine/nodes/GEActionInterval.h"
#include "engine/nodes/GEAnimate.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEAnimation.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/media/RZSpriteUtils.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/SpriteSheetFiles.h"

using namespace ge;
using Pixel = std::array<unsigned char, 4>;

namespace {

::testing::AssertionResult near(const Pixel& actual, const Pixel& expected)
{
    // Every channel may differ by at most 2 from the expected value; the failure message prints
    // the whole pixel.
    for (int i = 0; i < 4; i++) {
        if (std::abs(int(actual[i]) - int(expected[i])) > 2)
            return ::testing::AssertionFailure() << "pixel " << int(actual[0]) << "," << int(actual[1]) << ","
                                                 << int(actual[2]) << "," << int(actual[3]);
    }
    return ::testing::AssertionSuccess();
}

// Opaque red and green, and fully transparent black, for comparing read-back pixels.
constexpr Pixel kRed = {255, 0, 0, 255};
constexpr Pixel kGreen = {0, 255, 0, 255};
constexpr Pixel kClear = {0, 0, 0, 0};

// Runs on a real GL context with its own temporary directory; model data comes from the fixture's
// media folder through the shared controller.
class RZModelSpriteContainerTest : public testsupport::RealGLRenderTest {
protected:
    void SetUp() override
    {
        RealGLRenderTest::SetUp();
        // The base fixture skips the test when no GL context can be made; nothing else is set up
        // then.
        if (IsSkipped() || HasFatalFailure())
            return;
        // File lookups resolve in the test's own directory, so pictures and sheets written there
        // are found by relative name.
        GEFileUtils::sharedFileUtils()->setSearchPaths({dir.str()});
        controller = RZModelController::shared();
        // The controller is shared, so it is cleaned before loading to drop models of earlier
        // tests.
        controller->clean();
        runQueue(std::string(QUORVEL_FIXTURES_DIR) + "/model/media");
        // A sheet of two frames, red and green, for sprites 101 and 102; 103 has none.
        testsupport::writePng(dir.str() + "/sheet.png",
                             testsupport::solidPixels(8, 8, {255, 0, 0, 255}), 8, 8);
        // The red picture is registered as a texture under the name "sheet.png".
        GETexture2D* red = GETextureCache::sharedTextureCache()->addImage("sheet.png");
        testsupport::writePng(dir.str() + "/green.png", testsupport::solidPixels(8, 8, {0, 255, 0, 255}), 8, 8);
        GETexture2D* green = GETextureCache::sharedTextureCache()->addImage("green.png");
        ASSERT_TRUE(red && green);
        GESpriteFrameCache* frames = GESpriteFrameCache::sharedSpriteFrameCache();
        // Frames are named "RZModelSprite_ID" plus the sprite id, the name a sprite looks its
        // frame up by.
        frames->addSpriteFrame(GESpriteFrame::createWithTexture(red, GERect(0, 0, 8, 8)), "RZModelSprite_ID101");
        frames->addSpriteFrame(GESpriteFrame::createWithTexture(green, GERect(0, 0, 8, 8)), "RZModelSprite_ID102");
    }

    void TearDown() override
    {
        // controller is still null when SetUp returned early, so there is nothing to clean.
        if (controller) {
            controller->clean();
            controller->releaseLoadedModels();
        }
        // Objects autoreleased during the test are freed here, before the GL context is torn down.
        GEPoolManager::sharedPoolManager()->pop();
        RealGLRenderTest::TearDown();
    }

    void runQueue(const std::string& folder)
    {
        // Loading goes in steps until updateLoadingQueue returns nonzero, and each step's
        // autoreleased objects are released before the next.
        while (controller->updateLoadingQueue(folder.c_str()) == 0)
            GEPoolManager::sharedPoolManager()->pop();
    }

    template <typename Model>
    Model* model(uint32_t id) const
    {
        // A missing id or a model of another class gives null.
        return geDynamicCast<Model>(controller->getModel(id));
    }

    // The frame animation a container sprite runs, or null.
    static GEAnimation* frameAnimation(GESprite* sprite)
    {
        // The container's frame animation runs as an endlessly repeated animate action under a
        // fixed tag; each step gives null when the action is missing or of another kind.
        auto* loop = dynamic_cast<GERepeatForever*>(sprite->getActionByTag(RZModelSpriteContainer::kAnimationActionTag));
        auto* animate = loop ? dynamic_cast<GEAnimate*>(loop->getInnerAction()) : nullptr;
        return animate ? dynamic_cast<GEAnimation*>(animate->getAnimation()) : nullptr;
    }

    RZModelController* controller = nullptr;
};

TEST_F(RZModelSpriteContainerTest, ContainerSpriteIsOwnedByTheCallerAndAnimatesItsFrames)
{
    auto* container = model<RZModelSpriteContainer>(201);
    ASSERT_NE(container, nullptr);
    testsupport::LogCapture log;
    // At speed 2 the frame delay is halved: 1/30 / 2 = 1/60 s.
    GESprite* sprite = container->getSprite(2.0f);
    ASSERT_NE(sprite, nullptr);
    // Sprite 103's frame is missing: the animation runs the two that exist, at 1/30 s / speed.
    GEAnimation* animation = frameAnimation(sprite);
    ASSERT_NE(animation, nullptr);
    // Two frames, for sprites 101 and 102.
    EXPECT_EQ(animation->getFrames()->count(), 2u);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 1.0f / 60.0f);
    EXPECT_NE(log.out().find("frame of sprite 103 missing"), std::string::npos);
    // The caller's reference outlives the autorelease pool (the running action holds another).
    sprite->stopAllActions();
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(sprite->retainCount(), 1u);
    EXPECT_EQ(sprite->getAnchorPoint(), GEPoint(0.5f, 0.5f));
    EXPECT_EQ(sprite->getOpacity(), 255);

    // It shows the first member's frame.
    sprite->setPosition(GEPoint(32, 32));
    // The 8 x 8 frame scaled by 4 and centred on 32,32 covers 16 to 48 each way, so 32,32 is
    // inside and 5,5 outside.
    sprite->setScale(4);
    beginFrame();
    sprite->visit();
    readBack();
    EXPECT_TRUE(near(pixel(32, 32), kRed));
    EXPECT_TRUE(near(pixel(5, 5), kClear));
    // The caller owns the sprite and releases it itself.
    sprite->release();

    // A speed that is no positive number counts as 1.
    GESprite* slow = container->getSprite(-3.0f);
    // -3 counts as 1, so the delay is the plain 1/30 s.
    EXPECT_FLOAT_EQ(frameAnimation(slow)->getDelayPerUnit(), 1.0f / 30.0f);
    slow->stopAllActions();
    slow->release();
}

TEST_F(RZModelSpriteContainerTest, SingleMissingAndEmptyContainers)
{
    // These containers are made directly and never registered with the controller.
    auto* single = new RZModelSpriteContainer();
    single->initConnectionsWithDictionary(modeltest::dict({{"sprites", modeltest::array({modeltest::text("102")})}}));
    GESprite* still = single->getSprite(1.0f);
    ASSERT_NE(still, nullptr);
    // A single member gives a still sprite with no frame animation.
    EXPECT_EQ(still->getActionByTag(RZModelSpriteContainer::kAnimationActionTag), nullptr);
    still->release();

    testsupport::LogCapture log;
    auto* missing = new RZModelSpriteContainer();
    missing->initConnectionsWithDictionary(
        modeltest::dict({{"sprites", modeltest::array({modeltest::text("103"), modeltest::text("101")})}}));
    // With sprite 103 listed, which has no frame, the container gives no sprite although 101 has
    // one.
    EXPECT_EQ(missing->getSprite(1.0f), nullptr);
    auto* empty = new RZModelSpriteContainer();
    EXPECT_EQ(empty->getSprite(1.0f), nullptr);
    EXPECT_EQ(empty->spriteFrame(0), nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    // An empty container gives null for every lookup and a zero source size instead of failing.
    EXPECT_EQ(empty->sourceSize(), GESize(0, 0));
    // The sprite without a frame names itself once, with what to add (no atlas lists it), and its
    // container says nothing more; the container without sprites names itself.
    EXPECT_EQ(log.out(), "[Quorvel] - [RZModelSprite] RZModelSprite 103: no frame \"RZModelSprite_ID103\" in the "
                         "loaded atlases: no RZModelAtlas lists it under \"sprites\"; add its id there and its frame to "
                         "that atlas's sheet: it is not shown\n"
                         "[Quorvel] - [RZModelSpriteContainer] " +
                             empty->logName() +
                             ": null sprite or sprites count: it has no sprites; list the ids of its RZModelSprite "
                             "entries under \"sprites\" in its connections entry\n");
    // Each container was made with new here and is released once.
    for (RZModel* made : {static_cast<RZModel*>(single), static_cast<RZModel*>(missing), static_cast<RZModel*>(empty)})
        made->release();

    // Container 202 skipped its unknown id and the font: two members.
    auto* mixed = model<RZModelSpriteContainer>(202);
    EXPECT_EQ(mixed->spriteCount(), 2u);
    // Out-of-range indices still give a frame: 10 lands on sprite 102's and -4 on sprite 101's.
    EXPECT_EQ(mixed->spriteFrame(10), model<RZModelSprite>(102)->getSpriteFrame());
    EXPECT_EQ(mixed->spriteFrame(-4), model<RZModelSprite>(101)->getSpriteFrame());
}

// A sprite without a picture says where it should have come from and what to add, once: its
// atlas's sheet without the frame; an atlas whose sheet or picture is missing says so for all its
// sprites when its sheet is loaded, and its sprites say nothing more.
TEST_F(RZModelSpriteContainerTest, ASpriteWithoutAFrameSaysWhereItShouldHaveComeFrom)
{
    struct Atlas {
        const char* name;
        bool sheet;
        bool picture;
        std::string atlasSays;  // what the atlas says when its sheet did not load ("" when it did)
        std::string spriteSays; // what its sprite without a frame says ("" for nothing)
    };
    // Three cases: a sheet without this frame, a sheet without its picture, and no sheet; only the
    // first leaves the sprite to speak for itself.
    const Atlas atlases[] = {
        {"a sheet without the sprite's frame", true, true, "", "no frame \"RZModelSprite_ID<sprite>\" in "
                                                                "data/atlases/atlas_ID<atlas>.plist, the sheet of "
                                                                "RZModelAtlas <atlas>: add one"},
        {"a sheet without its picture", true, false,
         "data/atlases/atlas_ID<atlas>.png, the picture of its sheet, is missing or no image: its sprite is not shown; "
         "add it beside the sheet",
         ""},
        {"no sheet", false, false,
         "its sheet data/atlases/atlas_ID<atlas>.plist is missing: its sprite is not shown; add it, with a frame "
         "\"RZModelSprite_ID<id>\" for each",
         ""},
    };
    std::filesystem::create_directories(dir.path() / "data/atlases");
    for (const Atlas& c : atlases) {
        SCOPED_TRACE(c.name);
        auto* sprite = new RZModelSprite("Lost");
        controller->addModel(sprite);
        sprite->release();
        auto* atlas = new RZModelAtlas("Sheet");
        controller->addModel(atlas);
        atlas->release();
        atlas->initConnectionsWithDictionary(
            modeltest::dict({{"sprites", modeltest::array({modeltest::text(std::to_string(sprite->id()))})}}));
        // Replaces every "<sprite>" and "<atlas>" mark with the real ids; the search restarts from
        // the beginning, which ends because the ids contain no mark.
        const auto named = [&](std::string text) {
            for (const auto& [mark, id] : {std::pair<std::string, uint32_t>{"<sprite>", sprite->id()},
                                           std::pair<std::string, uint32_t>{"<atlas>", atlas->id()}})
                for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                    text.replace(at, mark.size(), std::to_string(id));
            return text;
        };
        // The sheet holds only a frame for id 999999, so this sprite's frame is never in it; it
        // names the atlas's picture file by the atlas id.
        if (c.sheet)
            dir.write(atlas->sheetFile(), testsupport::spriteSheetXml(
                                              {{"RZModelSprite_ID999999", testsupport::entry("frame", "{{0,0},{8,8}}")}},
                                              1, "atlas_ID" + std::to_string(atlas->id()) + ".png"));
        if (c.picture)
            testsupport::writePng(dir.str() + "/" + atlas->pictureFile(), testsupport::solidPixels(8, 8, kRed), 8, 8);

        testsupport::LogCapture log;
        // Loading the sheet into the frame cache is what decides whether the atlas counts as
        // loaded.
        GESpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(atlas->sheetFile().c_str());
        EXPECT_EQ(atlas->isSheetLoaded(), c.atlasSays.empty());
        if (!atlas->isSheetLoaded())
            atlas->reportSheetNotLoaded();
        // Asked three times, the sprite may still log at most once, as the counts below require.
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(sprite->getSprite(), nullptr);
        const std::string out = log.out();
        const std::string atlasLine = "[RZModelAtlas] " + atlas->logName() + " \"Sheet\": " + named(c.atlasSays);
        const std::string spriteLine = "[RZModelSprite] " + sprite->logName() + " \"Lost\": " + named(c.spriteSays);
        // Each source logs exactly once or not at all.
        EXPECT_EQ(testsupport::occurrences(out, "[RZModelAtlas] "), c.atlasSays.empty() ? 0u : 1u) << out;
        EXPECT_EQ(testsupport::occurrences(out, "[RZModelSprite] "), c.spriteSays.empty() ? 0u : 1u) << out;
        if (!c.atlasSays.empty()) {
            EXPECT_NE(out.find(atlasLine), std::string::npos) << out;
        }
        if (!c.spriteSays.empty()) {
            EXPECT_NE(out.find(spriteLine), std::string::npos) << out;
        }
        // No container is involved, so the container's generic message must not appear.
        EXPECT_EQ(out.find("null sprite"), std::string::npos) << out;
    }
}

TEST_F(RZModelSpriteContainerTest, SourceSizeFollowsTheContainersTime)
{
    auto* container = model<RZModelSpriteContainer>(201);
    struct Case {
        float time;
        GESize expected;
    };
    // Three members: 40 x 20, 32 x 32, 24 x 24, thirty frames a second. The frame number is
    // taken as unsigned before the modulo (-30 becomes 2^32 - 30), and saturates for huge times.
    const Case cases[] = {
        {0.0f, GESize(40, 20)}, {0.04f, GESize(32, 32)}, {0.07f, GESize(24, 24)},
        {0.1f, GESize(40, 20)}, {-1.0f, GESize(32, 32)}, {1e30f, GESize(32, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        container->setTime(c.time);
        EXPECT_EQ(container->sourceSize(), c.expected);
    }
    // Opacity 0.5 comes from container 201's fixture entry.
    EXPECT_EQ(container->opacity(), 0.5f);
}

TEST_F(RZModelSpriteContainerTest, ExcludedContainersLoadTheirOwnImage)
{
    auto* container = model<RZModelSpriteContainer>(202);
    EXPECT_EQ(container->getTexture(), nullptr);
    // Excluding the container excludes its member sprites too, as sprite 101 then reports.
    container->setExcludeFromAtlas(true);
    EXPECT_TRUE(model<RZModelSprite>(101)->isExcludedFromAtlas());
    // Without the file there is no texture, and the next call tries again rather than keeping the
    // failure.
    EXPECT_EQ(container->getTexture(), nullptr); // no file yet
    std::filesystem::create_directories(dir.path() / "data/images");
    testsupport::writePng(dir.str() + "/data/images/RZModelSprite_ID101.png", testsupport::solidPixels(4, 2, kGreen), 4, 2);
    GETexture2D* texture = container->getTexture();
    ASSERT_NE(texture, nullptr);
    // 4 pixels wide shows the texture came from the file written just above.
    EXPECT_EQ(texture->getPixelsWide(), 4u);
}

TEST_F(RZModelSpriteContainerTest, SolidColorSprite)
{
    GESprite* red = RZSpriteUtils::solidColorSprite(GESize(20, 10), _geColor4B{255, 0, 0, 255});
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getContentSize(), GESize(20, 10));
    red->setPosition(GEPoint(32, 32));
    // A fully transparent sprite drawn over the red one must leave it red, so blending keeps
    // transparent pixels from covering others.
    GESprite* clear = RZSpriteUtils::solidColorSprite(GESize(100, 100), _geColor4B{0, 0, 0, 0});
    EXPECT_EQ(clear->getContentSize(), GESize(100, 100));
    clear->setPosition(GEPoint(32, 32));
    beginFrame();
    red->visit();
    clear->visit();
    readBack();
    EXPECT_TRUE(near(pixel(32, 32), kRed));
    // Centred on 32,32, the 20 x 10 sprite spans 22 to 42 across and 27 to 37 up, so 23,28 is
    // inside while 32,40 and 50,32 are outside.
    EXPECT_TRUE(near(pixel(23, 28), kRed));
    EXPECT_TRUE(near(pixel(32, 40), kClear));
    EXPECT_TRUE(near(pixel(50, 32), kClear));
    // Drawing must leave no GL error behind.
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RZModelSpriteContainerTest, FontLabelsAreOwnedByTheCaller)
{
    // The font sheet of model 301, named after its id.
    std::filesystem::create_directories(dir.path() / "data/fonts");
    const std::filesystem::path fixtures = std::filesystem::path(QUORVEL_FIXTURES_DIR) / "fonts";
    // The font file is named after font model 301's id; its picture is copied beside it under its
    // own name.
    std::filesystem::copy_file(fixtures / "DejaVuSans16.fnt", dir.path() / "data/fonts/RZModelFont_ID301.fnt");
    std::filesystem::copy_file(fixtures / "DejaVuSans16.png", dir.path() / "data/fonts/DejaVuSans16.png");
    auto* font = model<RZModelFont>(301);
    ASSERT_NE(font, nullptr);
    GELabelBMFont* label = font->getLabelFont();
    ASSERT_NE(label, nullptr);
    // The label comes back with one reference and nothing pending in the autorelease pool, so the
    // caller's release frees it.
    EXPECT_EQ(label->retainCount(), 1u);
    EXPECT_EQ(label->autoreleaseCount(), 0u);
    EXPECT_STREQ(label->getString(), "0");
    EXPECT_EQ(label->getAnchorPoint(), GEPoint(0, 0.5f));
    label->release();

    // A font without its file makes no label (and leaks nothing).
    auto* other = new RZModelFont();
    // No file for this font, so no label; the caller still releases the model.
    EXPECT_EQ(other->getLabelFont(), nullptr);
    other->release();

    // Labels draw with the first font model: a fixed text centred, a number aligned as asked.
    struct Case {
        const char* action;
        const char* alignment;
        GEPoint anchor;
        const char* shown;
    };
    // A custom action shows the label's own text centred whatever the alignment; a score shows
    // "0", anchored right or left as asked, and centred for an alignment it does not know.
    const Case cases[] = {
        {"kCustomVector", "kGETextAlignmentRight", GEPoint(0.5f, 0.5f), "Hello"},
        {"kScoreVector", "kGETextAlignmentRight", GEPoint(1, 0.5f), "0"},
        {"kScoreVector", "kGETextAlignmentLeft", GEPoint(0, 0.5f), "0"},
        {"kScoreVector", "kSomething", GEPoint(0.5f, 0.5f), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.alignment);
        auto* text = new RZModelObjectLabel();
        text->initWithDictionary(modeltest::dict(
            {{"Action", modeltest::dict({{"selectedStringValue", modeltest::text(c.action)}})},
             {"Alignment", modeltest::dict({{"selectedStringValue", modeltest::text(c.alignment)}})},
             {"Text", modeltest::dict({{"value", modeltest::text("Hello")}})},
             {"Position", modeltest::dict({{"value", modeltest::text("{40,30}")}})},
             {"Rotation", modeltest::dict({{"value", modeltest::text("15")}})}}));
        GELabelBMFont* node = text->getLabel();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getAnchorPoint(), c.anchor);
        EXPECT_STREQ(node->getString(), c.shown);
        // Position and rotation come from the label's dictionary values.
        EXPECT_EQ(node->getPosition(), GEPoint(40, 30));
        EXPECT_EQ(node->getRotation(), 15.0f);
        EXPECT_EQ(node->autoreleaseCount(), 0u);
        node->release();
        text->release();
    }
    // Without a font model there is no label.
    controller->clean();
    auto* orphan = new RZModelObjectLabel();
    EXPECT_EQ(orphan->getLabel(), nullptr);
    orphan->release();
}

} // namespace
