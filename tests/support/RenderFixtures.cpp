/*
 * Sets up and tears down the drawing fixtures, and holds small pixel helpers. The base SetUp
 * resets the renderer, puts the director on the manual clock, lets the fixture connect its hooks,
 * then makes the director. Each derived fixture makes its GL backend (the recording table or a
 * headless surface) before the base SetUp and drops it only after the base TearDown, so the reset
 * always runs with that backend in place. Pictures are read back once into frame and then looked
 * up pixel by pixel with y flipped.
 */
#include "tests/support/RenderFixtures.h"

#include "engine/math/kmGL.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GETexture2D.h"
#include "host/image/PngWriter.h"
#include "tests/support/MachineProbes.h"

namespace testsupport {

void writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height)
{
    ASSERT_TRUE(host::PngWriter::writeFile(path, rgba.data(), size_t(width), size_t(height)));
}

std::vector<unsigned char> solidPixels(int width, int height, Pixel colour)
{
    // Four bytes per pixel: a 2 x 3 picture is 24 bytes, and the colour is copied to offsets 0, 4,
    // ..., 20. A zero width or height gives an empty vector.
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(colour.begin(), colour.end(), pixels.begin() + static_cast<long>(i));
    return pixels;
}

void RenderTestBase::resetRenderer()
{
    ge::FNTConfigRemoveCache();
    ge::gePurgeRendererCaches();
    // Only a director that already exists is ended and run once more; one is made again in SetUp.
    if (ge::GEDirector* director = ge::GEDirector::existingDirector()) {
        director->end();
        director->mainLoop();
    }
    ge::GEDirectorCaller::destroy();
    // Default hooks, so connections made by one fixture's connectToDirector do not reach the next
    // test.
    ge::GEDirector::hooks() = ge::GEDirectorHooks();
    ge::geGLResetStateCacheForNewContext();
    // These texture defaults are process-wide, so a test that changes them would otherwise leak
    // into later tests.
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
    // Only the size limit and the extensions vary; vendor, version and 16 texture units are fixed.
    ge::GEConfiguration::sharedConfiguration()->applyGPUInfo(info);
}

void RenderTestBase::SetUp()
{
    resetRenderer();
    ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
    // The hooks must be connected before sharedDirector below makes the director.
    connectToDirector();
    ge::GEDirector::sharedDirector();
}

void RenderTestBase::TearDown()
{
    resetRenderer();
}

void FakeGLRenderTest::SetUp()
{
    fake = std::make_unique<RecordingGL>();
    RenderTestBase::SetUp();
    // 4096 matches the recording table's default maxTextureSize.
    reportGPU(4096, "GL_OES_vertex_array_object GL_OES_mapbuffer GL_EXT_texture_format_BGRA8888");
    // Drops the calls made during setup, so a test counts only its own GL work.
    fake->clear();
}

void FakeGLRenderTest::TearDown()
{
    RenderTestBase::TearDown();
    fake.reset();
}

void RealGLRenderTest::SetUp()
{
    QUORVEL_REQUIRE_MACHINE(machineHasHeadlessGL(), "a headless OpenGL ES context");
    host::GLSurfaceOptions options;
    options.headless = true;
    options.width = m_width;
    options.height = m_height;
    options.depth = m_depth;
    surface = host::GLSurface::create(options);
    // A failed assertion returns from SetUp before the base SetUp, which is why TearDown checks
    // surface.
    ASSERT_TRUE(surface) << "the machine makes headless contexts, but GLSurface made none";
    RenderTestBase::SetUp();
    // Read from the real context, after the director exists.
    ge::GEConfiguration::sharedConfiguration()->gatherGPUInfo();
}

void RealGLRenderTest::TearDown()
{
    // Setup stopped before the renderer was set up, so there is nothing to reset.
    if (!surface)
        return;
    RenderTestBase::TearDown();
    surface.reset();
}

void RealGLRenderTest::beginFrame(std::array<float, 4> clearColour)
{
    surface->bindFramebuffer();
    ge::gl.Viewport(0, 0, m_width, m_height);
    ge::gl.ClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    ge::gl.Clear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    // Maps x 0..width and y 0..height straight to pixels, y up; in a 64 x 64 frame a vertex at
    // (32, 32) lands at the centre.
    kmMat4OrthographicProjection(&ortho, 0.0f, float(m_width), 0.0f, float(m_height), -1024.0f, 1024.0f);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    // The programs upload the new projection at their next use.
    ge::geSetProjectionMatrixDirty();
}

void RealGLRenderTest::readBack()
{
    ASSERT_TRUE(surface->readPixels(frame));
}

Pixel RealGLRenderTest::pixel(int x, int y) const
{
    // GL's y runs up; the read-back rows run top first.
    size_t row = size_t(m_height - 1 - y);
    // Needs readBack first and x, y inside the surface. With height 64, y = 0 gives row 63, the
    // last row read.
    const unsigned char* p = frame.data() + (row * size_t(m_width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace testsupport
