#pragma once
// The GL ES 2 renderer behind the platform view: the context and the framebuffer the engine draws
// into. On this host both come from a host::GLSurface: its offscreen framebuffer (RGBA8 colour,
// optional 16-bit depth) stands for the default framebuffer and its colour buffer, and the
// backing size is the surface's own pixel size, never a query of the window's framebuffer.
// Multisampling is not offered by the host surface: a request for it is logged and drawing goes
// on without it.
#include <memory>
#include <string>

#include "host/gl/GLSurface.h"

namespace host {
class GLContext;
}

namespace ge {

class GEES2Renderer {
public:
    // The context, made current, and the framebuffer: a window or a headless surface as the
    // options say, of the options' size. Null (logged) when either cannot be made. The share
    // group is not supported and must be null.
    static std::unique_ptr<GEES2Renderer> initWithDepthFormat(unsigned int depthFormat, unsigned int pixelFormat,
                                                              void* sharegroup, bool multiSampling,
                                                              unsigned int requestedSamples,
                                                              const host::GLSurfaceOptions& surfaceOptions);
    ~GEES2Renderer();
    GEES2Renderer(const GEES2Renderer&) = delete;
    GEES2Renderer& operator=(const GEES2Renderer&) = delete;

    // Gives the framebuffer storage of the layer's size in pixels (the window's drawable, or the
    // headless surface's size) and checks it; false (logged) when the framebuffer is incomplete.
    bool resizeFromLayer(int layerWidth, int layerHeight);

    int getBackingWidth() const { return m_backingWidth; }
    int getBackingHeight() const { return m_backingHeight; }
    host::GLContext* context() const;
    // GL names: the framebuffer the engine draws into and its colour buffer (a texture here).
    unsigned int defaultFrameBuffer() const;
    unsigned int colorRenderBuffer() const;
    unsigned int depthBuffer() const;
    unsigned int msaaFrameBuffer() const { return 0; }
    unsigned int msaaColorBuffer() const { return 0; }
    // The same four names, spelled the other way.
    unsigned int defaultFramebuffer() const { return defaultFrameBuffer(); }
    unsigned int colorRenderbuffer() const { return colorRenderBuffer(); }
    unsigned int msaaFramebuffer() const { return msaaFrameBuffer(); }
    unsigned int msaaColorbuffer() const { return msaaColorBuffer(); }
    unsigned int depthFormat() const { return m_depthFormat; }
    unsigned int pixelFormat() const { return m_pixelFormat; }
    bool multiSampling() const { return m_multiSampling; }
    // "<GEES2Renderer = address | size = WxH>".
    std::string description() const;

    host::GLSurface& surface() { return *m_surface; }
    const host::GLSurface& surface() const { return *m_surface; }

private:
    GEES2Renderer() = default;

    std::unique_ptr<host::GLSurface> m_surface;
    int m_backingWidth = 0;
    int m_backingHeight = 0;
    unsigned int m_samplesToUse = 0;
    bool m_multiSampling = false;
    unsigned int m_depthFormat = 0;
    unsigned int m_pixelFormat = 0;
};

// Prints "OpenGL error 0x%04X in %s %d" when GL has an error pending; false then.
bool geCheckGLError(const char* function, int line);

} // namespace ge
