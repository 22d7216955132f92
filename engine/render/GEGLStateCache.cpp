/*
 * Keeps one process-wide record of the GL state last set through these functions, and calls GL
 * only when a request differs from it. Each setter compares with the record, updates it, then
 * calls GL. Each delete clears the entries that name the deleted object, so a later object given
 * the same name is bound again.
 */
#include "engine/render/GEGLStateCache.h"

#include "engine/math/kmGL.h"
#include "engine/platform/GEGLFunctions.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Marks an entry as not known, so that after invalidation the next request differs from the entry
// and reaches GL.
constexpr GLuint kUnknown = static_cast<GLuint>(-1);

struct StateCache {
    GLuint currentProgram = kUnknown;
    GLenum blendSource = kUnknown;
    GLenum blendDestination = kUnknown;
    GLuint boundTextures[kGEMaxActiveTexture] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                  kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                  kUnknown, kUnknown, kUnknown, kUnknown};
    // Starts at zero rather than unknown because a new context has array object 0 bound, and
    // invalidation leaves this entry untouched.
    GLuint boundVAO = 0;
    bool positionEnabled = false;
    bool colorEnabled = false;
    bool texCoordsEnabled = false;
};

StateCache s_state;

// Enables or disables one attribute array only when the cached flag differs, then records the
// wanted value.
void setAttribute(bool& enabled, bool wanted, GLuint location)
{
    if (enabled == wanted)
        return;
    if (wanted)
        gl.EnableVertexAttribArray(location);
    else
        gl.DisableVertexAttribArray(location);
    enabled = wanted;
}

} // namespace

void geGLInvalidateStateCache()
{
    kmGLFreeAll();
    s_state.positionEnabled = false;
    s_state.colorEnabled = false;
    s_state.texCoordsEnabled = false;
    s_state.currentProgram = kUnknown;
    s_state.blendSource = kUnknown;
    s_state.blendDestination = kUnknown;
    for (GLuint& texture : s_state.boundTextures)
        texture = kUnknown;
}

void geGLResetStateCacheForNewContext()
{
    s_state = StateCache();
}

void geGLUseProgram(GLuint program)
{
    if (program == s_state.currentProgram)
        return;
    s_state.currentProgram = program;
    gl.UseProgram(program);
}

void geGLDeleteProgram(GLuint program)
{
    if (program == s_state.currentProgram)
        s_state.currentProgram = kUnknown;
    gl.DeleteProgram(program);
}

void geGLBlendFunc(GLenum source, GLenum destination)
{
    if (source == s_state.blendSource && destination == s_state.blendDestination)
        return;
    s_state.blendSource = source;
    s_state.blendDestination = destination;
    // Off is recorded as the pair itself, so a second (GL_ONE, GL_ZERO) request is skipped. Moving
    // from it to (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) both enables blending and sets the pair.
    if (source == GL_ONE && destination == GL_ZERO) {
        gl.Disable(GL_BLEND);
    } else {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(source, destination);
    }
}

void geGLBindTexture2D(GLuint texture)
{
    geGLBindTexture2DN(0, texture);
}

void geGLBindTexture2DN(GLuint unit, GLuint texture)
{
    if (unit >= kGEMaxActiveTexture) {
        host::platformLog("engine: texture unit %u is beyond the %u units the state cache knows", unit,
                          kGEMaxActiveTexture);
        return;
    }
    if (s_state.boundTextures[unit] == texture)
        return;
    s_state.boundTextures[unit] = texture;
    // The active unit is not cached, so it is set on every real bind. Unit 3 selects GL_TEXTURE0 +
    // 3 and stays active afterwards.
    gl.ActiveTexture(GL_TEXTURE0 + unit);
    gl.BindTexture(GL_TEXTURE_2D, texture);
}

void geGLDeleteTexture(GLuint texture)
{
    // GL unbinds a deleted texture from every unit, so the cache forgets it on every unit too.
    for (GLuint& bound : s_state.boundTextures) {
        if (bound == texture)
            bound = kUnknown;
    }
    gl.DeleteTextures(1, &texture);
}

void geGLBindVAO(GLuint vao)
{
    if (vao == s_state.boundVAO)
        return;
    s_state.boundVAO = vao;
    gl.BindVertexArrayOES(vao);
}

void geGLDeleteVAO(GLuint vao)
{
    // Array object 0 is GL's default and is never deleted here.
    if (vao == 0)
        return;
    if (vao == s_state.boundVAO)
        s_state.boundVAO = 0;
    gl.DeleteVertexArraysOES(1, &vao);
}

void geGLEnableVertexAttribs(unsigned int flags)
{
    // The cached attribute flags describe array object 0, so enabling them while another object is
    // bound would change that object's arrays instead. For flags Position | TexCoords (5), arrays
    // 0 and 2 end enabled and array 1 disabled.
    geGLBindVAO(0);
    setAttribute(s_state.positionEnabled, (flags & kGEVertexAttribFlag_Position) != 0, kGEVertexAttrib_Position);
    setAttribute(s_state.colorEnabled, (flags & kGEVertexAttribFlag_Color) != 0, kGEVertexAttrib_Color);
    setAttribute(s_state.texCoordsEnabled, (flags & kGEVertexAttribFlag_TexCoords) != 0, kGEVertexAttrib_TexCoords);
}

void geGLEnable(geGLServerState)
{
}

void geSetProjectionMatrixDirty()
{
}

GLuint geGLCurrentProgram()
{
    return s_state.currentProgram;
}

GLuint geGLBoundVAO()
{
    return s_state.boundVAO;
}

} // namespace ge
