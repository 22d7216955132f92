/*
 * Tests kmMat4 and the vector helpers on matrices stored as 16 floats in column-major order, the
 * order fromColumns fills. It checks multiplication, including an output that aliases its inputs,
 * and float and double inverses that refuse singular matrices without touching the output. It also
 * checks axis rotations, perspective and orthographic projections, look-at views, and the scalar
 * and vector helpers, each against hand-computed values.
 */
#include "engine/math/kmMat4.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/math/kmUtility.h"
#include "engine/math/kmVec.h"

namespace {

// Copies the values in order, column by column; kmMat4{} zeroes the elements that are not given.
kmMat4 fromColumns(std::initializer_list<float> values)
{
    kmMat4 m{};
    int i = 0;
    for (float v : values)
        m.mat[i++] = v;
    return m;
}

// Compares all 16 elements; a tolerance of 0 demands exact equality.
void expectMatrixNear(const kmMat4& actual, const kmMat4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.mat[i], expected.mat[i], tolerance) << "element " << i;
}

kmMat4 identity()
{
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

TEST(kmMat4, MultiplyIsColumnMajorAndWorksInPlace)
{
    // Translation by (1, 2, 3) times a scale by 2: scale first, then translate.
    kmMat4 translate;
    kmMat4Translation(&translate, 1, 2, 3);
    kmMat4 scale = fromColumns({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    kmMat4 product;
    EXPECT_EQ(kmMat4Multiply(&product, &translate, &scale), &product);
    // The diagonal is 2 and the translation stays (1, 2, 3) unscaled, because the scale is applied
    // to points first.
    expectMatrixNear(product, fromColumns({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}), 0);

    kmMat4 general = fromColumns({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    kmMat4 square;
    kmMat4Multiply(&square, &general, &general);
    // Row 0 of the square: (1 5 9 13) . each column.
    EXPECT_EQ(square.mat[0], 1 * 1 + 5 * 2 + 9 * 3 + 13 * 4);
    EXPECT_EQ(square.mat[12], 1 * 13 + 5 * 14 + 9 * 15 + 13 * 16);

    // out, a and b all the same matrix: the square of the matrix as it was.
    kmMat4 inPlace = general;
    // All three arguments alias one matrix, so the result must come from its original values.
    kmMat4Multiply(&inPlace, &inPlace, &inPlace);
    expectMatrixNear(inPlace, square, 0);

    // out the same as only one input.
    kmMat4 left = translate;
    kmMat4Multiply(&left, &left, &scale);
    expectMatrixNear(left, product, 0);
    kmMat4 right = scale;
    kmMat4Multiply(&right, &translate, &right);
    expectMatrixNear(right, product, 0);
}

TEST(kmMat4, InverseRoundTripsAndRejectsSingular)
{
    kmMat4 rotation;
    kmVec3 axis = {1, 2, 3};
    kmMat4RotationAxisAngle(&rotation, &axis, 0.7f);
    kmMat4 translation;
    kmMat4Translation(&translation, 5, -6, 7);
    kmMat4 rigid;
    // A translation times a rotation about an unnormalised axis: a general rigid transform.
    kmMat4Multiply(&rigid, &translation, &rotation);

    const kmMat4 cases[] = {
        identity(),
        rigid,
        // Needs row interchanges: zero on the leading diagonal.
        fromColumns({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 4, 0}),
        fromColumns({4, -2, 1, 0.5f, 3, 6, -4, 2, 2, 1, 8, -1, 1, 0, 3, 5}),
    };
    // Each case must give the identity when multiplied by its inverse on either side, within 1e-5.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(testing::Message() << "matrix " << i);
        kmMat4 inverse;
        ASSERT_EQ(kmMat4Inverse(&inverse, &cases[i]), &inverse);
        kmMat4 product;
        expectMatrixNear(*kmMat4Multiply(&product, &cases[i], &inverse), identity(), 1e-5f);
        expectMatrixNear(*kmMat4Multiply(&product, &inverse, &cases[i]), identity(), 1e-5f);

        // The double-precision inverse: the same elimination, exact to far below float's error.
        double in[16];
        double out[16];
        std::copy(std::begin(cases[i].mat), std::end(cases[i].mat), in);
        ASSERT_TRUE(kmMat4InverseDouble(out, in));
        // Multiplies input by output in double, reading column-major: element (row, column) sums
        // in[4k + row] times out[4column + k], and must match the identity within 1e-12.
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k)
                    sum += in[4 * k + row] * out[4 * column + k];
                EXPECT_NEAR(sum, row == column ? 1.0 : 0.0, 1e-12) << "row " << row << " column " << column;
            }
        }
    }

    // Each of these has no inverse; the all-zero matrix and the NaN diagonal are also refused.
    const kmMat4 singular[] = {
        // A zero row (row 2).
        fromColumns({1, 2, 0, 4, 5, 6, 0, 8, 9, 10, 0, 12, 13, 14, 0, 16}),
        // A zero column.
        fromColumns({1, 2, 3, 4, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 16}),
        // Two equal columns.
        fromColumns({1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 0, 1}),
        kmMat4{},
        fromColumns({NAN, 0, 0, 0, 0, NAN, 0, 0, 0, 0, NAN, 0, 0, 0, 0, NAN}),
    };
    for (size_t i = 0; i < sizeof(singular) / sizeof(singular[0]); ++i) {
        SCOPED_TRACE(testing::Message() << "singular " << i);
        kmMat4 out;
        // Pre-filled with 42 so that any write by a refused inversion shows up.
        std::fill(std::begin(out.mat), std::end(out.mat), 42.0f);
        EXPECT_EQ(kmMat4Inverse(&out, &singular[i]), nullptr);
        for (float v : out.mat)
            EXPECT_EQ(v, 42.0f); // untouched

        double in[16];
        double outDouble[16];
        std::copy(std::begin(singular[i].mat), std::end(singular[i].mat), in);
        std::fill(std::begin(outDouble), std::end(outDouble), 42.0);
        EXPECT_FALSE(kmMat4InverseDouble(outDouble, in));
        for (double v : outDouble)
            EXPECT_EQ(v, 42.0);
    }
}

TEST(kmMat4, RotationAboutAxes)
{
    struct Case {
        kmVec3 axis;
        kmVec3 input;
        kmVec3 expected;
    };
    // Quarter turns, counter-clockwise seen from the positive end of the axis; the axis need not
    // be of unit length.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 5}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 2, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis.x << "," << c.axis.y << "," << c.axis.z);
        kmMat4 rotation;
        kmMat4RotationAxisAngle(&rotation, &c.axis, kmDegreesToRadians(90));
        kmVec3 out;
        kmVec3TransformCoord(&out, &c.input, &rotation);
        // 90 x 0.017453 falls short of a quarter turn by about 2.6e-5 radians.
        EXPECT_NEAR(out.x, c.expected.x, 1e-4);
        EXPECT_NEAR(out.y, c.expected.y, 1e-4);
        EXPECT_NEAR(out.z, c.expected.z, 1e-4);
    }
}

