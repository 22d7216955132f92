/*
 * Checks the geometry helpers: the string parsers for points, sizes and rects, point and rect
 * arithmetic and comparisons, the scalar helpers, line and segment intersection, and affine
 * transforms. Most tests loop over a table of inputs and expected results under SCOPED_TRACE, so a
 * failure names its case. Results that are exactly representable as floats are compared exactly,
 * while results that pass through trigonometry or inversion are compared within a tolerance. The
 * parser tables list the accepted forms and also many rejected ones, which must read as all zeros
 * rather than as partial values. The tests share no state with one another.
 */
#include "engine/base/GEGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

#include <gtest/gtest.h>

using namespace ge;

namespace {

// One parser input with its expected pair. The same table feeds the point and size parsers, so
// both must accept the same grammar.
struct PointCase {
    const char* text;
    float x;
    float y;
};

TEST(GEGeometryParsers, PointAndSizeFromString)
{
    // A valid input is one brace pair holding exactly two non-empty comma-separated pieces, found
    // anywhere in the text. An extra comma, an empty piece, or a nested, missing or out-of-order
    // brace zeroes both values, so "{1,}" gives (0,0), not (1,0).
    const PointCase cases[] = {
        {"{3,4}", 3, 4},
        {"{3.5, -2}", 3.5f, -2},
        {"abc{1,2}xyz", 1, 2},
        {"{ 7 ,\t8}", 7, 8}, // leading spaces allowed, trailing text of a piece ignored
        {"{1x,2y}", 1, 2},
        {"{a,b}", 0, 0},     // non-empty but unreadable pieces read as 0
        {"{0x10,-1e2}", 16, -100},
        {"{1,2,3}", 0, 0},
        {"{1,}", 0, 0},
        {"{,2}", 0, 0},
        {"{,}", 0, 0},
        {"{}", 0, 0},
        {"1,2", 0, 0},
        {"{1,{2}}", 0, 0},
        {"}{1,2}", 0, 0},
        {"{1,2", 0, 0},
        {"", 0, 0},
        {"{1,2}{5,6}", 1, 2}, // only the first pair counts
        // Out of float range saturates instead of becoming infinite; NaN reads as 0.
        {"{1e999,-1e999}", FLT_MAX, -FLT_MAX},
        {"{1e39,-1e39}", FLT_MAX, -FLT_MAX},
        {"{inf,-infinity}", FLT_MAX, -FLT_MAX},
        {"{nan,2}", 0, 2},
    };
    // Each case is parsed three times (as a point from char*, as a size, and as a point from
    // std::string), so every overload must agree on every input.
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.text);
        GEPoint point = GEPointFromString(c.text);
        // Exact equality is valid because every expected value (3.5, -2, 16, -100, FLT_MAX and so
        // on) is exactly representable as a float.
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
        GESize size = GESizeFromString(c.text);
        EXPECT_EQ(size.width, c.x);
        EXPECT_EQ(size.height, c.y);
        GEPoint fromString = GEPointFromString(std::string(c.text));
        EXPECT_EQ(fromString.x, c.x);
        EXPECT_EQ(fromString.y, c.y);
    }
    // The cast selects the const char* overload, which must map a null pointer to the zero point
    // and the zero size.
    EXPECT_TRUE(GEPointFromString(static_cast<const char*>(nullptr)).equals(GEPointZero));
    EXPECT_TRUE(GESizeFromString(static_cast<const char*>(nullptr)).equals(GESizeZero));
}

// One rect parser input with the four components expected from it.
struct RectCase {
    const char* text;
    float x, y, width, height;
};

