/*
 * Hands keyboard input to delegates the dispatcher does not own, through one shared instance.
 * Typed text and delete-backward reach only the current delegate, while the four show/hide
 * notifications reach every attached delegate in attachment order. The current delegate is set
 * apart from the list, and removing a delegate also clears it when it is current.
 */
#include "engine/platform/GEIMEDispatcher.h"

#include <algorithm>

namespace ge {

GEIMEDispatcher* GEIMEDispatcher::sharedDispatcher()
{
    // A function-local static together with the private constructor makes this the one instance,
    // built on first use.
    static GEIMEDispatcher dispatcher;
    return &dispatcher;
}

void GEIMEDispatcher::addDelegate(GEIMEDelegate* delegate)
{
    // Null and repeated delegates are ignored, so each attached delegate hears an event once.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void GEIMEDispatcher::removeDelegate(GEIMEDelegate* delegate)
{
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
    // This is cleared even when the delegate was only current and never attached.
    if (m_current == delegate)
        m_current = nullptr;
}

void GEIMEDispatcher::setCurrentDelegate(GEIMEDelegate* delegate)
{
    m_current = delegate;
}

void GEIMEDispatcher::dispatchInsertText(const char* text, int length)
{
    if (!text || length <= 0 || !m_current)
        return;
    m_current->insertText(text, length);
}

void GEIMEDispatcher::dispatchDeleteBackward()
{
    if (m_current)
        m_current->deleteBackward();
}

void GEIMEDispatcher::dispatchKeyboardWillShow(GEIMEKeyboardNotificationInfo& info)
{
    // A copy: a delegate may detach itself from inside its call.
    for (GEIMEDelegate* delegate : std::vector<GEIMEDelegate*>(m_delegates))
        delegate->keyboardWillShow(info);
}

void GEIMEDispatcher::dispatchKeyboardDidShow(GEIMEKeyboardNotificationInfo& info)
{
    for (GEIMEDelegate* delegate : std::vector<GEIMEDelegate*>(m_delegates))
        delegate->keyboardDidShow(info);
}

void GEIMEDispatcher::dispatchKeyboardWillHide(GEIMEKeyboardNotificationInfo& info)
{
    for (GEIMEDelegate* delegate : std::vector<GEIMEDelegate*>(m_delegates))
        delegate->keyboardWillHide(info);
}

void GEIMEDispatcher::dispatchKeyboardDidHide(GEIMEKeyboardNotificationInfo& info)
{
    for (GEIMEDelegate* delegate : std::vector<GEIMEDelegate*>(m_delegates))
        delegate->keyboardDidHide(info);
}

} // namespace ge
