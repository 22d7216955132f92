#pragma once
// The adapter of the platform's own banner and interstitial ads ("kiAd"). On this machine the
// platform's ads are the local simulation of app/ads/simulation: the banner is a strip along the
// bottom of the GL view, the interstitial a full-screen ad, both with the platform's delegate
// events. A failure is passed to the ad controller, which switches to the backup network. A
// process-wide singleton; main thread only.
#include <memory>

#include "game/services/RZAdObject.h"

namespace app::ads {
class SimulatedIAdBannerView;
class SimulatedIAdInterstitial;
} // namespace app::ads

class RZAdIAd : public RZAdObject {
public:
    static RZAdIAd* shared();
    // Drops the singleton and its views (tests and tools); the next shared() makes a fresh one.
    static void purgeShared();

    void initAdNetork() override;
    void initBanner() override;
    void initInterstitial() override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
    void hideInterstitial() override;
    bool isBannerVisisble() override;

    // Banner heights in points by device and orientation.
    static constexpr float kPhonePortraitBannerHeight = 50.0f;
    static constexpr float kPhoneLandscapeBannerHeight = 32.0f;
    static constexpr float kTabletBannerHeight = 66.0f;

    // The platform's banner view (made once by initBanner), or null.
    std::shared_ptr<app::ads::SimulatedIAdBannerView> bannerView;
    // The platform's interstitial ad, or null.
    std::shared_ptr<app::ads::SimulatedIAdInterstitial> interstitial;
    // The banner view has an ad to show.
    bool bannerLoaded = false;

private:
    RZAdIAd() = default;
    ~RZAdIAd() override;
    // A new interstitial with a new delegate.
    void makeInterstitial();
};