TEST(GEGeometryParsers, RectFromString)
{
    // A rect is an outer brace around two point pairs joined by a comma. Text before the first "{"
    // and after the outer closing brace is ignored, as the "junk...tail" and trailing "}" cases
    // show, but a "}" before the first "{" rejects the whole input.
    const RectCase cases[] = {
        {"{{1,2},{3,4}}", 1, 2, 3, 4},
        {"{{0,0},{64,32}}", 0, 0, 64, 32},
        {"junk{{-1.5, 2},{ 3,-4}}tail", -1.5f, 2, 3, -4},
        {"{{1,2},{3,4}", 0, 0, 0, 0},   // only two closing braces
        {"{{1,2}{3,4}}", 0, 0, 0, 0},   // no comma between the pairs
        {"{{1,2},{3}}", 0, 0, 0, 0},
        {"{{1,2,3},{3,4}}", 0, 0, 0, 0},
        {"{{1,2},{3,4,5}}", 0, 0, 0, 0},
        {"{{,2},{3,4}}", 0, 0, 0, 0},
        {"{1,2},{3,4}}", 0, 0, 0, 0},
        {"}}}{{1,2},{3,4}}", 0, 0, 0, 0}, // third "}" before the first "{"
        {"{{1,2},{3,4}}}", 1, 2, 3, 4},
        {"{{1e999,0},{0,-1e999}}", FLT_MAX, 0, 0, -FLT_MAX},
        {"", 0, 0, 0, 0},
        {"{}}}", 0, 0, 0, 0},
    };
    // Any malformed case must give all four components as 0, not just the component whose piece
    // was bad.
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.text);
        GERect rect = GERectFromString(c.text);
        EXPECT_EQ(rect.origin.x, c.x);
        EXPECT_EQ(rect.origin.y, c.y);
        EXPECT_EQ(rect.size.width, c.width);
        EXPECT_EQ(rect.size.height, c.height);
    }
    // A null pointer parses to GERectZero rather than being dereferenced.
    EXPECT_TRUE(GERectFromString(static_cast<const char*>(nullptr)).equals(GERectZero));
}

// Two points copied byte for byte must read back as four consecutive floats in x, y order, with no
// padding between or inside them.
TEST(GEGeometryPoint, LayoutIsTwoPackedFloats)
{
    GEPoint points[2] = {GEPoint(1, 2), GEPoint(3, 4)};
    float raw[4];
    // memcpy reads the objects' bytes as floats without breaking aliasing rules; raw is sized for
    // exactly two points.
    std::memcpy(raw, points, sizeof(points));
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[1], 2);
    EXPECT_EQ(raw[2], 3);
    EXPECT_EQ(raw[3], 4);
}

