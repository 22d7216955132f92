/*
 * Lazily made singleton adapter whose shows and banner hide only write a log line; the init calls
 * and hideInterstitial do nothing, and isBannerVisisble always answers false.
 */
#include "app/ads/RZAdAdMob.h"

#include "game/model/RZLog.h"

namespace {
RZAdAdMob* s_shared = nullptr;
}

RZAdAdMob* RZAdAdMob::shared()
{
    if (!s_shared)
        s_shared = new RZAdAdMob();
    return s_shared;
}

void RZAdAdMob::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

void RZAdAdMob::initAdNetork() {}

void RZAdAdMob::initBanner() {}

void RZAdAdMob::initInterstitial() {}

void RZAdAdMob::showBanner()
{
    RZLog("[RZAdAdMob] show banner");
}

void RZAdAdMob::hideBanner()
{
    RZLog("[RZAdAdMob] hide banner");
}

void RZAdAdMob::showInterstitial()
{
    RZLog("[RZAdAdMob] show interstitial");
}

void RZAdAdMob::hideInterstitial() {}

bool RZAdAdMob::isBannerVisisble()
{
    return false;
}
