#pragma once
// The information (settings) overlay (tag 13456, z 10000 over the main menu): back, reset of the
// progress behind a warning dialog, full screen and windowed, start.
#include "game/player/screens/RZPScreen.h"

class RZPObjectButton;

class RZPScreenInfo : public RZPScreen {
public:
    RZPScreenInfo();
    ~RZPScreenInfo() override;

    // Model, base init, key handler, schedule, bindings, full-screen buttons, custom vectors, music.
    bool init() override;
    // Logs "[RZPScreenInfo] keyBackClicked" and runs the default back action.
    void keyBackClicked() override;
    // The base's policy, then the UI comes back at the next update.
    void showAds() override;

    void resetButtonAction(ge::GEObject* sender);
    // The warning dialog's answer: OK resets the progress and saves.
    void resetWarningMessageClicked(bool ok);
    void fullscreenButtonAction(ge::GEObject* sender);
    void windowedButtonAction(ge::GEObject* sender);
    void startButtonAction(ge::GEObject* sender);

private:
    // Hides the full-screen button and shows the windowed one when full screen, else the reverse.
    void showFullscreenButtons(bool fullscreen);

    RZPObjectButton* m_pWindowedButton;
    RZPObjectButton* m_pFullscreenButton;
};
