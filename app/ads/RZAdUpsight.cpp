/*
 * Keeps one instance in a file-local pointer, made on the first shared() and deleted by
 * purgeShared(); its network calls do nothing.
 */
#include "app/ads/RZAdUpsight.h"

namespace {
RZAdUpsight* s_shared = nullptr;
}

RZAdUpsight* RZAdUpsight::shared()
{
    if (!s_shared)
        s_shared = new RZAdUpsight();
    return s_shared;
}

void RZAdUpsight::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

void RZAdUpsight::initAdNetork() {}

void RZAdUpsight::showBanner() {}

void RZAdUpsight::hideBanner() {}

void RZAdUpsight::showInterstitial() {}
