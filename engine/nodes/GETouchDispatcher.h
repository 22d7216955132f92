#pragma once
// The director's touch dispatcher: it receives touch sets from the GL view and hands them to two
// ordered lists of handlers. Targeted handlers (ascending priority; among equal priorities the
// most recently added first) get the touches one at a time and may claim and swallow them;
// standard handlers then get the touches that no targeted handler swallowed, as a set. A touch
// belongs to the handlers that were there when it began: a targeted handler sees the later phases
// only of the touches it claimed, a standard handler only of those it was given when they began,
// so that a touch that began under one screen never reaches a screen that appeared after it.
//
// Handlers may register and unregister from inside a handler call. While a dispatch is under
// way such changes are queued, in the order they were asked for, and applied in that order when
// the dispatch ends, so the result is the same as if each had been applied at once (a priority
// change, made by removing and adding the delegate again, keeps the touches it had claimed).
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEObject.h"
#include "engine/nodes/GETouchDelegateProtocol.h"

namespace ge {

class GESet;
class GETouchHandler;

// The four kinds of touch event, as dispatch indices.
enum GETouchEventKind {
    kGETouchBegan = 0,
    kGETouchMoved = 1,
    kGETouchEnded = 2,
    kGETouchCancelled = 3,
    kGETouchEventKinds = 4,
};

class GETouchDispatcher : public GEObject, public EGLTouchDelegate {
public:
    GETouchDispatcher();
    ~GETouchDispatcher() override;
    bool init();

    // When off, touch events are ignored (claimed touches stay as they are).
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool dispatchEvents) { m_bDispatchEvents = dispatchEvents; }

    // One handler per delegate and list: adding a delegate that is already there changes nothing.
    void addStandardDelegate(GETouchDelegate* delegate, int priority);
    void addTargetedDelegate(GETouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(GETouchDelegate* delegate);
    void removeAllDelegates();

    // The delegate's handler: in the targeted list, the standard list, or queued for addition.
    GETouchHandler* findHandler(GETouchDelegate* delegate);

    // Dispatches one event: index 0 began, 1 moved, 2 ended, 3 cancelled.
    void touches(GESet* touches, GEEvent* event, unsigned int index);

    void touchesBegan(GESet* touches, GEEvent* event) override;
    void touchesMoved(GESet* touches, GEEvent* event) override;
    void touchesEnded(GESet* touches, GEEvent* event) override;
    void touchesCancelled(GESet* touches, GEEvent* event) override;

    GEArray* getTargetedHandlers() const { return m_pTargetedHandlers; }
    GEArray* getStandardHandlers() const { return m_pStandardHandlers; }
    bool isLocked() const { return m_nDispatchDepth > 0; }

protected:
    void forceAddHandler(GETouchHandler* handler, GEArray* array);
    void forceRemoveDelegate(GETouchDelegate* delegate);
    void forceRemoveAllDelegates();
    GETouchHandler* findHandler(GEArray* array, GETouchDelegate* delegate);
    void applyPendingChanges();

private:
    // A registration change asked for during a dispatch.
    struct PendingChange {
        enum Kind { add, remove, quit } kind;
        GETouchHandler* handler;   // add: retained until applied
        GETouchDelegate* delegate; // add and remove
    };

    GEArray* m_pTargetedHandlers;
    GEArray* m_pStandardHandlers;
    // Dispatches under way: a handler may itself dispatch (a test, a simulated touch); only the
    // outermost one applies the queued changes.
    int m_nDispatchDepth;
    std::vector<PendingChange> m_pendingChanges;
    bool m_bDispatchEvents;
    // The event kind of each dispatch index.
    int m_eventKinds[kGETouchEventKinds];
};

} // namespace ge
