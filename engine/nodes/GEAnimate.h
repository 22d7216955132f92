#pragma once
// GEAnimate plays an animation on a sprite: each frame of the animation is shown when the action's
// progress within the current loop reaches the frame's start. The action sees the animation and
// its target through two narrow interfaces:
//  - GEAnimationBase: the frames with their lengths in delay units, the seconds per unit, the
//    loops and the restore flag (the renderer's GEAnimation derives from it);
//  - GEFrameDisplay: shows a sprite frame and reports the frame shown now (sprites implement it).
// Sprite frames are opaque objects here: the action only hands them from one to the other.
#include <vector>

#include "engine/nodes/GEActionInterval.h"

namespace ge {

class GEAnimationBase : public GEObject {
public:
    // One loop's length in seconds: total delay units x delay per unit.
    virtual float getDuration() const = 0;
    virtual float getTotalDelayUnits() const = 0;
    virtual float getDelayPerUnit() const = 0;
    virtual unsigned int getLoops() const = 0;
    virtual bool getRestoreOriginalFrame() const = 0;
    virtual unsigned int getFrameCount() const = 0;
    virtual float getFrameDelayUnits(unsigned int index) const = 0;
    virtual GEObject* getFrameSpriteFrame(unsigned int index) const = 0;
    // A new autoreleased animation with copies of the frames in reverse order and the same delay
    // per unit, loops and restore flag.
    virtual GEAnimationBase* createReversed() const = 0;
};

class GEFrameDisplay {
public:
    // Shows the sprite frame (setDisplayFrame on a sprite).
    virtual void setDisplayFrameObject(GEObject* spriteFrame) = 0;
    // The frame shown now, as a new autoreleased sprite frame (displayFrame on a sprite).
    virtual GEObject* displayFrameObject() = 0;

protected:
    ~GEFrameDisplay() = default;
};

class GEAnimate : public GEActionInterval {
public:
    // Null for a null animation.
    static GEAnimate* create(GEAnimationBase* animation);

    GEAnimate();
    ~GEAnimate() override;
    bool initWithAnimation(GEAnimationBase* animation);

    virtual GEAnimationBase* getAnimation() const { return m_pAnimation; }
    virtual void setAnimation(GEAnimationBase* animation);
    // Per frame, the progress within one loop (0..1) at which it is shown.
    const std::vector<float>& getSplitTimes() const { return m_splitTimes; }

    void startWithTarget(GENode* target) override;
    void stop() override;
    void update(float time) override;
    GEActionInterval* reverse() override;
    GEObject* copyWithZone(GEZone* zone) override;

private:
    GEFrameDisplay* frameDisplay() const;

    GEAnimationBase* m_pAnimation;
    std::vector<float> m_splitTimes;
    int m_nNextFrame;
    GEObject* m_pOrigFrame; // retained; the target's frame before the action, when restored
    unsigned int m_uExecutedLoops;
};

} // namespace ge
