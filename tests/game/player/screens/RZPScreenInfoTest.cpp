/*
 * Tests the information overlay opened over the main menu. `openInfo` registers the menu and info
 * models and a reset text, then runs the main menu scene. It then calls `infoButtonAction`, which
 * adds the overlay under `kInfoTag`. The reset button raises an alert that is recorded in
 * `services.calls`; its callback is kept in `services.alertAnswer` and is invoked later to answer
 * with a button index.
 */
#include "game/player/screens/RZPScreenInfo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEScene.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;

namespace {

// Button keys passed to `screenModel` to build the overlay and to `tapKey` to press one by name.
const std::vector<std::string> kKeys = {"kBackButton", "kResetButton", "kFullscreen", "kWindowed", "kStartButton"};

class RZPScreenInfoTest : public screentest::MenuTest {
protected:
    // The main menu running with the information overlay open.
    RZPScreenInfo* openInfo()
    {
        // The menu gets one key because a menu model with no buttons makes no scene, as the main
        // menu tests show.
        screenModel("RZPScreenMainMenu", {"kSomething"});
        screenModel("RZPScreenInfo", kKeys);
        // `resetText` becomes the alert's message in the expected `"alert Warning|Start all
        // over?|Cancel|OK"`.
        screentest::makeGeneralSettings({{"resetText", "Start all over?"}});
        runScene(RZPScreenMainMenu::scene());
        menu = RZPScreenMainMenu::shared();
        // Null when the menu scene could not be made, so callers fail at their assert.
        if (!menu)
            return nullptr;
        menu->infoButtonAction(nullptr);
        return geDynamicCast<RZPScreenInfo>(menu->getChildByTag(RZPScreen::kInfoTag));
    }

    RZPScreenMainMenu* menu = nullptr;
};

TEST_F(RZPScreenInfoTest, ResetAsksFirstAndOnlyOkClearsAndSavesTheProgress)
{
    RZPScreenInfo* info = openInfo();
    ASSERT_NE(info, nullptr);
    RZPSettingsController* progress = RZPSettingsController::shared();
    // `answer` is the alert button index, `coins` the expected in-memory count and `stored` the
    // expected saved count.
    struct Case {
        int answer;
        int coins;
        int stored;
    };
    // Cancel (button 0) leaves everything; OK (button 1) resets and saves.
    for (const Case& test : {Case{0, 250, 250}, Case{1, 0, 0}}) {
        SCOPED_TRACE(test.answer);
        progress->setCoins(250);
        progress->setBestDistance(900.0f);
        progress->save();
        // Cleared so each pass checks only the alert raised by its own tap.
        services.calls.clear();
        tapKey(kKeys, "kResetButton");
        ASSERT_EQ(services.calls, std::vector<std::string>{"alert Warning|Start all over?|Cancel|OK"});
        // The reset happens in the alert callback, not on the tap: coins are still 250 until the
        // answer arrives.
        services.alertAnswer(test.answer);
        EXPECT_EQ(progress->coins(), test.coins);
        EXPECT_EQ(GEUserDefault::sharedUserDefault()->getIntegerForKey("RZP_Coins"), test.stored);
    }
    // The OK case runs last, so its reset also zeroed the best distance.
    EXPECT_EQ(progress->bestDistance(), 0.0f);
}

TEST_F(RZPScreenInfoTest, AnAnswerAfterTheOverlayClosedReachesNobody)
{
    RZPScreenInfo* info = openInfo();
    ASSERT_NE(info, nullptr);
    RZPSettingsController::shared()->setCoins(250);
    tapKey(kKeys, "kResetButton");
    // The overlay is closed while the alert is still pending; the frame and pool clear let it be
    // released before the late answer.
    tapKey(kKeys, "kBackButton");
    frame();
    GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    EXPECT_FALSE(menu->isInfoOpen());
    ASSERT_TRUE(services.alertAnswer);
    // A late OK changes nothing: the coins stay at 250.
    services.alertAnswer(1);
    EXPECT_EQ(RZPSettingsController::shared()->coins(), 250);
}

TEST_F(RZPScreenInfoTest, FullScreenAndWindowedSwapTheirButtons)
{
    // Fullscreen is set before opening, so the overlay starts with only the windowed button
    // visible.
    RZPSettingsController::shared()->setFullscreen(true);
    RZPScreenInfo* info = openInfo();
    ASSERT_NE(info, nullptr);
    RZPObjectButton* fullscreen = info->getButton("kFullscreen");
    RZPObjectButton* windowed = info->getButton("kWindowed");
    ASSERT_NE(fullscreen, nullptr);
    ASSERT_NE(windowed, nullptr);
    EXPECT_FALSE(fullscreen->isVisible());
    EXPECT_TRUE(windowed->isVisible());
    tapKey(kKeys, "kWindowed");
    EXPECT_FALSE(RZPSettingsController::shared()->isFullscreen());
    EXPECT_TRUE(fullscreen->isVisible());
    EXPECT_FALSE(windowed->isVisible());
    tapKey(kKeys, "kFullscreen");
    EXPECT_TRUE(RZPSettingsController::shared()->isFullscreen());
    EXPECT_FALSE(fullscreen->isVisible());
}

TEST_F(RZPScreenInfoTest, StartLeavesForAFreshRunAndBackClosesTheOverlay)
{
    RZPScreenInfo* info = openInfo();
    ASSERT_NE(info, nullptr);
    tapKey(kKeys, "kBackButton");
    // Back closes the overlay and shows the menu's interface layer again.
    EXPECT_FALSE(menu->isInfoOpen());
    EXPECT_TRUE(menu->uiLayer()->isVisible());

    menu->infoButtonAction(nullptr);
    // Start from the overlay clears the checkpoint, as the menu's own start button does.
    RZPSettingsController::shared()->setCheckpointPosition(GEPoint(10, 10));
    tapKey(kKeys, "kStartButton");
    frame();
    EXPECT_NE(RZPScreenGameField::shared(), nullptr);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointPosition().x, 0.0f);
}

} // namespace
