#pragma once
// The adapter of the "kChartboost" network, whose client is not part of this game: it does nothing and
// sets no request flag. A process-wide singleton.
#include "game/services/RZAdObject.h"

class RZAdChartboost : public RZAdObject {
public:
    static RZAdChartboost* shared();
    // Drops the singleton (tests and tools); the next shared() makes a fresh one.
    static void purgeShared();

    void initAdNetork() override;
    void showInterstitial() override;

private:
    RZAdChartboost() = default;
};
