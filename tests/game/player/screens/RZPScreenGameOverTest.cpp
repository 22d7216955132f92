/*
 * Tests the game-over overlay that a game field opens when its run ends. The `endRun` helper
 * registers screen models for the overlay and the field, then writes general settings. It runs a
 * field, switches it to game-over mode, draws one frame and fetches the overlay by `kGameOverTag`.
 * Buttons are pressed through `tapKey`, and results are read from the recorded service calls, the
 * settings controller, user defaults and captured log output. The ad test instead opens and
 * restarts six overlays on one field to show that the ad counters live in the screen model.
 */
#include "game/player/screens/RZPScreenGameOver.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// The overlay's button keys, given to `screenModel` to build the buttons and to `tapKey` to press
// one of them by name.
const std::vector<std::string> kKeys = {"kRestartButton", "kRestartCheckpointButton", "kBackButton", "kReviewButton",
                                        "kShareButton"};

class RZPScreenGameOverTest : public screentest::MenuTest {
protected:
    // A running field whose run has ended: the game-over overlay is open over it.
    RZPScreenGameOver* endRun()
    {
        screenModel("RZPScreenGameOver", kKeys);
        screenModel("RZPScreenGameField", {"kPauseButton"});
        screentest::makeGeneralSettings({{"scoreType", "Distance"}},
                                        {{"reviewLink", "https://example.com/review"},
                                         {"shareMessageTemplate", "I ran [[SCORE]] m"}});
        field = runGameField();
        // A null field gives a null overlay, so callers fail at their `ASSERT_NE` instead of
        // dereferencing.
        if (!field)
            return nullptr;
        // Ending the run and drawing a frame is what puts the overlay under `kGameOverTag`; the
        // cast yields null if nothing of that type sits there.
        field->setGameOverMode(true);
        frame();
        return geDynamicCast<RZPScreenGameOver>(field->getChildByTag(RZPScreen::kGameOverTag));
    }

    // Set by `endRun` and null until then, so tests can still inspect the field after the overlay
    // has gone.
    RZPScreenGameField* field = nullptr;
};

TEST_F(RZPScreenGameOverTest, SharingHidesTheOverlayForTheFramesBeforeTheScreenshot)
{
    RZPScreenGameOver* overlay = endRun();
    ASSERT_NE(overlay, nullptr);
    RZPSettingsController::shared()->setRunDistance(321.7f);
    // -1 means no share is pending.
    EXPECT_EQ(overlay->shareCountdown(), -1);
    tapKey(kKeys, "kShareButton");
    // Sharing starts a countdown of 5 and hides the overlay. Over seven frames it stays hidden for
    // four. On the fifth frame it is shown again and exactly one share call is made, after which
    // the countdown is back at -1.
    EXPECT_EQ(overlay->shareCountdown(), 5);
    std::vector<bool> visible;
    std::vector<size_t> shares;
    for (int i = 0; i < 7; i++) {
        frame();
        visible.push_back(overlay->isVisible());
        shares.push_back(services.calls.size());
    }
    EXPECT_EQ(visible, (std::vector<bool>{false, false, false, false, true, true, true}));
    EXPECT_EQ(shares, (std::vector<size_t>{0, 0, 0, 0, 1, 1, 1}));
    // The fraction is dropped from the distance: 321.7 appears as 321, not 322.
    EXPECT_EQ(services.calls, std::vector<std::string>{"share I ran 321 m"});
    EXPECT_EQ(overlay->shareCountdown(), -1);
}

