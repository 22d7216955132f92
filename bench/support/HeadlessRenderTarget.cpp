/*
 * Builds a headless GL surface without depth, then wires the engine to it. Per-frame helpers clear
 * the surface and set a pixel-space projection.
 */
#include "bench/support/HeadlessRenderTarget.h"

#include <GLES2/gl2.h>

#include "engine/math/kmGL.h"
#include "engine/math/kmMat4.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GERenderHooks.h"

namespace benchsupport {

std::unique_ptr<host::GLSurface> openRenderTarget(int width, int height)
{
    host::GLSurfaceOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.depth = false;
    std::unique_ptr<host::GLSurface> surface = host::GLSurface::create(options);
    // On failure the engine is left untouched.
    if (!surface)
        return nullptr;
    ge::geConnectRendererToDirector();
    ge::GEDirector::sharedDirector();
    ge::GEConfiguration::sharedConfiguration()->gatherGPUInfo();
    // Resetting the cache drops GL state recorded for any earlier context.
    ge::geGLResetStateCacheForNewContext();
    return surface;
}

void beginFrame(host::GLSurface& surface, int width, int height)
{
    surface.makeCurrent();
    surface.bindFramebuffer();
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void setOrthographicProjection(int width, int height)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    // Bottom 0 and top height put the origin at the lower left; with 1136 x 640, x 0..1136 and y
    // 0..640 map onto -1..1.
    kmMat4OrthographicProjection(&ortho, 0, float(width), 0, float(height), -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

} // namespace benchsupport
