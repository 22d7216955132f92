/*
 * A lazily made singleton in a file-local pointer that purgeShared() deletes; the banner,
 * interstitial and init calls defined here are all empty.
 */
#include "app/ads/RZAdVungle.h"

namespace {
RZAdVungle* s_shared = nullptr;
}

RZAdVungle* RZAdVungle::shared()
{
    if (!s_shared)
        s_shared = new RZAdVungle();
    return s_shared;
}

void RZAdVungle::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

void RZAdVungle::initAdNetork() {}

void RZAdVungle::showBanner() {}

void RZAdVungle::hideBanner() {}

void RZAdVungle::showInterstitial() {}
