#pragma once
// The drawing surface of the GL view: an offscreen framebuffer (RGBA8 colour texture, optional
// 16-bit depth renderbuffer) on a GL context. The engine binds getFramebuffer() and draws into
// it, never into framebuffer 0; present() shows the finished frame in the window (a textured
// quad, drawn with GL ES 2 calls only) and readPixels() returns the last drawn frame, in both
// backends alike. The surface's pixel size is its own, not a query of the window's framebuffer.
//
// The engine keeps a cache of GL state; present() and readPixels() put back every piece of state
// they touch (framebuffer binding, program, texture unit 0, array buffer, vertex array object,
// attribute 0, viewport, capabilities, pack alignment).
#include <memory>
#include <string>
#include <vector>

namespace host {

class GLContext;
class EventSource;

struct GLSurfaceOptions {
    // EGL surfaceless without a window instead of an SDL window.
    bool headless = false;
    // Window size in window units; headless: the surface's pixel size. With a window the surface
    // takes the window's drawable size (larger on high-density screens).
    int width = 960;
    int height = 640;
    std::string title = "Quorvel";
    bool resizable = false;
    // 16-bit depth renderbuffer attached to the framebuffer.
    bool depth = true;
};

class GLSurface {
public:
    // The one place where the backend is chosen. Null (logged) when the context or the
    // framebuffer cannot be made.
    static std::unique_ptr<GLSurface> create(const GLSurfaceOptions& options);
    // A surface of width x height pixels on a context that is already made (and current).
    static std::unique_ptr<GLSurface> createWithContext(std::unique_ptr<GLContext> context, int width, int height,
                                                        bool depth);
    ~GLSurface();
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;

    // Pixel size of the offscreen framebuffer.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool hasWindow() const;
    // The window's full-screen state, title and icon (see GLContext); nothing headless.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    void setTitle(const std::string& title);
    void setIcon(const unsigned char* rgba, int width, int height);

    // GL names: the framebuffer to draw into, its colour texture and depth renderbuffer (0: none).
    unsigned int getFramebuffer() const { return m_framebuffer; }
    unsigned int getColorTexture() const { return m_colorTexture; }
    unsigned int getDepthRenderbuffer() const { return m_depthRenderbuffer; }
    // Major version of the context's OpenGL ES (Mesa gives 3 for an ES 2 request).
    int getGLMajorVersion() const { return m_glMajorVersion; }

    bool makeCurrent();
    void bindFramebuffer();
    // Gives the framebuffer new storage of width x height pixels (contents are lost); false
    // (logged) for a size GL cannot hold, leaving the old storage and its contents as they were.
    bool resize(int width, int height);
    // The window's drawable size in pixels (0 x 0 headless): what resize() should follow.
    void getDrawableSize(int& width, int& height) const;

    // Shows the framebuffer in the window, stretched over the drawable, and swaps. Headless:
    // nothing to show; the frame's commands are flushed to the driver. The framebuffer keeps its
    // contents.
    void present();
    // The framebuffer's pixels, RGBA, rows top first (width x height x 4 bytes).
    bool readPixels(std::vector<unsigned char>& rgba) const;
    // readPixels() written as a PNG file.
    bool writeScreenshot(const std::string& path) const;

    GLContext& getContext() { return *m_context; }
    EventSource& getEventSource() { return *m_events; }

private:
    GLSurface() = default;
    bool createFramebuffer(bool depth);
    bool sizeIsPossible(int width, int height) const;
    bool allocateStorage(int width, int height);
    bool createPresentProgram();
    void destroyGLObjects();

    std::unique_ptr<GLContext> m_context;
    std::unique_ptr<EventSource> m_events;
    int m_width = 0;
    int m_height = 0;
    int m_glMajorVersion = 2;
    unsigned int m_framebuffer = 0;
    unsigned int m_colorTexture = 0;
    unsigned int m_depthRenderbuffer = 0;
    // Presenting: program and quad, made on first use; the vertex array binder when the context
    // has vertex array objects (ES 3 or the OES extension), to draw with array 0 bound.
    unsigned int m_presentProgram = 0;
    unsigned int m_presentQuad = 0;
    bool m_presentFailed = false;
    void (*m_bindVertexArray)(unsigned int) = nullptr;
};

} // namespace host
