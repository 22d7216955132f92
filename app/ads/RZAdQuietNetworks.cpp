/*
 * A reusable adapter whose calls only log: each show and the banner hide write "[name] what" when
 * a log name was given, and isBannerVisisble always answers false.
 */
#include "app/ads/RZAdQuietNetworks.h"

#include "game/model/RZLog.h"

RZAdQuietNetwork::RZAdQuietNetwork(const char* logName) : m_logName(logName) {}

void RZAdQuietNetwork::log(const char* what) const
{
    // A null name silences every line of this adapter.
    if (m_logName)
        RZLog("[%s] %s", m_logName, what);
}

void RZAdQuietNetwork::initAdNetork() {}

void RZAdQuietNetwork::initBanner() {}

void RZAdQuietNetwork::initInterstitial() {}

void RZAdQuietNetwork::showBanner()
{
    log("show banner");
}

void RZAdQuietNetwork::hideBanner()
{
    log("hide banner");
}

void RZAdQuietNetwork::showInterstitial()
{
    log("show interstitial");
}

void RZAdQuietNetwork::hideInterstitial() {}

bool RZAdQuietNetwork::isBannerVisisble()
{
    return false;
}
