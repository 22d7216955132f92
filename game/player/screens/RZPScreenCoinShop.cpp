#include "game/player/screens/RZPScreenCoinShop.h"

using namespace ge;

RZPScreenCoinShop::RZPScreenCoinShop() = default;

RZPScreenCoinShop::~RZPScreenCoinShop() = default;

bool RZPScreenCoinShop::init()
{
    if (!load("RZPScreenCoinShop"))
        return false;
    if (!RZPScreen::init())
        return false;
    schedule(schedule_selector(RZPScreenCoinShop::update));
    bindButton("kBackButton", object_selector(RZPScreenCoinShop::defaultBackActionHandler));
    addCustomVectors();
    playBackgroundMusic();
    return true;
}
