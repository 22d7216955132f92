/*
 * Builds the real GL function table. Core slots take the addresses of the linked glName functions
 * directly. The five extension slots point at local wrappers that resolve the real entry points by
 * name on their first call, trying the OES name and then an ES 3 core name. The global table gl is
 * filled from this during static initialisation, and geGLSetFunctions replaces it wholesale,
 * returning the old table so a caller can restore it.
 */
#include "engine/platform/GEGLFunctions.h"

#include "host/gl/GLProcAddress.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// The extension functions as the GL library gives them, looked up once. Each OES name has a
// core ES 3 twin of the same signature, used when a context offers only that.
struct ResolvedExtensions {
    bool resolved = false;
#define GE_GL_RESOLVED_MEMBER(name, type) type name = nullptr;
    GE_GL_EXTENSION_FUNCTIONS(GE_GL_RESOLVED_MEMBER)
#undef GE_GL_RESOLVED_MEMBER
};

ResolvedExtensions& resolvedExtensions()
{
    static ResolvedExtensions extensions;
    if (!extensions.resolved) {
        // The flag is set before the lookups, so each name is looked up and a missing one logged
        // only once, even when it fails.
        extensions.resolved = true;
        // A null coreName means there is no fallback, so glMapBufferOES is tried alone.
        auto lookUp = [](const char* extensionName, const char* coreName) -> void* {
            void* address = host::glProcAddress(extensionName);
            if (!address && coreName)
                address = host::glProcAddress(coreName);
            if (!address)
                host::platformLog("engine: GL entry point %s is not available", extensionName);
            return address;
        };
        extensions.BindVertexArrayOES =
            reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(lookUp("glBindVertexArrayOES", "glBindVertexArray"));
        extensions.DeleteVertexArraysOES = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(
            lookUp("glDeleteVertexArraysOES", "glDeleteVertexArrays"));
        extensions.GenVertexArraysOES =
            reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(lookUp("glGenVertexArraysOES", "glGenVertexArrays"));
        extensions.MapBufferOES = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(lookUp("glMapBufferOES", nullptr));
        extensions.UnmapBufferOES =
            reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(lookUp("glUnmapBufferOES", "glUnmapBuffer"));
    }
    return extensions;
}

void GL_APIENTRY bindVertexArray(GLuint array)
{
    // With neither name resolved, the call does nothing.
    if (auto function = resolvedExtensions().BindVertexArrayOES)
        function(array);
}

void GL_APIENTRY deleteVertexArrays(GLsizei n, const GLuint* arrays)
{
    if (auto function = resolvedExtensions().DeleteVertexArraysOES)
        function(n, arrays);
}

void GL_APIENTRY genVertexArrays(GLsizei n, GLuint* arrays)
{
    if (auto function = resolvedExtensions().GenVertexArraysOES) {
        function(n, arrays);
        return;
    }
    // Without vertex array objects every requested name is set to 0, so callers never read unset
    // values.
    for (GLsizei i = 0; i < n; i++)
        arrays[i] = 0;
}

void* GL_APIENTRY mapBuffer(GLenum target, GLenum access)
{
    if (auto function = resolvedExtensions().MapBufferOES)
        return function(target, access);
    return nullptr;
}

GLboolean GL_APIENTRY unmapBuffer(GLenum target)
{
    if (auto function = resolvedExtensions().UnmapBufferOES)
        return function(target);
    return GL_FALSE;
}

} // namespace

GEGLFunctions geGLRealFunctions()
{
    GEGLFunctions functions;
// Each member is declared as decltype(&::glName), so these assignments match by construction.
#define GE_GL_CORE_ASSIGN(name) functions.name = &::gl##name;
    GE_GL_CORE_FUNCTIONS(GE_GL_CORE_ASSIGN)
#undef GE_GL_CORE_ASSIGN
    functions.BindVertexArrayOES = bindVertexArray;
    functions.DeleteVertexArraysOES = deleteVertexArrays;
    functions.GenVertexArraysOES = genVertexArrays;
    functions.MapBufferOES = mapBuffer;
    functions.UnmapBufferOES = unmapBuffer;
    return functions;
}

// Only the extension wrappers defer work, so filling this table at static initialisation needs no
// GL context.
GEGLFunctions gl = geGLRealFunctions();

GEGLFunctions geGLSetFunctions(const GEGLFunctions& functions)
{
    GEGLFunctions previous = gl;
    gl = functions;
    return previous;
}

} // namespace ge
