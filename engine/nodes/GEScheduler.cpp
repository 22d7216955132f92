/*
 * Runs per-frame updates and timers for retained targets. Update entries live in three priority
 * lists (negative, zero, positive) and are found by target through m_pHashForUpdates; timers are
 * grouped per target in m_pHashForSelectors records, each holding an array of GETimers. update
 * walks the three lists, then every timer record, then purges update entries marked during the
 * walk. While it runs, m_bUpdateHashLocked turns update removals into marks, and m_pCurrentTarget,
 * timerIndex and the salvaged flags keep the record and timer being stepped alive until their step
 * ends.
 */
#include "engine/nodes/GEScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include "host/system/Log.h"

namespace ge {

// One per target with a per-frame update. The lists are doubly linked with the head's prev
// pointing at the tail (utlist's DL_ layout).
struct _listEntry {
    _listEntry* prev;
    _listEntry* next;
    GEObject* target;
    int priority;
    bool paused;
    // Set instead of unlinking while a step runs; update skips such entries and unlinks them after
    // the timers.
    bool markedForDeletion;
};

struct _updateHashEntry {
    _listEntry** list; // the list that holds the entry
    _listEntry* entry;
    GEObject* target; // retained while the record exists
    UT_hash_handle hh;
};

struct _hashSelectorEntry {
    _geArray* timers; // retained GETimers
    GEObject* target; // retained while the record exists
    // Index of the timer being stepped; unscheduleSelector shifts it down when it removes a timer
    // at or before it, so the step continues with the right successor.
    int timerIndex;
    // Non-null only while its update runs; with currentTimerSalvaged it records that an unschedule
    // took an extra reference the step must drop.
    GETimer* currentTimer;
    bool currentTimerSalvaged;
    // Pauses every timer of the target; set when the record is created and by pauseTarget and
    // resumeTarget.
    bool paused;
    UT_hash_handle hh;
};

// ---------------------------------------------------------------------------------------------
// GETimer

GETimer::GETimer()
    : m_pScheduler(nullptr), m_pTarget(nullptr), m_fElapsed(-1.0f), m_bRunForever(false), m_bUseDelay(false),
      m_uTimesExecuted(0), m_uRepeat(0), m_fDelay(0.0f), m_fInterval(0.0f), m_pfnSelector(nullptr)
{
}

GETimer::~GETimer() = default;

bool GETimer::initWithTarget(GEScheduler* scheduler, GEObject* target, ScheduleFunction selector, float interval,
                             unsigned int repeat, float delay)
{
    m_pScheduler = scheduler;
    m_pTarget = target;
    m_pfnSelector = selector;
    // -1 marks an unarmed timer: the next update only sets it to 0, so the first step's dt is
    // never counted.
    m_fElapsed = -1.0f;
    m_fInterval = interval;
    m_fDelay = delay;
    // A delay of zero or less means the first firing waits a full interval instead.
    m_bUseDelay = delay > 0.0f;
    m_uRepeat = repeat;
    // repeat counts firings after the first: the timer fires repeat + 1 times, e.g. repeat 0 fires
    // once.
    m_bRunForever = repeat == kTimerRepeatForever;
    m_uTimesExecuted = 0;
    return true;
}

void GETimer::update(float dt)
{
    if (m_fElapsed == -1.0f) {
        // The step in which a timer is first seen only arms it.
        m_fElapsed = 0.0f;
        m_uTimesExecuted = 0;
        return;
    }

    // The callback receives the accumulated elapsed time, not dt: with interval 0.5 and steps of
    // 0.2 it fires on the third step after arming, with about 0.6.
    m_fElapsed += dt;
    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
            // Resetting to zero discards the overshoot (about 0.1 above); the next firing comes a
            // full interval after this step.
            m_fElapsed = 0.0f;
        }
        return;
    }

    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
            // The delay's overshoot counts towards the next interval.
            m_fElapsed -= m_fDelay;
            m_uTimesExecuted++;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        (m_pTarget->*m_pfnSelector)(m_fElapsed);
        m_fElapsed = 0.0f;
        m_uTimesExecuted++;
    }

    // Ending goes through the scheduler by selector; when the scheduler is stepping this timer it
    // retains it as the current one, so the timer outlives its own removal until update releases
    // it.
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler)
        m_pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
}

// ---------------------------------------------------------------------------------------------
// GEScheduler