TEST(kmMat4, PerspectiveProjection)
{
    kmMat4 out;
    // The 60 degree field of view gives a 30 degree half angle, converted with the same factor
    // 0.017453 as kmDegreesToRadians. The cotangent is computed in double and rounded to float,
    // and the checks require exact equality with it.
    ASSERT_EQ(kmMat4PerspectiveProjection(&out, 60, 1136.0f / 640.0f, 0.1f, 1000), &out);
    const float r = 30 * 0.017453f;
    const float cot = static_cast<float>(std::cos(static_cast<double>(r)) / std::sin(static_cast<double>(r)));
    EXPECT_EQ(out.mat[5], cot);
    // Divided by the aspect ratio 1136 / 640 = 1.775.
    EXPECT_EQ(out.mat[0], cot / (1136.0f / 640.0f));
    EXPECT_EQ(out.mat[11], -1);
    EXPECT_EQ(out.mat[15], 0);
    // The depth terms are derived from near 0.1 and far 1000, e.g. element 10 is -(1000.1 /
    // 999.9).
    EXPECT_FLOAT_EQ(out.mat[10], -(1000 + 0.1f) / (1000 - 0.1f));
    EXPECT_FLOAT_EQ(out.mat[14], -2 * 0.1f * 1000 / (1000 - 0.1f));
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13})
        EXPECT_EQ(out.mat[i], 0) << "element " << i;

    // Degenerate projections are refused and leave the output alone.
    struct Degenerate {
        float fovY, aspect, zNear, zFar;
    };
    // Near equal to far, zero aspect and zero field of view each make the projection degenerate.
    const Degenerate degenerate[] = {{60, 1.5f, 10, 10}, {60, 0, 0.1f, 100}, {0, 1.5f, 0.1f, 100}};
    for (const Degenerate& d : degenerate) {
        SCOPED_TRACE(testing::Message() << d.fovY << " " << d.aspect << " " << d.zNear << " " << d.zFar);
        kmMat4 untouched;
        std::fill(std::begin(untouched.mat), std::end(untouched.mat), 7.0f);
        EXPECT_EQ(kmMat4PerspectiveProjection(&untouched, d.fovY, d.aspect, d.zNear, d.zFar), nullptr);
        EXPECT_EQ(untouched.mat[0], 7.0f);
        EXPECT_EQ(untouched.mat[15], 7.0f);
    }
}

