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
// read a window's properties from the X server).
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

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace testsupport
