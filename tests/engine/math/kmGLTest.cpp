/*
 * Tests the kmGL matrix stacks for model-view, projection and texture: kmGLMatrixMode selects one,
 * translate, rotate, multiply, load-identity, push and pop change its top, and kmGLFreeAll
 * releases all three. Reading a top goes through getMatrix, which pre-fills the result with -1 so
 * that a mode kmGLGetMatrix ignores shows as every element left at -1. Matrices are column-major,
 * so elements 12, 13 and 14 hold the x, y and z translation.
 */
#include "engine/math/kmGL.h"

#include <gtest/gtest.h>

#include "engine/base/GEGeometry.h"
#include "engine/math/kmVec.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds a plain translation matrix to feed kmGLMultMatrix.
kmMat4 translation(float x, float y, float z)
{
    kmMat4 m;
    return *kmMat4Translation(&m, x, y, z);
}

kmMat4 getMatrix(kmGLEnum mode)
{
    kmMat4 m;
    std::fill(std::begin(m.mat), std::end(m.mat), -1.0f);
    kmGLGetMatrix(mode, &m);
    return m;
}

// Exact element-by-element comparison with the identity, with no tolerance.
bool isIdentity(const kmMat4& m)
{
    kmMat4 identity;
    kmMat4Identity(&identity);
    for (int i = 0; i < 16; ++i) {
        if (m.mat[i] != identity.mat[i])
            return false;
    }
    return true;
}

// Every test starts and ends with the stacks released, as after the GL state cache's invalidation.
class kmGLTest : public testing::Test {
protected:
    void SetUp() override { kmGLFreeAll(); }
    void TearDown() override { kmGLFreeAll(); }
};

TEST_F(kmGLTest, StacksStartWithIdentityAndModelViewCurrent)
{
    // Every stack starts with the identity before any call has touched it.
    for (kmGLEnum mode : {KM_GL_MODELVIEW, KM_GL_PROJECTION, KM_GL_TEXTURE}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(isIdentity(getMatrix(mode)));
    }
    kmGLTranslatef(1, 2, 3);
    // No mode was chosen, so the translation went to model-view, whose x translation is element
    // 12.
    EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[12], 1);
    EXPECT_TRUE(isIdentity(getMatrix(KM_GL_PROJECTION)));
}

TEST_F(kmGLTest, FreeAllStartsAfresh)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(5, 0, 0);
    kmGLPushMatrix();
    kmGLPushMatrix();
    kmGLFreeAll();

    EXPECT_TRUE(isIdentity(getMatrix(KM_GL_MODELVIEW)));
    EXPECT_TRUE(isIdentity(getMatrix(KM_GL_PROJECTION)));
    // Model-view is current again.
    kmGLTranslatef(0, 7, 0);
    EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[13], 7);
    EXPECT_TRUE(isIdentity(getMatrix(KM_GL_PROJECTION)));
}

TEST_F(kmGLTest, ModesSelectTheirStackAndUnknownModesAreIgnored)
{
    kmGLMatrixMode(KM_GL_TEXTURE);
    kmGLTranslatef(3, 0, 0);
    // 0x1703 is not one of the three stacks: the current stack stays texture, so the x
    // translations add up to 3 + 3 = 6.
    kmGLMatrixMode(0x1703);
    kmGLTranslatef(3, 0, 0);
    // Both translations went to the texture stack.
    EXPECT_EQ(getMatrix(KM_GL_TEXTURE).mat[12], 6);
    EXPECT_TRUE(isIdentity(getMatrix(KM_GL_MODELVIEW)));

    // The ignored mode makes kmGLGetMatrix write nothing, leaving the -1 fill.
    kmMat4 untouched = getMatrix(0x1703);
    for (float v : untouched.mat)
        EXPECT_EQ(v, -1.0f);

    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    EXPECT_TRUE(isIdentity(getMatrix(KM_GL_PROJECTION)));
    EXPECT_EQ(getMatrix(KM_GL_TEXTURE).mat[12], 6);
}

