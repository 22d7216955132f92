/*
 * Builds the engine's GL ES 2 renderer on a host GLSurface and hands out the surface's GL names
 * through the renderer's accessors. initWithDepthFormat turns the requested formats into surface
 * options, makes the surface current and binds its framebuffer. resizeFromLayer later gives the
 * surface new storage and reads the backing size back from it. geCheckGLError logs any pending GL
 * error along the way.
 */
#include "engine/platform/GEES2Renderer.h"

#include <cstdint>
#include <cstdio>

#include "engine/platform/GEGLFunctions.h"
#include "host/gl/GLContext.h"
#include "host/system/Log.h"

namespace ge {

namespace {

constexpr unsigned int kGLDepth24Stencil8 = 0x88F0;

} // namespace

bool geCheckGLError(const char* function, int line)
{
    // Each glGetError call returns and clears one error flag, so one error is reported per call.
    GLenum error = gl.GetError();
    if (error == GL_NO_ERROR)
        return true;
    host::consoleLog("OpenGL error 0x%04X in %s %d\n", error, function, line);
    return false;
}

std::unique_ptr<GEES2Renderer> GEES2Renderer::initWithDepthFormat(unsigned int depthFormat, unsigned int pixelFormat,
                                                                  void* sharegroup, bool multiSampling,
                                                                  unsigned int requestedSamples,
                                                                  const host::GLSurfaceOptions& surfaceOptions)
{
    // A share group is refused outright, before any surface is made.
    if (sharegroup) {
        host::platformLog("GEES2Renderer: share groups are not supported");
        return nullptr;
    }
    host::GLSurfaceOptions options = surfaceOptions;
    // Any nonzero depth format asks for a depth buffer; the exact format only decides whether the
    // stencil warning is logged.
    options.depth = depthFormat != 0;
    if (depthFormat == kGLDepth24Stencil8)
        host::platformLog("GEES2Renderer: no stencil buffer here; the depth buffer is 16-bit");
    std::unique_ptr<host::GLSurface> surface = host::GLSurface::create(options);
    // A surface that cannot be made current is dropped here, so a renderer is returned only after
    // its context is current.
    if (!surface || !surface->makeCurrent())
        return nullptr;

    std::unique_ptr<GEES2Renderer> renderer(new GEES2Renderer());
    renderer->m_surface = std::move(surface);
    renderer->m_depthFormat = depthFormat;
    renderer->m_pixelFormat = pixelFormat;
    // The backing size is read from the surface, not from the options, since the surface decides
    // its own pixel size.
    renderer->m_backingWidth = renderer->m_surface->getWidth();
    renderer->m_backingHeight = renderer->m_surface->getHeight();
    if (multiSampling) {
        host::platformLog("GEES2Renderer: multisampling (%u samples) is not available; drawing without it",
                          requestedSamples);
    }
    // Whatever was requested, multisampling stays off with a sample count of 0.
    renderer->m_multiSampling = false;
    renderer->m_samplesToUse = 0;
    renderer->m_surface->bindFramebuffer();
    geCheckGLError("-[GEES2Renderer initWithDepthFormat:withPixelFormat:withSharegroup:withMultiSampling:"
                   "withNumberOfSamples:]",
                   90);
    return renderer;
}

GEES2Renderer::~GEES2Renderer()
{
    host::consoleLog("engine: deallocing %s\n", description().c_str());
    // The surface deletes its framebuffer, colour and depth buffers, then the context.
}

bool GEES2Renderer::resizeFromLayer(int layerWidth, int layerHeight)
{
    // A failed makeCurrent or resize is only logged; the size is read back from the surface either
    // way, and the framebuffer check below decides the result.
    if (!m_surface->makeCurrent() || !m_surface->resize(layerWidth, layerHeight))
        host::consoleLog("failed to call context\n");
    m_backingWidth = m_surface->getWidth();
    m_backingHeight = m_surface->getHeight();
    host::consoleLog("engine: surface size: %dx%d\n", m_backingWidth, m_backingHeight);
    geCheckGLError("-[GEES2Renderer resizeFromLayer:]", 140);

    m_surface->bindFramebuffer();
    // Checks the framebuffer just bound, which is the surface's offscreen one.
    GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        host::consoleLog("Failed to make complete framebuffer object 0x%X\n", status);
        return false;
    }
    return true;
}

host::GLContext* GEES2Renderer::context() const
{
    return &m_surface->getContext();
}

unsigned int GEES2Renderer::defaultFrameBuffer() const
{
    return m_surface->getFramebuffer();
}

unsigned int GEES2Renderer::colorRenderBuffer() const
{
    return m_surface->getColorTexture();
}

unsigned int GEES2Renderer::depthBuffer() const
{
    return m_surface->getDepthRenderbuffer();
}

std::string GEES2Renderer::description() const
{
    char text[96];
    // The address is printed as a 32-bit value, and snprintf cuts the text to the 96-byte buffer.
    std::snprintf(text, sizeof text, "<%s = %08X | size = %ix%i>", "GEES2Renderer",
                  static_cast<unsigned int>(reinterpret_cast<uintptr_t>(this)), m_backingWidth, m_backingHeight);
    return text;
}

} // namespace ge
