#pragma once
// The headless backend: an OpenGL ES context on Mesa's surfaceless EGL platform. It needs no
// display server and has no default framebuffer; all drawing goes into framebuffer objects.
// GLSurface puts its offscreen framebuffer on top of it; tests and tools that only need a current
// context (GL queries, their own framebuffers) make one directly. The only headless context.
#include <memory>

#include "host/gl/GLContext.h"

namespace host {

class EGLSurfacelessContext : public GLContext {
public:
    // A context current on the calling thread; null (logged) when neither the surfaceless platform
    // nor the default display can make an ES 2 context current without a surface here.
    static std::unique_ptr<EGLSurfacelessContext> create();
    ~EGLSurfacelessContext() override;
    EGLSurfacelessContext(const EGLSurfacelessContext&) = delete;
    EGLSurfacelessContext& operator=(const EGLSurfacelessContext&) = delete;

    bool makeCurrent() override;
    void* getProcAddress(const char* name) override;
    bool hasWindow() const override { return false; }
    void getDrawableSize(int& width, int& height) const override;
    void swapWindow() override {}
    std::unique_ptr<EventSource> createEventSource() override;

private:
    EGLSurfacelessContext() = default;

    // EGLDisplay and EGLContext, kept opaque so that users need no EGL headers.
    void* m_display = nullptr;
    void* m_context = nullptr;
};

} // namespace host
