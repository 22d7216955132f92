#include "game/player/screens/RZPScreenGameOver.h"

using namespace ge;

RZPScreenGameOver::RZPScreenGameOver() : m_nShareCountdown(-1) {}

RZPScreenGameOver::~RZPScreenGameOver() = default;

// TODO(runtime): the base's, then the share countdown.
void RZPScreenGameOver::update(float dt)
{
    RZPScreen::update(dt);
}

// TODO(runtime): model, base init, bindings, music.
bool RZPScreenGameOver::init()
{
    return false;
}

// TODO(runtime): log and a new main menu.
void RZPScreenGameOver::keyBackClicked() {}

// TODO(runtime): the leaderboard.
void RZPScreenGameOver::gameServicesButtonAction(GEObject* sender)
{
    RZPScreen::gameServicesButtonAction(sender);
}

// TODO(runtime): clear the checkpoint, save, leave game-over mode, remove the overlay.
void RZPScreenGameOver::restartButtonAction(GEObject*) {}

// TODO(runtime): leave game-over mode keeping the checkpoint, remove the overlay.
void RZPScreenGameOver::restartCheckpointButtonAction(GEObject*) {}

// TODO(runtime): a new main menu.
void RZPScreenGameOver::backButtonAction(GEObject*) {}

// TODO(runtime): the services' review link.
void RZPScreenGameOver::reviewButtonAction(GEObject*) {}

// TODO(runtime): start the share countdown (5).
void RZPScreenGameOver::shareButtonAction(GEObject*) {}
