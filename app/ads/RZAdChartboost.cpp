/*
 * Lazily made singleton adapter that overrides only init and the interstitial show, both empty;
 * purgeShared deletes it.
 */
#include "app/ads/RZAdChartboost.h"

namespace {
RZAdChartboost* s_shared = nullptr;
}

RZAdChartboost* RZAdChartboost::shared()
{
    if (!s_shared)
        s_shared = new RZAdChartboost();
    return s_shared;
}

void RZAdChartboost::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

void RZAdChartboost::initAdNetork() {}

void RZAdChartboost::showInterstitial() {}
