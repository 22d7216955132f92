/*
 * Keeps a lazily created, process-wide list of observers in a GEArray. addObserver rejects a
 * second observer with the same target and name, removeObserver drops one match, and
 * postNotification first gathers the observers registered under the name and then calls each one
 * that is still registered. Matching uses string contents, not pointers.
 */
#include "engine/nodes/GENotificationCenter.h"

#include <cstring>
#include <vector>

namespace ge {
namespace {
GENotificationCenter* s_sharedNotifCenter = nullptr;
}

GENotificationObserver::GENotificationObserver(GEObject* target, ObjectFunction selector, const char* name,
                                               GEObject* object)
    : m_target(target), m_selector(selector), m_name(name ? name : ""), m_object(object), m_nHandler(0)
{
}

GENotificationObserver::~GENotificationObserver() = default;

GENotificationCenter* GENotificationCenter::sharedNotificationCenter()
{
    if (!s_sharedNotifCenter)
        s_sharedNotifCenter = new GENotificationCenter();
    return s_sharedNotifCenter;
}

void GENotificationCenter::purgeNotificationCenter()
{
    GE_SAFE_RELEASE_NULL(s_sharedNotifCenter);
}

GENotificationCenter::GENotificationCenter() : m_observers(new GEArray())
{
    // Starts with room for three observers; the array grows as more are added.
    m_observers->initWithCapacity(3);
}

GENotificationCenter::~GENotificationCenter()
{
    m_observers->release();
}

bool GENotificationCenter::observerExisted(GEObject* target, const char* name) const
{
    if (!name)
        return false;
    for (GEObject* object : *m_observers) {
        auto* observer = static_cast<GENotificationObserver*>(object);
        if (observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0)
            return true;
    }
    return false;
}

void GENotificationCenter::addObserver(GEObject* target, ObjectFunction selector, const char* name, GEObject* object)
{
    if (!name || observerExisted(target, name))
        return;
    auto* observer = new GENotificationObserver(target, selector, name, object);
    m_observers->addObject(observer);
    // Gives up the creation reference now that the array holds the observer.
    observer->release();
}

void GENotificationCenter::removeObserver(GEObject* target, const char* name)
{
    if (!name)
        return;
    for (unsigned int i = 0; i < m_observers->count(); i++) {
        auto* observer = static_cast<GENotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0) {
            // Stops at the first match. addObserver never lets a pair be registered twice, so this
            // removes the whole registration.
            m_observers->removeObjectAtIndex(i);
            return;
        }
    }
}

void GENotificationCenter::postNotification(const char* name, GEObject* sender)
{
    if (!name)
        return;
    // A callback may add or remove observers (a screen that goes, or one that is made): the walk
    // is over a retained copy, and each observer is asked only while it is still registered.
    std::vector<GENotificationObserver*> called;
    for (GEObject* object : *m_observers) {
        auto* observer = static_cast<GENotificationObserver*>(object);
        // Only the name selects observers. The sender and the observer's stored object play no
        // part in matching.
        if (std::strcmp(observer->getName(), name) == 0) {
            // This retain keeps the observer alive until its call below, even if an earlier
            // callback removes it from the array.
            observer->retain();
            called.push_back(observer);
        }
    }
    for (GENotificationObserver* observer : called) {
        // An observer with a null target or selector stays registered but is never called.
        if (m_observers->containsObject(observer) && observer->getTarget() && observer->getSelector())
            (observer->getTarget()->*observer->getSelector())(sender);
        observer->release();
    }
}

} // namespace ge
