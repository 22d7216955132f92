/*
 * A settings overlay offering back, a progress reset behind a warning dialog, a full-screen and
 * windowed pair of buttons of which one is visible at a time, and start. init binds the buttons
 * before looking them up, then sets the pair from the stored full-screen flag. The two switch
 * actions write the flag both to the settings controller and to the platform service. The reset
 * goes through RZServices, whose dialog answers through resetWarningMessageClicked; the destructor
 * unregisters this screen as its target.
 */
#include "game/player/screens/RZPScreenInfo.h"

#include "game/model/RZLog.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/services/RZServices.h"

using namespace ge;

// Both buttons stay null until init finds them, and showFullscreenButtons skips any that is
// missing.
RZPScreenInfo::RZPScreenInfo() : m_pWindowedButton(nullptr), m_pFullscreenButton(nullptr) {}

RZPScreenInfo::~RZPScreenInfo()
{
    // A dialog still open must not answer to a screen that is gone.
    RZServices::shared()->clearWarningTarget(this);
}

bool RZPScreenInfo::init()
{
    if (!load("RZPScreenInfo"))
        return false;
    if (!RZPScreen::init())
        return false;
    setKeypadEnabled(true);
    schedule(schedule_selector(RZPScreenInfo::update));
    bindButton("kBackButton", object_selector(RZPScreenInfo::defaultBackActionHandler));
    bindButton("kResetButton", object_selector(RZPScreenInfo::resetButtonAction));
    bindButton("kFullscreen", object_selector(RZPScreenInfo::fullscreenButtonAction));
    bindButton("kStartButton", object_selector(RZPScreenInfo::startButtonAction));
    bindButton("kWindowed", object_selector(RZPScreenInfo::windowedButtonAction));
    m_pFullscreenButton = getButton("kFullscreen");
    m_pWindowedButton = getButton("kWindowed");
    showFullscreenButtons(RZPSettingsController::shared()->isFullscreen());
    addCustomVectors();
    playBackgroundMusic();
    return true;
}

void RZPScreenInfo::showFullscreenButtons(bool fullscreen)
{
    if (m_pFullscreenButton)
        m_pFullscreenButton->setVisible(!fullscreen);
    if (m_pWindowedButton)
        m_pWindowedButton->setVisible(fullscreen);
}

void RZPScreenInfo::keyBackClicked()
{
    RZLog("[RZPScreenInfo] keyBackClicked");
    defaultBackActionHandler();
}

void RZPScreenInfo::showAds()
{
    RZPScreen::showAds();
    m_fUiHideTimer = 0.0f;
}

void RZPScreenInfo::resetButtonAction(GEObject*)
{
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    // Without general settings the dialog gets an empty text, but it still opens.
    const std::string text = settings ? settings->resetText().m_sString : std::string();
    // The member is cast to the services' callback type; the answer arrives later through
    // resetWarningMessageClicked.
    RZServices::shared()->showWarningMessage(text.c_str(), this,
                                             static_cast<RZServices::WarningFunction>(
                                                 &RZPScreenInfo::resetWarningMessageClicked));
}

void RZPScreenInfo::resetWarningMessageClicked(bool ok)
{
    // Cancel leaves the progress untouched; OK resets it and saves the result right away.
    if (!ok)
        return;
    RZPSettingsController* progress = RZPSettingsController::shared();
    progress->reset();
    progress->save();
}

void RZPScreenInfo::fullscreenButtonAction(GEObject*)
{
    showFullscreenButtons(true);
    RZPSettingsController::shared()->setFullscreen(true);
    RZServices::shared()->setFullscreen(true);
    // The platform puts the switch back when its window could not go full screen: the buttons
    // offer what can be done next.
    showFullscreenButtons(RZPSettingsController::shared()->isFullscreen());
}

void RZPScreenInfo::windowedButtonAction(GEObject*)
{
    // Unlike going full screen, the windowed switch does not read the flag back afterwards.
    showFullscreenButtons(false);
    RZPSettingsController::shared()->setFullscreen(false);
    RZServices::shared()->setFullscreen(false);
}

void RZPScreenInfo::startButtonAction(GEObject*)
{
    // Start stores (0, 0) as the checkpoint position before the game field is made.
    RZPSettingsController::shared()->setCheckpointPosition(GEPoint(0.0f, 0.0f));
    switchToScene(RZPScreenGameField::scene());
}
