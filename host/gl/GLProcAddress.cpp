/*
 * Resolves GL entry points by name through EGL; a null name gives null.
 */
#include "host/gl/GLProcAddress.h"

#include <EGL/egl.h>

namespace host {

void* glProcAddress(const char* name)
{
    if (!name)
        return nullptr;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

} // namespace host
