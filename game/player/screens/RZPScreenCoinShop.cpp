#include "game/player/screens/RZPScreenCoinShop.h"

RZPScreenCoinShop::RZPScreenCoinShop() = default;

RZPScreenCoinShop::~RZPScreenCoinShop() = default;

// TODO(runtime): model, base init, back button, custom vectors, music.
bool RZPScreenCoinShop::init()
{
    return false;
}
