/*
 * Checks FolderShareService: share writes the text, and a PNG of the pixels when there are any,
 * into its folder, passes the text to the clipboard callback, and reports the files through
 * lastShare. It must refuse a folder that cannot be made or that is a symbolic link, and write
 * nothing where such a link points.
 */
#include "host/services/ShareService.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "host/image/ImageDecoder.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ShareServiceTest, PictureAndTextLandInTheFolderAndTheTextOnTheClipboard)
{
    testsupport::TempDir dir;
    std::vector<std::string> clipboard;
    // The clipboard callback records each text it gets and reports success.
    host::FolderShareService service(dir.str() + "/shared", [&](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });
    // 2 x 2 pixels, rows top first: red, green / blue, white.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(service.share("I ran 123 m!", pixels, 2, 2));
    host::SharedFiles first = service.lastShare();
    EXPECT_EQ(testsupport::readFile(first.text), "I ran 123 m!");
    std::string png = testsupport::readFile(first.picture);
    host::DecodedImage image;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), image));
    ASSERT_EQ(image.width, 2u);
    ASSERT_EQ(image.height, 2u);
    // Decoding the PNG gives back all 16 RGBA bytes unchanged, in the same row order.
    EXPECT_EQ(std::vector<unsigned char>(image.pixels.get(), image.pixels.get() + 16),
              std::vector<unsigned char>(pixels, pixels + 16));
    EXPECT_EQ(clipboard, (std::vector<std::string>{"I ran 123 m!"}));

    // A second share in the same second keeps the first one's files; without a picture only text.
    ASSERT_TRUE(service.share("again", nullptr, 0, 0));
    EXPECT_NE(service.lastShare().text, first.text);
    EXPECT_TRUE(service.lastShare().picture.empty());
    EXPECT_EQ(testsupport::readFile(first.text), "I ran 123 m!");
}

TEST(ShareServiceTest, AFolderThatCannotBeMadeFailsTheShare)
{
    testsupport::TempDir dir;
    // A regular file sits where the share folder's parent must be, so the folder cannot be
    // created.
    std::string blocker = dir.write("file", "not a folder");
    host::FolderShareService service(blocker + "/shared", [](const std::string&) { return false; });
    testsupport::LogCapture log;
    EXPECT_FALSE(service.share("text", nullptr, 0, 0));
    EXPECT_NE(log.err().find("cannot make the share folder"), std::string::npos);
}

// A share folder that is a symbolic link (to a folder, to a file or to nothing) is refused and
// nothing is written where it points; a real folder beside it still takes shares.
TEST(ShareServiceTest, ALinkedShareFolderIsRefused)
{
    testsupport::TempDir dir;
    const std::filesystem::path target = dir.path() / "elsewhere";
    // target starts empty, so any file written through the link to it shows up in is_empty.
    std::filesystem::create_directory(target);
    const std::string file = dir.write("a-file", "kept");
    struct Case {
        const char* name;
        std::filesystem::path points;
    };
    const Case cases[] = {{"to a folder", target}, {"to a file", file}, {"to nothing", dir.path() / "missing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own link name, so the links of earlier cases do not collide.
        const std::filesystem::path link = dir.path() / (std::string("link ") + c.name);
        std::filesystem::create_symlink(c.points, link);
        host::FolderShareService service(link.string(), [](const std::string&) { return false; });
        testsupport::LogCapture log;
        EXPECT_FALSE(service.share("text", nullptr, 0, 0));
        EXPECT_TRUE(std::filesystem::is_empty(target));
        EXPECT_EQ(testsupport::readFile(file), "kept");
        // The dangling link must not lead to its target being created.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    }
    host::FolderShareService real((dir.path() / "real").string(), [](const std::string&) { return false; });
    // A clipboard callback that fails does not fail a share into a real folder.
    EXPECT_TRUE(real.share("text", nullptr, 0, 0));
}

} // namespace
