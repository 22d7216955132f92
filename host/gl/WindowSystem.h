#pragma once
// Whether a window would be seen here. SDL falls back to its invisible offscreen driver when no
// display exists, so a window can be "opened" on a machine without one; the shell asks this first
// and runs headless instead.
namespace host {

// True when an X11 or Wayland display is named in the environment, or SDL_VIDEODRIVER names a
// driver that shows something (anything but "offscreen" and "dummy").
bool windowSystemAvailable();

} // namespace host
