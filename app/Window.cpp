/*
 * Chooses the GL view the window shows, preferring the root view controller's, and hands it to the
 * run loop when made key.
 */
#include "app/Window.h"

#include "app/EngineRunLoop.h"
#include "app/RootViewController.h"

namespace app {

ge::EAGLView* Window::shownView() const
{
    if (m_rootViewController && m_rootViewController->view())
        return m_rootViewController->view();
    return m_subview;
}

void Window::makeKeyAndVisible(RunLoop& application)
{
    m_keyWindow = true;
    application.makeKeyAndVisible(shownView());
}

} // namespace app
