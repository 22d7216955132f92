#pragma once
// Fixed-function style matrix stacks for GL ES 2.0, which has none of its own: model-view,
// projection and texture, addressed through a current stack. Shader programs read the tops of
// the model-view and projection stacks when they draw. Main (GL) thread only.
//
// The stacks are created on first use with an identity on each and model-view current;
// kmGLFreeAll returns to that uncreated state. Every function here creates them when needed.

#include "engine/math/kmMat4.h"

using kmGLEnum = unsigned int;

constexpr kmGLEnum KM_GL_MODELVIEW = 0x1700;
constexpr kmGLEnum KM_GL_PROJECTION = 0x1701;
constexpr kmGLEnum KM_GL_TEXTURE = 0x1702;

// Releases the three stacks; the next call starts afresh with identity tops.
void kmGLFreeAll();
// Pushes a copy of the current top.
void kmGLPushMatrix();
// Pops the current stack. The bottom matrix of each stack stays: an unmatched pop is ignored
// (and reported once until kmGLFreeAll).
void kmGLPopMatrix();
// Makes the stack of that mode current; any other mode changes nothing.
void kmGLMatrixMode(kmGLEnum mode);
// The current top becomes the identity.
void kmGLLoadIdentity();
// top = top x in
void kmGLMultMatrix(const kmMat4* in);
// top = top x translation (x, y, z)
void kmGLTranslatef(float x, float y, float z);
// top = top x rotation about the axis (x, y, z) by angle degrees (times 0.017453)
void kmGLRotatef(float angle, float x, float y, float z);
// Copies the top of that mode's stack into out; any other mode writes nothing.
void kmGLGetMatrix(kmGLEnum mode, kmMat4* out);
// out = projection top x model-view top: what takes model-view coordinates to clip space.
void kmGLGetModelViewProjection(kmMat4* out);
