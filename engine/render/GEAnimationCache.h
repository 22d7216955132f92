#pragma once
// A shared dictionary of animations by name.
#include "engine/base/GEObject.h"

namespace ge {

class GEAnimation;
class GEDictionary;

class GEAnimationCache : public GEObject {
public:
    GEAnimationCache();
    ~GEAnimationCache() override;

    static GEAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    void addAnimation(GEAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    // Null for an unknown name.
    GEAnimation* animationByName(const char* name);

private:
    GEDictionary* m_pAnimations;
};

} // namespace ge
