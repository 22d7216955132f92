#pragma once
// The action manager: steps every running action once per frame. The director schedules its
// update at the lowest priority (INT_MIN), so actions move before any other per-frame update.
// Actions are kept per target, targets in the order in which they first got an action. A target
// is retained while it has actions. An action removed during its own step finishes that step and
// is released right after; a finished action is stopped before it is removed.
#include "engine/base/GEObject.h"

namespace ge {

class GEAction;
class GENode;
struct _hashElement;

class GEActionManager : public GEObject {
public:
    GEActionManager();
    ~GEActionManager() override;

    // Appends the action to the target's list and starts it on the target. A new target record
    // takes the paused flag; an existing one keeps its own.
    void addAction(GEAction* action, GENode* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(GEObject* target);
    // Removes the action from its original target's list (no stop).
    void removeAction(GEAction* action);
    GEAction* getActionByTag(int tag, GEObject* target) const;
    unsigned int numberOfRunningActionsInTarget(GEObject* target) const;

    void pauseTarget(GEObject* target);
    void resumeTarget(GEObject* target);
    bool isTargetPaused(GEObject* target) const;

    // One step of every action of every unpaused target.
    void update(float dt) override;

private:
    void removeActionAtIndex(unsigned int index, _hashElement* element);
    void deleteHashElement(_hashElement* element);
    void actionAllocWithHashElement(_hashElement* element);

    _hashElement* m_pTargets;
    _hashElement* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
};

} // namespace ge