TEST_F(RZPScreenGameOverTest, RestartClearsAndSavesTheCheckpointRestartFromTheCheckpointKeepsIt)
{
    // Each pass calls `endRun` again, so each restart is taken from a freshly ended run.
    for (bool fromCheckpoint : {false, true}) {
        SCOPED_TRACE(fromCheckpoint ? "from the checkpoint" : "from the start");
        RZPScreenGameOver* overlay = endRun();
        ASSERT_NE(overlay, nullptr);
        RZPSettingsController* progress = RZPSettingsController::shared();
        progress->setCheckpointPosition(GEPoint(640, 120));
        progress->setCheckpointLevelId(0);
        // Saved before the tap, so the store holds 640 unless the restart itself overwrites it.
        progress->save();
        tapKey(kKeys, fromCheckpoint ? "kRestartCheckpointButton" : "kRestartButton");
        frame();
        // One frame after the tap the overlay is gone, the field has left game-over mode and its
        // interface layer is shown again.
        EXPECT_EQ(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);
        EXPECT_FALSE(field->isGameOver());
        ASSERT_NE(field->uiLayer(), nullptr);
        EXPECT_TRUE(field->uiLayer()->isVisible());
        // Read from the store, not from the controller, to show that a plain restart persisted the
        // cleared checkpoint.
        const float storedX = GEUserDefault::sharedUserDefault()->getFloatForKey("RZP_checkpoint.position.x");
        if (fromCheckpoint) {
            EXPECT_EQ(progress->checkpointPosition().x, 640.0f);
        } else {
            EXPECT_EQ(progress->checkpointPosition().x, 0.0f);
            // Saved at once: the store says "no checkpoint".
            EXPECT_EQ(storedX, 0.0f);
        }
    }
}

TEST_F(RZPScreenGameOverTest, BackAndTheBackKeyGoToANewMainMenuReviewOpensTheLink)
{
    // The main menu model is needed for the back actions to build a new menu scene.
    screenModel("RZPScreenMainMenu", {"kStartButton"});
    RZPScreenGameOver* overlay = endRun();
    ASSERT_NE(overlay, nullptr);
    tapKey(kKeys, "kReviewButton");
    EXPECT_EQ(services.calls, std::vector<std::string>{"openUrl https://example.com/review"});

    testsupport::LogCapture log;
    // The back key logs and queues the next scene on the director at once; the back button then
    // completes the switch within a frame.
    overlay->keyBackClicked();
    EXPECT_NE(log.out().find("[RZPScreenGameOver] - key back clicked"), std::string::npos);
    ASSERT_NE(director->getNextScene(), nullptr);
    tapKey(kKeys, "kBackButton");
    frame();
    EXPECT_NE(geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen()), nullptr);
    // The field went with its scene.
    EXPECT_EQ(RZPScreenGameField::shared(), nullptr);
}

TEST_F(RZPScreenGameOverTest, TheOverlaysAdsFollowVisitCountersThatOutliveEachOverlay)
{
    // A banner is shown every second visit and an interstitial every third.
    RZModelScreen* model = screenModel("RZPScreenGameOver", kKeys);
    playertest::setEnum(model, "Ad Banner", "kAdMob");
    playertest::setFloat(model, "Ad Banner Freq.", 2.0f);
    playertest::setEnum(model, "Ad Interstitial", "kHeyzap");
    playertest::setFloat(model, "Ad Interstitials Freq.", 3.0f);
    screenModel("RZPScreenGameField", {"kPauseButton"});
    field = runGameField();
    ASSERT_NE(field, nullptr);
    testsupport::LogCapture log;
    std::vector<std::string> shown;
    for (int run = 1; run <= 6; run++) {
        // Only the log written during this opening is searched, so each entry of `shown` reflects
        // one overlay.
        const size_t before = log.out().size();
        field->setGameOverMode(true);
        frame();
        ASSERT_NE(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);
        const std::string lines = log.out().substr(before);
        std::string kinds;
        if (lines.find("[RZAdController] show banner for kAdMob") != std::string::npos)
            kinds += "banner ";
        if (lines.find("[RZAdController] show interstitial for kHeyzap") != std::string::npos)
            kinds += "interstitial";
        shown.push_back(kinds);
        // Not a tap: after an interstitial the overlay's buttons are hidden for half a second.
        static_cast<RZPScreenGameOver*>(field->getChildByTag(RZPScreen::kGameOverTag))->restartButtonAction(nullptr);
        // The frame removes the restarted overlay, so the next game-over opens a new one.
        frame();
    }
    // Visits 2, 4 and 6 show the banner; visits 3 and 6 show the interstitial.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "banner ", "interstitial", "banner ", "", "banner interstitial"}));
    // The counters are kept in the model and survive each overlay. Both are 0 after six visits,
    // since 6 is a multiple of 2 and of 3.
    EXPECT_EQ(model->bannerVisitCounter, 0);
    EXPECT_EQ(model->interstitialVisitCounter, 0);
}

} // namespace
