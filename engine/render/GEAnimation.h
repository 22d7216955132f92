#pragma once
// Animations: a list of sprite frames with timing. Each GEAnimationFrame holds a sprite frame and
// a length in delay units; the animation says how many seconds one unit lasts and how often the
// whole runs. The animate action (GEAnimate) plays it on a sprite.
#include "engine/base/GEArray.h"
#include "engine/nodes/GEAnimate.h"

namespace ge {

class GEDictionary;
class GESpriteFrame;

class GEAnimationFrame : public GEObject {
public:
    GEAnimationFrame();
    ~GEAnimationFrame() override;

    bool initWithSpriteFrame(GESpriteFrame* spriteFrame, float delayUnits, GEDictionary* userInfo);

    // A frame with a copy of the sprite frame and of the user info.
    GEObject* copyWithZone(GEZone* zone) override;

    virtual GESpriteFrame* getSpriteFrame() const { return m_pSpriteFrame; }
    virtual void setSpriteFrame(GESpriteFrame* spriteFrame);
    virtual float getDelayUnits() const { return m_fDelayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_fDelayUnits = delayUnits; }
    virtual GEDictionary* getUserInfo() const { return m_pUserInfo; }
    virtual void setUserInfo(GEDictionary* userInfo);

private:
    GESpriteFrame* m_pSpriteFrame;
    float m_fDelayUnits;
    GEDictionary* m_pUserInfo;
};

class GEAnimation : public GEAnimationBase {
public:
    GEAnimation();
    ~GEAnimation() override;

    // Empty: no frames, loops 1, no delay.
    static GEAnimation* create();
    // From GEAnimationFrames; the animation holds the same frame objects in an array of its own.
    static GEAnimation* create(GEArray* animationFrames, float delayPerUnit, unsigned int loops);
    static GEAnimation* createWithArray(GEArray* animationFrames, float delayPerUnit, unsigned int loops);
    // From sprite frames, one delay unit each, looped once.
    static GEAnimation* createWithSpriteFrames(GEArray* spriteFrames, float delayPerUnit);

    bool init();
    bool initWithAnimationFrames(GEArray* animationFrames, float delayPerUnit, unsigned int loops);
    bool initWithSpriteFrames(GEArray* spriteFrames, float delayPerUnit);

    // Appends the sprite frame with one delay unit.
    void addSpriteFrame(GESpriteFrame* spriteFrame);

    // A new animation with the same frame objects (an array of its own), delay, loops and restore
    // flag.
    GEObject* copyWithZone(GEZone* zone) override;

    float getTotalDelayUnits() const override { return m_fTotalDelayUnits; }
    float getDelayPerUnit() const override { return m_fDelayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_fDelayPerUnit = delayPerUnit; }
    float getDuration() const override { return m_fTotalDelayUnits * m_fDelayPerUnit; }
    virtual GEArray* getFrames() const { return m_pFrames; }
    virtual void setFrames(GEArray* frames);
    bool getRestoreOriginalFrame() const override { return m_bRestoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    unsigned int getLoops() const override { return m_uLoops; }
    virtual void setLoops(unsigned int loops) { m_uLoops = loops; }

    unsigned int getFrameCount() const override;
    float getFrameDelayUnits(unsigned int index) const override;
    GEObject* getFrameSpriteFrame(unsigned int index) const override;
    GEAnimationBase* createReversed() const override;

private:
    GEAnimationFrame* frameAt(unsigned int index) const;

    float m_fTotalDelayUnits;
    float m_fDelayPerUnit;
    GEArray* m_pFrames;
    bool m_bRestoreOriginalFrame;
    unsigned int m_uLoops;
};

} // namespace ge