GEScheduler::GEScheduler()
    : m_fTimeScale(1.0f), m_pUpdatesNegList(nullptr), m_pUpdates0List(nullptr), m_pUpdatesPosList(nullptr),
      m_pHashForUpdates(nullptr), m_pHashForSelectors(nullptr), m_pCurrentTarget(nullptr),
      m_bCurrentTargetSalvaged(false), m_bUpdateHashLocked(false)
{
}

GEScheduler::~GEScheduler()
{
    // Removes every timer record and every update entry, releasing each retained target.
    unscheduleAll();
}

void GEScheduler::removeHashElement(_hashSelectorEntry* element)
{
    // Unlink first and release the target last: the target's destructor may call back into the
    // scheduler and must find a consistent table.
    GEObject* target = element->target;
    HASH_DEL(m_pHashForSelectors, element);
    geArrayFree(element->timers);
    delete element;
    GE_SAFE_RELEASE(target);
}

void GEScheduler::scheduleSelector(ScheduleFunction selector, GEObject* target, float interval, bool paused)
{
    scheduleSelector(selector, target, interval, kTimerRepeatForever, 0.0f, paused);
}

void GEScheduler::scheduleSelector(ScheduleFunction selector, GEObject* target, float interval, unsigned int repeat,
                                   float delay, bool paused)
{
    // A timer without a target or a function would call through a null pointer when it fires.
    if (!selector || !target) {
        host::platformLog("engine: GEScheduler::scheduleSelector ignored: %s is null",
                          target ? "the selector" : "the target");
        return;
    }

    _hashSelectorEntry* element = nullptr;
    // Records are keyed by the target's address, so one record holds all of a target's timers.
    HASH_FIND_PTR(m_pHashForSelectors, &target, element);
    if (!element) {
        element = new _hashSelectorEntry();
        element->timers = geArrayNew(10);
        element->target = target;
        element->timerIndex = 0;
        element->currentTimer = nullptr;
        element->currentTimerSalvaged = false;
        element->paused = paused;
        target->retain();
        HASH_ADD_PTR(m_pHashForSelectors, target, element);
    } else {
        for (unsigned int i = 0; i < element->timers->num; i++) {
            auto* timer = static_cast<GETimer*>(element->timers->arr[i]);
            // At most one timer per selector and target: scheduling again changes the interval
            // only, leaving repeat and delay as they were.
            if (timer->m_pfnSelector == selector) {
                timer->setInterval(interval);
                return;
            }
        }
    }

    auto* timer = new GETimer();
    timer->initWithTarget(this, target, selector, interval, repeat, delay);
    geArrayAppendObjectWithResize(element->timers, timer);
    // The record keeps retained timers in its array, so the creation reference is dropped once the
    // timer is appended.
    timer->release();
}

void GEScheduler::unscheduleSelector(ScheduleFunction selector, GEObject* target)
{
    if (!selector || !target)
        return;

    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForSelectors, &target, element);
    if (!element)
        return;

    for (unsigned int i = 0; i < element->timers->num; i++) {
        auto* timer = static_cast<GETimer*>(element->timers->arr[i]);
        if (timer->m_pfnSelector != selector)
            continue;

        // A timer removed while its callback runs stays alive until the callback returns.
        if (timer == element->currentTimer && !element->currentTimerSalvaged) {
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        geArrayRemoveObjectAtIndex(element->timers, i, true);
        // Keep the step loop on the timer that followed the removed one.
        if (element->timerIndex >= static_cast<int>(i))
            element->timerIndex--;

        // An emptied record goes at once unless update is stepping it; then
        // m_bCurrentTargetSalvaged asks update to remove it after its timers.
        if (element->timers->num == 0) {
            if (m_pCurrentTarget == element)
                m_bCurrentTargetSalvaged = true;
            else
                removeHashElement(element);
        }
        // Only the first match is removed; scheduleSelector never adds a second timer for the same
        // selector.
        return;
    }
}

namespace {

_listEntry* newUpdateEntry(GEObject* target, int priority, bool paused)
{
    auto* entry = new _listEntry();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    entry->markedForDeletion = false;
    return entry;
}

// The record that finds a target's update entry (and its list); it retains the target.
void addUpdateRecord(_updateHashEntry*& records, _listEntry** list, _listEntry* entry)
{
    auto* record = new _updateHashEntry();
    record->target = entry->target;
    record->list = list;
    record->entry = entry;
    entry->target->retain();
    HASH_ADD_PTR(records, target, record);
}

} // namespace

