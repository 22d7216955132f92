#pragma once
// Receives the events of the platform's banner view and interstitial ad for the iAd adapter: a
// loaded banner shows while requested, a failed one is taken down and passed to the ad controller
// once; a banner's full-screen action pauses the director and the music until it finishes; a
// loaded interstitial is presented while requested, a failed one is passed on once. A new one is
// made for every registration.
#include "app/ads/simulation/SimulatedIAd.h"

class RZAdIAdDelegate : public app::ads::IAdBannerViewDelegate, public app::ads::IAdInterstitialDelegate {
public:
    void interstitialAdDidFailWithError(app::ads::SimulatedIAdInterstitial* ad, const std::string& error) override;
    void interstitialAdDidLoad(app::ads::SimulatedIAdInterstitial* ad) override;
    void interstitialAdActionDidFinish(app::ads::SimulatedIAdInterstitial* ad) override;
    void interstitialAdDidUnload(app::ads::SimulatedIAdInterstitial* ad) override;
    void bannerViewDidFailToReceiveAdWithError(app::ads::SimulatedIAdBannerView* banner,
                                               const std::string& error) override;
    void bannerViewWillLoadAd(app::ads::SimulatedIAdBannerView* banner) override;
    void bannerViewDidLoadAd(app::ads::SimulatedIAdBannerView* banner) override;
    // Pauses the director and the music; returns true.
    bool bannerViewActionShouldBegin(app::ads::SimulatedIAdBannerView* banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(app::ads::SimulatedIAdBannerView* banner) override;
};
