/*
 * Owns one framebuffer object used to grab a texture. grab attaches the texture once. Each
 * beforeRender/afterRender pair redirects drawing into the framebuffer, then restores the binding
 * and clear colour saved in beforeRender, so the pair must run in that order.
 */
#include "engine/render/GEGrabber.h"

#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GETexture2D.h"
#include "host/system/Log.h"

namespace ge {

GEGrabber::GEGrabber() : m_fbo(0), m_oldFBO(0), m_oldClearColor{0.0f, 0.0f, 0.0f, 0.0f}
{
    gl.GenFramebuffers(1, &m_fbo);
}

GEGrabber::~GEGrabber()
{
    if (m_fbo)
        gl.DeleteFramebuffers(1, &m_fbo);
}

bool GEGrabber::grab(GETexture2D* texture)
{
    if (!texture)
        return false;
    // Drawn into from now on: its pixels are no longer those it was made from.
    texture->forgetOpaqueTexels();
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // The status is read first, then the previous binding is put back at once, so attaching the
    // texture does not redirect drawing.
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        host::platformLog("engine: grid grabber: the framebuffer is not complete (0x%04X)", status);
        return false;
    }
    return true;
}

void GEGrabber::beforeRender(GETexture2D*)
{
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // Saved here and restored by afterRender, so the caller's clear colour survives the
    // transparent clear.
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GEGrabber::afterRender(GETexture2D*)
{
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    gl.ClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

} // namespace ge
