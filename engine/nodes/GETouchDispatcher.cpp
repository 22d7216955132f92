/*
 * Routes touch sets from the GL view to registered delegates. Each delegate is wrapped in a
 * handler kept in one of two priority-sorted arrays: targeted handlers are offered touches one by
 * one and follow only those they claim, standard handlers get sets and follow those they were
 * given at began. touches runs one phase, first through the targeted handlers, then the standard
 * ones with swallowed touches taken out. Registration changes asked for during a dispatch are
 * queued in m_pendingChanges and applied, in order, when the outermost dispatch ends.
 */
#include "engine/nodes/GETouchDispatcher.h"

#include <utility>

#include "engine/base/GESet.h"
#include "engine/nodes/GETouch.h"
#include "engine/nodes/GETouchHandler.h"

namespace ge {

namespace {

// The touches a handler follows: a targeted one's claimed touches, a standard one's received ones.
GESet* followedTouches(GETouchHandler* handler)
{
    // A null handler casts to null, so callers may pass findHandler's result straight in.
    if (auto* targeted = dynamic_cast<GETargetedTouchHandler*>(handler))
        return targeted->getClaimedTouches();
    if (auto* standard = dynamic_cast<GEStandardTouchHandler*>(handler))
        return standard->getReceivedTouches();
    return nullptr;
}

} // namespace

GETouchDispatcher::GETouchDispatcher()
    : m_pTargetedHandlers(nullptr), m_pStandardHandlers(nullptr), m_nDispatchDepth(0), m_bDispatchEvents(true),
      m_eventKinds{kGETouchBegan, kGETouchMoved, kGETouchEnded, kGETouchCancelled}
{
}

GETouchDispatcher::~GETouchDispatcher()
{
    // Queued additions hold a reference taken at registration, dropped here if never applied.
    for (PendingChange& change : m_pendingChanges)
        GE_SAFE_RELEASE(change.handler);
    GE_SAFE_RELEASE(m_pTargetedHandlers);
    GE_SAFE_RELEASE(m_pStandardHandlers);
}

bool GETouchDispatcher::init()
{
    m_bDispatchEvents = true;
    // init may run again: the old arrays are released before new ones are made.
    GE_SAFE_RELEASE(m_pTargetedHandlers);
    GE_SAFE_RELEASE(m_pStandardHandlers);
    m_pTargetedHandlers = new GEArray();
    m_pTargetedHandlers->initWithCapacity(8);
    m_pStandardHandlers = new GEArray();
    m_pStandardHandlers->initWithCapacity(4);
    m_pendingChanges.reserve(8);
    m_nDispatchDepth = 0;
    return true;
}

// --- Registration -------------------------------------------------------------------------------

void GETouchDispatcher::forceAddHandler(GETouchHandler* handler, GEArray* array)
{
    unsigned int index = 0;
    for (GEObject* object : *array) {
        auto* existing = static_cast<GETouchHandler*>(object);
        // A delegate already in this array keeps its old handler; the new one is not inserted,
        // even with another priority.
        if (existing->getDelegate() == handler->getDelegate())
            return;
        // Strictly lower only: a new handler goes before the ones of equal priority.
        if (existing->getPriority() < handler->getPriority())
            index++;
    }
    array->insertObject(handler, index);
}

void GETouchDispatcher::addStandardDelegate(GETouchDelegate* delegate, int priority)
{
    GETouchHandler* handler = GEStandardTouchHandler::handlerWithDelegate(delegate, priority);
    if (!handler)
        return;
    if (!isLocked()) {
        forceAddHandler(handler, m_pStandardHandlers);
        return;
    }
    // While locked, the handler is retained and queued; applyPendingChanges inserts it and drops
    // this reference.
    handler->retain();
    m_pendingChanges.push_back({PendingChange::add, handler, delegate});
}

void GETouchDispatcher::addTargetedDelegate(GETouchDelegate* delegate, int priority, bool swallowsTouches)
{
    GETouchHandler* handler = GETargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches);
    if (!handler)
        return;
    if (!isLocked()) {
        forceAddHandler(handler, m_pTargetedHandlers);
        return;
    }
    handler->retain();
    m_pendingChanges.push_back({PendingChange::add, handler, delegate});
}

void GETouchDispatcher::forceRemoveDelegate(GETouchDelegate* delegate)
{
    for (GEArray* array : {m_pStandardHandlers, m_pTargetedHandlers}) {
        // At most one handler per array, since forceAddHandler refuses duplicates.
        if (GETouchHandler* handler = findHandler(array, delegate))
            array->removeObject(handler);
    }
}

void GETouchDispatcher::removeDelegate(GETouchDelegate* delegate)
{
    if (!delegate)
        return;
    if (!isLocked()) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A queued removal carries no handler; it is matched by delegate when applied.
    m_pendingChanges.push_back({PendingChange::remove, nullptr, delegate});
}

