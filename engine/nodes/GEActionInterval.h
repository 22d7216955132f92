#pragma once
// Actions that run over a duration. GEActionInterval turns elapsed time into a progress from 0
// to 1 (its first step counts no time); the fades set the target's opacity from it; GERepeat runs
// an inner action a number of times and GERepeatForever restarts it endlessly, carrying each
// run's overshoot into the next. A duration of exactly 0 is stored as FLT_EPSILON so that the
// progress never divides by zero. Creation functions return autoreleased actions.
#include "engine/nodes/GEAction.h"

namespace ge {

class GEActionInterval : public GEFiniteTimeAction {
public:
    GEActionInterval();

    bool initWithDuration(float duration);
    float getElapsed() const { return m_elapsed; }
    bool isFirstTick() const { return m_bFirstTick; }

    bool isDone() override;
    void startWithTarget(GENode* target) override;
    void step(float dt) override;
    GEActionInterval* reverse() override;
    GEObject* copyWithZone(GEZone* zone) override;

protected:
    float m_elapsed;
    bool m_bFirstTick;
};

class GERepeat : public GEActionInterval {
public:
    // Null for a null action.
    static GERepeat* create(GEFiniteTimeAction* action, unsigned int times);

    GERepeat();
    ~GERepeat() override;
    bool initWithAction(GEFiniteTimeAction* action, unsigned int times);

    GEFiniteTimeAction* getInnerAction() const { return m_pInnerAction; }
    unsigned int getTimes() const { return m_uTimes; }

    void update(float time) override;
    bool isDone() override;
    void startWithTarget(GENode* target) override;
    void stop() override;
    GEActionInterval* reverse() override;
    GEObject* copyWithZone(GEZone* zone) override;

protected:
    unsigned int m_uTimes;
    unsigned int m_uTotal;
    float m_fNextDt;
    bool m_bActionInstant;
    GEFiniteTimeAction* m_pInnerAction;
};

class GERepeatForever : public GEActionInterval {
public:
    // Null for a null action.
    static GERepeatForever* create(GEActionInterval* action);

    GERepeatForever();
    ~GERepeatForever() override;
    bool initWithAction(GEActionInterval* action);

    GEActionInterval* getInnerAction() const { return m_pInnerAction; }

    bool isDone() override { return false; }
    void startWithTarget(GENode* target) override;
    void step(float dt) override;
    GEActionInterval* reverse() override;
    GEObject* copyWithZone(GEZone* zone) override;

protected:
    GEActionInterval* m_pInnerAction;
};

// Opacity 255 x progress, set through the target's colour-and-opacity interface (a target
// without it is left unchanged).
class GEFadeIn : public GEActionInterval {
public:
    static GEFadeIn* create(float duration);
    void update(float time) override;
    GEActionInterval* reverse() override;
    GEObject* copyWithZone(GEZone* zone) override;
};

// Opacity 255 x (1 - progress).
class GEFadeOut : public GEActionInterval {
public:
    static GEFadeOut* create(float duration);
    void update(float time) override;
    GEActionInterval* reverse() override;
    GEObject* copyWithZone(GEZone* zone) override;
};

} // namespace ge
