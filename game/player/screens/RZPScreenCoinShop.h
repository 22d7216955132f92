#pragma once
// The coin-shop overlay (z 10000): its purchase buttons and the shared buttons do the work; back
// closes it.
#include "game/player/screens/RZPScreen.h"

class RZPScreenCoinShop : public RZPScreen {
public:
    RZPScreenCoinShop();
    ~RZPScreenCoinShop() override;

    // Model, base init, schedule, back button, custom vectors, music.
    bool init() override;
};
