#pragma once
// The GL state cache: the only way the engine changes the GL state it changes most often (current
// program, blend pair, texture per unit, vertex array object, the three vertex attribute arrays).
// Each function remembers what it set last and skips the GL call when asked for the same value
// again, so state changed directly through GL makes the cache wrong.
//
// The attribute flags describe vertex array object 0, where client-side arrays live: enabling
// attributes first returns to array object 0. Main thread only (the GL context's thread).
#include <GLES2/gl2.h>

namespace ge {

// Source and destination blend factors of a node.
struct _geBlendFunc {
    GLenum src;
    GLenum dst;
};

// Blend pairs of textures with and without premultiplied alpha.
constexpr _geBlendFunc kGEBlendFuncPremultiplied = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr _geBlendFunc kGEBlendFuncStraight = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// Blending off.
constexpr _geBlendFunc kGEBlendFuncDisable = {GL_ONE, GL_ZERO};
// Whether the pair is one of the two alpha pairs above: with source alpha 1 both write the source
// colour unchanged, as no blending does.
constexpr bool geBlendFuncIsAlphaPair(const _geBlendFunc& pair)
{
    return (pair.src == kGEBlendFuncPremultiplied.src && pair.dst == kGEBlendFuncPremultiplied.dst) ||
           (pair.src == kGEBlendFuncStraight.src && pair.dst == kGEBlendFuncStraight.dst);
}

// Fixed attribute locations of the whole engine, and their bits for geGLEnableVertexAttribs.
enum {
    kGEVertexAttrib_Position = 0,
    kGEVertexAttrib_Color = 1,
    kGEVertexAttrib_TexCoords = 2,
};
enum VertexAttribFlags {
    kGEVertexAttribFlag_None = 0,
    kGEVertexAttribFlag_Position = 1 << 0,
    kGEVertexAttribFlag_Color = 1 << 1,
    kGEVertexAttribFlag_TexCoords = 1 << 2,
    kGEVertexAttribFlag_PosColorTex =
        kGEVertexAttribFlag_Position | kGEVertexAttribFlag_Color | kGEVertexAttribFlag_TexCoords,
};

// A node's GL server-state flags; no value changes anything.
using geGLServerState = int;

// Texture units the cache tracks.
constexpr unsigned int kGEMaxActiveTexture = 16;

// Frees the matrix stacks and forgets everything but the bound vertex array object, so that the
// next request of each kind reaches GL.
void geGLInvalidateStateCache();
// Forgets everything, the bound vertex array object included, without any GL call: for a GL
// context that was just made (everything at GL's defaults, array object 0 bound).
void geGLResetStateCacheForNewContext();
void geGLUseProgram(GLuint program);
// Forgets the program when it is current, then deletes it.
void geGLDeleteProgram(GLuint program);
// (GL_ONE, GL_ZERO) turns blending off; any other pair turns it on with that pair.
void geGLBlendFunc(GLenum source, GLenum destination);
void geGLBindTexture2D(GLuint texture);
// Units 0 to 15; a larger unit is ignored (logged).
void geGLBindTexture2DN(GLuint unit, GLuint texture);
// Forgets the texture on every unit where it is bound, then deletes it.
void geGLDeleteTexture(GLuint texture);
void geGLBindVAO(GLuint vao);
// Forgets the array object when it is bound (GL falls back to array object 0), then deletes it.
void geGLDeleteVAO(GLuint vao);
// Returns to vertex array object 0, then enables exactly the attribute arrays in flags.
void geGLEnableVertexAttribs(unsigned int flags);
void geGLEnable(geGLServerState state);
void geSetProjectionMatrixDirty();

// The cache's current view, for tests and for code that must restore state it changed.
GLuint geGLCurrentProgram();
GLuint geGLBoundVAO();

} // namespace ge
