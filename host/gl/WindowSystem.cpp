#include "host/gl/WindowSystem.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <X11/Xlib.h>

namespace host {

namespace {

std::atomic<DisplayLostHandler> s_displayLost{nullptr};
std::atomic_flag s_displayLostCalled = ATOMIC_FLAG_INIT;

// Xlib calls this when a request or a read on the connection fails for good. Once it returns,
// Xlib calls the display's exit handler, exit(1) by default.
int connectionLost(Display* display)
{
    // Calls into Xlib made by the handler below find the connection broken again: they return
    // (failing) instead of exiting or coming back here.
    XSetIOErrorExitHandler(display, [](Display*, void*) {}, nullptr);
    if (s_displayLostCalled.test_and_set())
        return 0;
    // Xlib's frames are C: nothing may be thrown back through them.
    if (DisplayLostHandler handler = s_displayLost.load()) {
        try {
            handler();
        } catch (...) {
            static const char kFailed[] = "the save after the display was lost failed\n";
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kFailed, sizeof(kFailed) - 1);
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool windowSystemAvailable()
{
    if (isSet("SDL_VIDEODRIVER")) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    }
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void setDisplayLostHandler(DisplayLostHandler handler)
{
    s_displayLost = handler;
    s_displayLostCalled.clear();
    // Process-wide in Xlib, for every display connection made before or after.
    XSetIOErrorHandler(handler ? connectionLost : nullptr);
}

} // namespace host