void GEScheduler::priorityIn(_listEntry** list, GEObject* target, int priority, bool paused)
{
    _listEntry* entry = newUpdateEntry(target, priority, paused);

    _listEntry* before = nullptr;
    // The walk is linear; e.g. in a list -5, -3, -3, a new -3 goes after both -3s and a new -4
    // before the first -3.
    for (_listEntry* walk = *list; walk; walk = walk->next) {
        if (walk->priority > priority) {
            before = walk;
            break;
        }
    }
    // DL_APPEND is constant time because the head's prev already points at the tail.
    if (before)
        DL_PREPEND_ELEM(*list, before, entry);
    else
        DL_APPEND(*list, entry);
    addUpdateRecord(m_pHashForUpdates, list, entry);
}

void GEScheduler::appendIn(_listEntry** list, GEObject* target, bool paused)
{
    _listEntry* entry = newUpdateEntry(target, 0, paused);
    DL_APPEND(*list, entry);
    addUpdateRecord(m_pHashForUpdates, list, entry);
}

void GEScheduler::scheduleUpdateForTarget(GEObject* target, int priority, bool paused)
{
    if (!target)
        return;
    _updateHashEntry* record = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, record);
    if (record) {
        record->entry->markedForDeletion = false;
        return;
    }

    // Zero needs no ordering beyond arrival, so it only appends.
    if (priority == 0)
        appendIn(&m_pUpdates0List, target, paused);
    else if (priority < 0)
        priorityIn(&m_pUpdatesNegList, target, priority, paused);
    else
        priorityIn(&m_pUpdatesPosList, target, priority, paused);
}

void GEScheduler::removeUpdateFromHash(_listEntry* entry)
{
    _updateHashEntry* record = nullptr;
    // Looked up by target rather than by entry, since the record also knows which list to unlink
    // from.
    HASH_FIND_PTR(m_pHashForUpdates, &entry->target, record);
    if (!record)
        return;
    GEObject* target = record->target;
    // Unlinks and frees the entry and the record before releasing the target, whose destructor may
    // call back into the scheduler.
    DL_DELETE(*record->list, record->entry);
    delete record->entry;
    HASH_DEL(m_pHashForUpdates, record);
    delete record;
    GE_SAFE_RELEASE(target);
}

void GEScheduler::unscheduleUpdateForTarget(const GEObject* target)
{
    if (!target)
        return;
    _updateHashEntry* record = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, record);
    if (!record)
        return;
    // During update the entry is only marked, so the list walk's saved successor stays valid;
    // update unlinks it at the end of the step.
    if (m_bUpdateHashLocked)
        record->entry->markedForDeletion = true;
    else
        removeUpdateFromHash(record->entry);
}

void GEScheduler::removeAllTimers(_hashSelectorEntry* element)
{
    // Retains the running timer once, and only while it is still in this array, so update's
    // matching release balances it.
    if (element->currentTimer && geArrayContainsObject(element->timers, element->currentTimer) &&
        !element->currentTimerSalvaged) {
        element->currentTimer->retain();
        element->currentTimerSalvaged = true;
    }
    geArrayRemoveAllObjects(element->timers);
    if (m_pCurrentTarget == element)
        m_bCurrentTargetSalvaged = true;
    else
        removeHashElement(element);
}

void GEScheduler::unscheduleAllForTarget(GEObject* target)
{
    if (!target)
        return;

    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForSelectors, &target, element);
    if (element)
        removeAllTimers(element);

    unscheduleUpdateForTarget(target);
}

void GEScheduler::unscheduleAllWithMinPriority(int minPriority)
{
    // Every timer goes, but a target's update only by its own priority: a low-priority update
    // (the action manager's) survives even when its target also has timers.
    for (_hashSelectorEntry* element = m_pHashForSelectors; element;) {
        // The successor is read first because removeAllTimers may free this record.
        auto* next = static_cast<_hashSelectorEntry*>(element->hh.next);
        removeAllTimers(element);
        element = next;
    }

    _listEntry* entry;
    _listEntry* tmp;
    // The negative list is walked only for a negative minPriority; e.g. minPriority 0 keeps every
    // negative entry and clears the zero list and all positive entries, while INT_MIN clears
    // everything.
    if (minPriority < 0) {
        DL_FOREACH_SAFE(m_pUpdatesNegList, entry, tmp)
        {
            if (entry->priority >= minPriority)
                unscheduleUpdateForTarget(entry->target);
        }
    }
    if (minPriority <= 0) {
        DL_FOREACH_SAFE(m_pUpdates0List, entry, tmp)
        {
            unscheduleUpdateForTarget(entry->target);
        }
    }
    DL_FOREACH_SAFE(m_pUpdatesPosList, entry, tmp)
    {
        if (entry->priority >= minPriority)
            unscheduleUpdateForTarget(entry->target);
    }
}

