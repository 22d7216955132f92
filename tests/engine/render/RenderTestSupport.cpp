/*
 * Sets up and tears down the renderer test fixtures around a global director and shared GL state.
 * resetRenderer purges caches, ends and destroys any existing director, clears the director hooks,
 * forgets cached GL state and restores the texture defaults. SetUp and TearDown both call it, so
 * each test starts and ends from the same empty state. FakeGLRenderTest creates its recording GL
 * before the base setup and reports a fixed GPU. RealGLRenderTest creates a headless surface first
 * and skips the test when none exists; its frames are drawn after beginFrame, copied once by
 * readBack, then sampled with pixel.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include <GLES2/gl2.h>

#include "engine/math/kmGL.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GETexture2D.h"
#include "host/image/PngWriter.h"

namespace rendertest {

void writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height)
{
    ASSERT_TRUE(host::PngWriter::writeFile(path, rgba.data(), size_t(width), size_t(height)));
}

std::vector<unsigned char> solidPixels(int width, int height, std::array<unsigned char, 4> colour)
{
    // Four bytes per pixel, with the size computed in size_t; for example, 2 x 3 gives 24 bytes
    // holding six copies of colour.
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(colour.begin(), colour.end(), pixels.begin() + static_cast<long>(i));
    return pixels;
}

void RenderTestBase::resetRenderer()
{
    ge::gePurgeRendererCaches();
    if (ge::GEDirector* director = ge::GEDirector::existingDirector()) {
        // An existing director is ended and given one mainLoop pass before its caller is
        // destroyed; existingDirector leaves nothing to do when no director was created.
        director->end();
        director->mainLoop();
    }
    ge::GEDirectorCaller::destroy();
    ge::GEDirector::hooks() = ge::GEDirectorHooks();
    ge::geGLResetStateCacheForNewContext();
    ge::GETexture2D::setDefaultAlphaPixelFormat(ge::kGETexture2DPixelFormat_RGBA8888);
    ge::GETexture2D::PVRImagesHavePremultipliedAlpha(false);
}

void RenderTestBase::reportGPU(int maxTextureSize, const char* extensions)
{
    ge::GEGPUInfo info;
    info.vendor = "test";
    info.renderer = "test";
    info.version = "OpenGL ES 3.2";
    info.hasExtensions = true;
    info.extensions = extensions;
    info.maxTextureSize = maxTextureSize;
    info.maxTextureUnits = 16;
    ge::GEConfiguration::sharedConfiguration()->applyGPUInfo(info);
}

void RenderTestBase::SetUp()
{
    resetRenderer();
    // The manual clock, starting at 1000000, is set on the caller before sharedDirector creates
    // the director.
    ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
    ge::GEDirector::sharedDirector();
}

void RenderTestBase::TearDown()
{
    resetRenderer();
}

void FakeGLRenderTest::SetUp()
{
    // The recording GL exists before the base setup, so the reset and director creation run
    // against it; the clear at the end drops what they recorded, so a test's counts start at zero.
    fake = std::make_unique<RecordingGL>();
    RenderTestBase::SetUp();
    reportGPU(4096, "GL_OES_vertex_array_object GL_OES_mapbuffer GL_EXT_texture_format_BGRA8888");
    fake->clear();
}

void FakeGLRenderTest::TearDown()
{
    RenderTestBase::TearDown();
    fake.reset();
}

void RealGLRenderTest::SetUp()
{
    host::GLSurfaceOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    surface = host::GLSurface::create(options);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here";
    RenderTestBase::SetUp();
    ge::GEConfiguration::sharedConfiguration()->gatherGPUInfo();
}

void RealGLRenderTest::TearDown()
{
    // A skipped SetUp never ran the base setup, so there is no director or surface to release.
    if (!surface)
        return;
    RenderTestBase::TearDown();
    surface.reset();
}

void RealGLRenderTest::beginFrame()
{
    surface->bindFramebuffer();
    ge::gl.Viewport(0, 0, kWidth, kHeight);
    ge::gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    ge::gl.Clear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    // Left 0, right kWidth, bottom 0, top kHeight makes one unit one pixel with the origin at the
    // bottom-left; point (10, 5) lands on column 10, row 5 from the bottom.
    kmMat4OrthographicProjection(&ortho, 0.0f, float(kWidth), 0.0f, float(kHeight), -1024.0f, 1024.0f);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void RealGLRenderTest::readBack()
{
    ASSERT_TRUE(surface->readPixels(frame));
}

std::array<unsigned char, 4> RealGLRenderTest::pixel(int x, int y)
{
    // GL's y runs up; the read-back rows run top first.
    size_t row = size_t(kHeight - 1 - y);
    // Example: y = 0 on the 64-high surface gives row 63, the last read-back row, at byte (63 * 64
    // + x) * 4.
    const unsigned char* p = frame.data() + (row * kWidth + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace rendertest
