/*
 * Wraps a node's drawing in a grid effect's capture. beforeDraw saves the director's projection,
 * switches to a pixel-sized 2D projection and starts the grabber. afterDraw ends the grabber,
 * restores the projection, reapplies the target's camera and draws the captured texture through
 * blit.
 */
#include "engine/render/GEGridEffect.h"

#include "engine/math/kmGL.h"
#include "engine/nodes/GECamera.h"
#include "engine/nodes/GENode.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEGrabber.h"
#include "engine/render/GETexture2D.h"

namespace ge {

GEGridEffect::GEGridEffect()
    : m_bActive(false), m_pTexture(nullptr), m_pGrabber(nullptr), m_directorProjection(kProjectionDefault)
{
}

GEGridEffect::~GEGridEffect()
{
    GE_SAFE_RELEASE(m_pTexture);
    GE_SAFE_RELEASE(m_pGrabber);
}

bool GEGridEffect::initWithTexture(GETexture2D* texture)
{
    if (!texture)
        return false;
    // Retaining before releasing keeps the texture alive when it is the one already held.
    GE_SAFE_RETAIN(texture);
    GE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    GE_SAFE_RELEASE(m_pGrabber);
    // Each init replaces the grabber, so the grabber in use is the one given this texture.
    m_pGrabber = new GEGrabber();
    return m_pGrabber->grab(texture);
}

GLuint GEGridEffect::getGrabberFramebuffer() const
{
    return m_pGrabber ? m_pGrabber->getFramebuffer() : 0;
}

void GEGridEffect::set2DProjection()
{
    GESize size = GEDirector::sharedDirector()->getWinSizeInPixels();
    gl.Viewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    // One unit per pixel: for a 960 by 640 pixel window, x runs from 0 to 960 and y from 0 to 640.
    kmMat4OrthographicProjection(&ortho, 0.0f, size.width, 0.0f, size.height, -1.0f, 1.0f);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    geSetProjectionMatrixDirty();
}

void GEGridEffect::beforeDraw()
{
    GEDirector* director = GEDirector::sharedDirector();
    // Read before set2DProjection changes the matrices, so that afterDraw can put the director's
    // projection back.
    m_directorProjection = director->getProjection();
    set2DProjection();
    if (m_pGrabber)
        m_pGrabber->beforeRender(m_pTexture);
}

void GEGridEffect::afterDraw(GENode* target)
{
    if (m_pGrabber)
        m_pGrabber->afterRender(m_pTexture);
    GEDirector::sharedDirector()->setProjection(m_directorProjection);
    if (target) {
        GECamera* camera = target->getCamera();
        if (camera->isDirty()) {
            const GEPoint& anchor = target->getAnchorPointInPoints();
            // The camera is applied between a translation to the anchor and one back, so its
            // transform is placed about the node's anchor point.
            kmGLTranslatef(anchor.x, anchor.y, 0.0f);
            camera->locate();
            kmGLTranslatef(-anchor.x, -anchor.y, 0.0f);
        }
    }
    // Binds texture name 0 when there is no texture.
    geGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    blit();
}

} // namespace ge
