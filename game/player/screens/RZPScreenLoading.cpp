#include "game/player/screens/RZPScreenLoading.h"

#include "engine/nodes/GEScene.h"

using namespace ge;

// TODO(runtime): a scene with the loading screen, or null.
GEScene* RZPScreenLoading::scene()
{
    return nullptr;
}

// TODO(runtime): new, init, autorelease.
RZPScreenLoading* RZPScreenLoading::create()
{
    return nullptr;
}

const char* RZPScreenLoading::launchImageForLongSide(int longSide)
{
    switch (longSide) {
    case 480:
        return "Default.png";
    case 960:
        return "Default@2x.png";
    case 1024:
        return "Default~ipad.png";
    case 2048:
        return "Default@2x~ipad.png";
    default:
        return "Default-568h@2x.png";
    }
}

RZPScreenLoading::RZPScreenLoading() : m_nDrawCounter(0) {}

RZPScreenLoading::~RZPScreenLoading() = default;

// TODO(runtime): model, base init, launch image.
bool RZPScreenLoading::init()
{
    return false;
}

// TODO(runtime): counter, screen update, loading step.
void RZPScreenLoading::draw() {}

// TODO(runtime): the visit, then the bar.
void RZPScreenLoading::visit()
{
    RZPScreen::visit();
}

// TODO(runtime): outline and fill.
void RZPScreenLoading::drawProgressBar(float) {}
