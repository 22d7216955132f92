/*
 * Lazily made singleton adapter with empty init, banner and interstitial calls; purgeShared
 * deletes it so shared() builds a new one.
 */
#include "app/ads/RZAdMoPub.h"

namespace {
RZAdMoPub* s_shared = nullptr;
}

RZAdMoPub* RZAdMoPub::shared()
{
    if (!s_shared)
        s_shared = new RZAdMoPub();
    return s_shared;
}

void RZAdMoPub::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

void RZAdMoPub::initAdNetork() {}

void RZAdMoPub::showBanner() {}

void RZAdMoPub::hideBanner() {}

void RZAdMoPub::showInterstitial() {}
