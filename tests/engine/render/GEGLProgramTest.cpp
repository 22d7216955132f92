/*
 * Exercises GEGLProgram and the shared shader cache, first on a fake GL that records calls and can
 * be told to fail compiling or linking, then on a real GL context. The fake tests check that
 * uniforms are sent only when their value changes and that built-in matrices go up again only
 * after the matrix stack changes. They also check that compile and link failures reach the error
 * log, and that the cache returns the same program until it is purged. The real tests check that
 * every built-in program links without time or random uniforms, and that a program using
 * GE_SinTime or GE_Random01 gets only the built-ins it declares.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/math/kmGL.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GEShaders.h"
#include "tests/support/RenderFixtures.h"

using ge::GEGLProgram;
using ge::GEShaderCache;

namespace {

class GLProgramFakeTest : public testsupport::FakeGLRenderTest {};

TEST_F(GLProgramFakeTest, UniformValueIsSentOncePerChange)
{
    GEGLProgram* program = GEShaderCache::sharedShaderCache()->programForKey(ge::kGEShader_Position_uColor);
    ASSERT_NE(program, nullptr);
    fake->clear();
    // The same value twice at location 10 produces one call. A new value produces a second call.
    // Location -1 is never sent.
    program->setUniformLocationWith4f(10, 1, 0, 0, 1);
    program->setUniformLocationWith4f(10, 1, 0, 0, 1);
    program->setUniformLocationWith4f(10, 0, 1, 0, 1);
    program->setUniformLocationWith4f(-1, 0, 1, 0, 1);
    EXPECT_EQ(fake->count("Uniform4f(10,1,0,0,1)"), 1);
    EXPECT_EQ(fake->count("Uniform4f(10,0,1,0,1)"), 1);
    EXPECT_EQ(fake->count("Uniform4f"), 2);
}

TEST_F(GLProgramFakeTest, UniformCacheComparesBySize)
{
    GEGLProgram program;
    const float two[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The size is in bytes: 16 is the first four floats. The first value at a location always
    // counts as a change.
    EXPECT_TRUE(program.updateUniformLocation(3, two, 16));
    // Same first 16 bytes, but a longer value: it differs, and the longer value is kept whole.
    EXPECT_TRUE(program.updateUniformLocation(3, two, 32));
    EXPECT_FALSE(program.updateUniformLocation(3, two, 32));
    // Going back to 16 bytes differs from the stored 32-byte value, so it is a change again.
    EXPECT_TRUE(program.updateUniformLocation(3, two, 16));
    // Location -1 never counts as a change, whatever the value.
    EXPECT_FALSE(program.updateUniformLocation(-1, two, 16));
}

TEST_F(GLProgramFakeTest, BuiltinMatricesAreSentOnlyWhenTheyChange)
{
    GEGLProgram* program = GEShaderCache::sharedShaderCache()->programForKey(ge::kGEShader_PositionTextureColor);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    fake->clear();
    // The first call sends whatever matrices the program needs. `first` records how many, so later
    // counts are measured from it.
    program->setUniformsForBuiltins();
    int first = fake->count("UniformMatrix4fv");
    program->setUniformsForBuiltins();
    EXPECT_EQ(fake->count("UniformMatrix4fv"), first);
    // Translating the model-view matrix alters it and the combined MVP, but not the projection.
    kmGLTranslatef(5, 0, 0);
    program->setUniformsForBuiltins();
    // The model-view and the combined matrix changed; the projection did not.
    EXPECT_EQ(fake->count("UniformMatrix4fv"), first + 2);
    // No built-in program uses time or random numbers.
    EXPECT_EQ(fake->count("Uniform4f"), 0);
}

TEST_F(GLProgramFakeTest, LinkFailureIsReported)
{
    GEGLProgram program;
    // Compiling succeeds with the default fake status; only the link step is made to fail below.
    ASSERT_TRUE(program.initWithVertexShaderByteArray(ge::gePositionColor_vert, ge::gePositionColor_frag));
    fake->linkStatus = GL_FALSE;
    testsupport::LogCapture log;
    EXPECT_FALSE(program.link());
    EXPECT_NE(log.err().find("did not link"), std::string::npos);
    // After a failed link both shader names read as 0.
    EXPECT_EQ(program.getVertShader(), 0u);
    EXPECT_EQ(program.getFragShader(), 0u);
}

TEST_F(GLProgramFakeTest, CompileFailureIsReported)
{
    GEGLProgram program;
    // With compilation failing, initialisation returns false and the fake's compile log text
    // appears on the error stream.
    fake->compileStatus = GL_FALSE;
    testsupport::LogCapture log;
    EXPECT_FALSE(program.initWithVertexShaderByteArray(ge::gePositionColor_vert, ge::gePositionColor_frag));
    EXPECT_NE(log.err().find("fake compile failure"), std::string::npos);
}

TEST_F(GLProgramFakeTest, CacheKeepsProgramsUntilPurged)
{
    GEGLProgram* first = GEShaderCache::sharedShaderCache()->programForKey(ge::kGEShader_PositionTexture_uColor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GEShaderCache::sharedShaderCache()->programForKey(ge::kGEShader_PositionTexture_uColor), first);
    EXPECT_EQ(GEShaderCache::sharedShaderCache()->programForKey("NoSuchShader"), nullptr);
    // The retain keeps the first program alive through the purge, so its pointer and GL name can
    // still be compared. The release at the end balances it.
    first->retain();
    GEShaderCache::purgeSharedShaderCache();
    GEGLProgram* second = GEShaderCache::sharedShaderCache()->programForKey(ge::kGEShader_PositionTexture_uColor);
    EXPECT_NE(second, first);
    // The rebuilt program has a different GL program name as well as a different object.
    EXPECT_NE(second->getProgram(), first->getProgram());
    first->release();
}

// --- Real GL ------------------------------------------------------------------------------------

class GLProgramRealTest : public testsupport::RealGLRenderTest {};

TEST_F(GLProgramRealTest, EveryBuiltinProgramLinksWithoutRandomOrTime)
{
    GEShaderCache* cache = GEShaderCache::sharedShaderCache();
    // keyForType maps each shader type index to the cache key used for lookup and for the trace
    // message.
    for (int type = 0; type < ge::kGEShaderType_MAX; type++) {
        SCOPED_TRACE(GEShaderCache::keyForType(type));
        GEGLProgram* program = cache->programForKey(GEShaderCache::keyForType(type));
        ASSERT_NE(program, nullptr);
        GLint status = GL_FALSE;
        ge::gl.GetProgramiv(program->getProgram(), GL_LINK_STATUS, &status);
        EXPECT_EQ(status, GL_TRUE);
        // Once linked, a cached program reports no vertex or fragment shader name.
        EXPECT_EQ(program->getVertShader(), 0u);
        EXPECT_EQ(program->getFragShader(), 0u);
        EXPECT_EQ(program->getUniformLocation(ge::kGEUniformRandom01), -1);
        EXPECT_FALSE(program->usesTime());
        // Every built-in program uses the combined matrix.
        EXPECT_NE(program->getUniformLocation(ge::kGEUniformMVPMatrix), -1);
    }
}

TEST_F(GLProgramRealTest, ProgramUsingSineTimeGetsTimeComputedAndOthersSkipped)
{
    GEGLProgram program;
    const char* vertex = "attribute vec4 a_position;\n"
                         "varying float v_shade;\n"
                         "void main() { gl_Position = GE_MVPMatrix * a_position; v_shade = GE_SinTime.w; }\n";
    const char* fragment = "varying float v_shade;\n"
                           "void main() { gl_FragColor = vec4(v_shade); }\n";
    ASSERT_TRUE(program.initWithVertexShaderByteArray(vertex, fragment));
    // The position attribute is bound to location 0 before linking.
    program.addAttribute(ge::kGEAttributeNamePosition, 0);
    ASSERT_TRUE(program.link());
    // updateUniforms looks up the built-in uniform locations. Only GE_SinTime is declared here,
    // yet usesTime is true, while the plain and cosine time locations stay -1.
    program.updateUniforms();
    EXPECT_TRUE(program.usesTime());
    EXPECT_EQ(program.getUniformLocation(ge::kGEUniformTime), -1);
    EXPECT_EQ(program.getUniformLocation(ge::kGEUniformCosTime), -1);
    EXPECT_NE(program.getUniformLocation(ge::kGEUniformSinTime), -1);
    program.setUniformsForBuiltins();
    // Setting the built-ins must skip the absent time uniforms without raising a GL error.
    EXPECT_EQ(ge::gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLProgramRealTest, BuiltinUniformUsedInBothStagesIsCaughtAtLink)
{
    // The stages declare the built-ins with different default precisions: a program that uses
    // one in both stages does not link, and that is reported rather than drawn with.
    GEGLProgram program;
    const char* vertex = "attribute vec4 a_position;\n"
                         "void main() { gl_Position = GE_MVPMatrix * a_position; }\n";
    const char* fragment = "void main() { gl_FragColor = GE_MVPMatrix[0]; }\n";
    ASSERT_TRUE(program.initWithVertexShaderByteArray(vertex, fragment));
    testsupport::LogCapture log;
    // The link fails, and the program reports the failure rather than being used for drawing.
    EXPECT_FALSE(program.link());
}

TEST_F(GLProgramRealTest, RandomValuesLieInUnitInterval)
{
    GEGLProgram program;
    const char* vertex = "attribute vec4 a_position;\n"
                         "varying vec4 v_random;\n"
                         "void main() { gl_Position = GE_MVPMatrix * a_position; v_random = GE_Random01; }\n";
    const char* fragment = "varying vec4 v_random;\n"
                           "void main() { gl_FragColor = v_random; }\n";
    ASSERT_TRUE(program.initWithVertexShaderByteArray(vertex, fragment));
    program.addAttribute(ge::kGEAttributeNamePosition, 0);
    ASSERT_TRUE(program.link());
    program.updateUniforms();
    GLint location = program.getUniformLocation(ge::kGEUniformRandom01);
    ASSERT_NE(location, -1);
    // A fixed seed keeps the 50 rounds repeatable.
    std::srand(7);
    for (int i = 0; i < 50; i++) {
        program.setUniformsForBuiltins();
        GLfloat values[4] = {};
        // Reading the uniform back from GL checks the uploaded value, not a cached copy; all four
        // components must lie in [0, 1).
        glGetUniformfv(program.getProgram(), location, values);
        for (float value : values) {
            EXPECT_GE(value, 0.0f);
            EXPECT_LT(value, 1.0f);
        }
    }
}

} // namespace
