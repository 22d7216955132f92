#pragma once
// The game-over overlay (tag 77, z 3000 over the game field): restart, restart from the
// checkpoint, back to the main menu, review and share. Sharing hides the overlay for five updates
// so that the screenshot shows the field, then shows it again.
#include <cstdint>

#include "game/player/screens/RZPScreen.h"

class RZPScreenGameOver : public RZPScreen {
public:
    RZPScreenGameOver();
    ~RZPScreenGameOver() override;

    // The share countdown.
    void update(float dt) override;
    // Model, base init, schedule, key handler, bindings, music.
    bool init() override;
    // Logs "[RZPScreenGameOver] - key back clicked" and switches to a new main menu.
    void keyBackClicked() override;
    void gameServicesButtonAction(ge::GEObject* sender) override;

    void restartButtonAction(ge::GEObject* sender);
    void restartCheckpointButtonAction(ge::GEObject* sender);
    void backButtonAction(ge::GEObject* sender);
    void reviewButtonAction(ge::GEObject* sender);
    void shareButtonAction(ge::GEObject* sender);

    int32_t shareCountdown() const { return m_nShareCountdown; }

private:
    // Restart from the start (the checkpoint cleared and saved) or from the checkpoint.
    void restart(bool clearCheckpoint);

    // -1: none.
    int32_t m_nShareCountdown;
};
