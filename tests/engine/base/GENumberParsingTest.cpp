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
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"  \t\n-17xyz", -17},
        {"+8", 8},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"- 3", 0},
        {"3.99", 3},
        {"0x1F", 0},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(geParseInt(c.text), c.expected);
    }
    EXPECT_EQ(geParseInt(nullptr), 0);
}

TEST(GENumberParsing, DoubleAndFloatFollowAtofAndSaturate)
{
    struct Case {
        const char* text;
        double asDouble;
        float asFloat;
    };
    const Case cases[] = {
        {"1.5", 1.5, 1.5f},
        {"  -2.25e2tail", -225.0, -225.0f},
        {"+.5", 0.5, 0.5f},
        {"0x1p4", 16.0, 16.0f},
        {"", 0.0, 0.0f},
        {"x1", 0.0, 0.0f},
        {"1,5", 1.0, 1.0f}, // the comma is never a decimal separator
        {"1e999", DBL_MAX, FLT_MAX},
        {"-1e999", -DBL_MAX, -FLT_MAX},
        {"1e300", 1e300, FLT_MAX},
        {"-1e300", -1e300, -FLT_MAX},
        {"inf", DBL_MAX, FLT_MAX},
        {"-Infinity", -DBL_MAX, -FLT_MAX},
        {"nan", 0.0, 0.0f},
        {"-nan(123)", 0.0, 0.0f},
        {"1e-999", 0.0, 0.0f},
        {"3.4028235e38", 3.4028235e38, FLT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(geParseDouble(c.text), c.asDouble);
        EXPECT_EQ(geParseFloat(c.text), c.asFloat);
    }
    EXPECT_EQ(geParseDouble(nullptr), 0.0);
    EXPECT_EQ(geParseFloat(nullptr), 0.0f);
}

// Restores the C numeric locale even when an expectation fails.
class NumericLocaleGuard {
public:
    ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, "C"); }
};

TEST(GENumberParsing, IgnoresProcessNumericLocale)
{
    const char* chosen = testsupport::commaDecimalLocale();
    QUORVEL_REQUIRE_MACHINE(chosen, "a locale with a comma decimal separator (./test generates one)");
    NumericLocaleGuard guard;
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, chosen));
    SCOPED_TRACE(chosen);
    EXPECT_EQ(geParseDouble("1.5"), 1.5);
    EXPECT_EQ(geParseFloat("-0.25"), -0.25f);
    EXPECT_EQ(geParseDouble("1,5"), 1.0);
    EXPECT_EQ(geParseInt("12,5"), 12);
}

} // namespace
