/*
 * Tests the property list reader, the writer and atomic file replacement. PlistReader takes its
 * input from memory or a file and reports each element to a PlistHandler. The handler may pause
 * the reading, refuse an element or throw. readPropertyListTree builds a PlistNode tree from those
 * events; on failure it returns null, sets a PlistStatus and logs a line that names the input. The
 * writer tests build trees, write them and read them back for structural equality. The AtomicFile
 * tests check replacement through a temporary file, refusal of links and pipes, and removal of
 * stale temporaries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/storage/AtomicFile.h"
#include "host/storage/PropertyList.h"
#include "tests/support/TestSupport.h"

using host::PlistNode;
using host::PlistScalar;
using host::PlistStatus;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// The writer's output must begin with exactly this header followed by the plist root (see the
// round-trip test).
const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body)
{
    // Wraps a body in the plist root element, so each case only writes the part under test.
    return std::string(kHeader) + "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

std::unique_ptr<PlistNode> parse(const std::string& text, PlistStatus* status = nullptr)
{
    // "memory.plist" is the name the reader puts in its log lines; the malformed-input test
    // searches the log for it.
    return host::readPropertyListTree(text.data(), text.size(), "memory.plist", status);
}

// For example, nested("<a>", "</a>", 2, "x") gives "<a><a>x</a></a>".
std::string nested(const std::string& open, const std::string& close, int levels, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < levels; i++)
        text += open;
    text += inner;
    for (int i = 0; i < levels; i++)
        text += close;
    return text;
}

std::string truncated(const std::string& text, size_t cut)
{
    // Drops the last cut bytes, which leaves a document whose closing tags are cut off.
    return text.substr(0, text.size() - cut);
}

std::vector<std::string> keysOf(const PlistNode& node)
{
    std::vector<std::string> keys;
    // The keys are collected in entry order, so a comparison against them also checks the order in
    // which the file gave them.
    for (const auto& entry : node.entries)
        keys.push_back(entry.key);
    return keys;
}

// Structural equality of two trees, with a path for the failure message.
void expectSameTree(const PlistNode& a, const PlistNode& b, const std::string& path = "root")
{
    // The failure path grows like root/list[1]/inner. An ASSERT that fails here returns only from
    // this call, so sibling nodes are still compared.
    SCOPED_TRACE(path);
    ASSERT_EQ(a.kind, b.kind);
    ASSERT_EQ(a.scalarType, b.scalarType);
    EXPECT_EQ(a.text, b.text);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); i++) {
        EXPECT_EQ(a.entries[i].key, b.entries[i].key);
        expectSameTree(a.entries[i].value, b.entries[i].value, path + "/" + a.entries[i].key);
    }
    ASSERT_EQ(a.items.size(), b.items.size());
    for (size_t i = 0; i < a.items.size(); i++)
        expectSameTree(a.items[i], b.items[i], path + "[" + std::to_string(i) + "]");
}

} // namespace

// Character and numeric entities are decoded. Integer text is trimmed of surrounding blanks but
// keeps its sign, and "1.50" is normalised to "1.5". Booleans read as "1" and "0". Dates and data
// keep their text under Kind::other. Comments and CDATA are joined into the string, and string
// text is never trimmed.
TEST(PropertyListReader, ReadsEveryElementWithKeysInFileOrder)
{
    auto root = parse(plist(R"(<dict>
	<key>zebra</key><string>first &amp; &lt;best&gt; &#65;&#x42;</string>
	<key>apple</key><integer> -42 </integer>
	<key>mango</key><integer>+7</integer>
	<!-- a comment between entries -->
	<key>real</key><real>1.50</real>
	<key>yes</key><true/>
	<key>no</key><false/>
	<key>when</key><date>2012-05-01T10:00:00Z</date>
	<key>blob</key><data>AAEC</data>
	<key>mixed</key><string>a<!-- skipped -->b<![CDATA[<c>]]></string>
	<key>spaces</key><string>  padded  </string>
	<key>empty</key><string/>
	<key>list</key><array><string>x</string><dict/><array/></array>
	<key></key><string>empty key</string>
</dict>)"));
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isDictionary());
    // The order is the file's order, not sorted, and the empty key is kept as an entry.
    EXPECT_EQ(keysOf(*root), (std::vector<std::string>{"zebra", "apple", "mango", "real", "yes", "no", "when", "blob",
                                                       "mixed", "spaces", "empty", "list", ""}));

    struct Expected {
        const char* key;
        PlistNode::Kind kind;
        PlistScalar type;
        const char* text;
    };
    const Expected table[] = {
        {"zebra", PlistNode::Kind::string, PlistScalar::string, "first & <best> AB"},
        {"apple", PlistNode::Kind::string, PlistScalar::integer, "-42"},
        {"mango", PlistNode::Kind::string, PlistScalar::integer, "+7"},
        {"real", PlistNode::Kind::string, PlistScalar::real, "1.5"},
        {"yes", PlistNode::Kind::string, PlistScalar::boolean, "1"},
        {"no", PlistNode::Kind::string, PlistScalar::boolean, "0"},
        {"when", PlistNode::Kind::other, PlistScalar::date, "2012-05-01T10:00:00Z"},
        {"blob", PlistNode::Kind::other, PlistScalar::data, "AAEC"},
        {"mixed", PlistNode::Kind::string, PlistScalar::string, "ab<c>"},
        {"spaces", PlistNode::Kind::string, PlistScalar::string, "  padded  "},
        {"empty", PlistNode::Kind::string, PlistScalar::string, ""},
        {"", PlistNode::Kind::string, PlistScalar::string, "empty key"},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.key);
        const PlistNode* node = root->find(expected.key);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->kind, expected.kind);
        EXPECT_EQ(node->scalarType, expected.type);
        EXPECT_EQ(node->text, expected.text);
    }
    const PlistNode* list = root->find("list");
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[0].text, "x");
    EXPECT_TRUE(list->items[1].isDictionary());
    EXPECT_TRUE(list->items[2].isArray());
}

TEST(PropertyListReader, RealsReadBackToTheSameDouble)
{
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-8, 1e-300, 4.9406564584124654e-324, DBL_MAX, -0.0,
                             123456789.123456789, 1e22, 0.30000000000000004};
    for (double value : values) {
        char written[64];
        // %.17g is enough digits for every double to read back exactly, so the reader receives the
        // exact value.
        std::snprintf(written, sizeof(written), "%.17g", value);
        SCOPED_TRACE(written);
        auto root = parse(plist(std::string("<array><real>") + written + "</real></array>"));
        ASSERT_TRUE(root);
        ASSERT_EQ(root->items.size(), 1u);
        const std::string& text = root->items[0].text;
        double readBack = std::atof(text.c_str());
        // memcmp compares the bits, so -0.0 is told apart from 0.0, which == would count as equal.
        EXPECT_EQ(std::memcmp(&readBack, &value, sizeof(double)), 0) << text;
        // The reader's text must also be no longer than the input, so it re-prints the value in
        // the shortest form that reads back, rather than copying the input.
        EXPECT_LE(text.size(), std::strlen(written)) << "the text is the shortest that reads back";
    }
}

TEST(PropertyListReader, RefusesMalformedInputWithALogLine)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Every case must give a null tree, the malformed status and a log line. The cases cover
    // broken XML, a wrong root, stray text, bad scalar text, nesting past kMaxPlistDepth, unknown
    // or declared entities, processing instructions and a binary property list.
    const Case cases[] = {
        {"empty input", ""},
        {"garbage bytes", "\x89PNG\r\n\x1a\n\x01\x02\xff\xfe garbage"},
        {"truncated", truncated(plist("<dict><key>a</key><string>b</string></dict>"), 20)},
        {"unclosed tags", std::string(kHeader) + "<plist><dict><key>a</key><string>b</dict></plist>"},
        {"missing plist end", std::string(kHeader) + "<plist><dict/>"},
        {"key without value at the end", plist("<dict><key>a</key></dict>")},
        {"key followed by a key", plist("<dict><key>a</key><key>b</key><string>c</string></dict>")},
        {"string where a key is expected", plist("<dict><string>x</string></dict>")},
        {"root is not plist", std::string(kHeader) + "<dict><key>a</key><string>b</string></dict>"},
        {"misspelt root", std::string(kHeader) + "<plst><dict/></plst>"},
        {"plist without a value", plist("")},
        {"plist with two values", plist("<dict/><dict/>")},
        {"two root elements", plist("<dict/>") + "<plist><dict/></plist>"},
        {"text outside the root", std::string(kHeader) + "junk<plist><dict/></plist>"},
        {"text inside dict", plist("<dict>stray<key>a</key><string>b</string></dict>")},
        {"text inside array", plist("<array><string>a</string>stray</array>")},
        {"text inside plist", plist("stray<dict/>")},
        {"unknown element", plist("<dict><key>a</key><float>1</float></dict>")},
        {"key outside a dictionary", plist("<array><key>a</key></array>")},
        {"element inside string", plist("<array><string>a<b/></string></array>")},
        {"text in true", plist("<array><true>yes</true></array>")},
        {"integer with letters", plist("<array><integer>12abc</integer></array>")},
        {"empty integer", plist("<array><integer></integer></array>")},
        {"integer beyond 64 bits", plist("<array><integer>99999999999999999999</integer></array>")},
        {"real that is not a number", plist("<array><real>fast</real></array>")},
        {"NUL byte", plist("<dict/>") + std::string(1, '\0') + "<x>"},
        {"nested 10,000 levels", plist(nested("<array>", "</array>", 10000))},
        {"nested dictionaries 10,000 levels", plist(nested("<dict><key>k</key>", "</dict>", 10000, "<dict/>"))},
        {"nested one level too deep", plist(nested("<array>", "</array>", host::kMaxPlistDepth + 1))},
        {"entity reference without its semicolon", plist("<dict><key>test&amp</key><string>x</string></dict>")},
        {"unknown entity", plist("<array><string>&nbsp;</string></array>")},
        {"unknown entity in a key", plist("<dict><key>&copy;</key><string>x</string></dict>")},
        {"entity declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist><string>&a;</string></plist>"},
        {"DOCTYPE with an unclosed quote",
         "<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN>\n<plist><dict/></plist>"},
        {"mismatched tags", plist("<dict><key>a</key><string>b</strong></dict>")},
        {"processing instruction inside dict", plist("<dict><?pi x?><key>a</key><string>b</string></dict>")},
        {"processing instruction inside string", plist("<array><string>a<?pi x?></string></array>")},
        {"control character reference in a comment only", plist("<array><string>a</string><!-- &#7; -->x</array>")},
        {"binary property list", std::string("bplist00\xd1\x01\x02QaQb\x08\x0b\x0d", 19)},
        {"character reference to NUL", plist("<array><string>&#0;</string></array>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The status starts as ok, so the check below proves the reader set malformed itself.
        PlistStatus status = PlistStatus::ok;
        EXPECT_FALSE(parse(c.text, &status));
        EXPECT_EQ(status, PlistStatus::malformed);
        EXPECT_NE(log.err().find("PropertyList: 'memory.plist' is malformed"), std::string::npos) << log.err();
    }
}

TEST(PropertyListReader, ControlCharacterReferencesReadBackOnlyInText)
{
    // Our writer has always written control characters as references; XML refuses them, the
    // reader takes them back. In comments and CDATA sections they are literal text.
    auto root = parse(plist("<array><string>bell&#7;&#x1F;end</string><string><![CDATA[&#7;]]></string>"
                            "<!-- &#7; <![CDATA[ --><string>a&#9;&#65;</string></array>"));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->items.size(), 3u);
    EXPECT_EQ(root->items[0].text, "bell\x07\x1f" "end");
    EXPECT_EQ(root->items[1].text, "&#7;");
    EXPECT_EQ(root->items[2].text, "a\tA");
}

TEST(PropertyListReader, PausedReadingGoesOnWhereItStopped)
{
    // Large enough to be read in several pieces, with references and comments across them.
    host::PlistNode tree = PlistNode::dictionary();
    // Each value holds a control character and <&>, so escaped text is likely to fall across the
    // boundaries between the pieces of the file.
    for (int i = 0; i < 4000; i++)
        tree.add("key " + std::to_string(i), PlistNode::string("value\x07 " + std::to_string(i) + " <&>"));
    std::string text = host::propertyListText(tree);
    // More than three times 64 KiB, so the reader must handle the text over several steps.
    ASSERT_GT(text.size(), 3u * 64 * 1024);
    TempDir dir;
    std::string path = dir.write("large.plist", text);

    // Pauses after every key. Because each entry is reported as a key then a scalar, seen
    // alternates key and value.
    struct PauseAtEveryKey : host::PlistHandler {
        host::PlistReader* reader = nullptr;
        std::vector<std::string> seen;
        bool beginDictionary() override { return true; }
        bool key(std::string_view key) override
        {
            seen.emplace_back(key);
            reader->pause();
            return true;
        }
        bool endDictionary() override { return true; }
        bool beginArray() override { return true; }
        bool endArray() override { return true; }
        bool scalar(PlistScalar, std::string_view text) override
        {
            seen.emplace_back(text);
            return true;
        }
    };
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        PauseAtEveryKey handler;
        host::PlistReader reader(handler);
        // The pointer is set after the reader is built, because the reader takes the handler in
        // its constructor.
        handler.reader = &reader;
        if (fromFile)
            ASSERT_EQ(reader.openFile(path), PlistStatus::ok);
        else
            reader.setBytes(text.data(), text.size(), "memory.plist");
        int pauses = 0;
        PlistStatus status;
        // Each read() returns paused after one key, so 4000 entries give 4000 pauses before read()
        // returns ok.
        while ((status = reader.read()) == PlistStatus::paused)
            pauses++;
        EXPECT_EQ(status, PlistStatus::ok);
        EXPECT_EQ(pauses, 4000);
        ASSERT_EQ(handler.seen.size(), 8000u);
        for (size_t i = 0; i < tree.entries.size(); i++) {
            ASSERT_EQ(handler.seen[2 * i], tree.entries[i].key);
            ASSERT_EQ(handler.seen[2 * i + 1], tree.entries[i].value.text);
        }
        // A further read() after the end still gives ok; it does not read again or fail.
        EXPECT_EQ(reader.read(), PlistStatus::ok) << "a finished reading stays finished";
    }
}

TEST(PropertyListReader, AcceptsNestingUpToTheLimit)
{
    // The root array counts as level 1, so kMaxPlistDepth arrays with a string in the innermost
    // one are accepted.
    auto root = parse(plist(nested("<array>", "</array>", host::kMaxPlistDepth, "<string>leaf</string>")));
    ASSERT_TRUE(root);
    const PlistNode* node = root.get();
    // Walks down kMaxPlistDepth - 1 levels from the root to reach the innermost array, which holds
    // the leaf.
    for (int level = 1; level < host::kMaxPlistDepth; level++) {
        ASSERT_EQ(node->items.size(), 1u);
        node = &node->items[0];
    }
    ASSERT_EQ(node->items.size(), 1u);
    EXPECT_EQ(node->items[0].text, "leaf");
}

TEST(PropertyListReader, KeyWrittenTwiceIsKeptTwiceAndFindGivesTheLaterOne)
{
    // Both entries are kept in order, and find returns the later one. A missing key gives null.
    auto root = parse(plist("<dict><key>a</key><string>1</string><key>a</key><string>2</string></dict>"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->entries.size(), 2u);
    ASSERT_TRUE(root->find("a"));
    EXPECT_EQ(root->find("a")->text, "2");
    EXPECT_FALSE(root->find("b"));
}

TEST(PropertyListReader, HandlerCanStopTheReading)
{
    struct StopAtKey : host::PlistHandler {
        int events = 0;
        // "++events > 0" counts the event and always returns true, so only key() can stop the
        // reading.
        bool beginDictionary() override { return ++events > 0; }
        bool key(std::string_view key) override { return ++events > 0 && key != "stop"; }
        bool endDictionary() override { return ++events > 0; }
        bool beginArray() override { return ++events > 0; }
        bool endArray() override { return ++events > 0; }
        bool scalar(PlistScalar, std::string_view) override { return ++events > 0; }
    } handler;
    std::string text = plist("<dict><key>a</key><string>1</string><key>stop</key><string>2</string>"
                             "<key>c</key><string>3</string></dict>");
    LogCapture log;
    // A handler that returns false gives rejected rather than malformed.
    EXPECT_EQ(host::readPropertyList(text.data(), text.size(), "memory.plist", handler), PlistStatus::rejected);
    // The count is 4, and the scalar after "stop" is never reported.
    EXPECT_EQ(handler.events, 4); // begin, a, "1", stop
    // A refusal by the handler is not logged.
    EXPECT_EQ(log.err(), "");
}

// An exception out of a handler (memory that could not be had, above all) never crosses expat's C
// frames: the reading stops for good, and read() throws it once expat has returned. Reading on
// tells nothing more to the handler and does not turn into a success.
TEST(PropertyListReader, WhatAHandlerThrowsStopsTheReadingAndReachesTheCaller)
{
    struct ThrowAtKey : host::PlistHandler {
        int events = 0;
        bool beginDictionary() override { return ++events > 0; }
        bool key(std::string_view key) override
        {
            ++events;
            if (key == "throw")
                throw std::bad_alloc();
            return true;
        }
        bool endDictionary() override { return ++events > 0; }
        bool beginArray() override { return ++events > 0; }
        bool endArray() override { return ++events > 0; }
        bool scalar(PlistScalar, std::string_view) override { return ++events > 0; }
    };
    std::string small = plist("<dict><key>a</key><string>1</string><key>throw</key><string>2</string>"
                              "<key>c</key><string>3</string></dict>");
    // The same with the throw in a later piece of a file read in several.
    host::PlistNode tree = PlistNode::dictionary();
    for (int i = 0; i < 4000; i++)
        tree.add(i == 3000 ? "throw" : "key " + std::to_string(i), PlistNode::string("value"));
    const std::string large = host::propertyListText(tree);
    TempDir dir;
    const std::string path = dir.write("large.plist", large);
    struct Case {
        const char* name;
        bool fromFile;
        int eventsBeforeTheThrow;
    };
    // For the file the count is 1 beginDictionary + 2 × 3000 events for the earlier entries (a key
    // and a scalar each) + 1 for the throwing key, which is 6002.
    const Case cases[] = {{"memory", false, 4}, {"a file read in pieces", true, 1 + 2 * 3000 + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowAtKey handler;
        host::PlistReader reader(handler);
        if (c.fromFile)
            ASSERT_EQ(reader.openFile(path), PlistStatus::ok);
        else
            reader.setBytes(small.data(), small.size(), "memory.plist");
        EXPECT_THROW(reader.read(), std::bad_alloc);
        EXPECT_EQ(handler.events, c.eventsBeforeTheThrow);
        // After the throw, reading again gives rejected, and the unchanged count shows the handler
        // heard nothing more.
        EXPECT_EQ(reader.read(), PlistStatus::rejected);
        EXPECT_EQ(handler.events, c.eventsBeforeTheThrow);
    }
}

TEST(PropertyListFiles, MissingFileIsSilentUnreadableFilesAreLogged)
{
    TempDir dir;
    {
        LogCapture log;
        PlistStatus status = PlistStatus::ok;
        EXPECT_FALSE(host::readPropertyListTreeFile(dir.str() + "/absent.plist", &status));
        EXPECT_EQ(status, PlistStatus::missing);
        // A missing parent folder also counts as missing, and neither case writes a log line.
        EXPECT_FALSE(host::readPropertyListTreeFile(dir.str() + "/absent/child.plist", &status));
        EXPECT_EQ(status, PlistStatus::missing);
        EXPECT_EQ(log.err(), "");
    }

    std::string folder = dir.str() + "/folder.plist";
    std::filesystem::create_directory(folder);
    std::string pipe = dir.str() + "/pipe.plist";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Larger than the limit without using the disk: the reader must refuse it from its size alone.
    std::string huge = dir.write("huge.plist", "");
    // truncate makes a sparse file one byte over kMaxPlistFileSize, so the size check is reached
    // without writing that much data.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(host::kMaxPlistFileSize) + 1), 0);

    // A folder, a pipe and the oversized file are all unreadable, and each log line names the
    // path.
    for (const std::string& path : {folder, pipe, huge}) {
        SCOPED_TRACE(path);
        LogCapture log;
        PlistStatus status = PlistStatus::ok;
        EXPECT_FALSE(host::readPropertyListTreeFile(path, &status));
        EXPECT_EQ(status, PlistStatus::unreadable);
        EXPECT_NE(log.err().find(path), std::string::npos) << log.err();
    }
}

TEST(PropertyListFiles, MalformedFileLogNamesTheFile)
{
    TempDir dir;
    std::string path = dir.write("broken.plist", plist("<dict><key>a</key></dict>"));
    LogCapture log;
    PlistStatus status = PlistStatus::ok;
    EXPECT_FALSE(host::readPropertyListTreeFile(path, &status));
    EXPECT_EQ(status, PlistStatus::malformed);
    // The log line gives the quoted path and the reason.
    EXPECT_NE(log.err().find("'" + path + "' is malformed: <key> without a value"), std::string::npos) << log.err();
}

// The values include markup characters, "]]>", strings made only of spaces, CR and CRLF line ends,
// control characters, UTF-8, empty and blank keys, an integer beyond 32 bits and a date built by
// hand. A full tree comparison then proves the writer keeps each of them exactly.
TEST(PropertyListWriter, WrittenFilesReadBackExactly)
{
    PlistNode root = PlistNode::dictionary();
    root.add("plain", PlistNode::string("hello"));
    root.add("markup", PlistNode::string("a & b < c > d \"quoted\" 'single' ]]>"));
    root.add("white space", PlistNode::string(" "));
    root.add("white lines", PlistNode::string("  \n\t "));
    root.add("padded", PlistNode::string("  x  "));
    root.add("line ends", PlistNode::string("one\r\ntwo\rthree\n"));
    root.add("control", PlistNode::string("bell\x07tab\t"));
    root.add("utf8", PlistNode::string("Chan\xd1\x81" "e \xe2\x98\x83"));
    root.add("", PlistNode::string("empty key"));
    root.add(" ", PlistNode::string("blank key"));
    root.add("count", PlistNode::integer(-9000000000LL));
    root.add("ratio", PlistNode::real(0.1));
    root.add("on", PlistNode::boolean(true));
    root.add("off", PlistNode::boolean(false));
    PlistNode date;
    date.kind = PlistNode::Kind::other;
    date.scalarType = PlistScalar::date;
    date.text = "2020-01-01T00:00:00Z";
    root.add("date", date);
    PlistNode& list = root.add("list", PlistNode::array());
    list.append(PlistNode::string("item"));
    // append and add return references to the stored node, which lets the calls be chained to
    // build a nested tree.
    list.append(PlistNode::dictionary()).add("inner", PlistNode::array()).append(PlistNode::string("deep"));
    list.append(PlistNode::array());
    root.add("empty dict", PlistNode::dictionary());

    TempDir dir;
    std::string path = dir.str() + "/out.plist";
    ASSERT_TRUE(host::writePropertyListFile(path, root));
    std::string text = testsupport::readFile(path);
    // rfind at position 0 checks that the text starts with the header and the root dict.
    EXPECT_EQ(text.rfind(std::string(kHeader) + "<plist version=\"1.0\">\n<dict>\n", 0), 0u) << text;

    auto readBack = host::readPropertyListTreeFile(path);
    ASSERT_TRUE(readBack);
    expectSameTree(*readBack, root);
}

TEST(PropertyListWriter, RefusesTreesDeeperThanTheReaderAccepts)
{
    PlistNode root = PlistNode::array();
    PlistNode* node = &root;
    // With the root this makes kMaxPlistDepth arrays, exactly as deep as the reader accepts, so
    // text is still produced.
    for (int level = 1; level < host::kMaxPlistDepth; level++)
        node = &node->append(PlistNode::array());
    EXPECT_FALSE(host::propertyListText(root).empty());

    node->append(PlistNode::array());
    TempDir dir;
    std::string path = dir.str() + "/deep.plist";
    LogCapture log;
    // One more level is refused: no file is created and the log line says "deeper".
    EXPECT_FALSE(host::writePropertyListFile(path, root));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(log.err().find("deeper"), std::string::npos);
}

TEST(PropertyListWriter, RefusesScalarsItCouldNotReadBack)
{
    PlistNode root = PlistNode::array();
    PlistNode bad = PlistNode::integer(1);
    bad.text = "12abc";
    root.append(bad);
    LogCapture log;
    // An empty string is how propertyListText refuses; the log line quotes the bad text.
    EXPECT_EQ(host::propertyListText(root), "");
    EXPECT_NE(log.err().find("12abc"), std::string::npos);
}

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    std::string path = dir.write("settings.plist", "old contents");
    ASSERT_TRUE(host::writeFileAtomically(path, "new contents"));
    EXPECT_EQ(testsupport::readFile(path), "new contents");
    ASSERT_TRUE(host::writeFileAtomically(dir.str() + "/fresh.bin", std::string("a\0b", 3)));
    EXPECT_EQ(testsupport::readFile(dir.str() + "/fresh.bin"), std::string("a\0b", 3));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the two targets are left, so the temporary file was renamed or removed.
    EXPECT_EQ(names, (std::vector<std::string>{"fresh.bin", "settings.plist"}));
}

TEST(AtomicFile, FailureIsReportedAndLeavesTheTargetAlone)
{
    TempDir dir;
    std::string folder = dir.str() + "/taken";
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(folder + "/child");
    struct Case {
        const char* name;
        std::string path;
    };
    // The cases are a missing parent folder, a target that is a folder with content, and a path
    // ending in "/".
    const Case cases[] = {
        {"missing folder", dir.str() + "/absent/file.plist"},
        {"target is a folder", folder},
        {"path names a folder", dir.str() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(host::writeFileAtomically(c.path, "bytes"));
        EXPECT_NE(log.err().find("AtomicFile: cannot write"), std::string::npos);
    }
    // The refused folder target keeps its content.
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/child"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        entries++;
    // The one entry is the "taken" folder, so no temporary file was left behind.
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

TEST(AtomicFile, WritesOnlyOverRegularFilesAndNewNames)
{
    TempDir dir;
    std::string real = dir.write("real.png", "kept");
    std::string link = dir.str() + "/link.png";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    std::string pipe = dir.str() + "/pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& target : {link, pipe}) {
        SCOPED_TRACE(target);
        LogCapture log;
        EXPECT_FALSE(host::writeFileAtomically(target, "bytes"));
        EXPECT_NE(log.err().find("only regular files are replaced"), std::string::npos) << log.err();
    }
    // The link still exists and its target still reads "kept"; the write neither followed the link
    // nor replaced it.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(testsupport::readFile(real), "kept");

    // Names up to the file system's limit, where the temporary name must be cut short.
    for (size_t length : {200u, 245u, 255u}) {
        SCOPED_TRACE(length);
        // The whole name is length characters long, ".png" included. A temporary name made by
        // adding a suffix would go past the 255 limit, so it has to be shortened.
        std::string name(length - 4, 'n');
        name += ".png";
        std::string path = dir.str() + "/" + name;
        ASSERT_TRUE(host::writeFileAtomically(path, "long"));
        EXPECT_EQ(testsupport::readFile(path), "long");
        std::filesystem::remove(path);
    }
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        entries++;
    // The three entries are real.png, the link and the pipe.
    EXPECT_EQ(entries, 3u) << "no temporary file is left behind";
}

TEST(AtomicFile, StaleTemporaryFilesOfTheTargetAreRemoved)
{
    TempDir dir;
    std::string path = dir.write("UserDefaults.plist", "current");
    auto age = [](const std::string& file, int seconds) {
        struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        // AT_SYMLINK_NOFOLLOW sets the times on the entry itself. A failed ASSERT here returns
        // only from the lambda.
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    std::string stale1 = dir.write("UserDefaults.plist.tmp-a1B2c3", "half");
    std::string stale2 = dir.write("UserDefaults.plist.tmp-ZZZZZZ", "half");
    std::string young = dir.write("UserDefaults.plist.tmp-young1", "in progress");
    std::string other = dir.write("Other.plist.tmp-a1B2c3", "not ours");
    std::string longer = dir.write("UserDefaults.plist.tmp-a1B2c3d", "not the pattern");
    std::string folder = dir.str() + "/UserDefaults.plist.tmp-folder";
    std::filesystem::create_directory(folder);
    // All but young are made an hour old. young is one second old, so it stays below the 10-second
    // limit passed below.
    for (const std::string& file : {stale1, stale2, other, longer, folder})
        age(file, 3600);
    age(young, 1);

    // Only stale1 and stale2 are removed. young is too recent, other belongs to another target,
    // longer has seven characters after "tmp-" where the pattern takes six, and the folder is not
    // a regular file.
    EXPECT_EQ(host::removeStaleTemporaryFiles(path, 10), 2);
    EXPECT_FALSE(std::filesystem::exists(stale1));
    EXPECT_FALSE(std::filesystem::exists(stale2));
    for (const std::string& file : {path, young, other, longer, folder})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}
