#pragma once
// The touch registration of the interface elements that watch touches without taking them (the
// character selector, images that hide when touched): a targeted handler at priority 0 that does
// not swallow. The dispatcher retains its delegates, so an element removes its registration when
// it leaves the scene; otherwise the registration would keep it alive.
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GETouchDispatcher.h"

// Registers the delegate; false when there is no director (nothing registered).
inline bool rzAddWatchingTouchHandler(ge::GETouchDelegate* delegate)
{
    ge::GEDirector* director = ge::GEDirector::existingDirector();
    if (!director || !director->getTouchDispatcher())
        return false;
    director->getTouchDispatcher()->addTargetedDelegate(delegate, 0, false);
    return true;
}

inline void rzRemoveTouchHandler(ge::GETouchDelegate* delegate)
{
    ge::GEDirector* director = ge::GEDirector::existingDirector();
    if (director && director->getTouchDispatcher())
        director->getTouchDispatcher()->removeDelegate(delegate);
}
