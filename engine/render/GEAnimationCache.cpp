/*
 * Keeps one lazily made cache that maps names to animations in a dictionary; purging releases it
 * and nulls the pointer, so the next sharedAnimationCache call makes a fresh, empty one.
 */
#include "engine/render/GEAnimationCache.h"

#include "engine/base/GEDictionary.h"
#include "engine/render/GEAnimation.h"

namespace ge {

namespace {

GEAnimationCache* s_sharedAnimationCache = nullptr;

} // namespace

GEAnimationCache::GEAnimationCache() : m_pAnimations(new GEDictionary())
{
}

GEAnimationCache::~GEAnimationCache()
{
    GE_SAFE_RELEASE(m_pAnimations);
}

GEAnimationCache* GEAnimationCache::sharedAnimationCache()
{
    if (!s_sharedAnimationCache)
        s_sharedAnimationCache = new GEAnimationCache();
    return s_sharedAnimationCache;
}

void GEAnimationCache::purgeSharedAnimationCache()
{
    GE_SAFE_RELEASE_NULL(s_sharedAnimationCache);
}

void GEAnimationCache::addAnimation(GEAnimation* animation, const char* name)
{
    // A null animation or name leaves the dictionary untouched.
    if (animation && name)
        m_pAnimations->setObject(animation, name);
}

void GEAnimationCache::removeAnimationByName(const char* name)
{
    if (name)
        m_pAnimations->removeObjectForKey(name);
}

GEAnimation* GEAnimationCache::animationByName(const char* name)
{
    if (!name)
        return nullptr;
    // Null also when the object stored under the name is not a GEAnimation.
    return geDynamicCast<GEAnimation>(m_pAnimations->objectForKey(name));
}

} // namespace ge
