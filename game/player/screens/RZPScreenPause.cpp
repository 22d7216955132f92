/*
 * A pause overlay over the shared game field, offering restart from the start or from the
 * checkpoint, continue, back to a new main menu, game services and sound buttons. init binds its
 * own sound actions, which mute or unmute and, unlike the base's, also stop or start the field's
 * music. Restart, checkpoint restart and back each end with removeFromParentAndCleanup after
 * handing control to the field or to the new scene.
 */
#include "game/player/screens/RZPScreenPause.h"

#include "engine/audio/AudioEngine.h"
#include "game/model/RZLog.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/services/RZServices.h"

using namespace ge;

RZPScreenPause::RZPScreenPause() = default;

RZPScreenPause::~RZPScreenPause() = default;

bool RZPScreenPause::init()
{
    if (!load("RZPScreenPause"))
        return false;
    if (!RZPScreen::init())
        return false;
    schedule(schedule_selector(RZPScreenPause::update));
    setKeypadEnabled(true);
    bindButton("kRestartButton", object_selector(RZPScreenPause::restartButtonAction));
    bindButton("kRestartCheckpointButton", object_selector(RZPScreenPause::restartCheckpointButtonAction));
    bindButton("kContinueButton", object_selector(RZPScreenPause::continueButtonAction));
    bindButton("kBackButton", object_selector(RZPScreenPause::backButtonAction));
    // Its own sound actions in place of the base's: they play the game field's music.
    bindSoundButtons(object_selector(RZPScreenPause::soundOffAction), object_selector(RZPScreenPause::soundOnAction));
    playBackgroundMusic();
    return true;
}

void RZPScreenPause::keyBackClicked()
{
    RZLog("[RZPScreenPause] keyBackClicked");
    defaultBackActionHandler();
}

void RZPScreenPause::gameServicesButtonAction(GEObject*)
{
    // The overlay's music stops and ads are hidden before the leaderboard opens.
    stopBackgroundMusic();
    hideAds();
    RZServices::shared()->showLeaderboard();
}

void RZPScreenPause::restartButtonAction(GEObject*)
{
    // Order: this overlay lets go of the field, the field takes over again, the checkpoint is
    // cleared and the run is reset; removal comes last.
    onBackToParentScreen();
    if (RZPScreenGameField* field = RZPScreenGameField::shared()) {
        field->onBackFromChildScreen();
        // Stored (and saved) as "no checkpoint": the run starts at the beginning.
        field->setPowerupCheckPoint(GEPoint(0.0f, 0.0f), 0);
        field->resetGameplay();
    }
    removeFromParentAndCleanup(true);
}

void RZPScreenPause::restartCheckpointButtonAction(GEObject*)
{
    // Same as restart, except that the stored checkpoint is kept.
    onBackToParentScreen();
    if (RZPScreenGameField* field = RZPScreenGameField::shared()) {
        field->onBackFromChildScreen();
        // Leaving game-over mode resets the run, which restores the stored checkpoint.
        field->setGameOverMode(false);
    }
    removeFromParentAndCleanup(true);
}

void RZPScreenPause::continueButtonAction(GEObject* sender)
{
    // Continue is the default back action, passed the same sender.
    defaultBackActionHandler(sender);
}

void RZPScreenPause::backButtonAction(GEObject*)
{
    onBackToParentScreen();
    // The field's music stops before the menu scene is made.
    if (RZPScreenGameField* field = RZPScreenGameField::shared())
        field->stopBackgroundMusic();
    switchToScene(RZPScreenMainMenu::scene());
    removeFromParentAndCleanup(true);
}

void RZPScreenPause::soundOffAction(GEObject*)
{
    RZPSettingsController::shared()->setMuteSound(true);
    // The music playing under the pause is this screen's or, without one, the field's.
    stopBackgroundMusic();
    if (RZPScreenGameField* field = RZPScreenGameField::shared())
        field->stopBackgroundMusic();
    // Every playing sound is stopped too, so nothing carries on under the mute.
    experimental::AudioEngine::stopAll();
    showSoundButtons();
}

void RZPScreenPause::soundOnAction(GEObject*)
{
    RZPSettingsController::shared()->setMuteSound(false);
    // Only the field's music starts again; the overlay's own music is not restarted here.
    showSoundButtons();
    if (RZPScreenGameField* field = RZPScreenGameField::shared())
        field->playBackgroundMusic();
}
