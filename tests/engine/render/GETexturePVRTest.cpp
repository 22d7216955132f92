/*
 * Exercises the PVR texture reader at three depths: parsing version-2 and version-3 files already
 * in memory, unwrapping CCZ and gzip containers chosen by file name, and uploading through a fake
 * GL that records calls. The unpacking tests share one reader from the fixture, with full device
 * support set in SetUp and narrowed per test through setSupport. Mipmap levels are checked by
 * their lengths and by addresses inside the caller's buffer. Files are built by the rendertest
 * builders and, where a path is needed, written into a temporary directory. Upload tests count the
 * recorded GL calls and the texture names made and deleted.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/GETexture2D.h"
#include "engine/render/GETexturePVR.h"
#include "engine/render/ZipUtils.h"
#include "tests/engine/render/PVRTestFiles.h"
#include "tests/support/RenderFixtures.h"

using ge::GEPVRSupport;
using ge::GETexturePVR;
using ge::ZipUtils;
using rendertest::pvrV2;
using rendertest::pvrV3;

namespace {

// Builds a device-support description in which npot is always true, so callers vary only the PVRTC
// and BGRA8888 flags.
GEPVRSupport support(bool pvrtc, bool bgra = true)
{
    GEPVRSupport s;
    s.pvrtc = pvrtc;
    s.bgra8888 = bgra;
    s.npot = true;
    return s;
}

// Collects each level's byte length in order, so a whole mipmap chain compares as one vector.
std::vector<size_t> levelSizes(const GETexturePVR& reader)
{
    std::vector<size_t> sizes;
    for (unsigned int i = 0; i < reader.getNumberOfMipmaps(); i++)
        sizes.push_back(reader.getMipmap(i).len);
    return sizes;
}

// The unpacking only reads the configuration for the device support, which each test sets.
class PVRUnpackTest : public testing::Test {
protected:
    // Each test gets a fresh reader with PVRTC, BGRA8888 and non-power-of-two sizes all supported;
    // tests that need less call setSupport again before unpacking.
    void SetUp() override
    {
        reader = new GETexturePVR();
        reader->setSupport(support(true));
    }
    void TearDown() override { reader->release(); }

    GETexturePVR* reader = nullptr;
    testsupport::LogCapture log;
};

TEST_F(PVRUnpackTest, PVRTCLevelsKeepTheTwoBlockMinimum)
{
    // 256 x 256 at half a byte per pixel gives 32768, and each halving quarters it: 8192, 2048,
    // 512, then 128 at 16 x 16. The 8 x 8 level and the three below it all sit at the 32-byte
    // floor, hence 32 * 4.
    size_t total = 32768 + 8192 + 2048 + 512 + 128 + 32 * 4;
    // The declared length equals the data present, so the nine levels must account for every byte;
    // alpha mask 1 is what hasAlpha is checked against.
    auto file = pvrV2(0x19, 256, 256, static_cast<uint32_t>(total), 1, total);
    ASSERT_TRUE(reader->unpackPVRv2Data(file.data(), file.size()));
    EXPECT_EQ(levelSizes(*reader), (std::vector<size_t>{32768, 8192, 2048, 512, 128, 32, 32, 32, 32}));
    EXPECT_EQ(reader->getFormat(), ge::kGETexture2DPixelFormat_PVRTC4);
    EXPECT_TRUE(reader->hasAlpha());
}

TEST_F(PVRUnpackTest, UncompressedLevelsHaveNoBlockMinimum)
{
    // 64 x 32 RGBA8888 with its mipmap chain down to 1 x 1: every level exactly w x h x 4 bytes.
    std::vector<size_t> expected = {8192, 2048, 512, 128, 32, 8, 4};
    size_t total = 0;
    for (size_t size : expected)
        total += size;
    // The total is 8192 + 2048 + 512 + 128 + 32 + 8 + 4 = 10924, declared and present alike, with
    // alpha mask 0xFF.
    auto file = pvrV2(0x12, 64, 32, static_cast<uint32_t>(total), 0xFF, total);
    ASSERT_TRUE(reader->unpackPVRv2Data(file.data(), file.size()));
    EXPECT_EQ(levelSizes(*reader), expected);
    // Levels point into the caller's buffer rather than into a copy: level 0 starts right after
    // the 52-byte header, and level 1 starts right after level 0's 8192 bytes.
    EXPECT_EQ(reader->getMipmap(0).address, file.data() + 52);
    EXPECT_EQ(reader->getMipmap(1).address, file.data() + 52 + 8192);
}

TEST_F(PVRUnpackTest, ShortLevelsAreRejected)
{
    // In the second case 8192 + 100 declared bytes hold level 0 but only 100 of level 1's 2048,
    // although the file holds both, so the declared length, not the file size, bounds the levels.
    // In the third, 65536 x 65536 x 4 is 2^34, which is 0 in 32 bits.
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
    } cases[] = {
        // The file ends inside the first level.
        {"file shorter than level", pvrV2(0x12, 64, 32, 8192, 0, 8000)},
        // The declared data ends inside the second level.
        {"declared length cuts a level", pvrV2(0x12, 64, 32, 8192 + 100, 0, 8192 + 2048)},
        // Sizes that would wrap 32 bits: 65536 x 65536 x 4 bytes.
        {"huge image in a small file", pvrV2(0x12, 65536, 65536, 0xFFFFFFFF, 0, 64)},
        {"zero width", pvrV2(0x12, 0, 32, 64, 0, 64)},
    };
    // One reader serves every case, so each failure must also leave the level count at zero, even
    // after an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(reader->unpackPVRv2Data(c.file.data(), c.file.size()));
        EXPECT_EQ(reader->getNumberOfMipmaps(), 0u);
    }
}

TEST_F(PVRUnpackTest, VersionTwoHeaderChecks)
{
    auto file = pvrV2(0x12, 4, 4, 64, 0, 64);
    // 51 bytes is one short of the 52-byte header the builder writes.
    EXPECT_FALSE(reader->unpackPVRv2Data(file.data(), 51));
    auto badTag = file;
    // The tag fills offsets 44 to 47; changing only its last byte must be enough to refuse the
    // file.
    badTag[47] = '?';
    EXPECT_FALSE(reader->unpackPVRv2Data(badTag.data(), badTag.size()));
    auto unknownFormat = pvrV2(0x42, 4, 4, 64, 0, 64);
    EXPECT_FALSE(reader->unpackPVRv2Data(unknownFormat.data(), unknownFormat.size()));
    // A version-2 file given to the version-3 parser is refused: its first word is the header
    // length 52, not the version-3 marker.
    EXPECT_FALSE(reader->unpackPVRv3Data(file.data(), file.size()));
}

TEST_F(PVRUnpackTest, DeviceSupportDecidesWhatIsAccepted)
{
    auto pvrtc = pvrV2(0x18, 32, 32, 256, 1, 256);
    // Only the device flags change between these calls. Turning PVRTC support off refuses this
    // file, and the 0x1A file is refused or accepted by the BGRA8888 flag alone.
    reader->setSupport(support(false));
    EXPECT_FALSE(reader->unpackPVRv2Data(pvrtc.data(), pvrtc.size()));

    auto bgra = pvrV2(0x1A, 2, 2, 16, 1, 16);
    reader->setSupport(support(false, false));
    EXPECT_FALSE(reader->unpackPVRv2Data(bgra.data(), bgra.size()));
    reader->setSupport(support(false, true));
    EXPECT_TRUE(reader->unpackPVRv2Data(bgra.data(), bgra.size()));

    // Power-of-two-only support with every other flag on isolates the size check. The 3 x 4 file
    // holds exactly its 48 bytes (3 x 4 x 4), so length is not what refuses it.
    GEPVRSupport powerOfTwoOnly = support(true);
    powerOfTwoOnly.npot = false;
    reader->setSupport(powerOfTwoOnly);
    auto npot = pvrV2(0x12, 3, 4, 48, 0, 48);
    EXPECT_FALSE(reader->unpackPVRv2Data(npot.data(), npot.size()));
}

TEST_F(PVRUnpackTest, VersionThreeFormatsFlagsAndMetadata)
{
    struct Case {
        uint64_t format;
        ge::GETexture2DPixelFormat expected;
        size_t level0;
    } cases[] = {
        {rendertest::pvrV3Format("rgba", {8, 8, 8, 8}), ge::kGETexture2DPixelFormat_RGBA8888, 64},
        {rendertest::pvrV3Format("rgba", {4, 4, 4, 4}), ge::kGETexture2DPixelFormat_RGBA4444, 32},
        {rendertest::pvrV3Format("rgb", {5, 6, 5}), ge::kGETexture2DPixelFormat_RGB565, 32},
        {rendertest::pvrV3Format("la", {8, 8}), ge::kGETexture2DPixelFormat_AI88, 32},
        {rendertest::pvrV3Format("a", {8}), ge::kGETexture2DPixelFormat_A8, 16},
        {2, ge::kGETexture2DPixelFormat_PVRTC4, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case is a 4 x 4 image with flag value 2, one level and 12 metadata bytes. Level 0's
        // length follows the format: 64 for RGBA8888, 32 for the 16-bit formats, 16 for A8, and 32
        // for PVRTC4, whose 4 x 4 image rises to the 8 x 8 floor at half a byte per pixel.
        auto file = pvrV3(c.format, 2, 4, 4, 1, 12, c.level0);
        ASSERT_TRUE(reader->unpackPVRv3Data(file.data(), file.size()));
        EXPECT_EQ(reader->getFormat(), c.expected);
        // Flag value 2 turns premultiplied alpha on, both as reported and as forced, whatever the
        // format.
        EXPECT_TRUE(reader->hasPremultipliedAlpha());
        EXPECT_TRUE(reader->isForcePremultipliedAlpha());
        ASSERT_EQ(reader->getNumberOfMipmaps(), 1u);
        // Level 0 starts after the 52-byte header and the 12 metadata bytes, again inside the
        // caller's buffer.
        EXPECT_EQ(reader->getMipmap(0).address, file.data() + 52 + 12);
        EXPECT_EQ(reader->getMipmap(0).len, c.level0);
    }

    // A declared count of zero levels unpacks successfully with no levels; it is not an error
    // here.
    auto noLevels = pvrV3(rendertest::pvrV3Format("rgba", {8, 8, 8, 8}), 0, 4, 4, 0, 0, 0);
    EXPECT_TRUE(reader->unpackPVRv3Data(noLevels.data(), noLevels.size()));
    EXPECT_EQ(reader->getNumberOfMipmaps(), 0u);

    auto metadataBeyondEnd = pvrV3(rendertest::pvrV3Format("rgba", {8, 8, 8, 8}), 0, 4, 4, 1, 0, 0);
    // Bytes 48 to 51 hold the metadata length little-endian, so these two writes make it
    // 0x7F0000FF, far past the end of a 52-byte file.
    metadataBeyondEnd[48] = 0xFF;
    metadataBeyondEnd[51] = 0x7F;
    EXPECT_FALSE(reader->unpackPVRv3Data(metadataBeyondEnd.data(), metadataBeyondEnd.size()));

    // Two levels of a 4 x 4 RGBA8888 image need 64 + 16 bytes; being one byte short of the second
    // level fails the whole file.
    auto shortLevel = pvrV3(rendertest::pvrV3Format("rgba", {8, 8, 8, 8}), 0, 4, 4, 2, 0, 64 + 15);
    EXPECT_FALSE(reader->unpackPVRv3Data(shortLevel.data(), shortLevel.size()));
}

// --- Compressed containers ------------------------------------------------------------------------

std::vector<unsigned char> sampleBody(size_t size)
{
    // A position-dependent pattern gives compression real work and lets memcmp tell a correct body
    // from a wrong one.
    std::vector<unsigned char> body(size);
    for (size_t i = 0; i < size; i++)
        body[i] = static_cast<unsigned char>((i * 31) ^ (i >> 7));
    return body;
}

class CompressedContainerTest : public testing::Test {
protected:
    testsupport::TempDir dir;
    testsupport::LogCapture log;
};

TEST_F(CompressedContainerTest, CCZContainers)
{
    auto body = sampleBody(5000);
    // The builder arguments are signature, compression type, version and declared length, with
    // defaults "CCZ!", 0, 2 and the body's own size. A declared length below the real 5000 fails,
    // one above it still returns 5000, and 15 bytes is one short of the 16-byte header.
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        int expected;
    } cases[] = {
        {"plain", rendertest::cczContainer(body), 5000},
        {"version 3", rendertest::cczContainer(body, "CCZ!", 0, 3), -1},
        {"compression type 1", rendertest::cczContainer(body, "CCZ!", 1, 0), -1},
        {"declared length too small", rendertest::cczContainer(body, "CCZ!", 0, 2, 4000), -1},
        // A longer declared length inflates fine; the real length is what comes back.
        {"declared length larger", rendertest::cczContainer(body, "CCZ!", 0, 2, 6000), 5000},
        {"declared length impossibly large", rendertest::cczContainer(body, "CCZ!", 0, 2, 0xF0000000), -1},
        {"enciphered", rendertest::cczContainer(body, "CCZp", 0, 0), -1},
        {"other signature", rendertest::cczContainer(body, "XCZ!"), -1},
        {"header only", std::vector<unsigned char>(15, 'C'), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // out starts as a non-null sentinel, so the failure cases prove the call writes nullptr
        // itself; on success it holds a buffer that is freed with delete[] below.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        int length = ZipUtils::geInflateCCZBuffer(c.file.data(), c.file.size(), &out);
        EXPECT_EQ(length, c.expected);
        if (length > 0) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::memcmp(out, body.data(), body.size()), 0);
        } else {
            EXPECT_EQ(out, nullptr);
        }
        // delete[] on nullptr does nothing, so this one line serves both outcomes.
        delete[] out;
    }

    std::string path = dir.str() + "/x.ccz";
    rendertest::writeBytes(path, rendertest::cczContainer(body));
    unsigned char* out = nullptr;
    EXPECT_EQ(ZipUtils::geInflateCCZFile(path.c_str(), &out), 5000);
    delete[] out;
    // A missing file gives -1, the same value as a malformed container.
    EXPECT_EQ(ZipUtils::geInflateCCZFile((dir.str() + "/missing.ccz").c_str(), &out), -1);
}

TEST_F(CompressedContainerTest, GzipReadsInGrowingRequestsAndIsCapped)
{
    // 600 KiB, so the caps below are tested at exactly the body's size of 614400 bytes.
    auto body = sampleBody(600 * 1024);
    std::string path = dir.str() + "/x.pvr.gz";
    rendertest::writeGzip(path, body);
    unsigned char* out = nullptr;
    ASSERT_EQ(ZipUtils::geInflateGZipFile(path.c_str(), &out), 600 * 1024);
    EXPECT_EQ(std::memcmp(out, body.data(), body.size()), 0);
    delete[] out;

    out = nullptr;
    // The third argument caps the inflated size: one byte under 614400 fails and leaves out null,
    // while exactly 614400 succeeds.
    EXPECT_EQ(ZipUtils::geInflateGZipFile(path.c_str(), &out, 600 * 1024 - 1), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ZipUtils::geInflateGZipFile(path.c_str(), &out, 600 * 1024), 600 * 1024);
    delete[] out;

    EXPECT_EQ(ZipUtils::geInflateGZipFile((dir.str() + "/missing.gz").c_str(), &out), -1);

    // A stream cut short is an error, not a short success.
    auto compressed = testsupport::readFile(path);
    // Keeping only the first 2000 compressed bytes cuts the stream part way, and the call must
    // then fail without handing back a buffer.
    rendertest::writeBytes(path, std::vector<unsigned char>(compressed.begin(), compressed.begin() + 2000));
    out = nullptr;
    EXPECT_EQ(ZipUtils::geInflateGZipFile(path.c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CompressedContainerTest, ReaderIsChosenByTheFileNameAlone)
{
    auto body = pvrV2(0x12, 2, 2, 16, 0, 16);
    // Folders named like containers must not change how the file is read.
    std::string folder = dir.str() + "/install.ccz.gz";
    std::filesystem::create_directories(folder);
    struct Case {
        std::string path;
        std::vector<unsigned char> contents;
    } cases[] = {
        {folder + "/plain.pvr", body},
        {folder + "/x.pvr.ccz", rendertest::cczContainer(body)},
        {folder + "/X.PVR.CCZ", rendertest::cczContainer(body)},
    };
    // The same bytes must come back whether the file is stored plain or in CCZ, and under
    // upper-case suffixes, so the suffix match ignores case and looks only at the final name, not
    // at the folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        rendertest::writeBytes(c.path, c.contents);
        unsigned char* out = nullptr;
        long length = GETexturePVR::loadFileData(c.path.c_str(), &out);
        ASSERT_EQ(length, long(body.size()));
        EXPECT_EQ(std::memcmp(out, body.data(), body.size()), 0);
        delete[] out;
    }
    // The .pvr.gz name sends the file through the gzip reader, again inside the misleadingly named
    // folder.
    std::string gz = folder + "/x.pvr.gz";
    rendertest::writeGzip(gz, body);
    unsigned char* out = nullptr;
    EXPECT_EQ(GETexturePVR::loadFileData(gz.c_str(), &out), long(body.size()));
    delete[] out;
}

// --- Upload through the fake GL ---------------------------------------------------------------------

class PVRUploadTest : public testsupport::FakeGLRenderTest {};

TEST_F(PVRUploadTest, TwoLevelFileUploadsWithMipmapFilterAndTakesTheSetting)
{
    // Two levels of 64 x 32 RGBA8888 (8192 and 2048 bytes), with a declared length covering both
    // and nothing more.
    auto file = pvrV2(0x12, 64, 32, 8192 + 2048, 0xFF, 8192 + 2048);
    std::string path = dir.str() + "/two.pvr";
    rendertest::writeBytes(path, file);
    // The global setting is made before the load, and the loaded texture must take it, as
    // hasPremultipliedAlpha shows below.
    ge::GETexture2D::PVRImagesHavePremultipliedAlpha(true);
    auto* texture = new ge::GETexture2D();
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    // Exactly one filter setting, and exactly one upload per level: level 0 at 64 x 32, level 1 at
    // 32 x 16.
    EXPECT_EQ(fake->count("TexParameteri(3553,10241,9985)"), 1); // GL_LINEAR_MIPMAP_NEAREST
    EXPECT_EQ(fake->count("TexImage2D(3553,0,6408,64,32,0,6408,5121)"), 1);
    EXPECT_EQ(fake->count("TexImage2D(3553,1,6408,32,16,0,6408,5121)"), 1);
    // One PixelStorei call for the whole upload, not one per level.
    EXPECT_EQ(fake->count("PixelStorei(3317,1)"), 1);
    EXPECT_TRUE(texture->hasMipmaps());
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_EQ(texture->getPixelsWide(), 64u);
    texture->release();
    // The reader gave its name away: only the texture deletes it.
    EXPECT_EQ(fake->count("DeleteTextures"), 1);
}

TEST_F(PVRUploadTest, FailuresGiveNoTexture)
{
    // Each case fails at a different stage: a format refused under the fixture's device support,
    // data shorter than the declared level, a version-3 file with no levels (which unpacks above,
    // yet cannot make a texture), and bytes that match neither header.
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
    } cases[] = {
        {"pvrtc.pvr", pvrV2(0x19, 32, 32, 512, 1, 512)},
        {"short.pvr", pvrV2(0x12, 64, 32, 8192, 0, 100)},
        {"nolevels.pvr", pvrV3(rendertest::pvrV3Format("rgba", {8, 8, 8, 8}), 0, 4, 4, 0, 0, 0)},
        {"junk.pvr", std::vector<unsigned char>(80, 0x42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.str() + "/" + c.name;
        rendertest::writeBytes(path, c.file);
        auto* texture = new ge::GETexture2D();
        testsupport::LogCapture log;
        EXPECT_FALSE(texture->initWithPVRFile(path.c_str()));
        // After a failure the texture keeps no GL name.
        EXPECT_EQ(texture->getName(), 0u);
        texture->release();
    }
    // The counts cover every case, so no failure may reach an upload call.
    EXPECT_EQ(fake->count("TexImage2D"), 0);
    EXPECT_EQ(fake->count("CompressedTexImage2D"), 0);
}

TEST_F(PVRUploadTest, GLErrorFailsTheUploadAndFreesTheName)
{
    auto file = pvrV2(0x12, 2, 2, 16, 0, 16);
    std::string path = dir.str() + "/err.pvr";
    rendertest::writeBytes(path, file);
    // An error left by an earlier call is drained first and does not fail this upload.
    fake->pendingError = GL_INVALID_ENUM;
    auto* good = new ge::GETexture2D();
    EXPECT_TRUE(good->initWithPVRFile(path.c_str()));
    good->release();

    fake->clear();
    // After clearing the recorded calls, an error raised after the image upload must fail the
    // load.
    fake->errorAfterTexImage = GL_OUT_OF_MEMORY;
    auto* bad = new ge::GETexture2D();
    testsupport::LogCapture log;
    EXPECT_FALSE(bad->initWithPVRFile(path.c_str()));
    bad->release();
    // The one name generated for the failed texture is deleted again.
    EXPECT_EQ(fake->count("GenTextures"), 1);
    EXPECT_EQ(fake->count("DeleteTextures"), 1);
}

} // namespace
