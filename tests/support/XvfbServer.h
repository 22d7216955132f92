#pragma once
// A private X server for the tests that need a real window system: Xvfb, started on a display
// number it picks itself (-displayfd), with one screen of the given size, and stopped (its
// process only) when the object goes. The display name is then ":N"; tests set DISPLAY to it
// before SDL's video system starts with its X11 driver.
#include <string>
#include <vector>
#include <sys/types.h>

namespace testsupport {

// The program is on the PATH ("Xvfb": the machine can run a private X server; "xprop": it can
// read a window's properties from the X server; "evilwm": it has a window manager to run there).
bool machineHasProgram(const char* name);

class XvfbServer {
public:
    // Starts the server and waits (up to a generous deadline) until it names its display; the
    // display is empty when it could not start. extraArguments go to the server as they are
    // ("-fp", "built-ins": a server with only its two built-in fonts, as a machine without X fonts).
    XvfbServer(int screenWidth, int screenHeight, const std::vector<std::string>& extraArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return m_display; }
    // Stops the server now (SIGTERM, and waits for it), as a display that goes away while its
    // clients run: every connection to it breaks.
    void stop();

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// A window manager on an X display, for the tests of what a window manager carries out (full
// screen): evilwm, small, and it acts on the full-screen requests of its windows. Started for the
// life of the object, which waits (up to a generous deadline) until the manager has claimed the
// screen (its check window named on the root window, read with xprop); its process only is
// stopped when the object goes. The server alone has no window manager.
class WindowManager {
public:
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return m_running; }

private:
    pid_t m_pid = -1;
    bool m_running = false;
};

} // namespace testsupport
