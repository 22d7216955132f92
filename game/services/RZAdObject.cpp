/*
 * The default adapter behaviour: every flag starts false, every action does nothing and both
 * queries answer false, so a subclass overrides only what its network supports.
 */
#include "game/services/RZAdObject.h"

RZAdObject::RZAdObject()
    : bannerFailed(false), interstitialFailed(false), bannerRequested(false), interstitialRequested(false),
      bannerInitialized(false), interstitialInitialized(false)
{
}

RZAdObject::~RZAdObject() = default;

void RZAdObject::initAdNetork() {}

void RZAdObject::initBanner() {}

void RZAdObject::initInterstitial() {}

void RZAdObject::showBanner() {}

void RZAdObject::hideBanner() {}

void RZAdObject::showInterstitial() {}

void RZAdObject::hideInterstitial() {}

void RZAdObject::showRewardedVideo() {}

bool RZAdObject::isBannerVisisble()
{
    return false;
}

bool RZAdObject::isRewardedVideoAvialable()
{
    return false;
}
