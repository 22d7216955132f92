#include "engine/audio/JBNotifications.h"

#include <string>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/nodes/GENotificationCenter.h"

namespace ge {

const char* const kJBN_AudioManagerInitialised = "kJBN_AudioManagerInitialised";
const char* const kJBN_BadAlContext = "kJBN_BadAlContext";
const char* const kJBN_AsynchLoadComplete = "kJBN_AsynchLoadComplete";

namespace {

// Every name the music stack observes, for removing all of a target's observers at once.
const char* const kObservedNames[] = {
    "kJBN_BadAlContext",
    "UIApplicationWillResignActiveNotification",
    "UIApplicationDidBecomeActiveNotification",
    "UIApplicationWillTerminateNotification",
};

} // namespace

// The notification centre keeps observers but has no posting of its own; the music stack's
// notifications are delivered here to the observers of the name, with no object. The matching
// observers are collected (and held) first, so an observer may add or remove observers while it
// is called.
void JBPostNotification(const char* name)
{
    if (!name)
        return;
    GEArray* observers = GENotificationCenter::sharedNotificationCenter()->getObservers();
    if (!observers)
        return;
    std::vector<GENotificationObserver*> matching;
    for (unsigned int index = 0; index < observers->count(); ++index) {
        auto* observer = geDynamicCast<GENotificationObserver>(observers->objectAtIndex(index));
        if (observer && std::string(observer->getName()) == name && !observer->getObject()) {
            observer->retain();
            matching.push_back(observer);
        }
    }
    for (GENotificationObserver* observer : matching) {
        ObjectFunction selector = observer->getSelector();
        GEObject* target = observer->getTarget();
        if (target && selector)
            (target->*selector)(nullptr);
        observer->release();
    }
}

void JBAddObserver(GEObject* target, ObjectFunction selector, const char* name)
{
    GENotificationCenter::sharedNotificationCenter()->addObserver(target, selector, name, nullptr);
}

void JBRemoveObserver(GEObject* target, const char* name)
{
    GENotificationCenter* centre = GENotificationCenter::sharedNotificationCenter();
    if (name) {
        centre->removeObserver(target, name);
        return;
    }
    for (const char* observed : kObservedNames)
        centre->removeObserver(target, observed);
}

} // namespace ge
