/*
 * Tests GETextureCache: the loader and image format a path selects, one cached texture per full
 * path, failures that return null and cache nothing, keys for PVR files and for images handed in
 * already decoded, and images prepared ahead on a decoding worker, then uploaded a step at a time
 * or finished by addImage. Before each fixture test the fixture's dir becomes the only search path
 * and a 4 x 2 opaque red a.png is written there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/base/GEFileUtils.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "host/system/ThreadStart.h"
#include "tests/engine/render/PVRTestFiles.h"
#include "tests/support/RenderFixtures.h"

using ge::GEImage;
using ge::GETextureCache;
using ge::GETextureLoader;

namespace {

TEST(TextureCacheLoader, ChosenByTheLowerCasedFileName)
{
    struct Case {
        const char* path;
        GETextureLoader loader;
        GEImage::EImageFormat format;
    } cases[] = {
        {"/a/Data/Atlas.PNG", GETextureLoader::Image, GEImage::kFormatPng},
        {"/a/b.jpg", GETextureLoader::Image, GEImage::kFormatJpg},
        {"/a/b.JPEG", GETextureLoader::Image, GEImage::kFormatJpg},
        {"/a/b.jpg.png", GETextureLoader::Image, GEImage::kFormatPng},
        {"/a/b.tiff", GETextureLoader::Image, GEImage::kFormatTiff},
        {"/a/b.webp", GETextureLoader::Image, GEImage::kFormatWebp},
        {"/a/b.bin", GETextureLoader::Image, GEImage::kFormatUnknown},
        {"/a/b.pvr", GETextureLoader::PVR, GEImage::kFormatUnknown},
        {"/a/b.pvr.ccz", GETextureLoader::PVR, GEImage::kFormatUnknown},
        {"/a/b.PVR.gz", GETextureLoader::PVR, GEImage::kFormatUnknown},
        {"/a/b.pkm", GETextureLoader::ETC, GEImage::kFormatUnknown},
        // Folder names never count: an install folder named like a PVR file changes nothing.
        {"/opt/game.pvr/data/atlas.png", GETextureLoader::Image, GEImage::kFormatPng},
        {"/opt/x.pkm/b.jpg", GETextureLoader::Image, GEImage::kFormatJpg},
        {"relative.pvr.dir/pic.png", GETextureLoader::Image, GEImage::kFormatPng},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts at a value no case expects, so each check shows the format was written.
        GEImage::EImageFormat format = GEImage::kFormatRawData;
        EXPECT_EQ(GETextureCache::loaderForPath(c.path, &format), c.loader);
        EXPECT_EQ(format, c.format);
    }
}

class TextureCacheTest : public testsupport::FakeGLRenderTest {
protected:
    void SetUp() override
    {
        FakeGLRenderTest::SetUp();
        ge::GEFileUtils::sharedFileUtils()->setSearchPaths({dir.str()});
        testsupport::writePng(dir.str() + "/a.png", testsupport::solidPixels(4, 2, {255, 0, 0, 255}), 4, 2);
    }
    GETextureCache* cache() { return GETextureCache::sharedTextureCache(); }
};

TEST_F(TextureCacheTest, OneTexturePerFullPath)
{
    ge::GETexture2D* relative = cache()->addImage("a.png");
    ASSERT_NE(relative, nullptr);
    // The relative name and the full path give one texture and one upload; a retain count of 1
    // means the cache holds the only reference.
    EXPECT_EQ(cache()->addImage((dir.str() + "/a.png").c_str()), relative);
    EXPECT_EQ(fake->count("TexImage2D"), 1);
    EXPECT_EQ(relative->getPixelsWide(), 4u);
    EXPECT_TRUE(relative->hasPremultipliedAlpha());
    EXPECT_EQ(relative->retainCount(), 1u);

    // Removed, the file is decoded again into a new texture.
    relative->retain();
    cache()->removeTextureForKey("a.png");
    ge::GETexture2D* again = cache()->addImage("a.png");
    EXPECT_NE(again, relative);
    EXPECT_EQ(fake->count("TexImage2D"), 2);
    relative->release();
}

TEST_F(TextureCacheTest, FailuresGiveNullAndLeaveTheCacheUnchanged)
{
    testsupport::LogCapture log;
    rendertest::writeBytes(dir.str() + "/a.pkm", std::vector<unsigned char>(64, 1));
    rendertest::writeBytes(dir.str() + "/junk.png", std::vector<unsigned char>(64, 1));
    // Junk bytes under .pkm and .png, a missing file, an empty name and null all give null, as
    // does the 4-wide a.png once reportGPU makes 2 the largest size.
    EXPECT_EQ(cache()->addImage("a.pkm"), nullptr);
    EXPECT_EQ(cache()->addImage("junk.png"), nullptr);
    EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(cache()->addImage(nullptr), nullptr);
    reportGPU(2, "");
    EXPECT_EQ(cache()->addImage("a.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, TextureWithoutGLNameIsNeverCached)
{
    // The fake hands out texture name 0, which the cache treats as a failure.
    fake->nextName = 0;
    testsupport::LogCapture log;
    EXPECT_EQ(cache()->addImage("a.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, PVRImagesAreKeyedByThePathAsGiven)
{
    rendertest::writeBytes(dir.str() + "/b.pvr", rendertest::pvrV2(0x12, 2, 2, 16, 0, 16));
    ge::GETexture2D* texture = cache()->addPVRImage("b.pvr");
    ASSERT_NE(texture, nullptr);
    // A second addPVRImage under the same name returns the first texture.
    EXPECT_EQ(cache()->addPVRImage("b.pvr"), texture);
    // addImage looks under the full path, where the relative key is not.
    ge::GETexture2D* byFullPath = cache()->addImage("b.pvr");
    EXPECT_NE(byFullPath, texture);
    EXPECT_EQ(cache()->getTextureCount(), 2u);
}

TEST_F(TextureCacheTest, DecodedImagesWithAndWithoutKey)
{
    auto* image = new GEImage();
    auto pixels = testsupport::solidPixels(2, 2, {0, 0, 255, 255});
    ASSERT_TRUE(image->initWithImageData(pixels.data(), long(pixels.size()), GEImage::kFormatRawData, 2, 2));
    // Under a key the texture is cached and returned again for that key; with a null key it is not
    // cached and comes with one reference the caller releases, leaving the count at 1.
    ge::GETexture2D* keyed = cache()->addUIImage(image, "generated");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache()->addUIImage(image, "generated"), keyed);
    ge::GETexture2D* owned = cache()->addUIImage(image, nullptr);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->retainCount(), 1u);
    owned->release();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    image->release();
}

// A file prepared ahead becomes the texture addImage would have made, once: stepped ahead a piece
// at a time, or finished at once by addImage. Files that addImage could not make into a texture
// either are never made ahead, and what cannot be decoded leaves addImage to try and log.
TEST_F(TextureCacheTest, PreparedImagesBecomeTheTexturesAddImageGives)
{
    rendertest::writeBytes(dir.str() + "/junk.png", std::vector<unsigned char>(64, 1));
    rendertest::writeBytes(dir.str() + "/c.pkm", std::vector<unsigned char>(64, 1));
    struct Case {
        const char* name;
        const char* file;
        bool stepAhead;
        unsigned int pending; // prepared at all
        bool made;
        // The system refuses the decoding worker: the first step decodes the file itself.
        bool noWorker = false;
    } cases[] = {
        {"stepped ahead", "a.png", true, 1, true},
        {"finished by addImage", "a.png", false, 1, true},
        {"undecodable, stepped ahead", "junk.png", true, 1, false},
        {"undecodable, asked for", "junk.png", false, 1, false},
        {"missing", "missing.png", true, 0, false},
        {"not an image the decoder reads", "c.pkm", true, 0, false},
        {"stepped ahead without a worker", "a.png", true, 1, true, true},
        {"finished by addImage without a worker", "a.png", false, 1, true, true},
        {"undecodable, stepped ahead without a worker", "junk.png", true, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty cache and call list, so the TexImage2D count below is
        // this case's alone.
        cache()->removeAllTextures();
        fake->calls.clear();
        testsupport::LogCapture log;
        std::optional<host::ThreadStartRefusal> refusal;
        if (c.noWorker)
            refusal.emplace();
        cache()->prepareImage(c.file);
        cache()->prepareImage(c.file); // once only
        // Missing files and .pkm files are never queued; the rest are queued once though asked for
        // twice.
        ASSERT_EQ(cache()->pendingPreparedImages(), c.pending);
        if (c.noWorker) {
            EXPECT_EQ(refusal->refusedStarts(), 1);
            EXPECT_NE(log.err().find("[Threads] an image's decoding worker could not be started (Resource temporarily "
                                     "unavailable): the image is decoded on the main thread\n"),
                      std::string::npos);
        }
        EXPECT_EQ(cache()->getTextureCount(), 0u);
        if (c.stepAhead) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (cache()->pendingPreparedImages() > 0 && std::chrono::steady_clock::now() < deadline) {
                // uploadPreparedImage returns false while nothing is ready, so the loop yields to
                // the worker; the 30-second deadline ends the loop if the worker never finishes.
                if (!cache()->uploadPreparedImage())
                    std::this_thread::yield();
            }
            EXPECT_EQ(cache()->pendingPreparedImages(), 0u);
            EXPECT_EQ(cache()->textureForKey(c.file) != nullptr, c.made);
        }
        // addImage finishes whatever is still queued for the file, so nothing stays pending either
        // way.
        ge::GETexture2D* texture = cache()->addImage(c.file);
        EXPECT_EQ(cache()->pendingPreparedImages(), 0u);
        EXPECT_EQ(texture != nullptr, c.made);
        if (!c.made) {
            EXPECT_EQ(cache()->getTextureCount(), 0u);
            continue;
        }
        EXPECT_EQ(cache()->addImage(c.file), texture);
        // Across preparing and addImage the pixels reach GL once.
        EXPECT_EQ(fake->count("TexImage2D"), 1);
        EXPECT_EQ(texture->getPixelsWide(), 4u);
        EXPECT_EQ(texture->getPixelsHigh(), 2u);
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        EXPECT_EQ(texture->retainCount(), 1u);
        // Already cached: nothing more to prepare.
        cache()->prepareImage(c.file);
        EXPECT_EQ(cache()->pendingPreparedImages(), 0u);
    }
    // Emptying the cache drops what is still being prepared.
    cache()->removeAllTextures();
    cache()->prepareImage("a.png");
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->pendingPreparedImages(), 0u);
    // With nothing queued there is nothing to upload.
    EXPECT_FALSE(cache()->uploadPreparedImage());
}

} // namespace
