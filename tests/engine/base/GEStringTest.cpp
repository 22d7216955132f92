/*
 * Tests GEString number, bool and geometry conversions, printf-style formatting, creation from raw
 * bytes, equality and copying, and the output of GEPrettyPrinter over arrays and dictionaries. The
 * objects returned by create and its variants are never released in the tests. The fixture's
 * TearDown pops the current pool after each test instead. Several tables pin edge cases:
 * saturation on overflow, the exact strings that count as false, and the loose braces-and-commas
 * reading of points, sizes and rects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cfloat>
#include <climits>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GESet.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"

using namespace ge;

namespace {
class StringTest : public ::testing::Test {
protected:
    // Popping the current pool releases the objects the test created through create and its
    // variants.
    void TearDown() override { GEPoolManager::sharedPoolManager()->pop(); }
};
} // namespace

TEST_F(StringTest, NumberConversions)
{
    struct Case {
        const char* text;
        int intValue;
        unsigned int uintValue;
        double doubleValue;
    };
    // uintValue converts the int result, so -7 wraps to 4294967289, which is 2^32 - 7, and a
    // saturated INT_MIN wraps the same way. Integer reads stop at the ".", while doubleValue reads
    // the fraction.
    const Case cases[] = {
        {"", 0, 0, 0},
        {"42", 42, 42, 42},
        {"  -7", -7, 4294967289u, -7},
        {"12abc", 12, 12, 12},
        {"abc", 0, 0, 0},
        {"-1", -1, 4294967295u, -1},
        {"3.75", 3, 3, 3.75},
        {"+5", 5, 5, 5},
        // Out-of-range numbers saturate instead of being undefined.
        {"99999999999999999999", INT_MAX, static_cast<unsigned int>(INT_MAX), 99999999999999999999.0},
        {"-99999999999999999999", INT_MIN, static_cast<unsigned int>(INT_MIN), -99999999999999999999.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GEString string(c.text);
        EXPECT_EQ(string.intValue(), c.intValue);
        EXPECT_EQ(string.uintValue(), c.uintValue);
        EXPECT_DOUBLE_EQ(string.doubleValue(), c.doubleValue);
        // The float result must equal the double result narrowed to float.
        EXPECT_FLOAT_EQ(string.floatValue(), static_cast<float>(c.doubleValue));
    }
    // A double beyond float range saturates to the largest float, never infinity.
    EXPECT_EQ(GEString("1e300").floatValue(), FLT_MAX);
    EXPECT_EQ(GEString("-1e300").floatValue(), -FLT_MAX);
    EXPECT_TRUE(std::isfinite(GEString("1e999").doubleValue()));
}

TEST_F(StringTest, BoolValueIsFalseOnlyForEmptyZeroAndFalse)
{
    // The comparison is exact and case-sensitive, so "FALSE", "00" and " 0" are all true.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"0", false}, {"false", false}, {"FALSE", true}, {"False", true},
        {"1", true}, {"yes", true}, {"no", true}, {"00", true}, {" 0", true},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GEString(text).boolValue(), expected);
    }
}

TEST_F(StringTest, LooseGeometryReadersTakeTokensBetweenBracesAndCommas)
{
    // The GEString readers are looser than GEPointFromString: braces may be missing or doubled,
    // and any component that is absent reads as 0.
    EXPECT_EQ(GEString("{1.5,2}").pointValue().x, 1.5f);
    EXPECT_EQ(GEString("1.5,2").pointValue().y, 2.0f);
    EXPECT_EQ(GEString("{{1.5,2}}").pointValue().x, 1.5f);
    GEPoint single = GEString("7").pointValue();
    EXPECT_EQ(single.x, 7.0f);
    EXPECT_EQ(single.y, 0.0f);
    GEPoint empty = GEString("").pointValue();
    EXPECT_EQ(empty.x, 0.0f);

    GEString sizeText("{100,50}");
    GESize size = sizeText.sizeValue();
    EXPECT_EQ(size.width, 100.0f);
    EXPECT_EQ(size.height, 50.0f);
    // Reading a value leaves the string's text unchanged.
    EXPECT_STREQ(sizeText.getCString(), "{100,50}");

    GERect rect = GEString("{{1,2},{3,4}}").rectValue();
    EXPECT_EQ(rect.origin.x, 1.0f);
    EXPECT_EQ(rect.origin.y, 2.0f);
    EXPECT_EQ(rect.size.width, 3.0f);
    EXPECT_EQ(rect.size.height, 4.0f);
    // The numbers are taken in order as x, y, width and height, so a cut-off rect keeps the width
    // of 64 and gets a height of 0.
    GERect partial = GEString("{{0,0},{64").rectValue();
    EXPECT_EQ(partial.size.width, 64.0f);
    EXPECT_EQ(partial.size.height, 0.0f);
}

TEST_F(StringTest, FormattingIsCutAtTheWorkBufferSize)
{
    GEString* number = GEString::createWithFormat("%d", 42);
    EXPECT_STREQ(number->getCString(), "42");
    EXPECT_EQ(number->intValue(), 42);

    std::string longText(150000, 'x');
    GEString* cut = GEString::createWithFormat("%s", longText.c_str());
    // Text longer than the limit is truncated to exactly kMaxFormattedLength characters.
    EXPECT_EQ(cut->length(), GEString::kMaxFormattedLength);
    EXPECT_EQ(GEString::kMaxFormattedLength, 102399u);
}

TEST_F(StringTest, CreateWithDataStopsAtTheFirstNul)
{
    const unsigned char bytes[] = {'a', '\0', 'b'};
    // The byte count is an upper bound: a NUL inside it ends the string, and bytes with no
    // terminator are still read safely up to the count. Null data gives null.
    EXPECT_STREQ(GEString::createWithData(bytes, 3)->getCString(), "a");
    const unsigned char unterminated[] = {'a', 'b', 'c'};
    EXPECT_STREQ(GEString::createWithData(unterminated, 2)->getCString(), "ab");
    EXPECT_EQ(GEString::createWithData(nullptr, 3), nullptr);
}

TEST_F(StringTest, EqualityCopyAndCompare)
{
    GEString a("abc"), b("abc"), c("abd");
    GEInteger number(1);
    // isEqual compares content and is false for another class or for null. compare returns a
    // signed order in the style of strcmp.
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(&number));
    EXPECT_FALSE(a.isEqual(nullptr));
    EXPECT_EQ(a.compare("abc"), 0);
    EXPECT_LT(a.compare("abd"), 0);

    // copy returns a new object that the caller owns, with a count of 1 and not autoreleased, so
    // the caller must release it.
    GEObject* copy = a.copy();
    EXPECT_TRUE(copy->isEqual(&a));
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    copy->release();
}

TEST_F(StringTest, PrettyPrinterDumpsNestedContainers)
{
    // The variadic create ends its list with a null sentinel, cast so it is passed as a GEObject
    // pointer.
    GEArray* array = GEArray::create(GEString::create("a"), GEString::create("b"), static_cast<GEObject*>(nullptr));
    GEPrettyPrinter printer(0);
    array->acceptVisitor(printer);
    // Each container opens on a new line. Entries are indented one tab per level, array indexes
    // use two digits, and a nested container follows its "key: " one level deeper. The dictionary
    // here prints in insertion order.
    EXPECT_EQ(printer.getResult(), "\n<array>\n\t00: a\n\t01: b\n</array>");

    GEDictionary* dictionary = GEDictionary::create();
    dictionary->setObject(GEBool::create(true), "flag");
    dictionary->setObject(GEInteger::create(-3), "count");
    dictionary->setObject(array, "list");
    GEPrettyPrinter nested(0);
    dictionary->acceptVisitor(nested);
    EXPECT_EQ(nested.getResult(),
              "\n<dict>\n\tflag: true\n\tcount: -3\n\tlist: \n\t<array>\n\t\t00: a\n\t\t01: b\n\t</array>\n</dict>");
}

TEST_F(StringTest, PrettyPrinterSurvivesDeepNestingAndLongKeys)
{
    // Deep nesting and long keys used to overflow fixed work buffers.
    GEDictionary* root = GEDictionary::create();
    GEDictionary* current = root;
    // Longer than the old 1,000-byte key buffer.
    std::string longKey(1200, 'k');
    // The loop builds 100 nested dictionaries, each under the 1200-character key, so the leaf line
    // sits behind 100 tabs. The output holds every key, which makes it more than 120000 bytes.
    for (int i = 0; i < 100; i++) {
        GEDictionary* child = GEDictionary::create();
        current->setObject(child, longKey);
        current = child;
    }
    current->setObject(GEString::create("leaf"), "end");
    GEPrettyPrinter printer(0);
    root->acceptVisitor(printer);
    std::string result = printer.getResult();
    EXPECT_NE(result.find(std::string(100, '\t') + "end: leaf"), std::string::npos);
    EXPECT_GT(result.size(), 100u * 1200u);
}
