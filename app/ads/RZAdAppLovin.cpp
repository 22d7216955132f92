/*
 * Lazily made singleton adapter whose every call is empty; isBannerVisisble always answers false,
 * and purgeShared deletes it so shared() can make a new one.
 */
#include "app/ads/RZAdAppLovin.h"

namespace {
RZAdAppLovin* s_shared = nullptr;
}

RZAdAppLovin* RZAdAppLovin::shared()
{
    if (!s_shared)
        s_shared = new RZAdAppLovin();
    return s_shared;
}

void RZAdAppLovin::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

void RZAdAppLovin::initAdNetork() {}

void RZAdAppLovin::showBanner() {}

void RZAdAppLovin::hideBanner() {}

void RZAdAppLovin::showInterstitial() {}

void RZAdAppLovin::hideInterstitial() {}

bool RZAdAppLovin::isBannerVisisble()
{
    return false;
}
