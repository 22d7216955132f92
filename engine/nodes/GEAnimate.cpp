/*
 * Builds and runs the action that changes a display's sprite frames on a schedule.
 * initWithAnimation sets the action's length to one loop times the loop count and works out each
 * frame's start as a fraction of a loop. update turns overall progress into progress within the
 * current loop and shows every frame whose start has been reached. startWithTarget resets the
 * frame cursor and, when the animation asks for it, saves the target's frame so that stop can put
 * it back.
 */
#include "engine/nodes/GEAnimate.h"

#include <cmath>

#include "engine/nodes/GENode.h"

namespace ge {

GEAnimate* GEAnimate::create(GEAnimationBase* animation)
{
    auto* animate = new GEAnimate();
    // When init fails, the new object is released instead of being returned.
    if (!animate->initWithAnimation(animation)) {
        animate->release();
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

GEAnimate::GEAnimate() : m_pAnimation(nullptr), m_nNextFrame(0), m_pOrigFrame(nullptr), m_uExecutedLoops(0)
{
}

GEAnimate::~GEAnimate()
{
    GE_SAFE_RELEASE(m_pAnimation);
    GE_SAFE_RELEASE(m_pOrigFrame);
}

bool GEAnimate::initWithAnimation(GEAnimationBase* animation)
{
    if (!animation)
        return false;
    float singleDuration = animation->getDuration();
    // Example: a 0.5-second loop played 3 times gives a 1.5-second action.
    if (!initWithDuration(singleDuration * static_cast<float>(animation->getLoops())))
        return false;

    m_nNextFrame = 0;
    setAnimation(animation);
    GE_SAFE_RELEASE_NULL(m_pOrigFrame);
    m_uExecutedLoops = 0;

    // A frame starts after the delay units of the frames before it. Without any time to share
    // out (no delay units, or a zero-length animation) every frame is due at the start.
    unsigned int count = animation->getFrameCount();
    m_splitTimes.assign(count, 0.0f);
    float totalUnits = animation->getTotalDelayUnits();
    if (totalUnits > 0.0f && singleDuration > 0.0f && std::isfinite(singleDuration)) {
        float unit = singleDuration / totalUnits;
        float accumulatedUnits = 0.0f;
        for (unsigned int i = 0; i < count; i++) {
            // Example: delay units 1, 2, 1 over a 0.4-second loop give a unit of 0.1 s and start
            // fractions 0, 0.25 and 0.75; each value equals the accumulated units divided by the
            // total units.
            m_splitTimes[i] = (accumulatedUnits * unit) / singleDuration;
            accumulatedUnits += animation->getFrameDelayUnits(i);
        }
    }
    return true;
}

void GEAnimate::setAnimation(GEAnimationBase* animation)
{
    if (animation == m_pAnimation)
        return;
    GE_SAFE_RETAIN(animation);
    GE_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = animation;
}

// Null when the target is not a frame display; update then moves its cursor without showing
// anything.
GEFrameDisplay* GEAnimate::frameDisplay() const
{
    return dynamic_cast<GEFrameDisplay*>(m_pTarget);
}

void GEAnimate::startWithTarget(GENode* target)
{
    GEActionInterval::startWithTarget(target);
    GE_SAFE_RELEASE_NULL(m_pOrigFrame);
    if (m_pAnimation->getRestoreOriginalFrame()) {
        if (GEFrameDisplay* display = frameDisplay()) {
            m_pOrigFrame = display->displayFrameObject();
            GE_SAFE_RETAIN(m_pOrigFrame);
        }
    }
    // Reset so that a restarted action plays from the first frame of the first loop.
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void GEAnimate::stop()
{
    // Puts the saved frame back only when startWithTarget captured one.
    if (m_pAnimation->getRestoreOriginalFrame() && m_pOrigFrame) {
        if (GEFrameDisplay* display = frameDisplay())
            display->setDisplayFrameObject(m_pOrigFrame);
    }
    GEActionInterval::stop();
}

void GEAnimate::update(float time)
{
    // Within a run, progress through the loops: each new loop starts again at the first frame.
    if (time < 1.0f) {
        // Example with 3 loops: time 0.5 becomes 1.5. Loop 1 is past the loops run so far, so the
        // cursor goes back to frame 0, and 0.5 remains as progress within that loop. At time 1
        // this block is skipped, so every remaining frame counts as due.
        time *= static_cast<float>(m_pAnimation->getLoops());
        auto loopNumber = static_cast<unsigned int>(time);
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            m_uExecutedLoops++;
        }
        time = std::fmod(time, 1.0f);
    }

    GEFrameDisplay* display = frameDisplay();
    int count = static_cast<int>(m_splitTimes.size());
    // Every due frame from the cursor on is shown in turn, so after a long step the last due frame
    // is the one left on screen, and the cursor moves past all of them.
    for (int i = m_nNextFrame; i < count; i++) {
        if (m_splitTimes[i] > time)
            break;
        if (display)
            display->setDisplayFrameObject(m_pAnimation->getFrameSpriteFrame(static_cast<unsigned int>(i)));
        m_nNextFrame = i + 1;
    }
}

GEActionInterval* GEAnimate::reverse()
{
    // Null when the animation cannot make a reversed copy.
    GEAnimationBase* reversed = m_pAnimation->createReversed();
    return reversed ? GEAnimate::create(reversed) : nullptr;
}

GEObject* GEAnimate::copyWithZone(GEZone* zone)
{
    GEAnimate* copy = nullptr;
    GEZone* ownZone = nullptr;
    // A subclass's copy arrives as the zone's object; otherwise a new GEAnimate and a temporary
    // zone are made here.
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<GEAnimate*>(zone->m_pCopyObject);
    } else {
        copy = new GEAnimate();
        zone = ownZone = new GEZone(copy);
    }
    GEActionInterval::copyWithZone(zone);
    delete ownZone;

    GEObject* animationCopy = m_pAnimation->copy();
    auto* animation = dynamic_cast<GEAnimationBase*>(animationCopy);
    // An animation class that cannot copy itself is shared instead.
    copy->initWithAnimation(animation ? animation : m_pAnimation);
    // initWithAnimation keeps the animation through setAnimation, which retains it, so the
    // reference returned by copy() is dropped here.
    GE_SAFE_RELEASE(animationCopy);
    return copy;
}

} // namespace ge
