#pragma once
// Whether a window would be seen here. SDL falls back to its invisible offscreen driver when no
// display exists, so a window can be "opened" on a machine without one; the shell asks this first
// and runs headless instead.
namespace host {

// True when an X11 or Wayland display is named in the environment, or SDL_VIDEODRIVER names a
// driver that shows something (anything but "offscreen" and "dummy").
bool windowSystemAvailable();

// What the program does when its connection to the display is lost (the X server went away or
// was killed): called once, on the thread that found the connection broken (the main thread, in
// SDL's event pump). The window system's library cannot go on after such a loss, so the handler
// saves what must be kept, without touching the window or GL, and ends the process; should it
// return, the process ends with status 1 at once (no exit handlers: the libraries' own clean-up
// would run against a connection that is gone). Further calls into the window system made while
// the handler runs fail instead of calling it again. Null gives the library its own way back
// (a message, then exit(1)).
using DisplayLostHandler = void (*)();
void setDisplayLostHandler(DisplayLostHandler handler);

} // namespace host
