#pragma once
// Why no system dialog could be shown, as the log should say it. SDL's message box has two roads
// on Linux: zenity (its only one under Wayland) and a dialog of its own drawn with the X server's
// core fonts; when both fail, its error names only the last road it tried ("zenity reported error
// or failed to launch"), whatever stopped the other. These probes ask the machine itself: whether
// zenity is installed, and whether the X server offers a font that SDL's own dialog can use.
#include <optional>
#include <string>

namespace host {

// Whether an executable file of that name lies in a folder of the search path (colon-separated;
// null or empty: none).
bool programOnPath(const std::string& name, const char* searchPath);
// Whether the X server named by DISPLAY offers a core font that SDL's own dialog can draw with;
// nothing when it cannot be asked (no DISPLAY, no X library, no connection).
std::optional<bool> xServerHasDialogFont();
// The causes found on this machine for a system dialog that could not be shown, followed by what
// SDL said (sdlError, when not empty): one line for the log.
std::string systemDialogFailure(const std::string& sdlError);

} // namespace host
