#pragma once
// An OpenGL ES context and, for the window backend, the window it shows into. The engine never
// draws into the window's own framebuffer: GLSurface puts an offscreen framebuffer on top of a
// context and copies it to the window when presenting. Backends: SDLWindowContext (an SDL2
// window, GLES 2 profile) and EGLSurfacelessContext (Mesa's surfaceless EGL, no window).
#include <memory>
#include <string>

namespace host {

class EventSource;

class GLContext {
public:
    virtual ~GLContext() = default;

    // Makes the context current on the calling thread.
    virtual bool makeCurrent() = 0;
    // An entry point by name (extension functions, ES 3 functions); null when there is none.
    virtual void* getProcAddress(const char* name) = 0;
    // Whether presenting shows anything: false for the headless backend.
    virtual bool hasWindow() const = 0;
    // The window's drawable size in pixels, as the window system holds it; 0 x 0 without a window.
    virtual void getDrawableSize(int& width, int& height) const = 0;
    // Shows what was drawn into framebuffer 0 (the window's back buffer). No-op without a window.
    virtual void swapWindow() = 0;
    // The events of the window (touches, focus, size, quit); an injectable queue when headless.
    virtual std::unique_ptr<EventSource> createEventSource() = 0;
    // The window covers its whole screen (desktop full screen, at the screen's own resolution) or
    // is a window again, once the window system has carried the request out; the new size arrives
    // as a size event. False without a window, or when the window system refuses or does not
    // carry full screen out (the window then stays as it was).
    virtual bool setFullscreen(bool) { return false; }
    virtual bool isFullscreen() const { return false; }
    // The window's title and icon (RGBA pixels, rows top first). No-op without a window.
    virtual void setTitle(const std::string&) {}
    virtual void setIcon(const unsigned char* /*rgba*/, int /*width*/, int /*height*/) {}
};

} // namespace host
