#pragma once
// Looks up an OpenGL ES entry point that libGLESv2 does not export (the OES and EXT extension
// functions) through EGL. The answer does not depend on which context is current: the returned
// function dispatches to the context current on the calling thread when it is called.
namespace host {

// The entry point, or null when the GL library does not know the name.
void* glProcAddress(const char* name);

} // namespace host
