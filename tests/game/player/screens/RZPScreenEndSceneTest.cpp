/*
 * Tests the end-of-run screen by driving its buttons, its power-ups and the back key. runEndScene
 * builds button models for the end scene and a model for the main menu, sets the score type and
 * the review and share settings, and then enters the scene. Each test then acts on the screen and
 * checks three things: which screen comes next, the stored checkpoint, and the service calls
 * recorded in `services.calls`.
 */
#include "game/player/screens/RZPScreenEndScene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/GEScene.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// The same list creates the screen's button models and is handed to tapKey, so every key pressed
// is one the screen has.
const std::vector<std::string> kKeys = {"kStartButton", "kStartCheckpointButton", "kShareButton", "kReviewButton",
                                        "kBackButton"};

class RZPScreenEndSceneTest : public screentest::MenuTest {
protected:
    RZPScreenEndScene* runEndScene()
    {
        screenModel("RZPScreenEndScene", kKeys);
        // The menu needs a model so the Back cases have a screen to land on.
        screenModel("RZPScreenMainMenu", {"kSomething"});
        // The share text comes from the template: the 12 run coins set below replace [[SCORE]],
        // giving "share 12 coins".
        screentest::makeGeneralSettings({{"scoreType", "Coins"}}, {{"reviewLink", "https://example.com/review"},
                                                                   {"shareMessageTemplate", "[[SCORE]] coins"}});
        GEScene* scene = RZPScreenEndScene::scene();
        EXPECT_NE(scene, nullptr);
        // Returning null after the failed expectation lets the caller's ASSERT_NE stop the case.
        if (!scene)
            return nullptr;
        runScene(scene);
        return RZPScreenEndScene::shared();
    }
};

TEST_F(RZPScreenEndSceneTest, TheButtonsLeaveForARunOrTheMenuShareAndReview)
{
    struct Case {
        const char* key;
        bool toField;
        bool toMenu;
        float checkpoint;
        std::vector<std::string> calls;
    };
    // Only kStartButton drops the checkpoint to 0; every other button leaves the 77 set before the
    // tap.
    const Case cases[] = {
        {"kStartButton", true, false, 0.0f, {}},
        {"kStartCheckpointButton", true, false, 77.0f, {}},
        {"kBackButton", false, true, 77.0f, {}},
        {"kShareButton", false, false, 77.0f, {"share 12 coins"}},
        {"kReviewButton", false, false, 77.0f, {"openUrl https://example.com/review"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        // Cleared for each case so it compares only the calls of its own tap.
        services.calls.clear();
        RZPScreenEndScene* screen = runEndScene();
        ASSERT_NE(screen, nullptr);
        RZPSettingsController::shared()->setCheckpointPosition(GEPoint(77, 0));
        RZPSettingsController::shared()->setRunCoins(12);
        tapKey(kKeys, test.key);
        // The frame lets a requested scene change take effect before the checks.
        frame();
        EXPECT_EQ(RZPScreenGameField::shared() != nullptr, test.toField);
        EXPECT_EQ(geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen()) != nullptr, test.toMenu);
        EXPECT_EQ(RZPSettingsController::shared()->checkpointPosition().x, test.checkpoint);
        EXPECT_EQ(services.calls, test.calls);
        // Back to an empty director for the next case.
        director->replaceScene(GEScene::create());
        frame();
    }
}

TEST_F(RZPScreenEndSceneTest, OnlyARestartFromTheCheckpointPowerupLeavesAndTheBackKeyGoesToTheMenu)
{
    RZPScreenEndScene* screen = runEndScene();
    ASSERT_NE(screen, nullptr);
    auto* coin = new RZModelAssetPowerup();
    playertest::setEnum(coin, "Powerup Type", "kPowerupCoin");
    screen->activatePowerup(coin, false);
    // A coin power-up neither changes the scene nor adds coins here.
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_EQ(RZPSettingsController::shared()->coins(), 0);
    auto* restart = new RZModelAssetPowerup();
    playertest::setEnum(restart, "Powerup Type", "kPowerupRestartCheckpoint");
    screen->activatePowerup(restart, false);
    // Restarting from the checkpoint only queues the next scene; it has not run yet.
    EXPECT_NE(director->getNextScene(), nullptr);
    coin->release();
    restart->release();

    testsupport::LogCapture log;
    screen->keyBackClicked();
    frame();
    // The log line shows that the back-key handler itself ran.
    EXPECT_NE(log.out().find("[RZPScreenEndScene] - key back clicked"), std::string::npos);
    EXPECT_NE(geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen()), nullptr);
}

} // namespace
