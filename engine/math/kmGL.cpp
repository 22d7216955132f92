/*
 * Keeps the model-view, projection and texture 4×4 matrix stacks in one function-local static and
 * applies push, pop, load, multiply, translate and rotate to whichever stack is current. Every
 * entry point except kmGLFreeAll first calls lazyInitialize, either directly or through currentTop
 * or kmGLGetMatrix. That call creates the stacks with an identity on each and makes model-view
 * current. Transforms multiply the current top on the right by the new matrix. kmGLFreeAll
 * releases the stacks and clears the initialized flag, so the next call rebuilds them.
 */
#include "engine/math/kmGL.h"

#include "engine/math/kmMatrixStack.h"
#include "engine/math/kmUtility.h"
#include "engine/math/kmVec.h"
#include "host/system/Log.h"

namespace {

// Process-wide and unguarded: only the GL thread touches the stacks.
struct MatrixStacks {
    km_mat4_stack modelview;
    km_mat4_stack projection;
    km_mat4_stack texture;
    km_mat4_stack* current = nullptr;
    bool initialized = false;
    bool bottomPopLogged = false;
};

MatrixStacks& stacks()
{
    // The state is built on the first call and lives until the process ends.
    static MatrixStacks state;
    return state;
}

void lazyInitialize()
{
    MatrixStacks& state = stacks();
    if (state.initialized)
        return;
    km_mat4_stack_initialize(&state.modelview);
    km_mat4_stack_initialize(&state.projection);
    km_mat4_stack_initialize(&state.texture);
    state.current = &state.modelview;
    state.initialized = true;
    // This re-arms the once-only pop warning after kmGLFreeAll.
    state.bottomPopLogged = false;

    kmMat4 identity;
    kmMat4Identity(&identity);
    // Each stack starts with one identity, the bottom matrix that kmGLPopMatrix keeps.
    km_mat4_stack_push(&state.modelview, &identity);
    km_mat4_stack_push(&state.projection, &identity);
    km_mat4_stack_push(&state.texture, &identity);
}

km_mat4_stack* stackForMode(kmGLEnum mode)
{
    MatrixStacks& state = stacks();
    switch (mode) {
    case KM_GL_MODELVIEW:
        return &state.modelview;
    case KM_GL_PROJECTION:
        return &state.projection;
    case KM_GL_TEXTURE:
        return &state.texture;
    default:
        // Callers log an unknown mode and ignore it rather than switching stacks.
        return nullptr;
    }
}

// The current stack's top after lazy initialisation; null only when the stacks could not be
// allocated.
kmMat4* currentTop()
{
    lazyInitialize();
    return stacks().current->top;
}

} // namespace

void kmGLFreeAll()
{
    MatrixStacks& state = stacks();
    if (state.initialized) {
        km_mat4_stack_release(&state.modelview);
        km_mat4_stack_release(&state.projection);
        km_mat4_stack_release(&state.texture);
    }
    // These are cleared even when nothing was initialized, so a repeated call changes nothing.
    state.initialized = false;
    state.current = nullptr;
}

void kmGLPushMatrix()
{
    lazyInitialize();
    km_mat4_stack* current = stacks().current;
    // Without a top, an identity is pushed so the stack still gains one entry.
    if (current->top) {
        km_mat4_stack_push(current, current->top);
    } else {
        kmMat4 identity;
        km_mat4_stack_push(current, kmMat4Identity(&identity));
    }
}

void kmGLPopMatrix()
{
    lazyInitialize();
    MatrixStacks& state = stacks();
    // The bottom matrix stays so that every other function always has a top to work on; an
    // extra pop is a caller's mismatch, reported once.
    if (state.current->item_count <= 1) {
        // Only the first unmatched pop is logged until lazyInitialize runs again.
        if (!state.bottomPopLogged) {
            host::platformLog("kmGLPopMatrix: unmatched pop ignored (only the bottom matrix is left)");
            state.bottomPopLogged = true;
        }
        return;
    }
    km_mat4_stack_pop(state.current);
}

void kmGLMatrixMode(kmGLEnum mode)
{
    lazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    if (!stack) {
        host::platformLog("kmGLMatrixMode: unknown matrix mode 0x%x ignored", mode);
        return;
    }
    stacks().current = stack;
}

void kmGLLoadIdentity()
{
    if (kmMat4* top = currentTop())
        kmMat4Identity(top);
}

void kmGLMultMatrix(const kmMat4* in)
{
    if (!in)
        return;
    if (kmMat4* top = currentTop())
        kmMat4Multiply(top, top, in);
}

void kmGLTranslatef(float x, float y, float z)
{
    kmMat4* top = currentTop();
    if (!top)
        return;
    kmMat4 translation;
    // The translation is built in a local matrix; translating by (10, 0, 0) on an identity top
    // leaves a pure shift of 10 along x.
    kmMat4Multiply(top, top, kmMat4Translation(&translation, x, y, z));
}

void kmGLRotatef(float angle, float x, float y, float z)
{
    kmMat4* top = currentTop();
    if (!top)
        return;
    kmVec3 axis = {x, y, z};
    kmMat4 rotation;
    // The angle is converted to radians first, so 90 degrees becomes about 1.5708.
    kmMat4RotationAxisAngle(&rotation, &axis, kmDegreesToRadians(angle));
    kmMat4Multiply(top, top, &rotation);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* out)
{
    lazyInitialize();
    if (!out)
        return;
    km_mat4_stack* stack = stackForMode(mode);
    if (!stack) {
        host::platformLog("kmGLGetMatrix: unknown matrix mode 0x%x ignored", mode);
        return;
    }
    // A stack without a top reads as the identity.
    if (stack->top)
        kmMat4Assign(out, stack->top);
    else
        kmMat4Identity(out);
}

void kmGLGetModelViewProjection(kmMat4* out)
{
    if (!out)
        return;
    kmMat4 projection;
    kmMat4 modelView;
    // Both reads go through kmGLGetMatrix, which leaves the current stack unchanged.
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmMat4Multiply(out, &projection, &modelView);
}