void GETouchDispatcher::forceRemoveAllDelegates()
{
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void GETouchDispatcher::removeAllDelegates()
{
    if (!isLocked()) {
        forceRemoveAllDelegates();
        return;
    }
    // Queued as quit, which also discards claims carried by earlier changes of the same batch.
    m_pendingChanges.push_back({PendingChange::quit, nullptr, nullptr});
}

GETouchHandler* GETouchDispatcher::findHandler(GEArray* array, GETouchDelegate* delegate)
{
    for (GEObject* object : *array) {
        auto* handler = static_cast<GETouchHandler*>(object);
        if (handler->getDelegate() == delegate)
            return handler;
    }
    return nullptr;
}

GETouchHandler* GETouchDispatcher::findHandler(GETouchDelegate* delegate)
{
    if (GETouchHandler* handler = findHandler(m_pTargetedHandlers, delegate))
        return handler;
    if (GETouchHandler* handler = findHandler(m_pStandardHandlers, delegate))
        return handler;
    // The latest queued addition is the one that will count.
    for (auto change = m_pendingChanges.rbegin(); change != m_pendingChanges.rend(); ++change) {
        if (change->kind == PendingChange::add && change->delegate == delegate)
            return change->handler;
    }
    return nullptr;
}

void GETouchDispatcher::applyPendingChanges()
{
    // Applied one by one, in the order they were asked for. A delegate that is removed and added
    // again in one go (a priority or swallow change from inside a handler) takes the touches it
    // followed over to its new handler, so their later phases still reach it.
    std::vector<std::pair<GETouchDelegate*, GESet*>> carriedClaims;
    // Releases and forgets the first set carried for delegate, if any.
    auto dropCarried = [&carriedClaims](GETouchDelegate* delegate) {
        for (auto entry = carriedClaims.begin(); entry != carriedClaims.end(); ++entry) {
            if (entry->first == delegate) {
                entry->second->release();
                carriedClaims.erase(entry);
                return;
            }
        }
    };

    std::vector<PendingChange> changes;
    // Swapping empties the queue before any change runs, so it starts clean for the next dispatch.
    changes.swap(m_pendingChanges);
    for (PendingChange& change : changes) {
        switch (change.kind) {
        case PendingChange::remove: {
            // A second removal in one batch replaces what an earlier one carried for the same
            // delegate.
            dropCarried(change.delegate);
            for (GEArray* array : {m_pTargetedHandlers, m_pStandardHandlers}) {
                GESet* claims = followedTouches(findHandler(array, change.delegate));
                if (claims && claims->count() > 0) {
                    // Retained so the set outlives the handler removed just below.
                    claims->retain();
                    carriedClaims.emplace_back(change.delegate, claims);
                }
            }
            forceRemoveDelegate(change.delegate);
            break;
        }
        case PendingChange::add: {
            auto* targeted = dynamic_cast<GETargetedTouchHandler*>(change.handler);
            GEArray* array = targeted ? m_pTargetedHandlers : m_pStandardHandlers;
            // If the delegate still has a handler in this array, that one stays and keeps its own
            // followed touches, so nothing is copied.
            bool wasThere = findHandler(array, change.delegate) != nullptr;
            forceAddHandler(change.handler, array);
            if (!wasThere) {
                // E.g. a delegate that claimed touch T and, from geTouchMoved, removes itself and
                // adds itself again with a new priority queues remove then add; T moves to the new
                // handler, so T's ended call still reaches it.
                for (auto& [delegate, claims] : carriedClaims) {
                    if (delegate != change.delegate)
                        continue;
                    for (GEObject* touch : *claims)
                        followedTouches(change.handler)->addObject(touch);
                }
            }
            dropCarried(change.delegate);
            // Drops the reference taken when the addition was queued.
            change.handler->release();
            change.handler = nullptr;
            break;
        }
        case PendingChange::quit:
            // Everything carried so far is dropped with the handlers; additions queued after the
            // quit still apply.
            for (auto& entry : carriedClaims)
                entry.second->release();
            carriedClaims.clear();
            forceRemoveAllDelegates();
            break;
        }
    }
    // Sets carried by removals that were never followed by an addition are released here.
    for (auto& entry : carriedClaims)
        entry.second->release();
}

// --- Dispatch -----------------------------------------------------------------------------------

void GETouchDispatcher::touches(GESet* touches, GEEvent* event, unsigned int index)
{
    if (!touches || index >= kGETouchEventKinds)
        return;
    // Callers pass the phase index; the kinds table turns it into the kind compared below.
    const int kind = m_eventKinds[index];

    // The depth rises for the whole dispatch; queued registration changes wait until it falls back
    // to zero.
    m_nDispatchDepth++;
    // Neither the set nor this dispatcher may go away while handlers run.
    touches->retain();
    retain();

    const unsigned int targetedCount = m_pTargetedHandlers->count();
    const unsigned int standardCount = m_pStandardHandlers->count();
    // With both kinds of handler, swallowed touches are taken out of a copy for the standard ones.
    GESet* mutableTouches = targetedCount > 0 && standardCount > 0 ? touches->mutableCopy() : nullptr;

    if (targetedCount > 0) {
        // The set is ordered by address: the order in which touches are offered is not the
        // order of the fingers.
        for (GEObject* object : *touches) {
            auto* touch = static_cast<GETouch*>(object);
            for (GEObject* handlerObject : *m_pTargetedHandlers) {
                auto* handler = static_cast<GETargetedTouchHandler*>(handlerObject);
                GETouchDelegate* delegate = handler->getDelegate();
                bool claimed = false;
                // Began asks every handler down the list until one that claims also swallows;
                // later phases only reach handlers that claimed the touch.
                if (kind == kGETouchBegan) {
                    claimed = delegate->geTouchBegan(touch, event);
                    if (claimed)
                        handler->getClaimedTouches()->addObject(touch);
                } else if (handler->getClaimedTouches()->containsObject(touch)) {
                    claimed = true;
                    switch (kind) {
                    case kGETouchMoved:
                        delegate->geTouchMoved(touch, event);
                        break;
                    case kGETouchEnded:
                        delegate->geTouchEnded(touch, event);
                        // Removed after the call, so the handler still holds the touch while
                        // handling its end.
                        handler->getClaimedTouches()->removeObject(touch);
                        break;
                    case kGETouchCancelled:
                        delegate->geTouchCancelled(touch, event);
                        handler->getClaimedTouches()->removeObject(touch);
                        break;
                    }
                }
                // A swallowing claim stops lower-priority handlers from seeing the touch and takes
                // it out of the standard set; e.g. a swallowing handler at -128 that claims T at
                // began leaves T to no other handler.
                if (claimed && handler->isSwallowsTouches()) {
                    if (mutableTouches)
                        mutableTouches->removeObject(touch);
                    break;
                }
            }
        }
    }

    GESet* working = mutableTouches ? mutableTouches : touches;
    // When every touch was swallowed, standard handlers are not called at all.
    if (standardCount > 0 && working->count() > 0) {
        for (GEObject* handlerObject : *m_pStandardHandlers) {
            auto* handler = static_cast<GEStandardTouchHandler*>(handlerObject);
            GETouchDelegate* delegate = handler->getDelegate();
            GESet* received = handler->getReceivedTouches();
            if (kind == kGETouchBegan) {
                // At began every handler receives the whole working set and records each touch as
                // its own.
                for (GEObject* touch : *working)
                    received->addObject(touch);
                delegate->geTouchesBegan(working, event);
                continue;
            }
            // Only the touches the handler was given when they began: one that began before the
            // handler was there (under another screen) never reaches it.
            GESet* followed = GESet::create();
            for (GEObject* touch : *working)
                if (received->containsObject(touch))
                    followed->addObject(touch);
            if (followed->count() == 0)
                continue;
            switch (kind) {
            case kGETouchMoved:
                delegate->geTouchesMoved(followed, event);
                break;
            case kGETouchEnded:
                delegate->geTouchesEnded(followed, event);
                break;
            case kGETouchCancelled:
                delegate->geTouchesCancelled(followed, event);
                break;
            }
            if (kind == kGETouchEnded || kind == kGETouchCancelled)
                for (GEObject* touch : *followed)
                    received->removeObject(touch);
        }
    }

    GE_SAFE_RELEASE(mutableTouches);
    m_nDispatchDepth--;
    // Only the outermost dispatch applies queued changes, after all loops over the handler arrays
    // are done.
    if (m_nDispatchDepth == 0 && !m_pendingChanges.empty())
        applyPendingChanges();
    touches->release();
    // Released last, since this may be the dispatcher's final reference.
    release();
}

void GETouchDispatcher::touchesBegan(GESet* touches, GEEvent* event)
{
    // With dispatch turned off the phase is dropped, claims included, so handlers miss it
    // entirely.
    if (m_bDispatchEvents)
        this->touches(touches, event, kGETouchBegan);
}

void GETouchDispatcher::touchesMoved(GESet* touches, GEEvent* event)
{
    if (m_bDispatchEvents)
        this->touches(touches, event, kGETouchMoved);
}

void GETouchDispatcher::touchesEnded(GESet* touches, GEEvent* event)
{
    if (m_bDispatchEvents)
        this->touches(touches, event, kGETouchEnded);
}

void GETouchDispatcher::touchesCancelled(GESet* touches, GEEvent* event)
{
    if (m_bDispatchEvents)
        this->touches(touches, event, kGETouchCancelled);
}

} // namespace ge
