#pragma once
// Helpers shared by the EGL and GL code of the host layer.
namespace host {

// Whether a space-separated extension string (EGL or GL) names the extension as a whole word.
bool hasExtension(const char* extensions, const char* name);

// Mesa's surfaceless EGL display (needs no display server), as an opaque EGLDisplay; null (logged
// with the caller's name) when EGL offers no surfaceless platform. Not initialised yet.
void* openSurfacelessDisplay(const char* caller);

} // namespace host
