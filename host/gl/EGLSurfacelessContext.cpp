#include "host/gl/EGLSurfacelessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "host/gl/EGLSupport.h"
#include "host/input/HostEvents.h"
#include "host/system/Log.h"

namespace host {
std::unique_ptr<EGLSurfacelessContext> EGLSurfacelessContext::create()
{
    // Mesa's surfaceless platform needs no display server; without it, the default display, which
    // still works where it can make a context current without a surface.
    EGLDisplay display = openSurfacelessDisplay("EGLSurfacelessContext");
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) {
        platformLog("EGLSurfacelessContext: no EGL display");
        return nullptr;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        platformLog("EGLSurfacelessContext: eglInitialize failed (0x%x)", unsigned(eglGetError()));
        return nullptr;
    }
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!hasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
        platformLog("EGLSurfacelessContext: the display cannot make a context current without a surface");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        platformLog("EGLSurfacelessContext: no OpenGL ES API");
        return nullptr;
    }
    // Any configuration that renders ES 2: without a surface its buffers are never used.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        if (!hasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
            platformLog("EGLSurfacelessContext: no EGL configuration for OpenGL ES 2");
            return nullptr;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        platformLog("EGLSurfacelessContext: eglCreateContext failed (0x%x)", unsigned(eglGetError()));
        return nullptr;
    }
    std::unique_ptr<EGLSurfacelessContext> result(new EGLSurfacelessContext());
    result->m_display = display;
    result->m_context = context;
    if (!result->makeCurrent())
        return nullptr;
    return result;
}

// The display is never terminated here: every user in the process gets the same EGLDisplay
// for the surfaceless platform, and terminating it would pull the contexts out from under all
// of them. It stays initialised until the process ends.
EGLSurfacelessContext::~EGLSurfacelessContext()
{
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    EGLContext context = static_cast<EGLContext>(m_context);
    if (!display || !context)
        return;
    if (eglGetCurrentContext() == context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

bool EGLSurfacelessContext::makeCurrent()
{
    if (!eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(m_context))) {
        platformLog("EGLSurfacelessContext: eglMakeCurrent failed (0x%x)", unsigned(eglGetError()));
        return false;
    }
    return true;
}

void* EGLSurfacelessContext::getProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void EGLSurfacelessContext::getDrawableSize(int& width, int& height) const
{
    width = 0;
    height = 0;
}

std::unique_ptr<EventSource> EGLSurfacelessContext::createEventSource()
{
    return std::make_unique<QueuedEventSource>();
}

} // namespace host
