/*
 * Implements the interval actions: GEActionInterval::step turns frame times into a clamped
 * progress and hands it to update, which each subclass overrides. GERepeat slices that progress
 * into runs of its inner action, finishing and restarting the inner action at each boundary.
 * GERepeatForever instead drives its inner action's step directly and restarts it when done.
 * Copies are built by copyInto, which passes one object down the copyWithZone chain so that each
 * level fills in its own fields. Fades map progress onto the target's opacity.
 */
#include "engine/nodes/GEActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/nodes/GENode.h"
#include "engine/nodes/GERGBAProtocol.h"

namespace ge {
namespace {

// Makes the copy of a subclass: the copy object given in the zone, or a new T handed down the
// chain of copyWithZone calls in a zone of its own.
template <typename T, typename Base, typename Source>
T* copyInto(Source* source, GEZone* zone)
{
    // Called from a subclass's copyWithZone: the object already exists, so only the base level's
    // fields are filled in, through the qualified, non-virtual call.
    if (zone && zone->m_pCopyObject) {
        T* copy = static_cast<T*>(zone->m_pCopyObject);
        source->Base::copyWithZone(zone);
        return copy;
    }
    // The qualified Base call moves one level down the chain instead of re-entering the override
    // that called copyInto.
    T* copy = new T();
    GEZone ownZone(copy);
    source->Base::copyWithZone(&ownZone);
    return copy;
}

// The opacity byte for a progress: the product truncated toward zero, its low byte kept.
unsigned char opacityFor(float value)
{
    // Truncation, then the low byte: 255 x 0.5 = 127.5 gives 127; step keeps progress within 0..1,
    // so fades stay within 0..255.
    return static_cast<unsigned char>(static_cast<unsigned int>(static_cast<int>(value)));
}

} // namespace

// --- GEActionInterval ---------------------------------------------------------------------------

GEActionInterval::GEActionInterval() : m_elapsed(0.0f), m_bFirstTick(true)
{
}

bool GEActionInterval::initWithDuration(float duration)
{
    // Elapsed time and the first tick are reset as well, so re-initialising restarts the action.
    m_fDuration = duration == 0.0f ? FLT_EPSILON : duration;
    m_elapsed = 0.0f;
    m_bFirstTick = true;
    return true;
}

bool GEActionInterval::isDone()
{
    // A zero duration, stored as FLT_EPSILON, is done after the first step that adds time, which
    // is the second, since the first counts none.
    return m_elapsed >= m_fDuration;
}

void GEActionInterval::startWithTarget(GENode* target)
{
    GEFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_bFirstTick = true;
}

// Example: duration 2 stepped at dt 0.5 gives progress 0, 0.25, 0.5, 0.75 and 1 over five steps,
// because the first step ignores dt; isDone is true after the fifth.
void GEActionInterval::step(float dt)
{
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    // The max guards a negative stored duration; the clamp keeps progress at 1 when a step
    // overshoots the duration.
    float progress = m_elapsed / std::max(m_fDuration, FLT_EPSILON);
    update(std::max(0.0f, std::min(1.0f, progress)));
}

GEActionInterval* GEActionInterval::reverse()
{
    return nullptr;
}

GEObject* GEActionInterval::copyWithZone(GEZone* zone)
{
    // GEFiniteTimeAction has no copyWithZone of its own, so this reaches GEAction's, which copies
    // the tag; initWithDuration then gives the copy the duration with its elapsed time reset.
    GEActionInterval* copy = copyInto<GEActionInterval, GEFiniteTimeAction>(this, zone);
    copy->initWithDuration(m_fDuration);
    return copy;
}

// --- GERepeat -----------------------------------------------------------------------------------

GERepeat* GERepeat::create(GEFiniteTimeAction* action, unsigned int times)
{
    auto* repeat = new GERepeat();
    // On failure the object's own reference is dropped and null is returned.
    if (!repeat->initWithAction(action, times)) {
        repeat->release();
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

GERepeat::GERepeat()
    : m_uTimes(0), m_uTotal(0), m_fNextDt(0.0f), m_bActionInstant(false), m_pInnerAction(nullptr)
{
}

GERepeat::~GERepeat()
{
    GE_SAFE_RELEASE(m_pInnerAction);
}

bool GERepeat::initWithAction(GEFiniteTimeAction* action, unsigned int times)
{
    if (!action)
        return false;
    // The total duration is times runs of the inner one; a product of 0 becomes FLT_EPSILON.
    if (!initWithDuration(action->getDuration() * times))
        return false;
    m_uTimes = times;
    // Retain before releasing the old inner action, so re-initialising with the same action does
    // not drop its last reference first.
    action->retain();
    GE_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    // Example: an instant action with times 3 keeps m_uTimes 2; reverse and copyWithZone add the 1
    // back when they rebuild the repeat.
    m_bActionInstant = dynamic_cast<GEActionInstant*>(action) != nullptr;
    // An instant action runs once more at the start than its repeats count.
    if (m_bActionInstant && m_uTimes > 0)
        m_uTimes--;
    m_uTotal = 0;
    return true;
}

void GERepeat::startWithTarget(GENode* target)
{
    m_uTotal = 0;
    // The share of the total progress one run takes, which is also where the first run ends: inner
    // 0.5 s x 4 gives 2 s and 0.25.
    m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
    GEActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void GERepeat::stop()
{
    m_pInnerAction->stop();
    GEActionInterval::stop();
}

void GERepeat::update(float time)
{
    // Once the current run's end is reached, every run whose end has been passed is finished with
    // update(1), stopped and started afresh, moving m_fNextDt on by one run's share.
    if (time >= m_fNextDt) {
        while (time > m_fNextDt && m_uTotal < m_uTimes) {
            m_pInnerAction->update(1.0f);
            m_uTotal++;
            m_pInnerAction->stop();
            m_pInnerAction->startWithTarget(m_pTarget);
            m_fNextDt += m_pInnerAction->getDuration() / m_fDuration;
        }
        // The last run ends exactly at progress 1.
        if (time >= 1.0f && m_uTotal < m_uTimes)
            m_uTotal++;
        // An instant action gets only the update(1) calls of the loop, never partial progress.
        if (!m_bActionInstant) {
            // Example: times 2 with inner 1 s, m_fNextDt 1 after the first run; update(1) skips
            // the loop since 1 is not past 1, the count reaches 2, and the inner action is
            // finished and stopped here.
            if (m_uTotal == m_uTimes) {
                m_pInnerAction->update(1.0f);
                m_pInnerAction->stop();
            } else {
                // Otherwise the inner action gets the progress past the point where its current
                // run began.
                m_pInnerAction->update(time - (m_fNextDt - m_pInnerAction->getDuration() / m_fDuration));
            }
        }
    } else {
        // Before the first run ends, the inner progress is the repeat's progress times the run
        // count, wrapped: times 4 at 0.1 gives 0.4.
        m_pInnerAction->update(std::fmod(time * static_cast<float>(m_uTimes), 1.0f));
    }
}

bool GERepeat::isDone()
{
    // A count of 0, such as an instant action repeated once, is done from the start.
    return m_uTotal == m_uTimes;
}

GEActionInterval* GERepeat::reverse()
{
    GEFiniteTimeAction* reversed = m_pInnerAction->reverse();
    // Null when the inner action has no reverse.
    return reversed ? GERepeat::create(reversed, m_uTimes + (m_bActionInstant ? 1 : 0)) : nullptr;
}

GEObject* GERepeat::copyWithZone(GEZone* zone)
{
    GERepeat* copy = copyInto<GERepeat, GEActionInterval>(this, zone);
    GEObject* innerCopy = m_pInnerAction->copy();
    copy->initWithAction(static_cast<GEFiniteTimeAction*>(innerCopy), m_uTimes + (m_bActionInstant ? 1 : 0));
    // initWithAction retains the inner copy, so the reference from copy() is given up after it.
    innerCopy->release();
    return copy;
}

// --- GERepeatForever ----------------------------------------------------------------------------

GERepeatForever* GERepeatForever::create(GEActionInterval* action)
{
    auto* repeat = new GERepeatForever();
    if (!repeat->initWithAction(action)) {
        repeat->release();
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

GERepeatForever::GERepeatForever() : m_pInnerAction(nullptr)
{
}

GERepeatForever::~GERepeatForever()
{
    GE_SAFE_RELEASE(m_pInnerAction);
}

bool GERepeatForever::initWithAction(GEActionInterval* action)
{
    if (!action)
        return false;
    action->retain();
    GE_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    return true;
}

void GERepeatForever::startWithTarget(GENode* target)
{
    GEActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void GERepeatForever::step(float dt)
{
    // The repeat's own elapsed time and first tick never advance; all timing lives in the inner
    // action.
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // Restart with the overshoot carried: its first tick counts no time, then the overshoot.
        float overshoot = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        // Example: duration 1 and elapsed 1.2 give an overshoot of 0.2, so the restarted inner
        // action resumes at progress 0.2.
        m_pInnerAction->startWithTarget(m_pTarget);
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(overshoot);
    }
}

GEActionInterval* GERepeatForever::reverse()
{
    GEActionInterval* reversed = m_pInnerAction->reverse();
    return reversed ? GERepeatForever::create(reversed) : nullptr;
}

GEObject* GERepeatForever::copyWithZone(GEZone* zone)
{
    GERepeatForever* copy = copyInto<GERepeatForever, GEActionInterval>(this, zone);
    GEObject* innerCopy = m_pInnerAction->copy();
    copy->initWithAction(static_cast<GEActionInterval*>(innerCopy));
    innerCopy->release();
    return copy;
}

// --- Fades --------------------------------------------------------------------------------------

GEFadeIn* GEFadeIn::create(float duration)
{
    auto* action = new GEFadeIn();
    // initWithDuration always returns true, so there is no failure path.
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void GEFadeIn::update(float time)
{
    // A stopped action has a null target, which the cast turns into no change. Example: progress
    // 0.5 sets opacity 127.
    if (auto* rgba = dynamic_cast<GERGBAProtocol*>(m_pTarget))
        rgba->setOpacity(opacityFor(255.0f * time));
}

GEActionInterval* GEFadeIn::reverse()
{
    // Same duration, opposite direction.
    return GEFadeOut::create(m_fDuration);
}

GEObject* GEFadeIn::copyWithZone(GEZone* zone)
{
    // GEActionInterval's copy carries the duration and the tag; fades have no fields of their own.
    return copyInto<GEFadeIn, GEActionInterval>(this, zone);
}

GEFadeOut* GEFadeOut::create(float duration)
{
    auto* action = new GEFadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void GEFadeOut::update(float time)
{
    // Example: progress 0.25 gives 255 x 0.75 = 191.25, so opacity 191.
    if (auto* rgba = dynamic_cast<GERGBAProtocol*>(m_pTarget))
        rgba->setOpacity(opacityFor(255.0f * (1.0f - time)));
}

GEActionInterval* GEFadeOut::reverse()
{
    return GEFadeIn::create(m_fDuration);
}

GEObject* GEFadeOut::copyWithZone(GEZone* zone)
{
    return copyInto<GEFadeOut, GEActionInterval>(this, zone);
}

} // namespace ge

