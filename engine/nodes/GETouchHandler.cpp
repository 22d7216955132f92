/*
 * Builds and tears down touch handlers. Each static handlerWithDelegate goes through makeHandler,
 * which runs the matching initWithDelegate and returns an autoreleased handler, or releases it and
 * returns null when init refuses the delegate. The base init accepts only a delegate that is also
 * a GEObject, because setDelegate retains it through that GEObject and the destructor releases it.
 * The targeted variant also stores its swallow flag and empties its claimed set.
 */
#include "engine/nodes/GETouchHandler.h"

#include "engine/base/GESet.h"
#include "engine/nodes/GETouchDelegateProtocol.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// The extra arguments are forwarded to the Handler's own initWithDelegate, so the targeted type
// gets its three-argument overload.
template <typename Handler, typename... Args>
Handler* makeHandler(GETouchDelegate* delegate, Args... args)
{
    auto* handler = new Handler();
    if (!handler->initWithDelegate(delegate, args...)) {
        // A failed init releases the one reference that new gave, so the half-built handler is
        // destroyed rather than left unowned.
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

} // namespace

GETouchHandler* GETouchHandler::handlerWithDelegate(GETouchDelegate* delegate, int priority)
{
    return makeHandler<GETouchHandler>(delegate, priority);
}

GETouchHandler::GETouchHandler()
    : m_pDelegate(nullptr), m_pDelegateObject(nullptr), m_nPriority(0), m_nEnabledSelectors(0)
{
}

GETouchHandler::~GETouchHandler()
{
    GE_SAFE_RELEASE(m_pDelegateObject);
}

bool GETouchHandler::initWithDelegate(GETouchDelegate* delegate, int priority)
{
    // The handler keeps its delegate alive, so the delegate has to be reference counted.
    if (!delegate || !dynamic_cast<GEObject*>(delegate)) {
        host::platformLog("engine: a touch handler needs a delegate that is a GEObject");
        return false;
    }
    setDelegate(delegate);
    m_nPriority = priority;
    m_nEnabledSelectors = 0;
    return true;
}

void GETouchHandler::setDelegate(GETouchDelegate* delegate)
{
    GEObject* object = dynamic_cast<GEObject*>(delegate);
    GE_SAFE_RETAIN(object);
    // The new delegate is retained before the old one is released, so setting the same delegate
    // again never drops its last reference in between.
    GE_SAFE_RELEASE(m_pDelegateObject);
    m_pDelegateObject = object;
    // m_pDelegate is set only when the GEObject view exists, so in this method the two fields
    // always name the same object or are both null.
    m_pDelegate = object ? delegate : nullptr;
}

GEStandardTouchHandler* GEStandardTouchHandler::handlerWithDelegate(GETouchDelegate* delegate, int priority)
{
    return makeHandler<GEStandardTouchHandler>(delegate, priority);
}

GEStandardTouchHandler::GEStandardTouchHandler() : m_pReceivedTouches(new GESet()) {}

GEStandardTouchHandler::~GEStandardTouchHandler()
{
    GE_SAFE_RELEASE(m_pReceivedTouches);
}

GETargetedTouchHandler* GETargetedTouchHandler::handlerWithDelegate(GETouchDelegate* delegate, int priority,
                                                                    bool swallow)
{
    return makeHandler<GETargetedTouchHandler>(delegate, priority, swallow);
}

GETargetedTouchHandler::GETargetedTouchHandler() : m_bSwallowsTouches(false), m_pClaimedTouches(new GESet())
{
}

GETargetedTouchHandler::~GETargetedTouchHandler()
{
    GE_SAFE_RELEASE(m_pClaimedTouches);
}

bool GETargetedTouchHandler::initWithDelegate(GETouchDelegate* delegate, int priority, bool swallow)
{
    if (!GETouchHandler::initWithDelegate(delegate, priority))
        return false;
    m_bSwallowsTouches = swallow;
    // A handler that is initialised again starts with no claimed touches.
    m_pClaimedTouches->removeAllObjects();
    return true;
}

} // namespace ge
