#include "game/player/screens/RZPScreenPause.h"

using namespace ge;

RZPScreenPause::RZPScreenPause() = default;

RZPScreenPause::~RZPScreenPause() = default;

// TODO(runtime): model, base init, bindings, music.
bool RZPScreenPause::init()
{
    return false;
}

// TODO(runtime): log and the default back action.
void RZPScreenPause::keyBackClicked() {}

// TODO(runtime): music and ads off, leaderboard.
void RZPScreenPause::gameServicesButtonAction(GEObject* sender)
{
    RZPScreen::gameServicesButtonAction(sender);
}

// TODO(runtime): close, resume the field, clear the checkpoint, save, reset the run.
void RZPScreenPause::restartButtonAction(GEObject*) {}

// TODO(runtime): close, resume the field, leave game-over mode.
void RZPScreenPause::restartCheckpointButtonAction(GEObject*) {}

// TODO(runtime): the default back action.
void RZPScreenPause::continueButtonAction(GEObject*) {}

// TODO(runtime): close, field music off, a new main menu.
void RZPScreenPause::backButtonAction(GEObject*) {}

// TODO(runtime): mute and swap the buttons.
void RZPScreenPause::soundOffAction(GEObject*) {}

// TODO(runtime): unmute, swap, the field's music.
void RZPScreenPause::soundOnAction(GEObject*) {}
