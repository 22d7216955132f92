#pragma once
// The adapter of the "kAdMob" network (also the backup of the platform's ads and of Facebook). Its client is
// not part of this game: it only logs the shows and the banner hides, sets no request flag and
// never shows a banner. A process-wide singleton.
#include "game/services/RZAdObject.h"

class RZAdAdMob : public RZAdObject {
public:
    static RZAdAdMob* shared();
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
    RZAdAdMob() = default;
};
