/*
 * Tests the shared sprite frame cache as it reads plist sheets: frame formats 0 to 3 giving the
 * same frame, rotated frames, aliases, first-loaded names winning, the texture path taken from the
 * sheet's own path, failed loads that can be retried, entries with wrong types and an unknown
 * format. The later tests cover reading ahead: prepareSpriteFramesWithFile queues a texture
 * decoded on a worker, uploadPreparedTexture or addSpriteFramesWithFile turns it into a texture on
 * the test thread, and purging the cache waits for that worker. The fixture points file lookups at
 * the test directory and writes a 128 x 128 solid PNG as sheets/a.png.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/GEFileUtils.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/SpriteSheetFiles.h"

using ge::GESpriteFrame;
using ge::GESpriteFrameCache;
using testsupport::entry;
using testsupport::spriteSheetXml;

namespace {

class SpriteFrameCacheTest : public testsupport::FakeGLRenderTest {
protected:
    void SetUp() override
    {
        FakeGLRenderTest::SetUp();
        // With this search path the relative sheet and image names used by the tests resolve under
        // the test's own directory.
        ge::GEFileUtils::sharedFileUtils()->setSearchPaths({dir.str()});
        png("sheets/a.png");
    }
    void png(const std::string& relative)
    {
        // The parent directories are created first, so nested paths such as sheets/late.png can be
        // written.
        std::filesystem::create_directories(std::filesystem::path(dir.str() + "/" + relative).parent_path());
        // Only the size matters: 128 x 128 is checked later as the prepared texture's width.
        testsupport::writePng(dir.str() + "/" + relative, testsupport::solidPixels(128, 128, {9, 9, 9, 255}), 128,
                             128);
    }
    GESpriteFrameCache* cache() { return GESpriteFrameCache::sharedSpriteFrameCache(); }
};

TEST_F(SpriteFrameCacheTest, EveryFormatGivesTheSameFrame)
{
    // Each case writes the same frame, rect 2,4 30x20, offset 1,-1 and source size 34x24, in the
    // keys of its format; format 0 gives its original width as -34 and format 3 gives a 99x99
    // textureRect size, yet every case expects 34 and 30x20.
    struct Case {
        int format;
        std::string frame;
    } cases[] = {
        {0, entry("x", "2") + entry("y", "4") + entry("width", "30") + entry("height", "20") + entry("offsetX", "1") +
                entry("offsetY", "-1") + entry("originalWidth", "-34") + entry("originalHeight", "24")},
        {1, entry("frame", "{{2,4},{30,20}}") + entry("offset", "{1,-1}") + entry("sourceSize", "{34,24}")},
        {2, entry("frame", "{{2,4},{30,20}}") + entry("offset", "{1,-1}") + entry("sourceSize", "{34,24}") +
                "<key>rotated</key><false/>"},
        {3, entry("spriteSize", "{30,20}") + entry("textureRect", "{{2,4},{99,99}}") + entry("spriteOffset", "{1,-1}") +
                entry("spriteSourceSize", "{34,24}") + "<key>textureRotated</key><false/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string sheet = "sheets/format" + std::to_string(c.format) + ".plist";
        // The sheet names a.png; the frame's texture is then the one cached for sheets/a.png, so
        // the name is read next to the sheet, not from the search root.
        dir.write(sheet, spriteSheetXml({{"f" + std::to_string(c.format), c.frame}}, c.format, "a.png"));
        cache()->addSpriteFramesWithFile(sheet.c_str());
        GESpriteFrame* frame = cache()->spriteFrameByName(("f" + std::to_string(c.format)).c_str());
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->getRectInPixels().equals(ge::GERect(2, 4, 30, 20)));
        EXPECT_FALSE(frame->isRotated());
        EXPECT_TRUE(frame->getOffsetInPixels().equals(ge::GEPoint(1, -1)));
        EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(ge::GESize(34, 24)));
        EXPECT_EQ(frame->getTexture(), ge::GETextureCache::sharedTextureCache()->addImage("sheets/a.png"));
    }
}

TEST_F(SpriteFrameCacheTest, RotatedFormatTwoFramePlacedInItsBox)
{
    // No texture name is given, so the texture comes from the sheet's path, sheets/a.png.
    dir.write("sheets/a.plist",
              spriteSheetXml({{"r", entry("frame", "{{2,4},{30,20}}") + entry("offset", "{1,-1}") +
                                        entry("sourceSize", "{34,24}") + "<key>rotated</key><true/>"}},
                             2));
    cache()->addSpriteFramesWithFile("sheets/a.plist");
    GESpriteFrame* frame = cache()->spriteFrameByName("r");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isRotated());
    ge::GESprite* sprite = ge::GESprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    // The content size is the source size, and the offset position works out as the frame offset
    // plus half the spare source size: x 1 + (34 - 30) / 2 = 3, y -1 + (24 - 20) / 2 = 1.
    EXPECT_TRUE(sprite->getContentSize().equals(ge::GESize(34, 24)));
    EXPECT_TRUE(sprite->getOffsetPosition().equals(ge::GEPoint(3, 1)));
}

TEST_F(SpriteFrameCacheTest, FormatThreeAliases)
{
    // The aliases array also holds an empty dict; the two string entries still map to the same
    // frame object as hero.
    dir.write("sheets/a.plist",
              spriteSheetXml({{"hero", entry("spriteSize", "{8,8}") + entry("textureRect", "{{0,0},{8,8}}") +
                                           "<key>aliases</key><array><string>player</string><string>p1</string>"
                                           "<dict/></array>"}},
                             3));
    cache()->addSpriteFramesWithFile("sheets/a.plist");
    GESpriteFrame* hero = cache()->spriteFrameByName("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("player"), hero);
    EXPECT_EQ(cache()->spriteFrameByName("p1"), hero);
    EXPECT_EQ(cache()->spriteFrameByName("nobody"), nullptr);

}

TEST_F(SpriteFrameCacheTest, SheetsLoadOnceAndFirstFramesWin)
{
    png("sheets/b.png");
    // Both sheets define a frame called same, with different rects.
    dir.write("sheets/a.plist", spriteSheetXml({{"same", entry("frame", "{{0,0},{1,1}}")}}, 1));
    dir.write("sheets/b.plist", spriteSheetXml({{"same", entry("frame", "{{5,5},{2,2}}")},
                                                {"other", entry("frame", "{{1,1},{3,3}}")}},
                                               1));
    cache()->addSpriteFramesWithFile("sheets/a.plist");
    GESpriteFrame* first = cache()->spriteFrameByName("same");
    // Loading a second time adds no frames.
    cache()->addSpriteFramesWithFile("sheets/a.plist");
    cache()->addSpriteFramesWithFile("sheets/b.plist");
    // b's same does not replace a's, while b's other is added: two frames in all.
    EXPECT_EQ(cache()->spriteFrameByName("same"), first);
    EXPECT_TRUE(first->getRectInPixels().equals(ge::GERect(0, 0, 1, 1)));
    EXPECT_NE(cache()->spriteFrameByName("other"), nullptr);
    EXPECT_EQ(cache()->getFrameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, TexturePathNextToTheSheet)
{
    // Only an extension in the last path part is replaced: a.dir/b gains .png, and b.x.plist loses
    // only .plist.
    EXPECT_EQ(GESpriteFrameCache::defaultTexturePath("a/b.plist"), "a/b.png");
    EXPECT_EQ(GESpriteFrameCache::defaultTexturePath("a.dir/b"), "a.dir/b.png");
    EXPECT_EQ(GESpriteFrameCache::defaultTexturePath("b.x.plist"), "b.x.png");

    png("sheets/c.png");
    dir.write("sheets/named.plist", spriteSheetXml({{"n", entry("frame", "{{0,0},{1,1}}")}}, 1, "c.png"));
    cache()->addSpriteFramesWithFile("sheets/named.plist");
    ASSERT_NE(cache()->spriteFrameByName("n"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("n")->getTexture(),
              ge::GETextureCache::sharedTextureCache()->addImage("sheets/c.png"));
}

TEST_F(SpriteFrameCacheTest, FailedLoadsAreNotRecordedAndCanBeRetried)
{
    testsupport::LogCapture log;
    // late.png does not exist yet, so this load fails; it is not marked as loaded, and the same
    // call succeeds once the image is written.
    dir.write("sheets/late.plist", spriteSheetXml({{"l", entry("frame", "{{0,0},{1,1}}")}}, 1));
    cache()->addSpriteFramesWithFile("sheets/late.plist");
    EXPECT_FALSE(cache()->isLoaded("sheets/late.plist"));
    EXPECT_EQ(cache()->spriteFrameByName("l"), nullptr);
    png("sheets/late.png");
    cache()->addSpriteFramesWithFile("sheets/late.plist");
    EXPECT_TRUE(cache()->isLoaded("sheets/late.plist"));
    EXPECT_NE(cache()->spriteFrameByName("l"), nullptr);

    // A missing sheet and a truncated one both fail without adding anything.
    cache()->addSpriteFramesWithFile("sheets/missing.plist");
    dir.write("sheets/broken.plist", "<plist><dict><key>frames</key>");
    cache()->addSpriteFramesWithFile("sheets/broken.plist");
    EXPECT_FALSE(cache()->isLoaded("sheets/broken.plist"));
}

TEST_F(SpriteFrameCacheTest, WrongTypesAndUnknownFormatsAddNothingHarmful)
{
    dir.write("sheets/a.plist",
              spriteSheetXml({{"good", entry("frame", "{{1,2},{3,4}}")},
                              {"typed", "<key>frame</key><dict/><key>offset</key><array/>"}},
                             2));
    cache()->addSpriteFramesWithFile("sheets/a.plist");
    ASSERT_NE(cache()->spriteFrameByName("typed"), nullptr);
    EXPECT_TRUE(cache()->spriteFrameByName("typed")->getRectInPixels().equals(ge::GERectZero));

    testsupport::LogCapture log;
    // Format 7 is not read at all, so no frame is added; LogCapture collects the error this logs.
    dir.write("sheets/a7.plist", spriteSheetXml({{"seven", entry("frame", "{{1,2},{3,4}}")}}, 7, "a.png"));
    cache()->addSpriteFramesWithFile("sheets/a7.plist");
    EXPECT_EQ(cache()->spriteFrameByName("seven"), nullptr);
}

} // namespace

// Sheets read ahead: the texture is decoded on a worker and made on this thread by
// uploadPreparedTexture (or by addSpriteFramesWithFile, which waits for what is not done); the
// frames then use that texture, and every failure ends as an unprepared load's would.
TEST_F(SpriteFrameCacheTest, PreparedSheetsGiveTheSameFramesAndTextures)
{
    // Each case prepares a sheet and ends with addSpriteFramesWithFile; it differs in whether the
    // upload is driven by hand first and whether the texture file exists.
    struct Case {
        const char* name;
        bool uploadFirst;   // uploadPreparedTexture before addSpriteFramesWithFile
        bool textureExists; // the sheet's texture file is there
    } cases[] = {
        {"uploaded ahead", true, true},
        {"uploaded by the load", false, true},
        {"texture missing", true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh name for each case, so no texture cache entry or loaded sheet carries over from
        // an earlier case.
        const std::string stem = "sheets/prepared" + std::to_string(n++);
        const std::string sheet = stem + ".plist";
        const std::string texture = stem + ".png";
        if (c.textureExists)
            png(texture);
        dir.write(sheet, spriteSheetXml({{stem, entry("frame", "{{2,4},{30,20}}")}}, 1));
        testsupport::LogCapture log;
        cache()->prepareSpriteFramesWithFile(sheet.c_str());
        // Preparing the same sheet again must not queue a second texture.
        cache()->prepareSpriteFramesWithFile(sheet.c_str()); // once only
        EXPECT_EQ(cache()->pendingPreparedTextures(), 1u);
        // Preparing alone adds no frames; they come only with addSpriteFramesWithFile.
        EXPECT_EQ(cache()->spriteFrameByName(stem.c_str()), nullptr);
        if (c.uploadFirst) {
            // The deadline bounds the wait in case the worker never finishes decoding.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            // One step a call (the image, the texture, then bands of rows) once decoded.
            while (cache()->pendingPreparedTextures() > 0 && std::chrono::steady_clock::now() < deadline) {
                // When a call does no step the loop yields, giving the worker time to decode.
                if (!cache()->uploadPreparedTexture())
                    std::this_thread::yield();
            }
            EXPECT_EQ(cache()->pendingPreparedTextures(), 0u);
            // The texture is in the texture cache only when its file existed; with no file the
            // pending entry still goes, just without a texture.
            EXPECT_EQ(ge::GETextureCache::sharedTextureCache()->textureForKey(texture.c_str()) != nullptr,
                      c.textureExists);
        }
        // In the case without a hand-driven upload this is still null, as nothing has made the
        // texture yet.
        ge::GETexture2D* made = ge::GETextureCache::sharedTextureCache()->textureForKey(texture.c_str());
        cache()->addSpriteFramesWithFile(sheet.c_str());
        // The load finishes or drops the pending texture, so nothing stays queued after it.
        EXPECT_EQ(cache()->pendingPreparedTextures(), 0u);
        EXPECT_EQ(cache()->isLoaded(sheet.c_str()), c.textureExists);
        GESpriteFrame* frame = cache()->spriteFrameByName(stem.c_str());
        if (!c.textureExists) {
            EXPECT_EQ(frame, nullptr);
            EXPECT_NE(log.err().find("cannot load its texture"), std::string::npos);
            // Like any failed load it is tried again, and succeeds once the texture is there.
            png(texture);
            cache()->addSpriteFramesWithFile(sheet.c_str());
            EXPECT_NE(cache()->spriteFrameByName(stem.c_str()), nullptr);
            continue;
        }
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->getRectInPixels().equals(ge::GERect(2, 4, 30, 20)));
        EXPECT_EQ(frame->getTexture(), ge::GETextureCache::sharedTextureCache()->addImage(texture.c_str()));
        // Compared only when a texture existed before the load, which is the case uploaded ahead.
        if (made) {
            EXPECT_EQ(frame->getTexture(), made);
        }
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), 128u);
    }
    // Sheets already loaded, missing or unreadable are not prepared.
    cache()->prepareSpriteFramesWithFile("sheets/prepared0.plist");
    cache()->prepareSpriteFramesWithFile("sheets/missing.plist");
    EXPECT_EQ(cache()->pendingPreparedTextures(), 0u);
}

// A cache purged while a texture is still being decoded waits for the worker and frees it all.
TEST_F(SpriteFrameCacheTest, PurgingWhilePreparingIsSafe)
{
    dir.write("sheets/a.plist", spriteSheetXml({{"p", entry("frame", "{{0,0},{1,1}}")}}, 1));
    cache()->prepareSpriteFramesWithFile("sheets/a.plist");
    // The purge comes straight after the prepare, so the worker may still be decoding; afterwards
    // the shared cache has nothing pending and loads the same sheet the usual way.
    GESpriteFrameCache::purgeSharedSpriteFrameCache();
    EXPECT_EQ(cache()->pendingPreparedTextures(), 0u);
    cache()->addSpriteFramesWithFile("sheets/a.plist");
    EXPECT_NE(cache()->spriteFrameByName("p"), nullptr);
}
