#pragma once
// The window backend: an SDL2 window with an OpenGL ES 2 context (SDL's ES profile; Mesa hands
// out an ES 3.x context that runs ES 2 code). Frames are paced by the application's frame clock,
// not by the monitor: the swap interval is 0.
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
    void getDrawableSize(int& width, int& height) const override;
    void swapWindow() override;
    std::unique_ptr<EventSource> createEventSource() override;
    bool setFullscreen(bool fullscreen) override;
    bool isFullscreen() const override;
    void setTitle(const std::string& title) override;
    void setIcon(const unsigned char* rgba, int width, int height) override;

    SDL_Window* window() const { return m_window; }

private:
    SDLWindowContext() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_videoStarted = false;
    // The window's size before it went full screen (0: never was).
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
};

} // namespace host
