/*
 * Exercises the pause overlay of a running game field. pauseRun registers the models for the pause
 * screen and the field, starts a field, taps its pause button and fetches the overlay by
 * kPauseTag. Each test then taps a pause key by name and checks what follows: whether the field is
 * paused, whether the overlay is gone, the checkpoint and run state, which sound button shows and
 * the mute setting, or the switch to a main menu. A frame() runs after most taps so the change
 * takes effect before the checks.
 */
#include "game/player/screens/RZPScreenPause.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEScene.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// The pause model is registered with these key names, and tapKey is given the same list to find
// the button to tap.
const std::vector<std::string> kKeys = {"kRestartButton", "kRestartCheckpointButton", "kContinueButton",
                                        "kBackButton",    "kSoundOff",                "kSoundOn"};

class RZPScreenPauseTest : public screentest::MenuTest {
protected:
    // A running field with its pause overlay open.
    RZPScreenPause* pauseRun()
    {
        screenModel("RZPScreenPause", kKeys);
        screenModel("RZPScreenGameField", {"kPauseButton"});
        field = runGameField();
        // A field that fails to start yields null, which every test turns into a failed ASSERT_NE.
        if (!field)
            return nullptr;
        // The pause button sits where the field's first key is.
        screentest::tap(buttonPoint(0));
        // One frame lets the tap open the overlay before it is looked up by tag.
        frame();
        return geDynamicCast<RZPScreenPause>(field->getChildByTag(RZPScreen::kPauseTag));
    }

    // Set by each pauseRun, so a second call in the same test points it at the new field.
    RZPScreenGameField* field = nullptr;
};

TEST_F(RZPScreenPauseTest, ContinueAndTheBackKeyResumeTheRun)
{
    // The same checks run twice, through the continue button and through the back key, each on a
    // fresh run.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "continue button");
        RZPScreenPause* pause = pauseRun();
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(field->isPaused());
        if (key)
            pause->keyBackClicked();
        else
            tapKey(kKeys, "kContinueButton");
        frame();
        EXPECT_EQ(field->getChildByTag(RZPScreen::kPauseTag), nullptr);
        EXPECT_FALSE(field->isPaused());
        ASSERT_NE(field->uiLayer(), nullptr);
        // Resuming shows the field's UI layer again.
        EXPECT_TRUE(field->uiLayer()->isVisible());
    }
}

TEST_F(RZPScreenPauseTest, RestartStartsOverWithoutTheCheckpointAndSavesIt)
{
    RZPScreenPause* pause = pauseRun();
    ASSERT_NE(pause, nullptr);
    RZPSettingsController* progress = RZPSettingsController::shared();
    // The checkpoint is saved first, so the test sees the restart clear the stored x in user
    // defaults as well as the one in memory.
    progress->setCheckpointPosition(GEPoint(500, 60));
    progress->save();
    progress->setRunDistance(250.0f);
    tapKey(kKeys, "kRestartButton");
    frame();
    EXPECT_EQ(field->getChildByTag(RZPScreen::kPauseTag), nullptr);
    EXPECT_FALSE(field->isPaused());
    EXPECT_EQ(progress->checkpointPosition().x, 0.0f);
    EXPECT_EQ(GEUserDefault::sharedUserDefault()->getFloatForKey("RZP_checkpoint.position.x"), 0.0f);
    // A new run.
    EXPECT_LT(progress->runDistance(), 1.0f);

    // The checkpoint is set again but not saved; restarting from it keeps x at 500 and leaves the
    // run not over.
    pause = pauseRun();
    ASSERT_NE(pause, nullptr);
    progress->setCheckpointPosition(GEPoint(500, 60));
    tapKey(kKeys, "kRestartCheckpointButton");
    frame();
    EXPECT_EQ(field->getChildByTag(RZPScreen::kPauseTag), nullptr);
    EXPECT_FALSE(field->isPaused());
    EXPECT_FALSE(field->isGameOver());
    EXPECT_EQ(progress->checkpointPosition().x, 500.0f);
}

TEST_F(RZPScreenPauseTest, TheSoundButtonsSwapAndMute)
{
    RZPScreenPause* pause = pauseRun();
    ASSERT_NE(pause, nullptr);
    RZPObjectButton* off = pause->getButton("kSoundOff");
    RZPObjectButton* on = pause->getButton("kSoundOn");
    ASSERT_NE(off, nullptr);
    ASSERT_NE(on, nullptr);
    // Sound starts unmuted, so only the off button shows.
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
    tapKey(kKeys, "kSoundOff");
    EXPECT_TRUE(RZPSettingsController::shared()->isMuteSound());
    EXPECT_FALSE(off->isVisible());
    EXPECT_TRUE(on->isVisible());
    // Both buttons share a place: the visible one takes the tap.
    tapKey(kKeys, "kSoundOn");
    EXPECT_FALSE(RZPSettingsController::shared()->isMuteSound());
    EXPECT_TRUE(off->isVisible());
    EXPECT_FALSE(on->isVisible());
}

TEST_F(RZPScreenPauseTest, BackLeavesTheFieldForANewMainMenu)
{
    // A main menu model is registered before Back is tapped, so a menu can be built from it.
    screenModel("RZPScreenMainMenu", {"kStartButton"});
    RZPScreenPause* pause = pauseRun();
    ASSERT_NE(pause, nullptr);
    tapKey(kKeys, "kBackButton");
    frame();
    EXPECT_NE(geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen()), nullptr);
    // Leaving the field also clears its shared instance.
    EXPECT_EQ(RZPScreenGameField::shared(), nullptr);
}

} // namespace
