#pragma once
// The adapter of the ad-mediation client ("kHeyzap"): banners, interstitials and the game's
// rewarded videos of the networks it mediates. On this machine the client is the local
// simulation of app/ads/simulation. The client is started with the publisher id of the general
// settings; without one it is not started and every request fails cleanly. A process-wide
// singleton; main thread only.
#include <memory>

#include "game/services/RZAdObject.h"

namespace app::ui {
class OverlayView;
}

class RZAdHeyzap : public RZAdObject {
public:
    // Where the general settings keep the publisher id.
    static constexpr const char* kPublisherPlatform = "Apple iOS App Store";
    static constexpr const char* kPublisherKey = "heyZap";

    static RZAdHeyzap* shared();
    // Drops the singleton and its banner (tests and tools); the next shared() makes a fresh one.
    static void purgeShared();

    void initAdNetork() override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
    void hideInterstitial() override;
    void showRewardedVideo() override;
    bool isBannerVisisble() override;
    bool isRewardedVideoAvialable() override;

    // The placed banner view (kept while placed), or null.
    const std::shared_ptr<app::ui::OverlayView>& placedBanner() const { return m_banner; }
    bool isBannerPlacementPending() const { return m_bannerPending; }

private:
    RZAdHeyzap() = default;
    ~RZAdHeyzap() override;
    void fetchRewardedVideo();
    void dropBanner();

    std::shared_ptr<app::ui::OverlayView> m_banner;
    bool m_bannerPending = false;
};
