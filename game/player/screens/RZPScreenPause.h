#pragma once
// The pause overlay (tag 78, z 3000 over the game field): restart, restart from the checkpoint,
// continue, back to the main menu, and its own sound buttons (which play the game field's music).
#include "game/player/screens/RZPScreen.h"

class RZPScreenPause : public RZPScreen {
public:
    RZPScreenPause();
    ~RZPScreenPause() override;

    // Model, base init, schedule, key handler, bindings (its own sound actions), music.
    bool init() override;
    // Logs "[RZPScreenPause] keyBackClicked" and runs the default back action.
    void keyBackClicked() override;
    // Music off, ads off, the leaderboard.
    void gameServicesButtonAction(ge::GEObject* sender) override;

    void restartButtonAction(ge::GEObject* sender);
    void restartCheckpointButtonAction(ge::GEObject* sender);
    void continueButtonAction(ge::GEObject* sender);
    void backButtonAction(ge::GEObject* sender);
    // Mute, music and sounds off, swap the buttons.
    void soundOffAction(ge::GEObject* sender);
    // Unmute, swap the buttons, the game field's music (the sound engine is not started here).
    void soundOnAction(ge::GEObject* sender);
};