TEST_F(kmGLTest, HundredPushesAndPopsRestoreEveryTop)
{
    // The bottom starts at x = -1, and each push followed by +1 makes the top after push i hold x
    // = i, e.g. 0 after the first.
    kmGLTranslatef(-1, -1, -1);
    for (int i = 0; i < 100; ++i) {
        kmGLPushMatrix();
        kmGLTranslatef(1, 0, 0);
        EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[12], static_cast<float>(i)) << "push " << i;
    }
    for (int i = 99; i >= 0; --i) {
        EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[12], static_cast<float>(i)) << "pop " << i;
        kmGLPopMatrix();
    }
    kmMat4 top = getMatrix(KM_GL_MODELVIEW);
    EXPECT_EQ(top.mat[12], -1);
    EXPECT_EQ(top.mat[13], -1);
    EXPECT_EQ(top.mat[14], -1);
}

TEST_F(kmGLTest, UnmatchedPopKeepsTheBottomMatrix)
{
    testsupport::LogCapture log;
    kmGLTranslatef(4, 0, 0);
    // Two pops with nothing pushed leave the bottom at x = 4, yet the log below holds the message
    // only once.
    kmGLPopMatrix();
    kmGLPopMatrix();
    EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[12], 4);
    // Everything keeps working on the bottom matrix.
    kmGLLoadIdentity();
    kmGLTranslatef(0, 2, 0);
    kmGLPushMatrix();
    kmGLTranslatef(0, 2, 0);
    // y is 2 + 2 = 4 after the push, and 2 again after the pop.
    EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[13], 4);
    kmGLPopMatrix();
    EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[13], 2);
    EXPECT_EQ(log.err(), "kmGLPopMatrix: unmatched pop ignored (only the bottom matrix is left)\n");
}

TEST_F(kmGLTest, CallsBeforeInitialisationAreSafe)
{
    // Functions that do not obviously create the stacks still do so rather than touching
    // missing storage.
    kmGLPopMatrix();
    EXPECT_TRUE(isIdentity(getMatrix(KM_GL_MODELVIEW)));
    kmGLFreeAll();
    kmGLTranslatef(1, 2, 3);
    EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[14], 3);
    kmGLFreeAll();
    kmGLRotatef(90, 0, 0, 1);
    // After a 90 degree turn about z, element 1 holds the sine of the angle, 1.
    EXPECT_NEAR(getMatrix(KM_GL_MODELVIEW).mat[1], 1, 1e-4);
    kmGLFreeAll();
    kmMat4 m = translation(0, 0, 9);
    kmGLMultMatrix(&m);
    EXPECT_EQ(getMatrix(KM_GL_MODELVIEW).mat[14], 9);
}

TEST_F(kmGLTest, RotateAndMultiplyComposeOnTheRight)
{
    // Rotate by 90 degrees about z: the x axis maps to the y axis.
    kmGLRotatef(90, 0, 0, 1);
    kmMat4 top = getMatrix(KM_GL_MODELVIEW);
    kmVec3 x = {1, 0, 0};
    kmVec3 mapped;
    kmVec3TransformCoord(&mapped, &x, &top);
    EXPECT_NEAR(mapped.x, 0, 1e-4);
    EXPECT_NEAR(mapped.y, 1, 1e-4);

    // top = top x translation: the translation is applied in the rotated frame.
    kmGLTranslatef(10, 0, 0);
    top = getMatrix(KM_GL_MODELVIEW);
    EXPECT_NEAR(top.mat[12], 0, 1e-3);
    EXPECT_NEAR(top.mat[13], 10, 1e-3);

    // A node transform from an affine transform, multiplied the same way.
    kmGLLoadIdentity();
    kmGLTranslatef(100, 0, 0);
    kmMat4 node;
    // The affine transform scales by 2 and moves by (5, 6). Multiplied onto x = 100, it gives
    // element 0 = 2, x = 100 + 5 = 105 and y = 6.
    CGAffineToGL(ge::__GEAffineTransformMake(2, 0, 0, 2, 5, 6), node.mat);
    kmGLMultMatrix(&node);
    top = getMatrix(KM_GL_MODELVIEW);
    EXPECT_EQ(top.mat[0], 2);
    EXPECT_EQ(top.mat[12], 105);
    EXPECT_EQ(top.mat[13], 6);
}

} // namespace
