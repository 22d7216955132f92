#pragma once
// Actions change a node over time. GEAction is the base: started on a target by the action
// manager, stepped once per frame until isDone, then stopped. GEFiniteTimeAction adds a duration;
// GEActionInstant (a finite-time action with no duration) is known only as a type that GERepeat
// tests for. The interval actions are in GEActionInterval.h.
#include "engine/base/GEObject.h"

namespace ge {

class GENode;

class GEAction : public GEObject {
public:
    GEAction();
    ~GEAction() override;

    GEObject* copyWithZone(GEZone* zone) override;

    virtual bool isDone();
    // Sets the original target and the target.
    virtual void startWithTarget(GENode* target);
    // Clears the target: the action acts on nothing any more.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt);
    // Progress from 0 to 1.
    void update(float time) override;

    GENode* getTarget() const { return m_pTarget; }
    void setTarget(GENode* target) { m_pTarget = target; }
    GENode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(GENode* originalTarget) { m_pOriginalTarget = originalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int tag) { m_nTag = tag; }

protected:
    GENode* m_pOriginalTarget; // not retained
    GENode* m_pTarget;         // not retained; null once stopped
    int m_nTag;
};

class GEFiniteTimeAction : public GEAction {
public:
    GEFiniteTimeAction() : m_fDuration(0.0f) {}

    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    // The action that undoes this one (autoreleased), or null when there is none.
    virtual GEFiniteTimeAction* reverse();

protected:
    float m_fDuration;
};

class GEActionInstant : public GEFiniteTimeAction {
public:
    bool isDone() override { return true; }
};

} // namespace ge
