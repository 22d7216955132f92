/*
 * Lazily made singleton adapter whose init, banner show and hide and interstitial show are all
 * empty; purgeShared deletes it for a fresh shared().
 */
#include "app/ads/RZAdLeadBolt.h"

namespace {
RZAdLeadBolt* s_shared = nullptr;
}

RZAdLeadBolt* RZAdLeadBolt::shared()
{
    if (!s_shared)
        s_shared = new RZAdLeadBolt();
    return s_shared;
}

void RZAdLeadBolt::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

void RZAdLeadBolt::initAdNetork() {}

void RZAdLeadBolt::showBanner() {}

void RZAdLeadBolt::hideBanner() {}

void RZAdLeadBolt::showInterstitial() {}
