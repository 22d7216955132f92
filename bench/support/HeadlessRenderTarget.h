#pragma once
// The drawing target of the benchmarks that render through the engine: a headless GL surface
// (no depth buffer) with the renderer connected to the director, the GPU facts gathered and the
// GL state cache fresh for the new context.
#include <memory>

#include "host/gl/GLSurface.h"

namespace benchsupport {

// Null when this machine has no headless GL.
std::unique_ptr<host::GLSurface> openRenderTarget(int width, int height);
// Makes the surface current, binds its framebuffer and clears the whole of it to black.
void beginFrame(host::GLSurface& surface, int width, int height);
// An orthographic projection over width x height (z from -1024 to 1024), the modelview reset.
void setOrthographicProjection(int width, int height);

} // namespace benchsupport
