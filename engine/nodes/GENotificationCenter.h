#pragma once
// The process-wide list of notification observers (target, callback, name). Texture atlases
// register for "event_come_to_foreground", which nothing posts; the director posts
// kEventVisibleAreaDidChange when the GL view has laid a resized frame out (a new window size and
// visible area), so that the screen on show lays itself out again. The director's purge destroys
// the centre.
#include <string>

#include "engine/base/GEArray.h"
#include "engine/base/GEObject.h"
#include "engine/nodes/GESelector.h"

namespace ge {

// Posted (with a null sender) after the frame's new size has been laid out under the resolution
// policy: the director's window size, visible size and origin and content offset are the new ones.
constexpr const char* kEventVisibleAreaDidChange = "event_visible_area_did_change";

class GENotificationObserver : public GEObject {
public:
    // Keeps its own copy of the name; target and object are not retained.
    GENotificationObserver(GEObject* target, ObjectFunction selector, const char* name, GEObject* object);
    ~GENotificationObserver() override;

    GEObject* getTarget() const { return m_target; }
    ObjectFunction getSelector() const { return m_selector; }
    const char* getName() const { return m_name.c_str(); }
    GEObject* getObject() const { return m_object; }
    int getHandler() const { return m_nHandler; }
    void setHandler(int handler) { m_nHandler = handler; }

private:
    GEObject* m_target;
    ObjectFunction m_selector;
    std::string m_name;
    GEObject* m_object;
    int m_nHandler;
};

class GENotificationCenter : public GEObject {
public:
    static GENotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    GENotificationCenter();
    ~GENotificationCenter() override;

    // Nothing when the target already observes that name (or the name is null).
    void addObserver(GEObject* target, ObjectFunction selector, const char* name, GEObject* object);
    // Removes the first observer with this target and name.
    void removeObserver(GEObject* target, const char* name);
    bool observerExisted(GEObject* target, const char* name) const;
    // Calls every observer of the name, in the order they were added, with the sender. An
    // observer removed by an earlier callback of the same post is not called; one added during
    // the post waits for the next.
    void postNotification(const char* name, GEObject* sender = nullptr);

    GEArray* getObservers() const { return m_observers; }

private:
    GEArray* m_observers;
};

} // namespace ge
