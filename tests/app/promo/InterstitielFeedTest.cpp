/*
 * Tests the promotion feed scanner and the checks around it. Ids start at each case-sensitive
 * "Id:" marker, and details are then read marker by marker in a fixed order. Numbers parse with
 * saturation, and each entry field is validated before use.
 */
#include "app/promo/InterstitielFeed.h"

#include <climits>

#include <gtest/gtest.h>

using app::promo::InterstitielFeedEntry;
using app::promo::InterstitielFeedScanner;

namespace {

// Collects every id in order until nextId returns false; the scanner's position carries over from
// one call to the next.
std::vector<std::string> ids(const std::string& text)
{
    InterstitielFeedScanner scanner(text);
    std::vector<std::string> found;
    std::string id;
    while (scanner.nextId(id))
        found.push_back(id);
    return found;
}

TEST(InterstitielFeedTest, EntriesBeginAtTheCaseSensitiveIdMarker)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> ids;
    } cases[] = {
        {"two entries", "Id:a;Repeat:1;Link:;Itunesid:;Image:x;Appname:y;Id:b;", {"a", "b"}},
        // "Itunesid:" holds "id:", never "Id:"; lower-case markers are text.
        {"markers are case-sensitive", "id:a;Itunesid:5;ID:c;Id:d;", {"d"}},
        {"no marker", "<xml>nothing here</xml>", {}},
        {"value to the end without a ';'", "junk Id:last", {"last"}},
        {"empty id", "Id:;Id:b;", {"", "b"}},
        {"empty text", "", {}},
    };
    // "Id:;" yields an empty id, so an empty string never means the end; only nextId returning
    // false does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.text), c.ids);
    }
}

TEST(InterstitielFeedTest, DetailsAreReadInOrderWithTextBetweenAndTheScanGoesOnAfterAppname)
{
    // Values are kept verbatim up to the next ';', so the spaces around 3 stay. The newline, junk
    // and "more;" between markers are passed over, not rejected.
    const std::string text = "Id:one;\nRepeat: 3 ;junk Link:http://l/;Itunesid:42;Image:http://i/p.png;more;"
                             "Appname:game;Id:two;Appname:x;Repeat:1;Link:;Itunesid:;Image:http://i/q.png;"
                             "Appname:other;";
    InterstitielFeedScanner scanner(text);
    std::string id;
    ASSERT_TRUE(scanner.nextId(id));
    EXPECT_EQ(id, "one");
    InterstitielFeedEntry entry;
    ASSERT_TRUE(scanner.readDetails(entry));
    EXPECT_EQ(entry.repeat, " 3 ");
    EXPECT_EQ(entry.link, "http://l/");
    EXPECT_EQ(entry.itunesId, "42");
    EXPECT_EQ(entry.image, "http://i/p.png");
    EXPECT_EQ(entry.appName, "game");

    // The second entry's "Appname:" before its "Repeat:" is passed over: each marker is searched
    // after the one before.
    ASSERT_TRUE(scanner.nextId(id));
    EXPECT_EQ(id, "two");
    ASSERT_TRUE(scanner.readDetails(entry));
    EXPECT_EQ(entry.repeat, "1");
    EXPECT_EQ(entry.link, "");
    EXPECT_EQ(entry.appName, "other");
    EXPECT_FALSE(scanner.nextId(id));

    InterstitielFeedScanner truncated("Id:a;Repeat:1;Link:http://l/;");
    ASSERT_TRUE(truncated.nextId(id));
    // Image: and Appname: never follow, so readDetails fails, and after that failure nextId finds
    // nothing more.
    EXPECT_FALSE(truncated.readDetails(entry));
    EXPECT_FALSE(truncated.nextId(id));
}

TEST(InterstitielFeedTest, NumbersAreReadLikeThePlatformButSaturate)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"3", 3},           {"  12abc", 12},   {"-4", -4},        {"+7", 7},         {"abc", 0},
        {"", 0},            {"2147483647", INT_MAX}, {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN}, {" - 3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Leading spaces and one sign are accepted, and digits stop at the first other character:
        // "  12abc" gives 12. A space between sign and digits, as in " - 3", gives 0, and
        // out-of-range values clamp to INT_MAX or INT_MIN instead of wrapping.
        EXPECT_EQ(app::promo::integerValue(c.text), c.value);
    }
}

TEST(InterstitielFeedTest, FeedTextIsCheckedBeforeItIsUsed)
{
    EXPECT_TRUE(app::promo::isValidPromotionId("com.maker.game-2 (lite)"));
    EXPECT_TRUE(app::promo::isValidPromotionId(std::string(64, 'a')));
    // Ids are limited to 64 bytes: 64 'a's pass and 65 fail.
    EXPECT_FALSE(app::promo::isValidPromotionId(std::string(65, 'a')));
    EXPECT_FALSE(app::promo::isValidPromotionId(""));
    EXPECT_FALSE(app::promo::isValidPromotionId("a\nb"));
    EXPECT_FALSE(app::promo::isValidPromotionId("caf\xc3\xa9"));
    // A newline, the two UTF-8 bytes of an accented letter and an embedded NUL each make an id
    // invalid. The explicit length of 3 keeps the NUL inside the string.
    EXPECT_FALSE(app::promo::isValidPromotionId(std::string("a\0b", 3)));

    InterstitielFeedEntry good{"one", "3", "https://l/", "42", "http://i/p.png", "game"};
    // A valid entry yields an empty string and a faulty one a description, so each case below only
    // checks that some problem is reported.
    EXPECT_EQ(app::promo::problemWithEntry(good), "");
    struct Case {
        const char* name;
        void (*spoil)(InterstitielFeedEntry&);
    } cases[] = {
        {"bad id", [](InterstitielFeedEntry& e) { e.id = "a\tb"; }},
        {"link of another scheme", [](InterstitielFeedEntry& e) { e.link = "javascript:alert(1)"; }},
        {"link to a file", [](InterstitielFeedEntry& e) { e.link = "file:///etc/passwd"; }},
        {"overlong link", [](InterstitielFeedEntry& e) { e.link = "http://l/" + std::string(3000, 'a'); }},
        {"image of another scheme", [](InterstitielFeedEntry& e) { e.image = "ftp://i/p.png"; }},
        {"no image", [](InterstitielFeedEntry& e) { e.image = ""; }},
        {"control character in a name", [](InterstitielFeedEntry& e) { e.appName = "ga\x1bme"; }},
        {"overlong repeat", [](InterstitielFeedEntry& e) { e.repeat = std::string(100, '1'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterstitielFeedEntry spoilt = good;
        c.spoil(spoilt);
        EXPECT_NE(app::promo::problemWithEntry(spoilt), "");
    }
    InterstitielFeedEntry noLink = good;
    noLink.link = "";
    // An empty link is allowed while an empty image is not, so an entry can pass with nothing to
    // open.
    EXPECT_EQ(app::promo::problemWithEntry(noLink), "");
}

} // namespace