void GEScheduler::unscheduleAll()
{
    // INT_MIN makes every update entry qualify, so nothing is left.
    unscheduleAllWithMinPriority(INT_MIN);
}

namespace {

// Pauses or resumes both the timers and the update of target.
void setTargetPaused(_hashSelectorEntry* selectors, _updateHashEntry* updates, GEObject* target, bool paused)
{
    if (!target)
        return;
    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(selectors, &target, element);
    if (element)
        element->paused = paused;
    _updateHashEntry* record = nullptr;
    HASH_FIND_PTR(updates, &target, record);
    if (record)
        record->entry->paused = paused;
}

} // namespace

void GEScheduler::pauseTarget(GEObject* target)
{
    setTargetPaused(m_pHashForSelectors, m_pHashForUpdates, target, true);
}

void GEScheduler::resumeTarget(GEObject* target)
{
    setTargetPaused(m_pHashForSelectors, m_pHashForUpdates, target, false);
}

bool GEScheduler::isTargetPaused(GEObject* target) const
{
    if (!target)
        return false;
    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForSelectors, &target, element);
    // The timer record's flag answers first; the update entry is asked only when the target has no
    // timers.
    if (element)
        return element->paused;
    _updateHashEntry* record = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, record);
    return record ? record->entry->paused : false;
}

void GEScheduler::update(float dt)
{
    m_bUpdateHashLocked = true;
    // Scaling happens once, so both updates and timers see the scaled time; e.g. scale 0.5 turns a
    // 0.016 s frame into 0.008 s.
    if (m_fTimeScale != 1.0f)
        dt *= m_fTimeScale;

    // Per-frame updates: negative, zero, then positive priorities. Removals are only marked
    // while locked, so the successor read before each call stays valid.
    _listEntry* entry;
    _listEntry* tmp;
    DL_FOREACH_SAFE(m_pUpdatesNegList, entry, tmp)
    {
        if (!entry->paused && !entry->markedForDeletion)
            entry->target->update(dt);
    }
    DL_FOREACH_SAFE(m_pUpdates0List, entry, tmp)
    {
        if (!entry->paused && !entry->markedForDeletion)
            entry->target->update(dt);
    }
    DL_FOREACH_SAFE(m_pUpdatesPosList, entry, tmp)
    {
        if (!entry->paused && !entry->markedForDeletion)
            entry->target->update(dt);
    }

    // Timers, target by target in insertion order. The timer count is read on every pass so
    // that callbacks may add and remove timers of the record being stepped.
    for (_hashSelectorEntry* element = m_pHashForSelectors; element;) {
        // Marking the record as current makes removals that empty it deferred rather than
        // immediate, since the walk still needs the record afterwards.
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;
        // A paused record skips its timers but is still checked for removal below.
        if (!element->paused) {
            for (element->timerIndex = 0; element->timerIndex < static_cast<int>(element->timers->num);
                 element->timerIndex++) {
                element->currentTimer = static_cast<GETimer*>(element->timers->arr[element->timerIndex]);
                element->currentTimerSalvaged = false;
                element->currentTimer->update(dt);
                // Drops the reference that an unschedule took while this timer ran, which may free
                // it.
                if (element->currentTimerSalvaged)
                    element->currentTimer->release();
                element->currentTimer = nullptr;
            }
        }
        // Read after the timers, so a record first added by a callback here is still reached in
        // this step, as uthash appends new records to the end of its order.
        auto* next = static_cast<_hashSelectorEntry*>(element->hh.next);
        // Only a record emptied during its own step is removed here; one emptied while another
        // record was current went at once.
        if (m_bCurrentTargetSalvaged && element->timers->num == 0)
            removeHashElement(element);
        element = next;
    }

    // Entries removed during the step leave now.
    DL_FOREACH_SAFE(m_pUpdatesNegList, entry, tmp)
    {
        if (entry->markedForDeletion)
            removeUpdateFromHash(entry);
    }
    DL_FOREACH_SAFE(m_pUpdates0List, entry, tmp)
    {
        if (entry->markedForDeletion)
            removeUpdateFromHash(entry);
    }
    DL_FOREACH_SAFE(m_pUpdatesPosList, entry, tmp)
    {
        if (entry->markedForDeletion)
            removeUpdateFromHash(entry);
    }

    // The lock stays on through the purge, so an unschedule from a destructor run by those
    // releases marks rather than unlinks.
    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
}

} // namespace ge
