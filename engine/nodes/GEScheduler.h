#pragma once
// The scheduler: everything that happens once per frame apart from drawing. The director steps
// it once per frame with the frame time. It keeps two kinds of work:
//  - per-frame updates: a target whose virtual update(dt) runs every frame, ordered by priority
//    (negative, then zero, then positive; equal priorities in order of arrival);
//  - timers: a target plus a ScheduleFunction, fired by interval, initial delay and repeat count,
//    walked in the order in which their targets first scheduled one.
// Targets are retained while they have an update entry or a timer. Removals made while a step is
// running are deferred so that the walk never touches freed memory. Main thread only.
#include <climits>

#include "engine/base/GEArray.h"
#include "engine/base/GEObject.h"
#include "engine/nodes/GESelector.h"

namespace ge {

// Repeat count of a timer that never ends (the largest unsigned 32-bit value less one).
constexpr unsigned int kTimerRepeatForever = 0xFFFFFFFEu;

class GEScheduler;

// One timer: fires its selector on its target with the seconds elapsed since the previous firing
// (or since it was armed). A timer's first step only arms it.
class GETimer : public GEObject {
public:
    GETimer();
    ~GETimer() override;

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    ScheduleFunction getSelector() const { return m_pfnSelector; }
    GEObject* getTarget() const { return m_pTarget; }
    unsigned int getTimesExecuted() const { return m_uTimesExecuted; }

    void update(float dt) override;

private:
    friend class GEScheduler;
    // The scheduler that owns the timer: it ends the timer there after its last firing.
    bool initWithTarget(GEScheduler* scheduler, GEObject* target, ScheduleFunction selector,
                        float interval, unsigned int repeat, float delay);

    GEScheduler* m_pScheduler;
    GEObject* m_pTarget;
    float m_fElapsed;
    bool m_bRunForever;
    bool m_bUseDelay;
    unsigned int m_uTimesExecuted;
    unsigned int m_uRepeat;
    float m_fDelay;
    float m_fInterval;
    ScheduleFunction m_pfnSelector;
};

struct _listEntry;
struct _updateHashEntry;
struct _hashSelectorEntry;

class GEScheduler : public GEObject {
public:
    GEScheduler();
    ~GEScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // One scheduler step with the frame time in seconds.
    void update(float dt) override;

    // A timer for selector on target. A target that already has this selector only gets the new
    // interval (its count and elapsed time stay). A null target or selector schedules nothing.
    void scheduleSelector(ScheduleFunction selector, GEObject* target, float interval,
                          unsigned int repeat, float delay, bool paused);
    // The same with repeat kTimerRepeatForever and no delay.
    void scheduleSelector(ScheduleFunction selector, GEObject* target, float interval, bool paused);
    void unscheduleSelector(ScheduleFunction selector, GEObject* target);

    // A per-frame update of target at priority. A target that has one already keeps its entry
    // (priority and paused state unchanged); only a pending removal is cancelled.
    void scheduleUpdateForTarget(GEObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const GEObject* target);

    // All timers of the target, then its update.
    void unscheduleAllForTarget(GEObject* target);
    // All timers of every target, and the updates whose priority is at least minPriority.
    void unscheduleAllWithMinPriority(int minPriority);
    void unscheduleAll();

    void pauseTarget(GEObject* target);
    void resumeTarget(GEObject* target);
    // Whether target's timers or update are paused (false for an unknown target).
    bool isTargetPaused(GEObject* target) const;

private:
    void removeHashElement(_hashSelectorEntry* element);
    // Removes every timer of the record; the record itself goes now, or after the step when it
    // is the one being stepped.
    void removeAllTimers(_hashSelectorEntry* element);
    void removeUpdateFromHash(_listEntry* entry);
    // Inserts before the first entry of strictly greater priority, so equal priorities run in
    // order of arrival. Used by the negative and positive lists.
    void priorityIn(_listEntry** list, GEObject* target, int priority, bool paused);
    // Appends at the end of the zero list.
    void appendIn(_listEntry** list, GEObject* target, bool paused);

    float m_fTimeScale;
    _listEntry* m_pUpdatesNegList;
    _listEntry* m_pUpdates0List;
    _listEntry* m_pUpdatesPosList;
    _updateHashEntry* m_pHashForUpdates;
    _hashSelectorEntry* m_pHashForSelectors;
    _hashSelectorEntry* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
    bool m_bUpdateHashLocked;
};

} // namespace ge
