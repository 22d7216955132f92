#include "game/player/screens/RZPScreenInfo.h"

using namespace ge;

RZPScreenInfo::RZPScreenInfo() : m_pWindowedButton(nullptr), m_pFullscreenButton(nullptr) {}

RZPScreenInfo::~RZPScreenInfo() = default;

// TODO(runtime): model, base init, bindings, buttons, custom vectors, music.
bool RZPScreenInfo::init()
{
    return false;
}

// TODO(runtime): log and the default back action.
void RZPScreenInfo::keyBackClicked() {}

// TODO(runtime): the base's, then UI hide timer 0.
void RZPScreenInfo::showAds()
{
    RZPScreen::showAds();
}

// TODO(runtime): the warning dialog with the reset text.
void RZPScreenInfo::resetButtonAction(GEObject*) {}

// TODO(runtime): reset and save on OK.
void RZPScreenInfo::resetWarningMessageClicked(bool) {}

// TODO(runtime): full screen on.
void RZPScreenInfo::fullscreenButtonAction(GEObject*) {}

// TODO(runtime): full screen off.
void RZPScreenInfo::windowedButtonAction(GEObject*) {}

// TODO(runtime): clear the checkpoint; a new game field.
void RZPScreenInfo::startButtonAction(GEObject*) {}
