/*
 * A process-wide singleton kept in a file-local pointer and made on the first shared(); every
 * network call defined here is empty, so it never loads or shows anything.
 */
#include "app/ads/RZAdRevMob.h"

namespace {
RZAdRevMob* s_shared = nullptr;
}

RZAdRevMob* RZAdRevMob::shared()
{
    if (!s_shared)
        s_shared = new RZAdRevMob();
    return s_shared;
}

void RZAdRevMob::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

RZAdRevMob::RZAdRevMob() = default;

void RZAdRevMob::initAdNetork() {}

void RZAdRevMob::showBanner() {}

void RZAdRevMob::hideBanner() {}

void RZAdRevMob::showInterstitial() {}

void RZAdRevMob::hideInterstitial() {}
