/*
 * Checks the integer, double and float parsers, and the functions that report how many characters
 * a parse consumes. The tables fix behaviour like atoi and atof on ordinary input. Out-of-range
 * values saturate instead of overflowing or becoming infinite, NaN reads as 0, and null input
 * gives 0 with length 0. The last test switches LC_NUMERIC to a locale that uses a comma as the
 * decimal separator, and shows the results stay the same.
 */
#include "engine/base/GENumberParsing.h"

#include <cfloat>
#include <clocale>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MachineProbes.h"

using namespace ge;

namespace {

TEST(GENumberParsing, IntFollowsAtoiAndSaturates)
{
    // The length counts the leading whitespace and sign, so "  \t\n-17xyz" reads four whitespace
    // characters plus "-17", which is 7.
    struct Case {
        const char* text;
        int32_t expected;
        // How much of the text is read.
        size_t length;
    };
    // A sign must be directly followed by a digit. Hex is not recognised, so "0x1F" stops after
    // the "0", and a decimal point ends the number.
    const Case cases[] = {
        {"42", 42, 2},
        {"  \t\n-17xyz", -17, 7},
        {"+8", 8, 2},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"+-3", 0, 0},
        {"- 3", 0, 0},
        {"3.99", 3, 1},
        {"0x1F", 0, 1},
        {"007", 7, 3},
        {"2147483647", INT32_MAX, 10},
        {"2147483648", INT32_MAX, 10},
        {"-2147483648", INT32_MIN, 11},
        {"-2147483649", INT32_MIN, 11},
        {"99999999999999999999999999999999", INT32_MAX, 32},
        {"-99999999999999999999999999999999", INT32_MIN, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(geParseInt(c.text), c.expected);
        EXPECT_EQ(geParsedIntLength(c.text), c.length);
    }
    EXPECT_EQ(geParseInt(nullptr), 0);
    EXPECT_EQ(geParsedIntLength(nullptr), 0u);
}

TEST(GENumberParsing, DoubleAndFloatFollowAtofAndSaturate)
{
    struct Case {
        const char* text;
        double asDouble;
        float asFloat;
        // How much of the text is read.
        size_t length;
    };
    // Values beyond the float range but within the double range stay exact as doubles and saturate
    // only as floats. Underflow reads as 0, and any NaN form, including one with a payload, reads
    // as 0 yet is counted as consumed.
    const Case cases[] = {
        {"1.5", 1.5, 1.5f, 3},
        {"  -2.25e2tail", -225.0, -225.0f, 9},
        {"+.5", 0.5, 0.5f, 3},
        {"0x1p4", 16.0, 16.0f, 5},
        {"", 0.0, 0.0f, 0},
        {"x1", 0.0, 0.0f, 0},
        {"1,5", 1.0, 1.0f, 1}, // the comma is never a decimal separator
        {"1e999", DBL_MAX, FLT_MAX, 5},
        {"-1e999", -DBL_MAX, -FLT_MAX, 6},
        {"1e300", 1e300, FLT_MAX, 5},
        {"-1e300", -1e300, -FLT_MAX, 6},
        {"inf", DBL_MAX, FLT_MAX, 3},
        {"-Infinity", -DBL_MAX, -FLT_MAX, 9},
        {"nan", 0.0, 0.0f, 3},
        {"-nan(123)", 0.0, 0.0f, 9},
        {"1e-999", 0.0, 0.0f, 6},
        {"3.4028235e38", 3.4028235e38, FLT_MAX, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(geParseDouble(c.text), c.asDouble);
        EXPECT_EQ(geParseFloat(c.text), c.asFloat);
        EXPECT_EQ(geParsedDoubleLength(c.text), c.length);
    }
    EXPECT_EQ(geParsedDoubleLength(nullptr), 0u);
    EXPECT_EQ(geParseDouble(nullptr), 0.0);
    EXPECT_EQ(geParseFloat(nullptr), 0.0f);
}

// Restores the C numeric locale even when an expectation fails.
class NumericLocaleGuard {
public:
    // Resets LC_NUMERIC to "C" so later tests in the process parse under the default locale. Being
    // a destructor, it runs even when an ASSERT returns early.
    ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, "C"); }
};

TEST(GENumberParsing, IgnoresProcessNumericLocale)
{
    const char* chosen = testsupport::commaDecimalLocale();
    // The test needs a locale whose decimal separator is a comma, and the requirement is checked
    // before any locale change.
    QUORVEL_REQUIRE_MACHINE(chosen, "a locale with a comma decimal separator (./test generates one)");
    NumericLocaleGuard guard;
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, chosen));
    SCOPED_TRACE(chosen);
    EXPECT_EQ(geParseDouble("1.5"), 1.5);
    EXPECT_EQ(geParseFloat("-0.25"), -0.25f);
    // Even under that locale, a comma ends the number instead of acting as a decimal point, and
    // this holds for integers and lengths as well.
    EXPECT_EQ(geParseDouble("1,5"), 1.0);
    EXPECT_EQ(geParseInt("12,5"), 12);
    EXPECT_EQ(geParsedDoubleLength("1,5"), 1u);
}

} // namespace
