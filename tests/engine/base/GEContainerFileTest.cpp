// The containers' file readers: GEString and GEDictionary read through the file utilities.
#include <gtest/gtest.h>

#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "tests/engine/base/FileUtilsFixture.h"

using namespace ge;
using testsupport::FileUtilsFixture;
using testsupport::LogCapture;

using ContainerFiles = FileUtilsFixture;

// Each case goes through GEString::createWithContentsOfFile. An empty file still yields a non-null
// empty string, while a missing name or a folder yields null. Every string returned has been put
// in the autorelease pool once.
TEST_F(ContainerFiles, StringReadsTheWholeFileUpToTheFirstNul)
{
    root.write("data/text.txt", "line one\nline two");
    // The explicit length of 12 keeps the NUL and the bytes after it in the file, and the reader's
    // text stops at that NUL, giving "before".
    root.write("data/nul.bin", std::string("before\0after", 12));
    root.write("data/empty.txt", "");

    struct Case {
        const char* file;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"data/text.txt", true, "line one\nline two"},
        {"data/nul.bin", true, "before"},
        {"data/empty.txt", true, ""},
        {"data/missing.txt", false, ""},
        {"data", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GEString* string = GEString::createWithContentsOfFile(c.file);
        ASSERT_EQ(string != nullptr, c.found);
        if (string) {
            EXPECT_STREQ(string->getCString(), c.text);
            EXPECT_EQ(string->autoreleaseCount(), 1u);
        }
    }
}

TEST_F(ContainerFiles, DictionaryReadersOwnershipAndFailures)
{
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                        "<dict><key>metadata</key><string>not a dictionary</string></dict>\n</plist>\n";
    root.write("data/model.plist", plist);

    // The ThreadSafe reader hands back a dictionary the caller owns (retain 1, not pooled), so it
    // is released below; createWithContentsOfFile gives a pooled one instead.
    GEDictionary* owned = GEDictionary::createWithContentsOfFileThreadSafe("data/model.plist");
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_EQ(owned->autoreleaseCount(), 0u);
    // A value of the wrong type reads as missing through the typed getters.
    EXPECT_EQ(owned->dictionaryForKey("metadata"), nullptr);
    EXPECT_TRUE(owned->stringForKey("metadata"));
    owned->release();

    GEDictionary* pooled = GEDictionary::createWithContentsOfFile("data/model.plist");
    ASSERT_TRUE(pooled);
    EXPECT_EQ(pooled->autoreleaseCount(), 1u);

    // Keeping only the first half of the text cuts the XML mid-element, so parsing fails and the
    // error log has to name the file.
    root.write("data/broken.plist", plist.substr(0, plist.size() / 2));
    LogCapture log;
    EXPECT_EQ(GEDictionary::createWithContentsOfFile("data/broken.plist"), nullptr);
    EXPECT_NE(log.err().find("broken.plist"), std::string::npos) << log.err();
    EXPECT_EQ(GEDictionary::createWithContentsOfFile("data/missing.plist"), nullptr);
    EXPECT_EQ(GEDictionary::createWithContentsOfFile(nullptr), nullptr);
}
