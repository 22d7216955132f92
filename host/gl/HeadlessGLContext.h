#pragma once
// An OpenGL ES 2 context without a window or surface (EGL on Mesa's surfaceless platform), made
// current on the creating thread. Enough for GL queries and for drawing into framebuffer
// objects; it has no default framebuffer.
#include <memory>

namespace host {

class HeadlessGLContext {
public:
    // The context, current on this thread; null (logged) when no EGL display or context can be
    // made here.
    static std::unique_ptr<HeadlessGLContext> create();
    // Releases the context from this thread and destroys it. The EGL display stays initialised
    // for other contexts of the process.
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool makeCurrent();

private:
    HeadlessGLContext() = default;

    // EGLDisplay and EGLContext, kept opaque so that users need no EGL headers.
    void* m_display = nullptr;
    void* m_context = nullptr;
};

} // namespace host
