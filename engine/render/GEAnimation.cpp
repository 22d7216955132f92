/*
 * Builds timed frame sequences: each GEAnimationFrame retains a sprite frame and optional user
 * info along with a length in delay units. GEAnimation keeps its own array of frames and the
 * running sum of their delay units. Every init path replaces the array through setFrames and then
 * rebuilds that sum, so getDuration stays total units times seconds per unit. A copied animation
 * shares its frame objects, while a copied frame and a reversed animation copy each frame.
 */
#include "engine/render/GEAnimation.h"

#include "engine/base/GEDictionary.h"
#include "engine/render/GESpriteFrame.h"

namespace ge {

namespace {

// A new array that holds the very objects of source (container copies elsewhere are deep).
GEArray* arrayOfSameObjects(GEArray* source)
{
    // Capacity is at least 1, so a null or empty source still gets a usable array; the source's
    // objects are added themselves, not copies.
    auto* array = new GEArray();
    array->initWithCapacity(source && source->count() > 0 ? source->count() : 1);
    if (source) {
        for (GEObject* object : *source)
            array->addObject(object);
    }
    return array;
}

} // namespace

// --- GEAnimationFrame ---------------------------------------------------------------------------

GEAnimationFrame::GEAnimationFrame() : m_pSpriteFrame(nullptr), m_fDelayUnits(0.0f), m_pUserInfo(nullptr)
{
}

GEAnimationFrame::~GEAnimationFrame()
{
    GE_SAFE_RELEASE(m_pSpriteFrame);
    GE_SAFE_RELEASE(m_pUserInfo);
}

// Both setters retain; a null user info is accepted and leaves the frame without one.
bool GEAnimationFrame::initWithSpriteFrame(GESpriteFrame* spriteFrame, float delayUnits, GEDictionary* userInfo)
{
    setSpriteFrame(spriteFrame);
    setUserInfo(userInfo);
    m_fDelayUnits = delayUnits;
    return true;
}

void GEAnimationFrame::setSpriteFrame(GESpriteFrame* spriteFrame)
{
    if (spriteFrame == m_pSpriteFrame)
        return;
    // Retaining first keeps the incoming object alive in case releasing the old one would free it;
    // the early return above keeps a repeated set from touching the count.
    GE_SAFE_RETAIN(spriteFrame);
    GE_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = spriteFrame;
}

void GEAnimationFrame::setUserInfo(GEDictionary* userInfo)
{
    if (userInfo == m_pUserInfo)
        return;
    GE_SAFE_RETAIN(userInfo);
    GE_SAFE_RELEASE(m_pUserInfo);
    m_pUserInfo = userInfo;
}

GEObject* GEAnimationFrame::copyWithZone(GEZone*)
{
    auto* copy = new GEAnimationFrame();
    // copy() hands back a reference this method owns; the setters retain again, so the releases
    // below leave the new frame holding the copies.
    GEObject* spriteFrame = m_pSpriteFrame ? m_pSpriteFrame->copy() : nullptr;
    GEObject* userInfo = m_pUserInfo ? m_pUserInfo->copy() : nullptr;
    copy->initWithSpriteFrame(static_cast<GESpriteFrame*>(spriteFrame), m_fDelayUnits,
                              static_cast<GEDictionary*>(userInfo));
    GE_SAFE_RELEASE(spriteFrame);
    GE_SAFE_RELEASE(userInfo);
    return copy;
}

// --- GEAnimation --------------------------------------------------------------------------------

GEAnimation::GEAnimation()
    : m_fTotalDelayUnits(0.0f), m_fDelayPerUnit(0.0f), m_pFrames(nullptr), m_bRestoreOriginalFrame(false),
      m_uLoops(1)
{
}

GEAnimation::~GEAnimation()
{
    GE_SAFE_RELEASE(m_pFrames);
}

GEAnimation* GEAnimation::create()
{
    auto* animation = new GEAnimation();
    animation->init();
    animation->autorelease();
    return animation;
}

GEAnimation* GEAnimation::create(GEArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    auto* animation = new GEAnimation();
    animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

GEAnimation* GEAnimation::createWithArray(GEArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    return create(animationFrames, delayPerUnit, loops);
}

GEAnimation* GEAnimation::createWithSpriteFrames(GEArray* spriteFrames, float delayPerUnit)
{
    auto* animation = new GEAnimation();
    animation->initWithSpriteFrames(spriteFrames, delayPerUnit);
    animation->autorelease();
    return animation;
}

bool GEAnimation::init()
{
    return initWithSpriteFrames(nullptr, 0.0f);
}

bool GEAnimation::initWithAnimationFrames(GEArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    // setFrames retains the new array, so releasing the reference from new leaves the animation
    // holding it.
    GEArray* frames = arrayOfSameObjects(animationFrames);
    setFrames(frames);
    frames->release();
    m_fTotalDelayUnits = 0.0f;
    // Only GEAnimationFrame entries count toward the total; other objects stay in the array but
    // add no time. Example: frames of 1, 2 and 0.5 units give 3.5, and at 0.1 s per unit a
    // duration of 0.35 s.
    for (GEObject* object : *m_pFrames) {
        if (auto* frame = geDynamicCast<GEAnimationFrame>(object))
            m_fTotalDelayUnits += frame->getDelayUnits();
    }
    return true;
}

bool GEAnimation::initWithSpriteFrames(GEArray* spriteFrames, float delayPerUnit)
{
    // Loops are reset to 1 here, whatever they were before.
    m_uLoops = 1;
    m_fDelayPerUnit = delayPerUnit;
    m_fTotalDelayUnits = 0.0f;
    GEArray* frames = arrayOfSameObjects(nullptr);
    setFrames(frames);
    frames->release();
    if (spriteFrames) {
        for (GEObject* object : *spriteFrames) {
            if (auto* spriteFrame = geDynamicCast<GESpriteFrame>(object))
                addSpriteFrame(spriteFrame);
        }
    }
    return true;
}

void GEAnimation::addSpriteFrame(GESpriteFrame* spriteFrame)
{
    // m_pFrames must already exist, so one of the init methods has to have run first.
    auto* frame = new GEAnimationFrame();
    frame->initWithSpriteFrame(spriteFrame, 1.0f, nullptr);
    m_pFrames->addObject(frame);
    frame->release();
    m_fTotalDelayUnits += 1.0f;
}

void GEAnimation::setFrames(GEArray* frames)
{
    if (frames == m_pFrames)
        return;
    GE_SAFE_RETAIN(frames);
    GE_SAFE_RELEASE(m_pFrames);
    m_pFrames = frames;
}

GEObject* GEAnimation::copyWithZone(GEZone*)
{
    auto* copy = new GEAnimation();
    // The new animation gets an array of its own holding the same frame objects, and recomputes
    // the total delay from them.
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

GEAnimationFrame* GEAnimation::frameAt(unsigned int index) const
{
    // Null both for an index past the end and for an entry that is not a GEAnimationFrame.
    if (!m_pFrames || index >= m_pFrames->count())
        return nullptr;
    return geDynamicCast<GEAnimationFrame>(m_pFrames->objectAtIndex(index));
}

unsigned int GEAnimation::getFrameCount() const
{
    return m_pFrames ? m_pFrames->count() : 0;
}

float GEAnimation::getFrameDelayUnits(unsigned int index) const
{
    GEAnimationFrame* frame = frameAt(index);
    return frame ? frame->getDelayUnits() : 0.0f;
}

GEObject* GEAnimation::getFrameSpriteFrame(unsigned int index) const
{
    GEAnimationFrame* frame = frameAt(index);
    return frame ? frame->getSpriteFrame() : nullptr;
}

GEAnimationBase* GEAnimation::createReversed() const
{
    auto* frames = new GEArray();
    frames->initWithCapacity(getFrameCount() > 0 ? getFrameCount() : 1);
    // Counting i down from the count to 1 and reading i - 1 visits the last index down to 0
    // without the unsigned index wrapping. Example: frames A, B, C become copies C, B, A, each
    // with its own copied sprite frame and user info.
    for (unsigned int i = getFrameCount(); i > 0; i--) {
        if (GEAnimationFrame* frame = frameAt(i - 1)) {
            GEObject* copy = frame->copy();
            frames->addObject(copy);
            copy->release();
        }
    }
    // The new animation builds its own array from these copies, so this array's reference is
    // released afterwards; create has already autoreleased the result.
    GEAnimation* reversed = GEAnimation::create(frames, m_fDelayPerUnit, m_uLoops);
    reversed->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    frames->release();
    return reversed;
}

} // namespace ge
