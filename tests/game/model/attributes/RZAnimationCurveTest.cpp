/*
 * Checks RZAnimationCurve in four ways: evaluating cubic segments between keys at a given time,
 * reading keys and a preset from a dictionary of point texts, tolerating malformed dictionaries,
 * and writing the dictionary back. Each key comes from two consecutive texts in "points": the
 * first gives time and value, the second the in- and out-handles. Keys are written back in the
 * same form. The fixture pops the shared pool manager after every test.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "game/model/attributes/RZAnimationCurve.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::array;
using modeltest::dict;
using modeltest::text;

namespace {

class RZAnimationCurveTest : public ::testing::Test {
protected:
    void TearDown() override { GEPoolManager::sharedPoolManager()->pop(); }
};

// Adds the keys in the given order; the unordered case in the first test expects evaluation to
// follow that order rather than time.
RZAnimationCurve makeCurve(std::initializer_list<RZAnimationCurve::Key> keys)
{
    RZAnimationCurve curve;
    for (const auto& key : keys)
        curve.addKey(key);
    return curve;
}

TEST_F(RZAnimationCurveTest, EvaluatesCubicSegmentsBetweenKeys)
{
    // Key fields: in-handle, time, value, out-handle.
    struct Case {
        const char* name;
        std::vector<RZAnimationCurve::Key> keys;
        float t;
        float expected;
    };
    // Each segment acts as a cubic Bezier over the control values value, out-handle, next
    // in-handle, next value. At 0.5 the line gives 0.375*10 + 0.125*10 = 5, bump gives 0.375*10 +
    // 0.375*10 = 7.5, and repeated at 1.5 uses 5, 5, 0, 0 for 0.125*5 + 0.375*5 = 2.5.
    const std::vector<RZAnimationCurve::Key> line = {{0, 0, 0, 0}, {10, 1, 10, 10}};
    const std::vector<RZAnimationCurve::Key> bump = {{0, 0, 0, 10}, {10, 1, 0, 0}};
    // Two keys share time 1: the later one (value 5) starts the next segment.
    const std::vector<RZAnimationCurve::Key> repeated = {{1, 0, 1, 1}, {2, 1, 2, 2}, {5, 1, 5, 5}, {0, 2, 0, 0}};
    // The expectations treat the first added key (time 1, value 3) as first and the second (time
    // 0, value 7) as last, so 0.5 yields 3 and 5 yields 7.
    const std::vector<RZAnimationCurve::Key> unordered = {{3, 1, 3, 3}, {7, 0, 7, 7}};
    // Times at the ends of the float range: the segment is still evaluated in the middle.
    const std::vector<RZAnimationCurve::Key> wide = {{0, -3e38f, 0, 0}, {10, 3e38f, 10, 10}};
    // For the wide keys, the 6e38 span between the key times exceeds the largest float, yet the
    // expected value is still the midpoint 5. With no keys the value is 0, and a single key gives
    // its value on both sides.
    const Case cases[] = {
        {"no keys", {}, 0.5f, 0.0f},
        {"one key, before it", {{0, 0.3f, 4, 0}}, -10.0f, 4.0f},
        {"one key, after it", {{0, 0.3f, 4, 0}}, 10.0f, 4.0f},
        {"middle of a line", line, 0.5f, 5.0f},
        {"first key", line, 0.0f, 0.0f},
        {"before the first key", line, -1.0f, 0.0f},
        {"last key", line, 1.0f, 10.0f},
        {"after the last key", line, 2.0f, 10.0f},
        {"handles are absolute values", bump, 0.5f, 7.5f},
        {"equal times take the later key", repeated, 1.0f, 5.0f},
        {"inside the segment after equal times", repeated, 1.5f, 2.5f},
        {"unordered keys, before the first", unordered, 0.5f, 3.0f},
        {"unordered keys, after both", unordered, 5.0f, 7.0f},
        {"extreme key times", wide, 0.0f, 5.0f},
        {"infinite time after", line, INFINITY, 10.0f},
        {"infinite time before", line, -INFINITY, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RZAnimationCurve curve;
        for (const auto& key : c.keys)
            curve.addKey(key);
        float value = curve.value(c.t);
        // Every case, including infinite times, must give a finite number before it is compared
        // within 1e-5.
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NEAR(value, c.expected, 1e-5f);
    }
}

TEST_F(RZAnimationCurveTest, ReadsKeysFromPairsOfPointTexts)
{
    RZAnimationCurve curve;
    // The four texts make two keys; the second pair sets key 1 to time 1, value 10 and both
    // handles 10, so the curve matches the line case and is 5 at 0.5.
    curve.initWithDictionary(dict({{"points", array({text("{0,0}"), text("{0,0}"), text("{1,10}"), text("{10,10}")})},
                                   {"preset", text("2")}}));
    ASSERT_EQ(curve.keyCount(), 2u);
    EXPECT_EQ(curve.keyAtIndex(1).time, 1.0f);
    EXPECT_EQ(curve.keyAtIndex(1).value, 10.0f);
    EXPECT_EQ(curve.keyAtIndex(1).inHandle, 10.0f);
    EXPECT_EQ(curve.keyAtIndex(1).outHandle, 10.0f);
    EXPECT_EQ(curve.preset(), 2);
    EXPECT_FLOAT_EQ(curve.value(0.5f), 5.0f);
}

TEST_F(RZAnimationCurveTest, MalformedCurveDictionaries)
{
    struct Case {
        const char* name;
        GEDictionary* dictionary;
        unsigned int keys;
        int preset;
    };
    // An odd final element is dropped, so three texts yield one key and one text none. A "points"
    // of the wrong type yields no keys but still lets "preset" be read, and a non-text preset
    // reads as 0.
    const Case cases[] = {
        {"empty dictionary: no keys, preset 0", dict({}), 0, 0},
        {"odd last element is ignored", dict({{"points", array({text("{1,2}"), text("{0,0}"), text("{3,4}")})}}), 1, 0},
        {"one element makes no key", dict({{"points", array({text("{1,2}")})}}), 0, 0},
        {"points as text", dict({{"points", text("{1,2}")}, {"preset", text("5")}}), 0, 5},
        {"points as dictionary", dict({{"points", dict({{"a", text("{1,2}")}})}}), 0, 0},
        {"preset as array", dict({{"preset", array({text("5")})}}), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RZAnimationCurve curve;
        curve.initWithDictionary(c.dictionary);
        EXPECT_EQ(curve.keyCount(), c.keys);
        EXPECT_EQ(curve.preset(), c.preset);
    }
}

TEST_F(RZAnimationCurveTest, PointElementsOfAnotherTypeReadAsZero)
{
    RZAnimationCurve curve;
    // The dictionary and the array elements each read as zeros: key 0 is time 0, value 0 with
    // handles from "{1,2}", and key 1 takes time 3 from "{3,4}" with zero handles.
    curve.initWithDictionary(
        dict({{"points", array({dict({}), text("{1,2}"), text("{3,4}"), array({text("{5,6}")})})}}));
    ASSERT_EQ(curve.keyCount(), 2u);
    EXPECT_EQ(curve.keyAtIndex(0).time, 0.0f);
    EXPECT_EQ(curve.keyAtIndex(0).value, 0.0f);
    EXPECT_EQ(curve.keyAtIndex(0).inHandle, 1.0f);
    EXPECT_EQ(curve.keyAtIndex(0).outHandle, 2.0f);
    EXPECT_EQ(curve.keyAtIndex(1).time, 3.0f);
    EXPECT_EQ(curve.keyAtIndex(1).inHandle, 0.0f);
    EXPECT_EQ(curve.keyAtIndex(1).outHandle, 0.0f);
}

TEST_F(RZAnimationCurveTest, WritesItsDictionaryBack)
{
    // The key is in-handle 0.5, time 0.25, value 1, out-handle 1.5; points are written as
    // time,value then in,out, with three decimals.
    RZAnimationCurve curve = makeCurve({{0.5f, 0.25f, 1.0f, 1.5f}});
    GEDictionary* written = curve.getDictionary();
    GEArray* points = written->arrayForKey("points");
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 2u);
    EXPECT_EQ(static_cast<GEString*>(points->objectAtIndex(0))->m_sString, "{0.250,1.000}");
    EXPECT_EQ(static_cast<GEString*>(points->objectAtIndex(1))->m_sString, "{0.500,1.500}");
    // A curve read without "preset" writes back "0", not the constructor's 4.
    EXPECT_EQ(written->stringForKey("preset")->m_sString, "4");
    RZAnimationCurve read;
    read.initWithDictionary(dict({{"points", array({text("{0,1}"), text("{0,0}")})}}));
    EXPECT_EQ(read.getDictionary()->stringForKey("preset")->m_sString, "0");
}

} // namespace
