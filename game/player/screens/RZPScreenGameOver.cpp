/*
 * A game-over overlay laid over the shared game field. Its buttons restart the field from the
 * start or from the stored checkpoint, go back to a new main menu, open the review page or share.
 * Sharing does not call the service at once: shareButtonAction arms a countdown that update
 * spends, hiding the overlay on each tick, calling shareScore on the last and then showing the
 * overlay again. restart hands control back to the field and removes this overlay as its final
 * step.
 */
#include "game/player/screens/RZPScreenGameOver.h"

#include "game/model/RZLog.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/services/RZServices.h"

using namespace ge;

namespace {
// Updates the overlay stays hidden before the screenshot of a share.
constexpr int32_t kShareHiddenUpdates = 5;
}

// -1 means no share is pending; update only acts while the countdown is positive.
RZPScreenGameOver::RZPScreenGameOver() : m_nShareCountdown(-1) {}

RZPScreenGameOver::~RZPScreenGameOver() = default;

void RZPScreenGameOver::update(float dt)
{
    RZPScreen::update(dt);
    if (m_nShareCountdown <= 0)
        return;
    // Worked trace: a tap sets 5, and four updates take it to 1 with the overlay hidden. The fifth
    // update reaches 0, shares and shows the overlay again, all within that same update.
    m_nShareCountdown--;
    setVisible(false);
    if (m_nShareCountdown == 0) {
        m_nShareCountdown = -1;
        // The last frame drawn shows the field without this overlay.
        RZServices::shared()->shareScore();
        setVisible(true);
    }
}

bool RZPScreenGameOver::init()
{
    if (!load("RZPScreenGameOver"))
        return false;
    if (!RZPScreen::init())
        return false;
    schedule(schedule_selector(RZPScreenGameOver::update));
    setKeypadEnabled(true);
    bindButton("kRestartButton", object_selector(RZPScreenGameOver::restartButtonAction));
    bindButton("kRestartCheckpointButton", object_selector(RZPScreenGameOver::restartCheckpointButtonAction));
    bindButton("kBackButton", object_selector(RZPScreenGameOver::backButtonAction));
    bindButton("kReviewButton", object_selector(RZPScreenGameOver::reviewButtonAction));
    bindButton("kShareButton", object_selector(RZPScreenGameOver::shareButtonAction));
    playBackgroundMusic();
    return true;
}

void RZPScreenGameOver::keyBackClicked()
{
    RZLog("[RZPScreenGameOver] - key back clicked");
    switchToScene(RZPScreenMainMenu::scene());
}

void RZPScreenGameOver::gameServicesButtonAction(GEObject* sender)
{
    RZPScreen::gameServicesButtonAction(sender);
}

void RZPScreenGameOver::restart(bool clearCheckpoint)
{
    // Without a live field, only the overlay is removed.
    if (RZPScreenGameField* field = RZPScreenGameField::shared()) {
        if (!field->isBannerWillShow())
            hideAds();
        field->setUiLayerVisible(true);
        field->reset();
        // Stored (and saved) as "no checkpoint": the run starts at the beginning.
        if (clearCheckpoint)
            field->setPowerupCheckPoint(GEPoint(0.0f, 0.0f), 0);
        // Game-over mode is left only after any clearing of the checkpoint above.
        field->setGameOverMode(false);
    }
    // Last: leaving the field may free this overlay.
    removeFromParentAndCleanup(true);
}

void RZPScreenGameOver::restartButtonAction(GEObject*)
{
    restart(true);
}

void RZPScreenGameOver::restartCheckpointButtonAction(GEObject*)
{
    restart(false);
}

void RZPScreenGameOver::backButtonAction(GEObject*)
{
    switchToScene(RZPScreenMainMenu::scene());
}

void RZPScreenGameOver::reviewButtonAction(GEObject*)
{
    RZServices::shared()->openReviewUrl();
}

void RZPScreenGameOver::shareButtonAction(GEObject*)
{
    m_nShareCountdown = kShareHiddenUpdates;
}
