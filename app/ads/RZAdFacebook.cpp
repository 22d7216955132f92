/*
 * Lazily made singleton adapter whose shows and banner hide write a line tagged RZAdFacebook; the
 * init calls and hideInterstitial do nothing, and isBannerVisisble always answers false.
 */
#include "app/ads/RZAdFacebook.h"

#include "game/model/RZLog.h"

namespace {
RZAdFacebook* s_shared = nullptr;
}

RZAdFacebook* RZAdFacebook::shared()
{
    if (!s_shared)
        s_shared = new RZAdFacebook();
    return s_shared;
}

void RZAdFacebook::purgeShared()
{
    delete s_shared;
    // Cleared after the delete so the next shared() builds a fresh adapter rather than returning
    // the deleted one.
    s_shared = nullptr;
}

void RZAdFacebook::initAdNetork() {}

void RZAdFacebook::initBanner() {}

void RZAdFacebook::initInterstitial() {}

void RZAdFacebook::showBanner()
{
    RZLog("[RZAdFacebook] show banner");
}

void RZAdFacebook::hideBanner()
{
    RZLog("[RZAdFacebook] hide banner");
}

void RZAdFacebook::showInterstitial()
{
    RZLog("[RZAdFacebook] show interstitial");
}

void RZAdFacebook::hideInterstitial() {}

bool RZAdFacebook::isBannerVisisble()
{
    return false;
}
