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

RZModelAnimation::RZModelAnimation()
    : RZModel("RZModelAnimation", ""),
      m_fAnimationSpeed(1.0f),
      m_fDuration(0.0f),
      m_pChildren(new GEArray()),
      m_bLooped(true)
{
    m_pChildren->init();
}

RZModelAnimation::~RZModelAnimation()
{
    GE_SAFE_RELEASE(m_pChildren);
}

void RZModelAnimation::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    m_fDuration = rzFloatForKey(dictionary, "duration");
    float speed = rzFloatForKey(dictionary, "animationSpeed");
    m_fAnimationSpeed = speed == 0.0f || !std::isfinite(speed) ? 1.0f : speed;
    const GEString* looped = rzTextObjectForKey(dictionary, "looped");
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
    for (GEObject* child : *rzShallowCopy(m_pChildren))
        static_cast<RZModelObject*>(child)->cleanup();
    RZModel::cleanup();
}

unsigned int RZModelAnimation::childrenCount() const
{
    return m_pChildren->count();
}

RZModelObject* RZModelAnimation::childAt(unsigned int index) const
{
    return index < m_pChildren->count() ? static_cast<RZModelObject*>(m_pChildren->objectAtIndex(index)) : nullptr;
}
