/*
 * Checks what geConnectRendererToDirector installs, using a fake GL that records each call by
 * name: texture defaults and the blend setup reach GL through the renderer, and a director purge
 * deletes the shader programs and clears the state cache's current program. connectedDirector
 * resets the renderer before connecting, so each test starts from a fresh connection and a
 * director made after it.
 */
#include <gtest/gtest.h>

#include "engine/platform/GEDirectorCaller.h"
#include "engine/render/GEGLProgram.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "tests/support/RenderFixtures.h"

namespace {

class RenderHooksTest : public testsupport::FakeGLRenderTest {
protected:
    // A director made after the renderer was connected.
    ge::GEDirector* connectedDirector()
    {
        resetRenderer();
        // Connected twice on purpose: the purge test expects exactly one purge hook, so a repeated
        // connection must not register a second.
        ge::geConnectRendererToDirector();
        ge::geConnectRendererToDirector();
        ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        reportGPU(4096, "GL_OES_vertex_array_object");
        return director;
    }
};

TEST_F(RenderHooksTest, DirectorSetsTextureDefaultsAndBlendThroughTheRenderer)
{
    // Non-default values are set first, so the checks below show that making the connected
    // director overwrites them.
    ge::GETexture2D::setDefaultAlphaPixelFormat(ge::kGETexture2DPixelFormat_RGBA4444);
    ge::GETexture2D::PVRImagesHavePremultipliedAlpha(true);
    ge::GEDirector* director = connectedDirector();
    // The configuration's defaults: RGBA8888 for PNG, PVR not premultiplied.
    EXPECT_EQ(ge::GETexture2D::defaultAlphaPixelFormat(), ge::kGETexture2DPixelFormat_RGBA8888);
    EXPECT_FALSE(ge::GETexture2D::PVRImagesHavePremultipliedAlphaSetting());

    fake->clear();
    director->setGLDefaultValues();
    // Called twice, yet only one BlendFunc is expected to reach GL: the state cache drops a repeat
    // of the blend function already set.
    director->setGLDefaultValues();
    EXPECT_EQ(fake->count("BlendFunc(1,771)"), 1);
}

TEST_F(RenderHooksTest, DirectorPurgeDropsTheRendererCachesAndTheStateCache)
{
    ge::GEDirector* director = connectedDirector();
    EXPECT_EQ(ge::GEDirector::hooks().purgeCaches.size(), 1u);
    ge::GEGLProgram* program = ge::GEShaderCache::sharedShaderCache()->programForKey(ge::kGEShader_PositionColor);
    program->use();
    GLuint name = program->getProgram();
    ge::GESpriteFrameCache::sharedSpriteFrameCache();
    fake->clear();

    director->end();
    // The purge is checked after end followed by one main-loop pass; the counts below cover both
    // calls.
    director->mainLoop();
    // Every program was deleted with the shader cache.
    EXPECT_EQ(fake->count("DeleteProgram"), ge::kGEShaderType_MAX);

    // The state cache forgot the current program: using the same name again reaches GL.
    fake->clear();
    // The same program name that was current before the purge, so one UseProgram reaching GL shows
    // the cache no longer holds it as current.
    ge::geGLUseProgram(name);
    EXPECT_EQ(fake->count("UseProgram"), 1);
}

} // namespace
