#include "host/gl/SDLWindowContext.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "host/input/SDLEventSource.h"
#include "host/system/Log.h"

namespace host {

namespace {

// How long a full-screen request may take the window system to carry out. A window manager
// answers within a few frames; without one nothing ever happens, and the program waits this
// long once before it takes the request back.
constexpr auto kWindowSystemAnswerTime = std::chrono::seconds(1);
constexpr auto kWindowSystemPollInterval = std::chrono::milliseconds(5);

} // namespace

std::unique_ptr<SDLWindowContext> SDLWindowContext::create(const std::string& title, int width, int height,
                                                           bool resizable)
{
    if (width <= 0 || height <= 0) {
        platformLog("SDLWindowContext: invalid window size %dx%d", width, height);
        return nullptr;
    }
    // Touches and the mouse each arrive once, as themselves: no synthetic duplicates either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    std::unique_ptr<SDLWindowContext> result(new SDLWindowContext());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        platformLog("SDLWindowContext: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    result->m_videoStarted = true;
    // With DISPLAY or WAYLAND_DISPLAY set but no server answering, SDL quietly falls back to a
    // video driver that shows nothing ("offscreen", "dummy"), and the program would run forever
    // in an invisible window. Such a driver is taken only when it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(wanted && std::strstr(wanted, driver))) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        platformLog("SDLWindowContext: no window system answered (DISPLAY=%s, WAYLAND_DISPLAY=%s); SDL offers only "
                    "its invisible '%s' video driver",
                    display ? display : "", wayland ? wayland : "", driver);
        return nullptr;
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window only ever receives finished frames: depth lives in the offscreen framebuffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    result->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        flags);
    if (!result->m_window) {
        platformLog("SDLWindowContext: cannot create a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(result->m_window, &system) == SDL_TRUE && system.subsystem == SDL_SYSWM_X11) {
        result->m_xDisplay = system.info.x11.display;
        result->m_xWindow = system.info.x11.window;
    }
    result->m_context = SDL_GL_CreateContext(result->m_window);
    if (!result->m_context) {
        platformLog("SDLWindowContext: cannot create an OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    if (!result->makeCurrent())
        return nullptr;
    if (SDL_GL_SetSwapInterval(0) != 0)
        platformLog("SDLWindowContext: cannot turn off waiting for the display: %s", SDL_GetError());
    return result;
}

SDLWindowContext::~SDLWindowContext()
{
    if (m_context) {
        if (SDL_GL_GetCurrentContext() == m_context)
            SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SDLWindowContext::makeCurrent()
{
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        platformLog("SDLWindowContext: cannot make the context current: %s", SDL_GetError());
        return false;
    }
    return true;
}

void* SDLWindowContext::getProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

void SDLWindowContext::getDrawableSize(int& width, int& height) const
{
    if (m_xDisplay && m_xWindow) {
        // One round trip to the X server (a few microseconds): its answer, whatever SDL assumed.
        ::Window root = 0;
        int x = 0;
        int y = 0;
        unsigned int w = 0;
        unsigned int h = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        if (XGetGeometry(static_cast<Display*>(m_xDisplay), static_cast<::Window>(m_xWindow), &root, &x, &y, &w, &h,
                         &border, &depth)) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return;
        }
    }
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

bool SDLWindowContext::waitForWindowSize(int width, int height) const
{
    const auto deadline = std::chrono::steady_clock::now() + kWindowSystemAnswerTime;
    while (true) {
        int w = 0;
        int h = 0;
        getDrawableSize(w, h);
        if (w == width && h == height)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kWindowSystemPollInterval);
    }
}

void SDLWindowContext::swapWindow()
{
    SDL_GL_SwapWindow(m_window);
}

std::unique_ptr<EventSource> SDLWindowContext::createEventSource()
{
    return std::make_unique<SDLEventSource>(m_window);
}

bool SDLWindowContext::setFullscreen(bool fullscreen)
{
    if (!m_window)
        return false;
    if (fullscreen == isFullscreen())
        return true;
    // The window's own size, given back when it leaves full screen: without a window manager
    // (or with one that ignores the request) the X window would otherwise keep the screen's size.
    if (fullscreen)
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    SDL_Rect screen{0, 0, 0, 0};
    if (fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &screen) != 0) {
        platformLog("[SDLWindowContext] full screen refused: the window's screen is unknown: %s", SDL_GetError());
        return false;
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        platformLog("[SDLWindowContext] full screen %s refused: %s", fullscreen ? "on" : "off", SDL_GetError());
        return false;
    }
    if (!fullscreen && m_windowedWidth > 0 && m_windowedHeight > 0)
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    // Under X the request is the window manager's to carry out. SDL takes it as done at once;
    // the X server's geometry says whether it was.
    if (!m_xDisplay)
        return true;
    if (!fullscreen) {
        if (m_windowedWidth > 0 && m_windowedHeight > 0 && !waitForWindowSize(m_windowedWidth, m_windowedHeight)) {
            int width = 0;
            int height = 0;
            getDrawableSize(width, height);
            platformLog("[SDLWindowContext] the window is still %dx%d after leaving full screen", width, height);
        }
        return true;
    }
    if (waitForWindowSize(screen.w, screen.h))
        return true;
    int width = 0;
    int height = 0;
    getDrawableSize(width, height);
    platformLog("[SDLWindowContext] full screen did not take: the window system keeps the window at %dx%d, not the "
                "screen's %dx%d (no window manager carried the request out); it stays a window",
                width, height, screen.w, screen.h);
    // Taken back, so that SDL's figures (the mouse's scale, the size it reports) are the window's again.
    SDL_SetWindowFullscreen(m_window, 0);
    if (m_windowedWidth > 0 && m_windowedHeight > 0)
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    return false;
}

bool SDLWindowContext::isFullscreen() const
{
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SDLWindowContext::setTitle(const std::string& title)
{
    if (m_window)
        SDL_SetWindowTitle(m_window, title.c_str());
}

void SDLWindowContext::setIcon(const unsigned char* rgba, int width, int height)
{
    if (!m_window || !rgba || width <= 0 || height <= 0)
        return;
    // The bytes R, G, B, A in memory whatever the machine's byte order.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        platformLog("[SDLWindowContext] no window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

} // namespace host
