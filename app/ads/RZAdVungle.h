#pragma once
// The adapter of the "kVungle" network, whose client is not part of this game: it does nothing and
// sets no request flag. A process-wide singleton.
#include "game/services/RZAdObject.h"

class RZAdVungle : public RZAdObject {
public:
    static RZAdVungle* shared();
    // Drops the singleton (tests and tools); the next shared() makes a fresh one.
    static void purgeShared();

    void initAdNetork() override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;

private:
    RZAdVungle() = default;
};