TEST(kmMat4, OrthographicProjectionMapsTheBoxToClipSpace)
{
    kmMat4 ortho;
    // The box spans x 0..480, y 0..320 and z -1024..1024. The z axis is flipped, so z = 1024 maps
    // to -1 and z = -1024 maps to +1, as the cases below show.
    kmMat4OrthographicProjection(&ortho, 0, 480, 0, 320, -1024, 1024);
    struct Case {
        kmVec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {-1, -1, 0}},
        {{480, 320, 0}, {1, 1, 0}},
        {{240, 160, 1024}, {0, 0, -1}},
        {{240, 160, -1024}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        kmVec3 out;
        kmVec3TransformCoord(&out, &c.in, &ortho);
        EXPECT_NEAR(out.x, c.out.x, 1e-6);
        EXPECT_NEAR(out.y, c.out.y, 1e-6);
        EXPECT_NEAR(out.z, c.out.z, 1e-6);
    }
    EXPECT_EQ(ortho.mat[15], 1);
    EXPECT_EQ(ortho.mat[3], 0);
}

TEST(kmMat4, LookAtMovesTheEyeToTheOriginLookingDownMinusZ)
{
    // The director's usual camera: eye above the screen centre, looking at it, y up.
    kmVec3 eye = {240, 160, 277.128f};
    kmVec3 centre = {240, 160, 0};
    kmVec3 up = {0, 1, 0};
    kmMat4 view;
    ASSERT_EQ(kmMat4LookAt(&view, &eye, &centre, &up), &view);
    // The eye looks straight down -z with y up, so the view has no rotation and is just a
    // translation by minus the eye.
    expectMatrixNear(view, fromColumns({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -240, -160, -277.128f, 1}),
                     1e-4f);

    // Looking along +x from the origin: the target ends up on the -z axis.
    kmVec3 origin = {0, 0, 0};
    kmVec3 alongX = {10, 0, 0};
    // The target is 10 away along +x, so it lands at (0, 0, -10), and a point straight up stays at
    // y = 3.
    kmMat4LookAt(&view, &origin, &alongX, &up);
    kmVec3 seen;
    kmVec3TransformCoord(&seen, &alongX, &view);
    EXPECT_NEAR(seen.x, 0, 1e-5);
    EXPECT_NEAR(seen.y, 0, 1e-5);
    EXPECT_NEAR(seen.z, -10, 1e-5);
    kmVec3 upPoint = {0, 3, 0};
    kmVec3TransformCoord(&seen, &upPoint, &view);
    EXPECT_NEAR(seen.y, 3, 1e-5);
}

TEST(kmMat4, ScalarAndVectorHelpers)
{
    EXPECT_EQ(kmSQR(-3), 9);
    EXPECT_EQ(kmDegreesToRadians(180), 180 * 0.017453f); // the fixed factor, not pi / 180
    EXPECT_NE(kmDegreesToRadians(180), std::numbers::pi_v<float>);

    kmVec3 a;
    kmVec3Fill(&a, 3, 4, 12);
    // 9 + 16 + 144 = 169, whose square root is 13.
    EXPECT_EQ(kmVec3Length(&a), 13);
    kmVec3 n;
    kmVec3Normalize(&n, &a);
    EXPECT_FLOAT_EQ(n.x, 3.0f / 13);
    EXPECT_FLOAT_EQ(n.z, 12.0f / 13);

    kmVec3 x = {1, 0, 0};
    kmVec3 y = {0, 1, 0};
    kmVec3 cross;
    kmVec3Cross(&cross, &x, &y);
    EXPECT_EQ(cross.x, 0);
    EXPECT_EQ(cross.y, 0);
    EXPECT_EQ(cross.z, 1);
    // Computed correctly even though the output is also the first input.
    kmVec3Cross(&x, &x, &y); // output aliasing an input
    EXPECT_EQ(x.z, 1);
    EXPECT_EQ(x.x, 0);

    kmVec3 difference;
    // (3, 4, 12) minus (0, 1, 0) leaves y = 3.
    kmVec3Subtract(&difference, &a, &y);
    EXPECT_EQ(difference.y, 3);
    kmVec3 copy;
    EXPECT_EQ(kmVec3Assign(&copy, &a), &copy);
    EXPECT_EQ(copy.z, 12);

    kmMat4 translate;
    kmMat4Translation(&translate, 1, 2, 3);
    kmVec4 point;
    kmVec4Fill(&point, 1, 1, 1, 1);
    kmVec4 direction;
    kmVec4Fill(&direction, 1, 1, 1, 0);
    kmVec4Transform(&point, &point, &translate);
    kmVec4Transform(&direction, &direction, &translate);
    EXPECT_EQ(point.x, 2);
    EXPECT_EQ(point.y, 3);
    EXPECT_EQ(point.z, 4);
    EXPECT_EQ(point.w, 1);
    EXPECT_EQ(direction.x, 1); // w = 0: translation does not apply
    EXPECT_EQ(direction.w, 0);

    // TransformCoord divides by w.
    kmMat4 halve = fromColumns({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2});
    kmVec3 v = {4, 6, 8};
    kmVec3TransformCoord(&v, &v, &halve);
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v.y, 3);
    EXPECT_EQ(v.z, 4);
}

} // namespace
