/*
 * Checks the GL state cache against a recording GL that lists every call. Repeated state changes
 * are skipped. Textures are tracked per unit, and vertex array and program bindings are
 * remembered. Deleting an object or invalidating the cache makes it issue the real call again. The
 * cache is reset for a new context before and after each test, so bindings from one test cannot
 * suppress expected calls in another.
 */
#include <gtest/gtest.h>

#include "engine/render/GEGLStateCache.h"
#include "tests/support/RecordingGL.h"

using ge::geGLBindTexture2D;
using ge::geGLBindTexture2DN;
using testsupport::RecordingGL;

namespace {

class GLStateCacheTest : public testing::Test {
protected:
    void SetUp() override { ge::geGLResetStateCacheForNewContext(); }
    void TearDown() override { ge::geGLResetStateCacheForNewContext(); }

    RecordingGL fake;
};

TEST_F(GLStateCacheTest, BlendPairOneZeroDisablesBlendingAndRepeatsAreSkipped)
{
    // GL_ONE with GL_ZERO turns into Disable(GL_BLEND = 3042) with no BlendFunc call. Any other
    // pair enables blending and then sets the function; each exact repeat is skipped.
    ge::geGLBlendFunc(GL_ONE, GL_ZERO);
    ge::geGLBlendFunc(GL_ONE, GL_ZERO);
    ge::geGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ge::geGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<std::string> expected = {"Disable(3042)", "Enable(3042)", "BlendFunc(1,771)"};
    EXPECT_EQ(fake.calls, expected);
}

TEST_F(GLStateCacheTest, TexturesAreRememberedPerUnit)
{
    geGLBindTexture2D(5);
    geGLBindTexture2D(5);
    geGLBindTexture2DN(1, 5);
    geGLBindTexture2DN(1, 5);
    // 33984 and 33985 are GL_TEXTURE0 and GL_TEXTURE1, and 3553 is GL_TEXTURE_2D. Texture 5 is
    // bound again on unit 1 because each unit remembers its own texture.
    std::vector<std::string> expected = {"ActiveTexture(33984)", "BindTexture(3553,5)", "ActiveTexture(33985)",
                                         "BindTexture(3553,5)"};
    EXPECT_EQ(fake.calls, expected);

    // Units beyond the table are refused rather than written past it.
    fake.clear();
    // Unit 16 is past the table, so nothing is recorded.
    geGLBindTexture2DN(16, 9);
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(GLStateCacheTest, DeletedTextureIsForgottenOnEveryUnit)
{
    geGLBindTexture2D(5);
    geGLBindTexture2DN(3, 5);
    ge::geGLDeleteTexture(5);
    fake.clear();
    // GL hands the name out again: both units must bind it for real.
    geGLBindTexture2D(5);
    geGLBindTexture2DN(3, 5);
    EXPECT_EQ(fake.count("BindTexture(3553,5)"), 2);
}

TEST_F(GLStateCacheTest, EnablingAttributesReturnsToVertexArrayZeroFirst)
{
    ge::geGLBindVAO(4);
    ge::geGLBindVAO(4);
    // Changing attributes first rebinds vertex array 0. PosColorTex then enables attributes 0 to
    // 2, and the repeat is skipped. Position alone disables only 1 and 2, leaving 0 enabled.
    ge::geGLEnableVertexAttribs(ge::kGEVertexAttribFlag_PosColorTex);
    ge::geGLEnableVertexAttribs(ge::kGEVertexAttribFlag_PosColorTex);
    ge::geGLEnableVertexAttribs(ge::kGEVertexAttribFlag_Position);
    std::vector<std::string> expected = {
        "BindVertexArrayOES(4)",        "BindVertexArrayOES(0)",        "EnableVertexAttribArray(0)",
        "EnableVertexAttribArray(1)",   "EnableVertexAttribArray(2)",   "DisableVertexAttribArray(1)",
        "DisableVertexAttribArray(2)",
    };
    EXPECT_EQ(fake.calls, expected);
}

TEST_F(GLStateCacheTest, DeletedVertexArrayIsForgotten)
{
    ge::geGLBindVAO(4);
    ge::geGLDeleteVAO(4);
    // After deletion the cache reports array object 0 as bound, the same fallback GL makes.
    EXPECT_EQ(ge::geGLBoundVAO(), 0u);
    fake.clear();
    // GL fell back to array object 0; a new array object with the same name must be bound.
    ge::geGLBindVAO(4);
    ge::geGLBindVAO(0);
    std::vector<std::string> expected = {"BindVertexArrayOES(4)", "BindVertexArrayOES(0)"};
    EXPECT_EQ(fake.calls, expected);
}

TEST_F(GLStateCacheTest, InvalidationForgetsAllButTheVertexArray)
{
    ge::geGLUseProgram(3);
    ge::geGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    geGLBindTexture2D(2);
    ge::geGLBindVAO(6);
    // Invalidation forgets the program, blend function and textures, but keeps the vertex array,
    // so only the array bind below is skipped.
    ge::geGLInvalidateStateCache();
    fake.clear();

    ge::geGLUseProgram(3);
    ge::geGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    geGLBindTexture2D(2);
    ge::geGLBindVAO(6);
    EXPECT_EQ(fake.count("UseProgram(3)"), 1);
    EXPECT_EQ(fake.count("BlendFunc"), 1);
    EXPECT_EQ(fake.count("BindTexture"), 1);
    EXPECT_EQ(fake.count("BindVertexArrayOES"), 0);
}

TEST_F(GLStateCacheTest, DeletingTheCurrentProgramForgetsIt)
{
    ge::geGLUseProgram(3);
    // Deleting the current program clears it from the cache, so the next use of the same name is
    // sent again.
    ge::geGLDeleteProgram(3);
    ge::geGLUseProgram(3);
    EXPECT_EQ(fake.count("UseProgram(3)"), 2);
}

} // namespace
