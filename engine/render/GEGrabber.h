#pragma once
// Redirects drawing into a texture for a grid effect: between beforeRender and afterRender the
// scene is drawn into the grabber's framebuffer (cleared to transparent black), and the
// framebuffer and clear colour in use before are put back afterwards.
#include <GLES2/gl2.h>

#include "engine/base/GEObject.h"

namespace ge {

class GETexture2D;

class GEGrabber : public GEObject {
public:
    GEGrabber();
    ~GEGrabber() override;

    // Attaches the texture to the grabber's framebuffer; false (logged) when GL refuses it.
    bool grab(GETexture2D* texture);
    void beforeRender(GETexture2D* texture);
    void afterRender(GETexture2D* texture);

    GLuint getFramebuffer() const { return m_fbo; }

private:
    GLuint m_fbo;
    GLint m_oldFBO;
    GLfloat m_oldClearColor[4];
};

} // namespace ge
