/*
 * Holds an animation's timing and its frames. initWithDictionary reads the duration, a limited
 * non-zero play speed and the looped flag. initConnectionsWithDictionary resolves the frame
 * objects by id and reorders them by depth, so childAt returns frames in depth order. update and
 * cleanup pass on to every frame. hasFrames lets callers skip an empty animation and logs the
 * first time it finds one.
 */
#include "game/model/media/RZModelAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelReferences.h"
#include "game/model/media/RZSpriteUtils.h"
#include "game/model/objects/RZModelObject.h"

using namespace ge;

namespace {

// The fastest an animation may play, either way, in times its own pace.
constexpr float kAnimationSpeedLimit = 100.0f;

} // namespace

RZModelAnimation::RZModelAnimation()
    : RZModel("RZModelAnimation", ""),
      m_fAnimationSpeed(1.0f),
      m_fDuration(0.0f),
      m_pChildren(GERetained<GEArray>::adopt(new GEArray())),
      m_bLooped(true),
      m_bNoFramesLogged(false)
{
    m_pChildren->init();
}

RZModelAnimation::~RZModelAnimation() = default;

void RZModelAnimation::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    const GEString* durationText = rzTextObjectForKey(dictionary, "duration");
    checkNumberText("\"duration\"", durationText, false);
    m_fDuration = checkedNumber("RZModelAnimation", "duration", durationText, 0.0f);
    // The speed scales the frame time every frame: 0 would freeze the animation, anything beyond
    // the limit would skip through all its frames at once.
    const GEString* speedText = rzTextObjectForKey(dictionary, "animationSpeed");
    checkNumberText("\"animationSpeed\"", speedText, false);
    // The speed is limited to the range -100 to 100, in either direction.
    m_fAnimationSpeed = checkedNumber("RZModelAnimation", "animationSpeed", speedText, 1.0f, -kAnimationSpeedLimit,
                                      kAnimationSpeedLimit);
    // A speed of 0 is replaced by 1. The log line is written only when a speed text was given, so
    // a missing or empty text that ends at 0 is corrected silently.
    if (m_fAnimationSpeed == 0.0f) {
        if (speedText && speedText->length() > 0)
            RZLog("[RZModelAnimation] %s: animationSpeed %s would stop the animation: 1 used", logName().c_str(),
                  speedText->m_sString.c_str());
        m_fAnimationSpeed = 1.0f;
    }
    const GEString* looped = rzTextObjectForKey(dictionary, "looped");
    // A missing or empty text means looped; otherwise the text's boolValue decides, so "0" turns
    // looping off.
    m_bLooped = !looped || looped->length() == 0 || looped->boolValue();
}

void RZModelAnimation::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    rzForEachReferencedModel(dictionary, "children", RZIdReading::Signed, [this](RZModel* model) {
        if (auto* child = geDynamicCast<RZModelObject>(model))
            m_pChildren->addObject(child);
        else
            RZLog("[RZModelAnimation] child %u skipped: %s is no placed object", model->id(),
                  model->classNameText().c_str());
    });
    RZLog("sorting by depth");
    std::vector<RZModelObject*> sorted;
    for (GEObject* child : *m_pChildren)
        sorted.push_back(static_cast<RZModelObject*>(child));
    // stable_sort keeps frames of equal depth in the order the data lists them.
    std::stable_sort(sorted.begin(), sorted.end(), RZSpriteUtils::objectDepthSort);
    // The array is rebuilt in depth order; the autoreleased copy holds the children meanwhile.
    rzShallowCopy(m_pChildren);
    m_pChildren->removeAllObjects();
    for (RZModelObject* child : sorted)
        m_pChildren->addObject(child);
}

GEDictionary* RZModelAnimation::getDictionary()
{
    GEDictionary* dictionary = RZModel::getDictionary();
    // Numbers are written with %f, which gives six decimals: a speed of 1 becomes "1.000000".
    dictionary->setObject(GEString::createWithFormat("%f", m_fDuration), "duration");
    dictionary->setObject(GEString::createWithFormat("%f", m_fAnimationSpeed), "animationSpeed");
    dictionary->setObject(GEString::createWithFormat("%d", m_bLooped ? 1 : 0), "looped");
    return dictionary;
}

GEDictionary* RZModelAnimation::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModel::getConnectionsDictionary();
    dictionary->setObject(rzIdArray(m_pChildren, RZIdReading::Signed), "children");
    return dictionary;
}

void RZModelAnimation::update(float dt)
{
    for (GEObject* child : *m_pChildren)
        child->update(dt);
}

void RZModelAnimation::cleanup()
{
    // The loop walks a shallow copy so that it does not depend on m_pChildren staying unchanged
    // while the frames clean up. The base cleanup runs last.
    for (GEObject* child : *rzShallowCopy(m_pChildren))
        static_cast<RZModelObject*>(child)->cleanup();
    RZModel::cleanup();
}

bool RZModelAnimation::hasFrames() const
{
    if (m_pChildren->count() > 0)
        return true;
    // m_bNoFramesLogged limits the log line to the first empty check on this animation. It is set
    // inside a const method, so the member has to be mutable.
    if (!m_bNoFramesLogged) {
        m_bNoFramesLogged = true;
        RZLog("[RZModelAnimation] %s \"%s\": children empty, the animation has no frames: nothing drawn",
              logName().c_str(), name().m_sString.c_str());
    }
    return false;
}

unsigned int RZModelAnimation::childrenCount() const
{
    return m_pChildren->count();
}

RZModelObject* RZModelAnimation::childAt(unsigned int index) const
{
    // An index past the end gives null instead of reaching objectAtIndex.
    return index < m_pChildren->count() ? static_cast<RZModelObject*>(m_pChildren->objectAtIndex(index)) : nullptr;
}

void RZModelAnimation::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    keys.insert(keys.end(), {"duration", "animationSpeed", "looped", "children"});
}
