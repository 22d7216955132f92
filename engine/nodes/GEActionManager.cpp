/*
 * Keeps each target's running actions in a uthash table keyed by the target pointer, adds and
 * removes them, and steps them all from update. Each record owns a growable array of actions and a
 * reference to its target, and deleteHashElement is where a record is freed and that reference
 * dropped. While update steps a record, the record is held in m_pCurrentTarget; a removal that
 * empties it only sets m_bCurrentTargetSalvaged, and the record is freed once its pass ends. In
 * the same way, the action being stepped is retained when it is removed, and update releases it
 * after its step returns.
 */
#include "engine/nodes/GEActionManager.h"

#include <uthash.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEAction.h"
#include "engine/nodes/GENode.h"
#include "host/system/Log.h"

namespace ge {

// One record for each target that has been given an action, linked into m_pTargets through hh; the
// table is walked in the order the records were added.
struct _hashElement {
    _geArray* actions; // retained actions; made on the first action
    GEObject* target;  // retained while the record exists
    // The position update is stepping; a removal at or before it moves it down by one.
    int actionIndex;
    // The action now in its step, or null between steps; currentActionSalvaged is set when that
    // action was removed and retained during its own step.
    GEAction* currentAction;
    bool currentActionSalvaged;
    // Taken from addAction's argument when the record is made, and afterwards changed only by
    // pauseTarget and resumeTarget.
    bool paused;
    UT_hash_handle hh;
};

GEActionManager::GEActionManager() : m_pTargets(nullptr), m_pCurrentTarget(nullptr), m_bCurrentTargetSalvaged(false)
{
}

GEActionManager::~GEActionManager()
{
    // Outside update m_pCurrentTarget is null, so every record is deleted here and every target
    // released.
    removeAllActions();
}

// Callers must not pass the record update is walking; they set m_bCurrentTargetSalvaged instead,
// and update frees the record after its pass.
void GEActionManager::deleteHashElement(_hashElement* element)
{
    // Unlink before releasing: the target's destructor may call back into the manager.
    GEObject* target = element->target;
    HASH_DEL(m_pTargets, element);
    if (element->actions)
        geArrayFree(element->actions);
    delete element;
    GE_SAFE_RELEASE(target);
}

void GEActionManager::actionAllocWithHashElement(_hashElement* element)
{
    // Four slots to start with; geArrayAppendObjectWithResize doubles the array when it is full.
    if (!element->actions)
        element->actions = geArrayNew(4);
}

// Example: actions [A, B, C] with B being stepped at index 1. Removing A at index 0 moves
// actionIndex to 0, and the loop's increment lands on C, which is now at index 1. Removing B
// itself works out the same way.
void GEActionManager::removeActionAtIndex(unsigned int index, _hashElement* element)
{
    GEAction* action = static_cast<GEAction*>(element->actions->arr[index]);
    // The action still in its step is retained so that the removal below cannot free it; update
    // releases it once step returns.
    if (action == element->currentAction && !element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    geArrayRemoveObjectAtIndex(element->actions, index, true);

    // Keep the step loop on the action that followed the removed one.
    if (element->actionIndex >= static_cast<int>(index))
        element->actionIndex--;

    // An emptied record is freed at once, unless update is walking it; in that case freeing waits
    // for the end of its pass.
    if (element->actions->num == 0) {
        if (m_pCurrentTarget == element)
            m_bCurrentTargetSalvaged = true;
        else
            deleteHashElement(element);
    }
}

// Every call starts the action on the target, whether the record is new or already exists.
void GEActionManager::addAction(GEAction* action, GENode* target, bool paused)
{
    if (!action || !target) {
        host::platformLog("engine: GEActionManager::addAction ignored: %s is null", action ? "the target" : "the action");
        return;
    }
    // The key is stored and searched for as a GEObject pointer, the same type the other methods
    // look up with.
    GEObject* key = target;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &key, element);
    if (!element) {
        element = new _hashElement();
        element->actions = nullptr;
        element->target = key;
        element->actionIndex = 0;
        element->currentAction = nullptr;
        element->currentActionSalvaged = false;
        element->paused = paused;
        // Balanced by the release in deleteHashElement.
        key->retain();
        HASH_ADD_PTR(m_pTargets, target, element);
    }
    actionAllocWithHashElement(element);
    geArrayAppendObjectWithResize(element->actions, action);
    action->startWithTarget(target);
}

// The next record is read before the call, because removeAllActionsFromTarget may free the current
// one.
void GEActionManager::removeAllActions()
{
    for (_hashElement* element = m_pTargets; element;) {
        auto* next = static_cast<_hashElement*>(element->hh.next);
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

// Empties the target's list in one go; during update the record survives until its pass ends, as
// in removeActionAtIndex.
void GEActionManager::removeAllActionsFromTarget(GEObject* target)
{
    if (!target)
        return;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (!element)
        return;

    // Only an action that is still mid-step and is in this list needs to be kept alive; it is
    // retained here as in removeActionAtIndex.
    if (element->actions && element->currentAction && !element->currentActionSalvaged &&
        geArrayContainsObject(element->actions, element->currentAction)) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    if (element->actions)
        geArrayRemoveAllObjects(element->actions);
    if (m_pCurrentTarget == element)
        m_bCurrentTargetSalvaged = true;
    else
        deleteHashElement(element);
}

// The record is found through getOriginalTarget, so the action is removed only if it was added
// under that target.
void GEActionManager::removeAction(GEAction* action)
{
    if (!action)
        return;
    GEObject* target = action->getOriginalTarget();
    if (!target)
        return;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (!element || !element->actions)
        return;
    unsigned int index = geArrayGetIndexOfObject(element->actions, action);
    if (index != GE_INVALID_INDEX)
        removeActionAtIndex(index, element);
}

// Returns the first listed action with the tag, in the order of adding; null when the target has
// no record.
GEAction* GEActionManager::getActionByTag(int tag, GEObject* target) const
{
    if (!target)
        return nullptr;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (!element || !element->actions)
        return nullptr;
    for (unsigned int i = 0; i < element->actions->num; i++) {
        auto* action = static_cast<GEAction*>(element->actions->arr[i]);
        if (action->getTag() == tag)
            return action;
    }
    return nullptr;
}

// Counts every listed action, including those of a paused target.
unsigned int GEActionManager::numberOfRunningActionsInTarget(GEObject* target) const
{
    if (!target)
        return 0;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    return element && element->actions ? element->actions->num : 0;
}

// Only marks an existing record. A target with no actions has no record, so pausing it does
// nothing, and a later addAction uses its own paused argument.
void GEActionManager::pauseTarget(GEObject* target)
{
    if (!target)
        return;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (element)
        element->paused = true;
}

void GEActionManager::resumeTarget(GEObject* target)
{
    if (!target)
        return;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    if (element)
        element->paused = false;
}

bool GEActionManager::isTargetPaused(GEObject* target) const
{
    if (!target)
        return false;
    _hashElement* element = nullptr;
    HASH_FIND_PTR(m_pTargets, &target, element);
    return element && element->paused;
}

// Within each target the step loop re-reads the list length on every pass, so an action appended
// during a step is stepped in the same frame.
void GEActionManager::update(float dt)
{
    for (_hashElement* element = m_pTargets; element;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        // A paused record is not stepped, but it still goes through the salvage check below.
        if (!element->paused && element->actions) {
            // The count is read on every pass: actions may add or remove actions.
            for (element->actionIndex = 0; element->actionIndex < static_cast<int>(element->actions->num);
                 element->actionIndex++) {
                element->currentAction = static_cast<GEAction*>(element->actions->arr[element->actionIndex]);
                if (!element->currentAction)
                    continue;
                // Cleared before each step, so that the check below sees only a removal made
                // during this step.
                element->currentActionSalvaged = false;
                element->currentAction->step(dt);

                if (element->currentActionSalvaged) {
                    // Removed during its own step: it was kept alive only for that step.
                    element->currentAction->release();
                } else if (element->currentAction->isDone()) {
                    // stop runs while the action is still listed under its target, before it is
                    // removed.
                    element->currentAction->stop();
                    GEAction* action = element->currentAction;
                    // Not current any more, so the removal releases it at once.
                    element->currentAction = nullptr;
                    removeAction(action);
                }
                element->currentAction = nullptr;
            }
        }

        // Read before deleteHashElement, which unlinks and frees this record.
        auto* next = static_cast<_hashElement*>(element->hh.next);
        // Freed only when a removal emptied the record during this pass and no action was added
        // back afterwards.
        if (m_bCurrentTargetSalvaged && (!element->actions || element->actions->num == 0))
            deleteHashElement(element);
        element = next;
    }
    // Outside update no record is current, so removals free emptied records at once.
    m_pCurrentTarget = nullptr;
}

} // namespace ge
