#pragma once
// The adapter of the "kFacebook" network. Its client is
// not part of this game: it only logs the shows and the banner hides, sets no request flag and
// never shows a banner. A process-wide singleton.
#include "game/services/RZAdObject.h"

class RZAdFacebook : public RZAdObject {
public:
    static RZAdFacebook* shared();
    // Drops the singleton (tests and tools); the next shared() makes a fresh one.
    static void purgeShared();

    void initAdNetork() override;
    void initBanner() override;
    void initInterstitial() override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
    void hideInterstitial() override;
    bool isBannerVisisble() override;

private:
    RZAdFacebook() = default;
};
