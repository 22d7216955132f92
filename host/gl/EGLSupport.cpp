/*
 * Provides two helpers for the EGL code: a whole-word search in space-separated extension strings,
 * and the opening of Mesa's surfaceless EGL display. The display is opened through the
 * eglGetPlatformDisplayEXT entry point once the client extensions list the surfaceless platform.
 */
#include "host/gl/EGLSupport.h"

#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "host/system/Log.h"

namespace host {

bool hasExtension(const char* extensions, const char* name)
{
    if (!extensions)
        return false;
    size_t length = std::strlen(name);
    // Searches again from one past each hit. For "EGL_KHR_image_base EGL_KHR_image", the first hit
    // for "EGL_KHR_image" is followed by '_' and is rejected; the second hit starts after a space
    // and ends at '\0', so it matches.
    for (const char* found = std::strstr(extensions, name); found; found = std::strstr(found + 1, name)) {
        bool startsWord = found == extensions || found[-1] == ' ';
        bool endsWord = found[length] == ' ' || found[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

void* openSurfacelessDisplay(const char* caller)
{
    // Querying with EGL_NO_DISPLAY asks for the client extensions. A null result is handled by
    // hasExtension().
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        platformLog("%s: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)", caller);
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        platformLog("%s: eglGetPlatformDisplayEXT is missing", caller);
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // EGL_NO_DISPLAY is still returned, and callers test for it.
    if (display == EGL_NO_DISPLAY)
        platformLog("%s: no surfaceless EGL display (0x%x)", caller, unsigned(eglGetError()));
    return display;
}

} // namespace host
