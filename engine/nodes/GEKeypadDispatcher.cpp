/*
 * Wraps each added delegate in an autoreleased handler that retains the delegate through its
 * GEObject side, and keeps those handlers in an array in order of registration. Adding and
 * removing go straight through, with no deferred list, and removal drops only the first handler
 * whose delegate matches. Counting walks every handler, so a delegate added twice counts twice.
 */
#include "engine/nodes/GEKeypadDispatcher.h"

#include "host/system/Log.h"

namespace ge {

GEKeypadHandler* GEKeypadHandler::handlerWithDelegate(GEKeypadDelegate* delegate)
{
    auto* handler = new GEKeypadHandler();
    // A failed init releases the handler at once rather than autoreleasing it, so a null return
    // leaves nothing behind for the pool.
    if (!handler->initWithDelegate(delegate)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

GEKeypadHandler::GEKeypadHandler() : m_pDelegate(nullptr), m_pDelegateObject(nullptr)
{
}

GEKeypadHandler::~GEKeypadHandler()
{
    GE_SAFE_RELEASE(m_pDelegateObject);
}

bool GEKeypadHandler::initWithDelegate(GEKeypadDelegate* delegate)
{
    // The handler keeps its delegate alive, which only works for reference-counted delegates.
    if (!delegate || !dynamic_cast<GEObject*>(delegate)) {
        host::platformLog("engine: GEKeypadHandler needs a delegate that is a GEObject");
        return false;
    }
    setDelegate(delegate);
    return true;
}

void GEKeypadHandler::setDelegate(GEKeypadDelegate* delegate)
{
    GEObject* object = delegate ? dynamic_cast<GEObject*>(delegate) : nullptr;
    // Retaining the new object before releasing the old one keeps a delegate that is set again
    // from dropping to a zero count in between.
    GE_SAFE_RETAIN(object);
    GE_SAFE_RELEASE(m_pDelegateObject);
    m_pDelegateObject = object;
    // A delegate that is not a GEObject is stored as null, so getDelegate never returns a pointer
    // the handler does not hold.
    m_pDelegate = object ? delegate : nullptr;
}

GEKeypadDispatcher::GEKeypadDispatcher() : m_pDelegates(new GEArray())
{
}

GEKeypadDispatcher::~GEKeypadDispatcher()
{
    m_pDelegates->release();
}

void GEKeypadDispatcher::addDelegate(GEKeypadDelegate* delegate)
{
    // No key event is ever dispatched, so the registry is never locked: changes apply at once.
    forceAddDelegate(delegate);
}

void GEKeypadDispatcher::removeDelegate(GEKeypadDelegate* delegate)
{
    forceRemoveDelegate(delegate);
}

void GEKeypadDispatcher::forceAddDelegate(GEKeypadDelegate* delegate)
{
    if (!delegate)
        return;
    // A null handler, from a delegate that is not a GEObject, adds nothing to the array.
    if (GEKeypadHandler* handler = GEKeypadHandler::handlerWithDelegate(delegate))
        m_pDelegates->addObject(handler);
}

void GEKeypadDispatcher::forceRemoveDelegate(GEKeypadDelegate* delegate)
{
    if (!delegate)
        return;
    for (unsigned int i = 0; i < m_pDelegates->count(); i++) {
        auto* handler = static_cast<GEKeypadHandler*>(m_pDelegates->objectAtIndex(i));
        if (handler->getDelegate() == delegate) {
            // Returning right after the removal matters: the loop index is not adjusted for the
            // shifted array, and a delegate added twice keeps its later handler.
            m_pDelegates->removeObjectAtIndex(i);
            return;
        }
    }
}

unsigned int GEKeypadDispatcher::handlerCountForDelegate(const GEKeypadDelegate* delegate) const
{
    unsigned int count = 0;
    for (GEObject* object : *m_pDelegates) {
        if (static_cast<GEKeypadHandler*>(object)->getDelegate() == delegate)
            count++;
    }
    return count;
}

} // namespace ge
