#pragma once
// The one table of OpenGL ES functions through which the engine reaches GL: the renderer, the GL
// view and its renderer, the configuration's GPU queries and the shell all call gl.Name(...).
// Direct glName(...) calls are refused by the include check (tools/check-includes.py) everywhere
// in engine/ and app/ but this table's own source. The real table
// takes the core entry points straight from libGLESv2 and the extension entry points (vertex
// array objects, buffer mapping) from the GL library by name on first use, since libGLESv2 does
// not export them. Tests swap in a table of recording functions (geGLSetFunctions) to see every
// call the renderer makes without a GPU.
//
// Every member has the signature of the GL function of the same name with the "gl" prefix
// dropped: gl.UseProgram(program) is glUseProgram(program).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace ge {

#define GE_GL_CORE_FUNCTIONS(X)                                                                    \
    X(ActiveTexture)                                                                               \
    X(AttachShader)                                                                                \
    X(BindAttribLocation)                                                                          \
    X(BindBuffer)                                                                                  \
    X(BindFramebuffer)                                                                             \
    X(BindTexture)                                                                                 \
    X(BlendFunc)                                                                                   \
    X(BufferData)                                                                                  \
    X(CheckFramebufferStatus)                                                                      \
    X(Clear)                                                                                       \
    X(ClearColor)                                                                                  \
    X(CompileShader)                                                                               \
    X(CompressedTexImage2D)                                                                        \
    X(CreateProgram)                                                                               \
    X(CreateShader)                                                                                \
    X(DeleteBuffers)                                                                               \
    X(DeleteFramebuffers)                                                                          \
    X(DeleteProgram)                                                                               \
    X(DeleteShader)                                                                                \
    X(DeleteTextures)                                                                              \
    X(Disable)                                                                                     \
    X(DisableVertexAttribArray)                                                                    \
    X(DrawArrays)                                                                                  \
    X(DrawElements)                                                                                \
    X(Enable)                                                                                      \
    X(EnableVertexAttribArray)                                                                     \
    X(FramebufferTexture2D)                                                                        \
    X(GenBuffers)                                                                                  \
    X(GenFramebuffers)                                                                             \
    X(GenTextures)                                                                                 \
    X(GetError)                                                                                    \
    X(GetFloatv)                                                                                   \
    X(GetIntegerv)                                                                                 \
    X(GetProgramInfoLog)                                                                           \
    X(GetProgramiv)                                                                                \
    X(GetShaderInfoLog)                                                                            \
    X(GetShaderiv)                                                                                 \
    X(GetString)                                                                                   \
    X(GetUniformLocation)                                                                          \
    X(IsEnabled)                                                                                   \
    X(LinkProgram)                                                                                 \
    X(PixelStorei)                                                                                 \
    X(Scissor)                                                                                     \
    X(ShaderSource)                                                                                \
    X(TexImage2D)                                                                                  \
    X(TexParameteri)                                                                               \
    X(TexSubImage2D)                                                                               \
    X(Uniform1f)                                                                                   \
    X(Uniform1i)                                                                                   \
    X(Uniform4f)                                                                                   \
    X(Uniform4fv)                                                                                  \
    X(UniformMatrix4fv)                                                                            \
    X(UseProgram)                                                                                  \
    X(VertexAttribPointer)                                                                         \
    X(Viewport)

// Extension entry points: name in the table, function pointer type.
#define GE_GL_EXTENSION_FUNCTIONS(X)                                                               \
    X(BindVertexArrayOES, PFNGLBINDVERTEXARRAYOESPROC)                                             \
    X(DeleteVertexArraysOES, PFNGLDELETEVERTEXARRAYSOESPROC)                                       \
    X(GenVertexArraysOES, PFNGLGENVERTEXARRAYSOESPROC)                                             \
    X(MapBufferOES, PFNGLMAPBUFFEROESPROC)                                                         \
    X(UnmapBufferOES, PFNGLUNMAPBUFFEROESPROC)

struct GEGLFunctions {
#define GE_GL_CORE_MEMBER(name) decltype(&::gl##name) name = nullptr;
#define GE_GL_EXTENSION_MEMBER(name, type) type name = nullptr;
    GE_GL_CORE_FUNCTIONS(GE_GL_CORE_MEMBER)
    GE_GL_EXTENSION_FUNCTIONS(GE_GL_EXTENSION_MEMBER)
#undef GE_GL_CORE_MEMBER
#undef GE_GL_EXTENSION_MEMBER
};

// The table in use. Starts as the real table.
extern GEGLFunctions gl;

// The real table: libGLESv2's core functions; extension functions that look themselves up on
// their first call (an extension the GL library lacks then does nothing, returns 0 or null, and
// is logged once). MapBufferOES falls back to nothing: callers upload with BufferData when it
// returns null.
GEGLFunctions geGLRealFunctions();
// Replaces the table in use (tests: a recording fake); returns the previous one.
GEGLFunctions geGLSetFunctions(const GEGLFunctions& functions);

} // namespace ge
