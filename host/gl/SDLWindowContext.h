#pragma once
// The window backend: an SDL2 window with an OpenGL ES 2 context (SDL's ES profile; Mesa hands
// out an ES 3.x context that runs ES 2 code). Frames are paced by the application's frame clock,
// not by the monitor: the swap interval is 0.
//
// The window's size is the window system's answer (under X, the X server's geometry of the
// window), not SDL's figure: SDL takes the size it asks for as granted, so a full-screen request
// that no window manager carries out would leave it reporting the screen's size over a window
// that never changed.
#include <memory>
#include <string>

#include "host/gl/GLContext.h"

struct SDL_Window;

namespace host {

class SDLWindowContext : public GLContext {
public:
    // A window of width x height SDL window units with a current context; null (logged) when
    // SDL's video system, the window or the context cannot be made (no display, no driver).
    static std::unique_ptr<SDLWindowContext> create(const std::string& title, int width, int height, bool resizable);
    ~SDLWindowContext() override;
    SDLWindowContext(const SDLWindowContext&) = delete;
    SDLWindowContext& operator=(const SDLWindowContext&) = delete;

    bool makeCurrent() override;
    void* getProcAddress(const char* name) override;
    bool hasWindow() const override { return true; }
    // The window's size in pixels as the window system holds it.
    void getDrawableSize(int& width, int& height) const override;
    void swapWindow() override;
    std::unique_ptr<EventSource> createEventSource() override;
    // Asks for desktop full screen (or a window again) and waits, a second at most, for the window
    // system to carry it out. Full screen that does not take (no window manager acts on the
    // request) is taken back: false, logged, and the window stays as it was.
    bool setFullscreen(bool fullscreen) override;
    bool isFullscreen() const override;
    void setTitle(const std::string& title) override;
    void setIcon(const unsigned char* rgba, int width, int height) override;

    SDL_Window* window() const { return m_window; }

private:
    SDLWindowContext() = default;
    // Waits until the window system holds the window at width x height; false when it has not by
    // the deadline.
    bool waitForWindowSize(int width, int height) const;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_videoStarted = false;
    // The X connection and window under SDL's X11 driver (null and 0 under any other driver).
    void* m_xDisplay = nullptr; // Display*
    unsigned long m_xWindow = 0;
    // The window's size before it went full screen (0: never was).
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
};

} // namespace host
