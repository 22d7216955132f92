/*
 * Exercises GEFileUtils through FileUtilsFixture, which supplies fileUtils, a resource root whose
 * write helper creates a file and returns its full path, inRoot for paths under that root, and
 * LogCapture for the error log. Name resolution comes first: answers cached under the requested
 * name, the lookup dictionary that renames before the search, search paths and resolution folders.
 * Raw reads follow, from regular files and from zip members built here with minizip and then
 * damaged byte by byte. Last come property lists, read into GEDictionary and GEArray and written
 * back out from a dictionary.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include <minizip/zip.h>
#include <zlib.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"
#include "tests/engine/base/FileUtilsFixture.h"

using namespace ge;
using testsupport::FileUtilsFixture;
using testsupport::LogCapture;

namespace {

using StringList = std::vector<std::string>;

// Holds the XML prolog, the doctype and the opening plist tag. plist() puts a body between this
// and the closing tag, so each test writes only the content.
const char* kPlistStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n";

std::string plist(const std::string& body)
{
    return kPlistStart + body + "\n</plist>\n";
}

std::vector<std::string> keysOf(GEDictionary* dictionary)
{
    std::vector<std::string> keys;
    for (GEDictElement* element = dictionary->firstElement(); element; element = element->next())
        keys.push_back(element->getStrKey());
    return keys;
}

// Items that are not a GEString appear as "<not a string>", so a wrong item shows up in the
// compared vector instead of dereferencing null.
std::vector<std::string> textsOf(GEArray* array)
{
    std::vector<std::string> texts;
    for (GEObject* object : *array) {
        auto* string = geDynamicCast<GEString>(object);
        texts.push_back(string ? string->getCString() : "<not a string>");
    }
    return texts;
}

using FileUtilsPaths = FileUtilsFixture;

} // namespace

// A found name is answered with its full path and cached under the name as asked. isFileExist
// checks the disk, so after the delete it says false while fullPathForFilename keeps returning the
// cached path until purgeCachedEntries. After the purge, the miss returns the name unchanged.
TEST_F(FileUtilsPaths, FindsFilesInTheResourceRootAndCachesThemUnderTheRequestedName)
{
    std::string font = root.write("data/fonts/RZModelFont_ID3.fnt", "info");
    EXPECT_EQ(fileUtils->fullPathForFilename("data/fonts/RZModelFont_ID3.fnt"), font);
    EXPECT_TRUE(fileUtils->isFileExist("data/fonts/RZModelFont_ID3.fnt"));

    // The cache answers without looking at the disk again.
    std::filesystem::remove(font);
    EXPECT_FALSE(fileUtils->isFileExist("data/fonts/RZModelFont_ID3.fnt"));
    EXPECT_EQ(fileUtils->fullPathForFilename("data/fonts/RZModelFont_ID3.fnt"), font);

    fileUtils->purgeCachedEntries();
    EXPECT_EQ(fileUtils->fullPathForFilename("data/fonts/RZModelFont_ID3.fnt"), "data/fonts/RZModelFont_ID3.fnt");
}

TEST_F(FileUtilsPaths, MissesAreNotCachedAndFoldersAreNotFiles)
{
    // A miss returns the name as given and is not remembered. Once the file is written, the same
    // question finds it.
    EXPECT_EQ(fileUtils->fullPathForFilename("data/late.png"), "data/late.png");
    std::string late = root.write("data/late.png", "png");
    EXPECT_EQ(fileUtils->fullPathForFilename("data/late.png"), late);

    // A folder carrying a file's name is not taken as a match, and the empty name never exists.
    std::filesystem::create_directories(inRoot("data/folder.png"));
    EXPECT_EQ(fileUtils->fullPathForFilename("data/folder.png"), "data/folder.png");
    EXPECT_FALSE(fileUtils->isFileExist("data/folder.png"));
    EXPECT_FALSE(fileUtils->isFileExist(""));
}

TEST_F(FileUtilsPaths, AbsolutePathsBypassTheSearch)
{
    std::string file = root.write("abs.txt", "x");
    EXPECT_EQ(fileUtils->fullPathForFilename(file.c_str()), file);
    EXPECT_TRUE(fileUtils->isFileExist(file));
    // An absolute path is returned as given whether or not it exists. isFileExist is false for the
    // root because it is a folder.
    EXPECT_EQ(fileUtils->fullPathForFilename("/no/such/file.txt"), "/no/such/file.txt");
    EXPECT_FALSE(fileUtils->isFileExist("/no/such/file.txt"));
    EXPECT_FALSE(fileUtils->isFileExist(root.str()));
}

TEST_F(FileUtilsPaths, LookupDictionaryRenamesBeforeTheSearch)
{
    std::string b = root.write("b.png", "b");
    std::string c = root.write("c.png", "c");
    std::string d = root.write("d.png", "d");
    std::string e = root.write("e.png", "e");
    GEDictionary* lookup = GEDictionary::create();
    // The lookup maps a requested name (the key) to the name actually searched (the value).
    // Entries whose value is empty or not a GEString are skipped, so d.png and e.png are searched
    // under their own names.
    lookup->setObject(GEString::create("b.png"), "a.png");
    lookup->setObject(GEString::create(""), "d.png");
    lookup->setObject(GEInteger::create(5), "e.png");
    fileUtils->setFilenameLookupDictionary(lookup);

    EXPECT_EQ(fileUtils->fullPathForFilename("a.png"), b);
    EXPECT_EQ(fileUtils->fullPathForFilename("d.png"), d) << "an empty entry is ignored";
    EXPECT_EQ(fileUtils->fullPathForFilename("e.png"), e) << "an entry that is not a string is ignored";
    // fullPathFromRelativeFile renames through the lookup, then joins the result to the folder of
    // the second argument: a.png beside data/screens/menu.plist gives data/screens/b.png.
    // menu.plist has no folder, so x.png stays x.png.
    EXPECT_STREQ(fileUtils->fullPathFromRelativeFile("a.png", "data/screens/menu.plist"), "data/screens/b.png");
    EXPECT_STREQ(fileUtils->fullPathFromRelativeFile("x.png", "menu.plist"), "x.png");

    // The answer for a.png was cached under a.png: a new lookup does not change it.
    GEDictionary* other = GEDictionary::create();
    other->setObject(GEString::create("c.png"), "a.png");
    fileUtils->setFilenameLookupDictionary(other);
    EXPECT_EQ(fileUtils->fullPathForFilename("a.png"), b);
    fileUtils->purgeCachedEntries();
    EXPECT_EQ(fileUtils->fullPathForFilename("a.png"), c);
}

TEST_F(FileUtilsPaths, LookupDictionaryFileIsCheckedBeforeItIsUsed)
{
    std::string initial = root.write("initial.png", "");
    std::string mapped = root.write("mapped.png", "");
    auto lookupFile = [](const std::string& metadata, const std::string& filenames) {
        return plist("<dict><key>metadata</key>" + metadata + filenames + "</dict>");
    };
    const std::string version1 = "<dict><key>version</key><integer>1</integer></dict>";
    const std::string mapping = "<key>filenames</key><dict><key>asked.png</key><string>mapped.png</string></dict>";
    // Every case starts from a lookup that maps asked.png to initial.png, so "changes nothing"
    // shows up as initial's path. An expected result of plain "asked.png" means the lookup was
    // cleared and the bare name was not found.
    struct Case {
        const char* name;
        std::string contents;
        std::string expected; // full path of asked.png afterwards
        bool logged;
    };
    // Only metadata that is a dictionary with an integer version of 1 is accepted. filenames, when
    // present, must be a dictionary and becomes the new lookup; when it is absent the lookup is
    // emptied. Any other shape leaves the lookup as it was and logs. A missing file leaves it
    // unchanged without logging.
    const Case cases[] = {
        {"version 1 with filenames", lookupFile(version1, mapping), mapped, false},
        {"version 1 without filenames clears the lookup", lookupFile(version1, ""), "asked.png", false},
        {"version 2 changes nothing", lookupFile("<dict><key>version</key><integer>2</integer></dict>", mapping),
         initial, true},
        {"missing version changes nothing", lookupFile("<dict/>", mapping), initial, true},
        {"metadata that is a string", lookupFile("<string>version 1</string>", mapping), initial, true},
        {"version that is a dictionary", lookupFile("<dict><key>version</key><dict/></dict>", mapping), initial, true},
        {"filenames that is an array",
         lookupFile(version1, "<key>filenames</key><array><string>mapped.png</string></array>"), initial, true},
        {"malformed file", plist("<dict><key>metadata</key></dict>"), initial, true},
        {"missing file", "", initial, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GEDictionary* lookup = GEDictionary::create();
        lookup->setObject(GEString::create("initial.png"), "asked.png");
        fileUtils->setFilenameLookupDictionary(lookup);
        // Removing the previous case's file makes empty contents really mean a missing file.
        std::filesystem::remove(inRoot("lookup.plist"));
        if (!c.contents.empty())
            root.write("lookup.plist", c.contents);

        LogCapture log;
        fileUtils->loadFilenameLookupDictionaryFromFile("lookup.plist");
        // Purging after the load makes the answer come from the new lookup rather than from a path
        // cached in an earlier case.
        fileUtils->purgeCachedEntries();
        EXPECT_EQ(fileUtils->fullPathForFilename("asked.png"), c.expected);
        EXPECT_EQ(!log.err().empty(), c.logged) << log.err();
    }
}

// setSearchPaths adds a trailing slash where one is missing and appends the empty entry, the
// resource root, only when the list has none. An empty list becomes just that entry. In the second
// case the given "" stays in the middle and nothing is appended.
TEST_F(FileUtilsPaths, SearchPathsGetASlashAndTheDefaultRootLast)
{
    EXPECT_EQ(fileUtils->getSearchPaths(), StringList{""});
    struct Case {
        StringList given;
        StringList expected;
    };
    const Case cases[] = {
        {{"x", "/abs/y/"}, {"x/", "/abs/y/", ""}},
        {{"x", "", "z/"}, {"x/", "", "z/"}},
        {{}, {""}},
    };
    for (const Case& c : cases) {
        fileUtils->setSearchPaths(c.given);
        EXPECT_EQ(fileUtils->getSearchPaths(), c.expected);
    }

    // Search paths are tried in order, each inside the resource root unless absolute.
    root.write("a.txt", "root");
    std::string inX = root.write("x/a.txt", "x");
    std::string absolute = root.write("abs/b.txt", "abs");
    // a.txt exists both in the root and in x, and x comes first, so x/a.txt wins. The absolute
    // search path is used as it stands, not joined to the root.
    fileUtils->setSearchPaths({"x", root.str() + "/abs"});
    EXPECT_EQ(fileUtils->fullPathForFilename("a.txt"), inX);
    EXPECT_EQ(fileUtils->fullPathForFilename("b.txt"), absolute);
}

TEST_F(FileUtilsPaths, ResolutionOrderGetsASlashAndTheEmptyEntry)
{
    EXPECT_EQ(fileUtils->getSearchResolutionsOrder(), StringList{""});
    // setSearchResolutionsOrder adds the slash and falls back to the empty entry for an empty
    // list. addSearchResolutionsOrder appends its argument as given, without a slash.
    fileUtils->setSearchResolutionsOrder({"hd", ""});
    EXPECT_EQ(fileUtils->getSearchResolutionsOrder(), (StringList{"hd/", ""}));
    fileUtils->setSearchResolutionsOrder({});
    EXPECT_EQ(fileUtils->getSearchResolutionsOrder(), StringList{""});
    fileUtils->addSearchResolutionsOrder("sd");
    EXPECT_EQ(fileUtils->getSearchResolutionsOrder(), (StringList{"", "sd"}));

    // The resolution folder sits between the name's folder and its base name.
    root.write("data/img.png", "");
    std::string hd = root.write("data/hd/img.png", "");
    fileUtils->setSearchResolutionsOrder({"hd"});
    // data/img.png is tried as data/hd/img.png, which exists and so is preferred over
    // data/img.png. Asking for data/hd/img.png directly yields the same file.
    EXPECT_EQ(fileUtils->fullPathForFilename("data/img.png"), hd);
    EXPECT_EQ(fileUtils->fullPathForFilename("data/hd/img.png"), hd);
}

TEST_F(FileUtilsPaths, WritablePathIsTheDocumentsFolder)
{
    std::string documents = root.str() + "/documents";
    host::setDocumentsFolder(documents);
    // The writable path is the documents folder plus a trailing slash, and the folder exists
    // afterwards. The setting is reset to empty at the end because the folder lies inside this
    // test's root.
    EXPECT_EQ(fileUtils->getWritablePath(), documents + "/");
    EXPECT_TRUE(host::isDirectory(documents));
    host::setDocumentsFolder("");
}

using FileUtilsData = FileUtilsFixture;

TEST_F(FileUtilsData, ReadsWholeRegularFilesOnly)
{
    root.write("data/blob.bin", std::string("ab\0cd", 5));
    root.write("data/empty.txt", "");
    std::filesystem::create_directories(inRoot("data/folder"));
    ASSERT_EQ(::mkfifo(inRoot("data/pipe").c_str(), 0600), 0);

    // size starts at 99 so each check shows that the reader wrote it. The buffer is freed with
    // delete[], and the embedded NUL survives because the length comes from size, not from a
    // terminator.
    unsigned long size = 99;
    unsigned char* data = fileUtils->getFileData("data/blob.bin", "rb", &size);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("ab\0cd", 5));
    delete[] data;

    size = 99;
    data = fileUtils->getFileData("data/empty.txt", "rb", &size);
    EXPECT_TRUE(data) << "an empty file gives a zero-length buffer";
    EXPECT_EQ(size, 0u);
    delete[] data;

    struct Case {
        const char* name;
        std::string file;
        bool logged;
    };
    // Every failure returns null and sets size to 0. A relative folder name just fails the
    // resource search, so nothing is logged. The same folder given by absolute path, or the named
    // pipe, is refused with a log entry. Under POSIX, opening a FIFO for reading blocks until a
    // writer appears.
    const Case cases[] = {
        {"missing file", "data/missing.bin", false},
        {"folder by relative name: not a resource", "data/folder", false},
        {"folder by absolute path", inRoot("data/folder"), true},
        {"named pipe", inRoot("data/pipe"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        size = 99;
        EXPECT_EQ(fileUtils->getFileData(c.file.c_str(), "rb", &size), nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(!log.err().empty(), c.logged) << log.err();
    }
}

namespace {

struct ZipMember {
    std::string name;
    std::string contents;
    int method; // 0 stored, Z_DEFLATED
};

// Builds an archive with minizip, using a zeroed zip_fileinfo and level 0 for stored members. An
// ASSERT failure inside this void helper returns only from the helper, so the calling test carries
// on with whatever file was written.
void makeZip(const std::string& path, const std::vector<ZipMember>& members)
{
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    for (const ZipMember& member : members) {
        zip_fileinfo info;
        std::memset(&info, 0, sizeof(info));
        ASSERT_EQ(zipOpenNewFileInZip(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, member.method,
                                      member.method ? Z_DEFAULT_COMPRESSION : 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, member.contents.data(), static_cast<unsigned>(member.contents.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Writes value as four bytes, low byte first, over bytes that already exist: 40 becomes 0x28 0x00
// 0x00 0x00.
void putLittleEndian32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Sets the uncompressed size of the first member in its local header and its directory entry.
std::string withDeclaredSize(std::string bytes, uint32_t size, bool localHeaderToo)
{
    // In the ZIP format the uncompressed size sits 24 bytes into a central directory entry and 22
    // bytes into a local header. Each find returns the first one, which belongs to text.txt, the
    // first member written.
    size_t central = bytes.find(std::string("PK\x01\x02", 4));
    putLittleEndian32(bytes, central + 24, size);
    if (localHeaderToo)
        putLittleEndian32(bytes, bytes.find(std::string("PK\x03\x04", 4)) + 22, size);
    return bytes;
}

} // namespace

TEST_F(FileUtilsData, ReadsZipMembersAndRefusesDamagedOnes)
{
    const std::string text = "deflated text, deflated text, deflated text, deflated text";
    const std::string stored = "STORED-PAYLOAD-0123456789";
    std::string zipPath = inRoot("pack.zip");
    makeZip(zipPath, {{"text.txt", text, Z_DEFLATED}, {"dir/stored.bin", stored, 0}, {"empty.txt", "", Z_DEFLATED}});
    std::string good = testsupport::readFile(zipPath);

    struct Read {
        const char* member;
        std::string expected;
    };
    // Deflated, stored and empty members all read back exactly, and size is overwritten from 99
    // with each member's length, 0 for empty.txt.
    for (const Read& read : {Read{"text.txt", text}, Read{"dir/stored.bin", stored}, Read{"empty.txt", ""}}) {
        SCOPED_TRACE(read.member);
        unsigned long size = 99;
        unsigned char* data = fileUtils->getFileDataFromZip(zipPath.c_str(), read.member, &size);
        ASSERT_TRUE(data);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), read.expected);
        delete[] data;
    }

    std::string flipped = good;
    // A stored member's bytes appear unchanged in the archive. Flipping bit 0x20 of the first byte
    // turns 'S' into 's', so the data no longer matches its CRC while the archive's structure
    // stays intact.
    flipped[flipped.find(stored)] ^= 0x20;
    // The whole archive file without its central directory.
    std::string truncated = good.substr(0, good.find(std::string("PK\x01\x02", 4)));

    struct Case {
        const char* name;
        std::string archive; // written to a file when not empty
        const char* path;    // else this path is used
        const char* member;
        bool logged;
    };
    // text is 58 characters long. A declared size of 40 is less than what inflates, and
    // text.size() + 10 = 68 is more. Both headers are patched, so only the size disagrees with the
    // data. The huge size goes into the directory entry alone.
    const Case cases[] = {
        {"missing member", good, nullptr, "absent.txt", false},
        {"member names are case-sensitive", good, nullptr, "TEXT.TXT", false},
        {"CRC mismatch", flipped, nullptr, "dir/stored.bin", true},
        {"longer than declared", withDeclaredSize(good, 40, true), nullptr, "text.txt", true},
        {"shorter than declared", withDeclaredSize(good, static_cast<uint32_t>(text.size() + 10), true), nullptr,
         "text.txt", true},
        {"declared size beyond the limit", withDeclaredSize(good, 0x7fffffff, false), nullptr, "text.txt", true},
        {"truncated archive", truncated, nullptr, "text.txt", true},
        {"not an archive", "this is not a zip archive at all", nullptr, "text.txt", true},
        {"missing archive", "", "/no/such/pack.zip", "text.txt", false},
        {"empty archive path", "", "", "text.txt", false},
        {"null archive path", "", nullptr, "text.txt", false},
        {"null member", good, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path ? c.path : "";
        if (!c.archive.empty()) {
            // Each case that supplies bytes overwrites case.zip.
            path = root.write("case.zip", c.archive);
        }
        LogCapture log;
        unsigned long size = 99;
        // A null archive pointer is passed only in the null-path case; the empty-path case passes
        // "" and the missing-archive case its nonexistent path. None of these logs, and neither
        // does a missing or null member.
        const char* zip = c.archive.empty() && !c.path ? nullptr : path.c_str();
        EXPECT_EQ(fileUtils->getFileDataFromZip(zip, c.member, &size), nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(!log.err().empty(), c.logged) << log.err();
    }
}

using FileUtilsPropertyLists = FileUtilsFixture;

TEST_F(FileUtilsPropertyLists, DictionaryHoldsStringsInFileOrderAndDropsDatesAndData)
{
    root.write("data/model.plist", plist(R"(<dict>
	<key>className</key><string>RZModelSprite</string>
	<key>id</key><integer>17</integer>
	<key>visible</key><true/>
	<key>hidden</key><false/>
	<key>scale</key><real>0.1</real>
	<key>created</key><date>2013-01-01T00:00:00Z</date>
	<key>thumbnail</key><data>AAEC</data>
	<key>attributes</key><dict><key>Position</key><dict><key>value</key><string>{1.000,2.000}</string></dict></dict>
	<key>items</key><array><integer>1</integer><date>2013-01-01T00:00:00Z</date><string>x</string><dict/><array/></array>
</dict>)"));
    // The reader returns a dictionary the caller owns (retain 1, not pooled), released at the end.
    // Keys keep file order, and the date and data entries are dropped. Integers, booleans and
    // reals become strings, since valueForKey gives text only for GEString values: id reads "17",
    // visible "1" and hidden "0".
    GEDictionary* dict = fileUtils->createGEDictionaryWithContentsOfFile("data/model.plist");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->retainCount(), 1u);
    EXPECT_EQ(dict->autoreleaseCount(), 0u);
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"className", "id", "visible", "hidden", "scale", "attributes",
                                                      "items"}));
    EXPECT_STREQ(dict->valueForKey("className")->getCString(), "RZModelSprite");
    EXPECT_EQ(dict->valueForKey("id")->intValue(), 17);
    EXPECT_STREQ(dict->valueForKey("visible")->getCString(), "1");
    EXPECT_TRUE(dict->valueForKey("visible")->boolValue());
    EXPECT_EQ(dict->valueForKey("visible")->intValue(), 1);
    EXPECT_STREQ(dict->valueForKey("hidden")->getCString(), "0");
    EXPECT_FALSE(dict->valueForKey("hidden")->boolValue());
    EXPECT_EQ(dict->valueForKey("scale")->doubleValue(), 0.1);
    EXPECT_FALSE(dict->objectForKey("created"));
    EXPECT_FALSE(dict->objectForKey("thumbnail"));

    GEDictionary* attributes = dict->dictionaryForKey("attributes");
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->retainCount(), 1u) << "the parent holds the only reference";
    GEDictionary* position = attributes->dictionaryForKey("Position");
    ASSERT_TRUE(position);
    EXPECT_EQ(position->valueForKey("value")->pointValue().x, 1.0f);

    GEArray* items = dict->arrayForKey("items");
    ASSERT_TRUE(items);
    // The date is dropped from the five items, leaving the integer as "1", the string, the empty
    // dictionary and the empty array.
    ASSERT_EQ(items->count(), 4u);
    EXPECT_STREQ(geDynamicCast<GEString>(items->objectAtIndex(0))->getCString(), "1");
    EXPECT_STREQ(geDynamicCast<GEString>(items->objectAtIndex(1))->getCString(), "x");
    EXPECT_TRUE(geDynamicCast<GEDictionary>(items->objectAtIndex(2)));
    EXPECT_TRUE(geDynamicCast<GEArray>(items->objectAtIndex(3)));
    dict->release();
}

TEST_F(FileUtilsPropertyLists, RootKindMustMatchTheReader)
{
    root.write("list.plist", plist("<array><integer>1</integer><date>2013-01-01T00:00:00Z</date><string>x</string>"
                                   "</array>"));
    root.write("dict.plist", plist("<dict><key>a</key><string>b</string></dict>"));
    root.write("scalar.plist", plist("<string>alone</string>"));
    root.write("broken.plist", plist("<dict><key>a</key><string>b</string>"));

    GEArray* array = fileUtils->createGEArrayWithContentsOfFile("list.plist");
    ASSERT_TRUE(array);
    EXPECT_EQ(array->retainCount(), 1u);
    EXPECT_EQ(textsOf(array), (std::vector<std::string>{"1", "x"}));
    array->release();

    struct Case {
        const char* file;
        bool logged;
    };
    // The dictionary reader returns null, with a log, for an array root, a scalar root and broken
    // XML. A missing file gives null without a log.
    for (const Case& c : {Case{"list.plist", true}, Case{"scalar.plist", true}, Case{"broken.plist", true},
                          Case{"missing.plist", false}}) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(fileUtils->createGEDictionaryWithContentsOfFile(c.file), nullptr);
        EXPECT_EQ(!log.err().empty(), c.logged) << log.err();
    }
    // The array reader returns an empty owned array for the same failures, logged the same way, so
    // the caller still releases it.
    for (const Case& c : {Case{"dict.plist", true}, Case{"scalar.plist", true}, Case{"broken.plist", true},
                          Case{"missing.plist", false}}) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        GEArray* empty = fileUtils->createGEArrayWithContentsOfFile(c.file);
        ASSERT_TRUE(empty) << "the array reader never gives null";
        EXPECT_EQ(empty->count(), 0u);
        EXPECT_EQ(!log.err().empty(), c.logged) << log.err();
        empty->release();
    }
    // 8 is the length of "<plist/>", a plist with no root object, which both data readers turn
    // into null.
    EXPECT_EQ(fileUtils->createGEDictionaryWithContentsOfData("<plist/>", 8), nullptr);
    EXPECT_EQ(fileUtils->createGEArrayWithContentsOfData("<plist/>", 8), nullptr);
}

TEST_F(FileUtilsPropertyLists, WrittenDictionaryReadsBackWithoutUnsupportedValues)
{
    GEDictionary* source = GEDictionary::create();
    source->setObject(GEString::create("plain"), "name");
    source->setObject(GEString::create("a & <b> \"c\"\r\n "), "markup");
    source->setObject(GEString::create(" "), "space");
    source->setObject(GEInteger::create(7), "count");
    source->setObject(GEBool::create(true), "flag");
    GEDictionary* inner = GEDictionary::create();
    inner->setObject(GEString::create("deep"), "level");
    source->setObject(inner, "inner");
    GEArray* list = GEArray::create();
    list->addObject(GEString::create("first"));
    list->addObject(GEInteger::create(3));
    list->addObject(GEDictionary::create());
    GEArray* sub = GEArray::create();
    sub->addObject(GEString::create("nested"));
    list->addObject(sub);
    source->setObject(list, "list");

    std::string path = root.str() + "/saved.plist";
    // The round trip keeps GEString, GEDictionary and GEArray values and drops GEInteger and
    // GEBool ones, so count and flag vanish. Markup characters, CR, LF and whitespace-only text
    // come back byte for byte.
    ASSERT_TRUE(fileUtils->writeToFile(source, path));
    GEDictionary* read = GEDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(keysOf(read), (std::vector<std::string>{"name", "markup", "space", "inner", "list"}));
    EXPECT_STREQ(read->valueForKey("markup")->getCString(), "a & <b> \"c\"\r\n ");
    EXPECT_STREQ(read->valueForKey("space")->getCString(), " ");
    ASSERT_TRUE(read->dictionaryForKey("inner"));
    EXPECT_STREQ(read->dictionaryForKey("inner")->valueForKey("level")->getCString(), "deep");
    GEArray* readList = read->arrayForKey("list");
    ASSERT_TRUE(readList);
    // The list loses the GEInteger, so the empty dictionary moves to index 1 and the sub-array to
    // index 2.
    ASSERT_EQ(readList->count(), 3u) << "the GEInteger item is left out";
    EXPECT_STREQ(geDynamicCast<GEString>(readList->objectAtIndex(0))->getCString(), "first");
    EXPECT_TRUE(geDynamicCast<GEDictionary>(readList->objectAtIndex(1)));
    GEArray* readSub = geDynamicCast<GEArray>(readList->objectAtIndex(2));
    ASSERT_TRUE(readSub);
    EXPECT_EQ(textsOf(readSub), (std::vector<std::string>{"nested"}));
}

TEST_F(FileUtilsPropertyLists, IntegerKeyedEntriesShareTheEmptyKey)
{
    GEDictionary* source = GEDictionary::create();
    source->setObject(GEString::create("one"), 1);
    source->setObject(GEString::create("two"), 2);
    source->setObject(GEInteger::create(3), 3);
    std::string path = root.str() + "/ints.plist";
    ASSERT_TRUE(fileUtils->writeToFile(source, path));
    GEDictionary* read = GEDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_TRUE(read);
    // Every integer key is written as the empty key, and on reading each repeat replaces the one
    // before. "two" remains because the GEInteger under 3 was dropped on writing.
    EXPECT_EQ(keysOf(read), (std::vector<std::string>{""}));
    EXPECT_STREQ(read->valueForKey("")->getCString(), "two");
}

TEST_F(FileUtilsPropertyLists, FailedWriteIsReportedAndLogged)
{
    GEDictionary* source = GEDictionary::create();
    source->setObject(GEString::create("v"), "k");
    LogCapture log;
    // Writing into a folder that does not exist returns false and logs the target path.
    EXPECT_FALSE(fileUtils->writeToFile(source, root.str() + "/no/such/folder/out.plist"));
    EXPECT_NE(log.err().find("no/such/folder/out.plist"), std::string::npos) << log.err();

    // A dictionary that holds itself cannot be written (and must not recurse forever).
    GEDictionary* loop = GEDictionary::create();
    // setObject retains loop on itself, and writeToFile has to fail without leaving a file behind.
    // Removing the entry at the end undoes that self-reference.
    loop->setObject(loop, "self");
    log.clear();
    EXPECT_FALSE(fileUtils->writeToFile(loop, root.str() + "/loop.plist"));
    EXPECT_FALSE(std::filesystem::exists(root.str() + "/loop.plist"));
    EXPECT_FALSE(log.err().empty());
    loop->removeObjectForKey("self");
}