// equals needs each component difference to be strictly below FLT_EPSILON, while fuzzyEquals takes
// a caller-given variance and includes the bound.
TEST(GEGeometryPoint, EqualsAndFuzzyEquals)
{
    struct Case {
        GEPoint a, b;
        bool equal;
    };
    // FLT_EPSILON is about 1.19e-7, so 1e-8 passes and 1e-6 fails on either axis, and a difference
    // of exactly FLT_EPSILON also fails.
    const Case cases[] = {
        {GEPoint(0, 0), GEPoint(1e-8f, 0), true},
        {GEPoint(0, 0), GEPoint(1e-6f, 0), false},
        {GEPoint(0, 0), GEPoint(0, 1e-6f), false},
        {GEPoint(0, 0), GEPoint(FLT_EPSILON, 0), false}, // the bound itself is not below epsilon
        {GEPoint(5, -5), GEPoint(5, -5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b.x << "," << c.b.y);
        // Both argument orders are checked to confirm the comparison is symmetric.
        EXPECT_EQ(c.a.equals(c.b), c.equal);
        EXPECT_EQ(c.b.equals(c.a), c.equal);
    }

    GEPoint origin(0, 0);
    // A difference of exactly 0.5 on both axes passes with variance 0.5, and 0.51 on a single axis
    // fails, in either direction.
    EXPECT_TRUE(origin.fuzzyEquals(GEPoint(0.5f, 0.5f), 0.5f)); // bounds included
    EXPECT_TRUE(origin.fuzzyEquals(GEPoint(-0.5f, -0.5f), 0.5f));
    EXPECT_FALSE(origin.fuzzyEquals(GEPoint(0.5f, 0.51f), 0.5f));
    EXPECT_FALSE(origin.fuzzyEquals(GEPoint(-0.51f, 0), 0.5f));

    // Sizes and rects use the same tolerance: a 1e-8 change still compares equal, and a change of
    // 0.001 does not.
    EXPECT_TRUE(GESize(1, 2).equals(GESize(1 + 1e-8f, 2)));
    EXPECT_FALSE(GESize(1, 2).equals(GESize(1, 2.001f)));
    EXPECT_TRUE(GERect(1, 2, 3, 4).equals(GERect(1, 2, 3, 4)));
    EXPECT_FALSE(GERect(1, 2, 3, 4).equals(GERect(1, 2, 3, 4.001f)));
}

TEST(GEGeometryPoint, ArithmeticAndRotation)
{
    // Traced: (1+3-0.5, 2+4-1) = (3.5, 5).
    GEPoint p = GEPoint(1, 2) + GEPoint(3, 4) - GEPoint(0.5f, 1);
    EXPECT_EQ(p.x, 3.5f);
    EXPECT_EQ(p.y, 5);
    // The operators evaluate left to right: (3.5,5)*2 = (7,10), then /4 = (1.75,2.5), which is
    // exact in float.
    p = p * 2 / 4;
    EXPECT_EQ(p.x, 1.75f);
    EXPECT_EQ(p.y, 2.5f);
    // setPoint overwrites both coordinates.
    p.setPoint(-1, 9);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 9);

    // A quarter turn about the origin takes (1,0) to (0,1). The float value of pi/2 is inexact, so
    // cos leaves a tiny x and a tolerance is needed.
    GEPoint rotated = GEPoint(1, 0).rotateByAngle(GEPointZero, std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(rotated.x, 0, 1e-6);
    EXPECT_NEAR(rotated.y, 1, 1e-6);
    // About a pivot other than the origin, counter-clockwise.
    rotated = GEPoint(3, 2).rotateByAngle(GEPoint(2, 2), std::numbers::pi_v<float>);
    // Relative to the pivot (2,2), the point (3,2) is (1,0). A half turn gives (-1,0), and adding
    // the pivot back gives (1,2).
    EXPECT_NEAR(rotated.x, 1, 1e-6);
    EXPECT_NEAR(rotated.y, 2, 1e-6);
}

// The rect spans x from 10 to 40 and y from 20 to 60. containsPoint includes all four edges.
TEST(GEGeometryRect, ContainsPointOnEdgesAndCorners)
{
    GERect rect(10, 20, 30, 40);
    struct Case {
        GEPoint point;
        bool inside;
    };
    // The corners, edge midpoints and centre are inside, and a point 0.01 past any edge is
    // outside.
    const Case cases[] = {
        {GEPoint(10, 20), true}, {GEPoint(40, 20), true}, {GEPoint(10, 60), true},
        {GEPoint(40, 60), true}, {GEPoint(25, 20), true}, {GEPoint(25, 60), true},
        {GEPoint(10, 40), true}, {GEPoint(40, 40), true}, {GEPoint(25, 40), true},
        {GEPoint(9.99f, 40), false}, {GEPoint(40.01f, 40), false},
        {GEPoint(25, 19.99f), false}, {GEPoint(25, 60.01f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(rect.containsPoint(c.point), c.inside);
    }
    // The mid values are origin plus half the size: 10+30/2 = 25 and 20+40/2 = 40.
    EXPECT_EQ(rect.getMinX(), 10);
    EXPECT_EQ(rect.getMidX(), 25);
    EXPECT_EQ(rect.getMaxX(), 40);
    EXPECT_EQ(rect.getMinY(), 20);
    EXPECT_EQ(rect.getMidY(), 40);
    EXPECT_EQ(rect.getMaxY(), 60);
}

// united normalises negative sizes before taking the bounding box.
TEST(GEGeometryRect, United)
{
    struct Case {
        GERect a, b, expected;
    };
    // (0,0,-2,-2) covers -2..0 on both axes, and together with 1..2 that gives origin -2 and size
    // 4. The first two cases swap the arguments to show the order doesn't matter. In the last
    // case, (3,3,-1,2) covers x 2..3 and y 3..5.
    const Case cases[] = {
        {GERect(0, 0, -2, -2), GERect(1, 1, 1, 1), GERect(-2, -2, 4, 4)},
        {GERect(1, 1, 1, 1), GERect(0, 0, -2, -2), GERect(-2, -2, 4, 4)},
        {GERect(0, 0, 1, 1), GERect(5, 5, 1, 1), GERect(0, 0, 6, 6)},
        {GERect(0, 0, 10, 10), GERect(2, 2, 1, 1), GERect(0, 0, 10, 10)},
        {GERect(3, 3, -1, 2), GERect(3, 3, 0, 0), GERect(2, 3, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.origin.x << "," << c.a.origin.y << " "
                                        << c.a.size.width << "x" << c.a.size.height);
        GERect united = c.a.united(c.b);
        // On failure, the message prints the computed rect, since equals alone gives only true or
        // false.
        EXPECT_TRUE(united.equals(c.expected))
            << united.origin.x << "," << united.origin.y << " " << united.size.width << "x"
            << united.size.height;
    }
}

// clampf accepts bounds in either order and includes both ends.
TEST(GEGeometryFunctions, Clampf)
{
    struct Case {
        float value, min, max, expected;
    };
    // With min 10 and max 0, the range is still 0..10: 5 stays 5, 15 becomes 10, and -1 becomes 0.
    // Equal bounds return that bound.
    const Case cases[] = {
        {5, 10, 0, 5}, {15, 10, 0, 10}, {-1, 0, 10, 0}, {-1, 10, 0, 0},
        {10, 0, 10, 10}, {0, 0, 10, 0}, {3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max);
        EXPECT_EQ(clampf(c.value, c.min, c.max), c.expected);
    }
}

TEST(GEGeometryFunctions, NextPowerOfTwo)
{
    // geNextPOT returns 0 for 0, keeps exact powers of two, and rounds other values up. Anything
    // above 2^31 has no 32-bit power of two above it and gives 0.
    const uint32_t cases[][2] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {1023, 1024}, {1024, 1024},
        {1025, 2048}, {0x80000000u, 0x80000000u}, {0x80000001u, 0}, // beyond 2^31 wraps to 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(geNextPOT(c[0]), c[1]);
    }
}

TEST(GEGeometryFunctions, DistanceLerpCompMult)
{
    // A 3-4-5 triangle: the differences are 3 and 4, so the distance is exactly 5.
    EXPECT_EQ(gepDistance(GEPoint(1, 1), GEPoint(4, 5)), 5);
    // lerp gives a+(b-a)*t: 0+10*0.5 = 5 and 10+10*0.5 = 15. At t = 1 it must land exactly on b.
    GEPoint half = gepLerp(GEPoint(0, 10), GEPoint(10, 20), 0.5f);
    EXPECT_EQ(half.x, 5);
    EXPECT_EQ(half.y, 15);
    GEPoint end = gepLerp(GEPoint(0, 10), GEPoint(10, 20), 1);
    EXPECT_EQ(end.x, 10);
    EXPECT_EQ(end.y, 20);
    // gepCompMult multiplies component by component: 2*4 = 8 and -3*5 = -15.
    GEPoint product = gepCompMult(GEPoint(2, -3), GEPoint(4, 5));
    EXPECT_EQ(product.x, 8);
    EXPECT_EQ(product.y, -15);
}

// S is the position along AB and T the position along CD, with 0 and 1 at the endpoints. Segments
// meet only when both lie in 0..1, while gepIntersectPoint gives the crossing of the infinite
// lines.
TEST(GEGeometryFunctions, LineAndSegmentIntersection)
{
    struct Case {
        const char* name;
        GEPoint A, B, C, D;
        bool lines;
        float S, T;       // checked when lines meet
        bool segments;
        GEPoint point;    // gepIntersectPoint
    };
    // The diagonals cross at (1,1), halfway along each, so S = T = 0.5. In the "beyond" case, AB
    // lies on the x axis and CD is the vertical line x=3, so S=3 (three AB lengths) and T=0.5. The
    // segments miss, yet the point (3,0) is still reported. When segments touch at an endpoint,
    // S=1 and T=0 count as meeting. Parallel or degenerate input gives the zero point.
    const Case cases[] = {
        {"crossing diagonals", GEPoint(0, 0), GEPoint(2, 2), GEPoint(0, 2), GEPoint(2, 0), true,
         0.5f, 0.5f, true, GEPoint(1, 1)},
        {"collinear", GEPoint(0, 0), GEPoint(1, 1), GEPoint(2, 2), GEPoint(3, 3), true, 0, 0, true,
         GEPoint(0, 0)},
        {"lines meet beyond the segments", GEPoint(0, 0), GEPoint(1, 0), GEPoint(3, -1),
         GEPoint(3, 1), true, 3, 0.5f, false, GEPoint(3, 0)},
        {"touching at an end point", GEPoint(0, 0), GEPoint(2, 0), GEPoint(2, 0), GEPoint(2, 5),
         true, 1, 0, true, GEPoint(2, 0)},
        {"parallel distinct", GEPoint(0, 0), GEPoint(1, 0), GEPoint(0, 1), GEPoint(1, 1), false, 0,
         0, false, GEPoint(0, 0)},
        {"degenerate first line", GEPoint(1, 1), GEPoint(1, 1), GEPoint(0, 0), GEPoint(2, 2), false,
         0, 0, false, GEPoint(0, 0)},
        {"degenerate second line", GEPoint(0, 0), GEPoint(2, 2), GEPoint(5, 5), GEPoint(5, 5),
         false, 0, 0, false, GEPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The -99 sentinels show whether the outputs were written. They are checked only when the
        // lines meet.
        float S = -99;
        float T = -99;
        EXPECT_EQ(gepLineIntersect(c.A, c.B, c.C, c.D, &S, &T), c.lines);
        if (c.lines) {
            // EXPECT_FLOAT_EQ allows a few ULPs, because S and T come from divisions.
            EXPECT_FLOAT_EQ(S, c.S);
            EXPECT_FLOAT_EQ(T, c.T);
        }
        EXPECT_EQ(gepSegmentIntersect(c.A, c.B, c.C, c.D), c.segments);
        // gepIntersectPoint runs for every case. Where the lines don't meet, it must return (0,0).
        GEPoint point = gepIntersectPoint(c.A, c.B, c.C, c.D);
        EXPECT_FLOAT_EQ(point.x, c.point.x);
        EXPECT_FLOAT_EQ(point.y, c.point.y);
    }

    // Degenerate lines leave the outputs alone; null outputs are allowed.
    float S = -99;
    float T = -99;
    // A first line with A equal to B is degenerate: the call returns false before writing S or T.
    EXPECT_FALSE(gepLineIntersect(GEPoint(1, 1), GEPoint(1, 1), GEPoint(0, 0), GEPoint(1, 0), &S, &T));
    EXPECT_EQ(S, -99);
    EXPECT_EQ(T, -99);
    // Null output pointers are allowed, and the result is still reported.
    EXPECT_TRUE(gepLineIntersect(GEPoint(0, 0), GEPoint(2, 2), GEPoint(0, 2), GEPoint(2, 0), nullptr,
                                 nullptr));
}

TEST(GEGeometryAffine, ApplyTranslateConcatInvert)
{
    // Scale by 2, then rotate 90 degrees counter-clockwise, then move by (10, 20).
    GEAffineTransform scale = __GEAffineTransformMake(2, 0, 0, 2, 0, 0);
    // The convention is x' = a*x + c*y + tx and y' = b*x + d*y + ty, so this matrix maps (x,y) to
    // (-y,x), a counter-clockwise quarter turn.
    GEAffineTransform rotate = __GEAffineTransformMake(0, 1, -1, 0, 0, 0);
    GEAffineTransform move = __GEAffineTransformMake(1, 0, 0, 1, 10, 20);
    // Concat(t1, t2) applies t1 first and then t2, so the order here is scale, rotate, move.
    GEAffineTransform combined = GEAffineTransformConcat(GEAffineTransformConcat(scale, rotate), move);

    // (1,0) scales to (2,0), rotates to (0,2), and moves to (10,22). Likewise, (0,1) goes to
    // (0,2), then (-2,0), then (8,20).
    GEPoint p = __GEPointApplyAffineTransform(GEPoint(1, 0), combined);
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 22);
    p = __GEPointApplyAffineTransform(GEPoint(0, 1), combined);
    EXPECT_FLOAT_EQ(p.x, 8);
    EXPECT_FLOAT_EQ(p.y, 20);

    // Order matters: moving first, then scaling, scales the move too.
    GEPoint other = __GEPointApplyAffineTransform(GEPoint(0, 0), GEAffineTransformConcat(move, scale));
    // The origin moves to (10,20) and is then doubled to (20,40).
    EXPECT_FLOAT_EQ(other.x, 20);
    EXPECT_FLOAT_EQ(other.y, 40);

    // Translate applies the translation before the transform.
    GEAffineTransform translated = GEAffineTransformTranslate(combined, 1, 0);
    // Translating by (1,0) adds 1 to the input x before the original transform, so (0,1) lands
    // where (1,1) did.
    GEPoint viaTranslate = __GEPointApplyAffineTransform(GEPoint(0, 1), translated);
    GEPoint direct = __GEPointApplyAffineTransform(GEPoint(1, 1), combined);
    EXPECT_FLOAT_EQ(viaTranslate.x, direct.x);
    EXPECT_FLOAT_EQ(viaTranslate.y, direct.y);

    // Inverse round trip.
    GEAffineTransform general = __GEAffineTransformMake(1.5f, 0.25f, -0.75f, 2, 33, -7);
    // The determinant is 1.5*2 - 0.25*(-0.75) = 3.1875, which is non-zero, so the inverse exists.
    GEAffineTransform inverse = GEAffineTransformInvert(general);
    const GEPoint samples[] = {GEPoint(0, 0), GEPoint(1, 2), GEPoint(-300, 450.5f)};
    for (const GEPoint& sample : samples) {
        SCOPED_TRACE(testing::Message() << sample.x << "," << sample.y);
        GEPoint back = __GEPointApplyAffineTransform(__GEPointApplyAffineTransform(sample, general),
                                                     inverse);
        // A loose tolerance covers float rounding at coordinates in the hundreds, such as (-300,
        // 450.5).
        EXPECT_NEAR(back.x, sample.x, 1e-3);
        EXPECT_NEAR(back.y, sample.y, 1e-3);
    }
    // Composing a transform with its inverse must give the identity in all six components, within
    // 1e-5.
    GEAffineTransform shouldBeIdentity = GEAffineTransformConcat(general, inverse);
    const float expected[6] = {1, 0, 0, 1, 0, 0};
    const float actual[6] = {shouldBeIdentity.a, shouldBeIdentity.b, shouldBeIdentity.c,
                             shouldBeIdentity.d, shouldBeIdentity.tx, shouldBeIdentity.ty};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "component " << i;

    // A singular transform inverts to non-finite values instead of failing.
    GEAffineTransform singular = GEAffineTransformInvert(__GEAffineTransformMake(1, 2, 2, 4, 0, 0));
    EXPECT_FALSE(std::isfinite(singular.a));

    // The identity has unit diagonal and zero shear and translation.
    GEAffineTransform identity = GEAffineTransformMakeIdentity();
    EXPECT_EQ(identity.a, 1);
    EXPECT_EQ(identity.b, 0);
    EXPECT_EQ(identity.c, 0);
    EXPECT_EQ(identity.d, 1);
    EXPECT_EQ(identity.tx, 0);
    EXPECT_EQ(identity.ty, 0);
}

TEST(GEGeometryAffine, ApplyRoundsDoubleResultOnce)
{
    // 16777216 + 1 is not a float, but 16777216 + 1 + 1 is: summing in float would lose both ones.
    GEAffineTransform t = __GEAffineTransformMake(1, 0, 1, 1, 1, 0);
    GEPoint p = __GEPointApplyAffineTransform(GEPoint(16777216.0f, 1), t);
    EXPECT_EQ(p.x, 16777218.0f);
}

TEST(GEGeometryAffine, CGAffineToGLLayout)
{
    // The 42 fill checks that CGAffineToGL writes all 16 elements.
    float m[16];
    std::fill(std::begin(m), std::end(m), 42.0f);
    CGAffineToGL(__GEAffineTransformMake(1, 2, 3, 4, 5, 6), m);
    // The output is a column-major 4x4 matrix: a,b in column 0, c,d in column 1, an identity z
    // column, and tx,ty in column 3.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << "element " << i;
}

} // namespace
