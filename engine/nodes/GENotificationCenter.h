#pragma once
// The process-wide list of notification observers (target, callback, name). Texture atlases
// register for "event_come_to_foreground"; nothing in the system posts a notification, so the
// observers are kept but never called. The director's purge destroys the centre.
#include <string>

#include "engine/base/GEArray.h"
#include "engine/base/GEObject.h"
#include "engine/nodes/GESelector.h"

namespace ge {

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

    GEArray* getObservers() const { return m_observers; }

private:
    GEArray* m_observers;
};

} // namespace ge
