#pragma once
// The adapter of the "kAppLovin" network, whose client is not part of this game: it does nothing,
// sets no request flag and never shows a banner. A process-wide singleton.
#include "game/services/RZAdObject.h"

class RZAdAppLovin : public RZAdObject {
public:
    static RZAdAppLovin* shared();
    // Drops the singleton (tests and tools); the next shared() makes a fresh one.
    static void purgeShared();

    void initAdNetork() override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
    void hideInterstitial() override;
    bool isBannerVisisble() override;

private:
    RZAdAppLovin() = default;
};
