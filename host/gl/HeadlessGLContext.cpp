/*
 * Creates an OpenGL ES 2 context on an EGL display without any surface and makes it current on the
 * calling thread. create goes through the display, initialisation, the surfaceless-context
 * extension, the ES API, a configuration and the context in that order, logging and returning null
 * at the first step that fails. An object dropped early is torn down by its destructor, which
 * destroys the context but leaves the display initialised.
 */
#include "host/gl/HeadlessGLContext.h"

#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "host/gl/EGLSupport.h"
#include "host/system/Log.h"

namespace host {
namespace {

// Mesa's surfaceless platform needs no display server; without it, the default display.
EGLDisplay openDisplay()
{
    // A null result falls through to the default display.
    if (EGLDisplay display = openSurfacelessDisplay("HeadlessGLContext"))
        return display;
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create()
{
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        platformLog("HeadlessGLContext: no EGL display");
        return nullptr;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        platformLog("HeadlessGLContext: eglInitialize failed (0x%x)", static_cast<unsigned>(eglGetError()));
        return nullptr;
    }
    // From here m_display is set, so any later null return runs the destructor, which releases
    // what was made.
    std::unique_ptr<HeadlessGLContext> result(new HeadlessGLContext());
    result->m_display = display;

    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    // Required because makeCurrent binds EGL_NO_SURFACE for both drawing and reading.
    if (!hasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
        platformLog("HeadlessGLContext: the EGL display cannot make a context current without a surface");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        platformLog("HeadlessGLContext: no OpenGL ES API");
        return nullptr;
    }
    // Any configuration that renders ES 2; the surface type does not matter without a surface.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // Without a matching configuration, the no-config extension still lets a context be made with
    // no configuration at all; without that extension, create fails.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        if (!hasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
            platformLog("HeadlessGLContext: no EGL configuration for OpenGL ES 2");
            return nullptr;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        platformLog("HeadlessGLContext: eglCreateContext failed (0x%x)", static_cast<unsigned>(eglGetError()));
        return nullptr;
    }
    result->m_context = context;
    if (!result->makeCurrent())
        return nullptr;
    return result;
}

HeadlessGLContext::~HeadlessGLContext()
{
    if (!m_display)
        return;
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    if (m_context) {
        // Unbound first, and only when current on this thread, so that destroying it is not
        // deferred.
        if (eglGetCurrentContext() == static_cast<EGLContext>(m_context))
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(m_context));
    }
    // The display stays initialised: EGL hands every user of the surfaceless platform the same
    // display, and terminating it would cut off any other context made on it.
    eglReleaseThread();
}

bool HeadlessGLContext::makeCurrent()
{
    // Both surfaces are EGL_NO_SURFACE, which create checked that the display allows.
    if (!eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(m_context))) {
        platformLog("HeadlessGLContext: eglMakeCurrent failed (0x%x)", static_cast<unsigned>(eglGetError()));
        return false;
    }
    return true;
}

} // namespace host
