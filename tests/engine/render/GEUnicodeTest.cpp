// The UTF-8 and UTF-16 helpers of the bitmap-font label, on valid and malformed text. Malformed
// text matters most: every step must stay inside the given length, and counting and converting
// must agree on the number of units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GEUnicode.h"

using namespace ge;

namespace {

std::u16string convert(const std::string& bytes)
{
    int size = -1;
    std::unique_ptr<char16_t[]> units(ge_utf8_to_utf16(bytes.data(), static_cast<int>(bytes.size()), &size));
    EXPECT_NE(units, nullptr);
    if (!units)
        return {};
    EXPECT_EQ(units[size], 0) << "zero-terminated";
    return std::u16string(units.get(), static_cast<size_t>(size));
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string units;
};

} // namespace

TEST(GEUnicodeTest, ConvertsAndCountsValidAndMalformedText)
{
    const std::vector<Utf8Case> cases = {
        {"ascii", "Score 42", u"Score 42"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC" "5", u"\u20AC5"},
        // Beyond U+FFFF: cut to 16 bits, no surrogate pair.
        {"four-byte", "\xF0\x9F\x98\x80", std::u16string(1, char16_t(0xF600))},
        {"stray continuation byte", "a\x80z", u"a\uFFFFz"},
        {"lead bytes 0xFE and 0xFF", "\xFE\xFF", u"\uFFFF\uFFFF"},
        // The lead byte promises three bytes; the second is not a continuation byte. The sequence
        // still takes three bytes, as the count does.
        {"bad continuation", "\xE2(\xA1!", u"\uFFFF!"},
        // A lead byte at the very end: only the bytes that are there are taken.
        {"truncated at the end", "ab\xE2\x82", u"ab\uFFFF"},
        {"lone lead at the end", "ab\xF0", u"ab\uFFFF"},
        // Several bytes whose 16-bit result is 0 (overlong 0, U+10000, a five-byte form) would end
        // the zero-terminated result early.
        {"overlong zero", "a\xC0\x80" "b", u"a\uFFFFb"},
        {"U+10000", "\xF0\x90\x80\x80", u"\uFFFF"},
        {"five-byte form", "\xF8\x88\x80\x80\x80", u"\uFFFF"},
        {"empty", "", u""},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string units = convert(c.bytes);
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(ge_utf8_strlen(c.bytes.data(), static_cast<int>(c.bytes.size())), static_cast<long>(c.units.size()));

        std::u16string reused = u"left over";
        geUTF8ToUTF16(c.bytes.data(), c.bytes.size(), reused);
        EXPECT_EQ(reused, c.units);
    }
}

TEST(GEUnicodeTest, FiveByteFormIsDecodedAndCutTo16Bits)
{
    // F8 88 80 80 81 decodes to 0x200001.
    std::u16string units = convert("\xF8\x88\x80\x80\x81");
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0], char16_t(0x0001));
}

TEST(GEUnicodeTest, NeverReadsPastTheGivenLength)
{
    // Bytes beyond the length hold what would complete the sequences; none may be used.
    const std::string bytes = "x\xE2\x82\xAC\xE2\x82\xAC";
    for (int length = 0; length <= static_cast<int>(bytes.size()); length++) {
        SCOPED_TRACE(length);
        // A copy of exactly length bytes on the heap: AddressSanitizer catches any read past it.
        std::unique_ptr<char[]> exact(new char[static_cast<size_t>(length)]);
        std::copy(bytes.begin(), bytes.begin() + length, exact.get());
        int size = -1;
        std::unique_ptr<char16_t[]> units(ge_utf8_to_utf16(exact.get(), length, &size));
        EXPECT_EQ(size, ge_utf8_strlen(exact.get(), length));
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units[size], 0);
    }
    // Length -1 stops at the terminating 0, even inside a promised sequence.
    EXPECT_EQ(ge_utf8_strlen("ab\xE2", -1), 3);
    int size = 0;
    std::unique_ptr<char16_t[]> units(ge_utf8_to_utf16("ab\xE2", -1, &size));
    EXPECT_EQ(std::u16string(units.get()), u"ab\uFFFF");
}

TEST(GEUnicodeTest, NullTextsAreEmpty)
{
    int size = 7;
    EXPECT_EQ(ge_utf8_to_utf16(nullptr, -1, &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ge_utf8_strlen(nullptr, -1), 0);
    EXPECT_EQ(ge_wcslen(nullptr), 0);
    EXPECT_TRUE(ge_utf16_vec_from_utf16_str(nullptr).empty());
}

TEST(GEUnicodeTest, WhiteSpaceTrimAndSearch)
{
    for (char16_t unit : {u'\t', u'\n', u'\r', u' ', u'\u0085', u'\u00A0', u'\u1680', u'\u2000', u'\u200A',
                          u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000'}) {
        SCOPED_TRACE(int(unit));
        EXPECT_TRUE(isspace_unicode(unit));
    }
    for (char16_t unit : {u'a', u'\u0008', u'\u000E', u'\u200B', u'\u1FFF', u'\uFFFF', char16_t(0)})
        EXPECT_FALSE(isspace_unicode(unit)) << int(unit);

    std::vector<char16_t> text = ge_utf16_vec_from_utf16_str(u"ab c \u3000\n ");
    EXPECT_EQ(ge_wcslen(u"ab c \u3000\n "), 8);
    ge_utf8_trim_ws(&text);
    EXPECT_EQ(std::u16string(text.begin(), text.end()), u"ab c");

    std::vector<char16_t> blanks = {u' ', u' '};
    ge_utf8_trim_ws(&blanks);
    EXPECT_TRUE(blanks.empty());

    EXPECT_EQ(ge_utf8_find_last_not_char({u'a', u' ', u' '}, u' '), 0);
    EXPECT_EQ(ge_utf8_find_last_not_char({u' ', u'\n', u' '}, u' '), 1);
    EXPECT_EQ(ge_utf8_find_last_not_char({u' ', u' '}, u' '), -1);
    EXPECT_EQ(ge_utf8_find_last_not_char({}, u' '), -1);
}
