/*
 * Forwards the engine view's platform work to the shared EAGLView, and each call does nothing
 * while that view is absent. The one instance lives in a file-level pointer that the first
 * sharedOpenGLView() call fills and the destructor clears.
 */
#include "engine/platform/GEEGLView.h"

#include "engine/platform/EAGLView.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEGLFunctions.h"

namespace ge {

namespace {

GEEGLView* s_sharedOpenGLView = nullptr;

} // namespace

GEEGLView* GEEGLView::sharedOpenGLView()
{
    if (!s_sharedOpenGLView)
        s_sharedOpenGLView = new GEEGLView();
    return s_sharedOpenGLView;
}

GEEGLView* GEEGLView::existingOpenGLView()
{
    return s_sharedOpenGLView;
}

GEEGLView::GEEGLView()
{
    if (EAGLView* view = EAGLView::sharedEGLView())
        setFrameSize(static_cast<float>(view->getWidth()), static_cast<float>(view->getHeight()));
}

GEEGLView::~GEEGLView()
{
    // The pointer is cleared only when it holds this instance, so the next sharedOpenGLView()
    // makes a fresh view instead of returning a deleted one.
    if (s_sharedOpenGLView == this)
        s_sharedOpenGLView = nullptr;
}

bool GEEGLView::isOpenGLReady()
{
    return EAGLView::sharedEGLView() != nullptr;
}

void GEEGLView::swapBuffers()
{
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->swapBuffers();
}

void GEEGLView::end()
{
    // The frame clock is stopped before the platform view leaves the screen, so no later frame
    // reaches a purged director.
    GEDirectorCaller::destroy();
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->removeFromSuperview();
}

void GEEGLView::setIMEKeyboardState(bool open)
{
    EAGLView* view = EAGLView::sharedEGLView();
    if (!view)
        return;
    if (open)
        view->becomeFirstResponder();
    else
        view->resignFirstResponder();
}

void GEEGLView::clearBuffers()
{
    EAGLView* view = EAGLView::sharedEGLView();
    if (!view)
        return;
    // Every frame draws into the surface's framebuffer, whatever was bound last.
    view->bindDrawingFramebuffer();
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GEEGLView::setContentScaleFactor(float factor)
{
    // Both axes take the same factor; the platform view's new layout picks it up.
    m_fScaleX = m_fScaleY = factor;
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->setNeedsLayout();
    return true;
}

} // namespace ge
