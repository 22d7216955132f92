/*
 * Tests the main menu screen. The areas covered are scene creation from its model, the two start
 * buttons and the checkpoint, and the information overlay holding back the menu's actions. They
 * also cover interstitial ads and the interface coming back, sharing and exit and the back key
 * saving progress, and background-section lookup. `runMenu` builds the menu scene, runs or
 * replaces it on the director, draws one frame and returns the shared menu.
 * `RZPScreenMainMenu::shared()` is null again once the menu's scene has gone.
 */
#include "game/player/screens/RZPScreenMainMenu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenInfo.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// Button keys passed to `screenModel` to build the menu and to `tapKey` to press one by name.
const std::vector<std::string> kKeys = {"kStartButton", "kStartCheckpointButton", "kInfoButton",
                                        "kShareButton", "kExitButton",            "kGameServices"};

class RZPScreenMainMenuTest : public screentest::MenuTest {
protected:
    RZPScreenMainMenu* runMenu()
    {
        GEScene* scene = RZPScreenMainMenu::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        // Replacing when a scene already runs lets `runMenu` be called on every pass of a loop.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        return RZPScreenMainMenu::shared();
    }
};

TEST_F(RZPScreenMainMenuTest, AMissingOrEmptyMenuMakesNoScene)
{
    // Both a missing model and a model with no buttons give no scene, and no shared menu is left
    // behind.
    EXPECT_EQ(RZPScreenMainMenu::scene(), nullptr);
    playertest::makeScreenModel("RZPScreenMainMenu");
    EXPECT_EQ(RZPScreenMainMenu::scene(), nullptr);
    EXPECT_EQ(RZPScreenMainMenu::shared(), nullptr);
}

TEST_F(RZPScreenMainMenuTest, StartClearsTheCheckpointStartFromTheCheckpointKeepsIt)
{
    screenModel("RZPScreenMainMenu", kKeys);
    for (const char* key : {"kStartButton", "kStartCheckpointButton"}) {
        SCOPED_TRACE(key);
        RZPScreenMainMenu* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTag(), -1);
        // Set before each tap, so each pass shows its own effect on the checkpoint.
        RZPSettingsController::shared()->setCheckpointPosition(GEPoint(321, 40));
        tapKey(kKeys, key);
        frame();
        ASSERT_NE(RZPScreenGameField::shared(), nullptr);
        EXPECT_EQ(RZPScreen::getRunningScreen(), RZPScreenGameField::shared());
        // Start clears the checkpoint to x 0; start from the checkpoint keeps 321.
        EXPECT_EQ(RZPSettingsController::shared()->checkpointPosition().x,
                  std::string(key) == "kStartButton" ? 0.0f : 321.0f);
        // The shared menu is null once its scene has been replaced by the field.
        EXPECT_EQ(RZPScreenMainMenu::shared(), nullptr);
    }
}

TEST_F(RZPScreenMainMenuTest, TheInformationOverlayOpensOnceAndHoldsBackTheMenusActions)
{
    screenModel("RZPScreenMainMenu", kKeys);
    screenModel("RZPScreenInfo", {"kBackButton"});
    screentest::makeGeneralSettings({}, {{"leaderboardId", "board"}});
    RZPScreenMainMenu* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    tapKey(kKeys, "kInfoButton");
    auto* info = geDynamicCast<RZPScreenInfo>(menu->getChildByTag(RZPScreen::kInfoTag));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getZOrder(), 10000);
    EXPECT_TRUE(menu->isInfoOpen());
    // A second open while the overlay is shown adds nothing, so exactly one overlay is counted.
    menu->infoButtonAction(nullptr);
    int overlays = 0;
    for (unsigned int i = 0; i < menu->getChildrenCount(); i++)
        overlays += geDynamicCast<RZPScreenInfo>(menu->getChildren()->objectAtIndex(i)) ? 1 : 0;
    EXPECT_EQ(overlays, 1);

    // Start, start from the checkpoint, the leaderboard and restart-checkpoint power-ups wait.
    auto* restart = new RZModelAssetPowerup();
    playertest::setEnum(restart, "Powerup Type", "kPowerupRestartCheckpoint");
    RZPSettingsController::shared()->setCheckpointPosition(GEPoint(321, 40));
    menu->startButtonAction(nullptr);
    menu->startCheckpointButtonAction(nullptr);
    menu->gameServicesButtonAction(nullptr);
    menu->activatePowerup(restart, false);
    // All four actions were held back: no next scene is queued, the checkpoint is unchanged and no
    // service was called.
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointPosition().x, 321.0f);
    EXPECT_TRUE(services.calls.empty());

    // Closed again, they work.
    info->defaultBackActionHandler();
    EXPECT_FALSE(menu->isInfoOpen());
    menu->gameServicesButtonAction(nullptr);
    // The leaderboard id comes from the general settings set above.
    EXPECT_EQ(services.calls.back(), "showLeaderboard board");
    menu->activatePowerup(restart, false);
    // Once the overlay is closed, the restart-checkpoint power-up queues a new scene.
    EXPECT_NE(director->getNextScene(), nullptr);
    // The test made the power-up with `new` and releases it itself.
    restart->release();
}

TEST_F(RZPScreenMainMenuTest, AfterAnInterstitialTheMenuComesBackAtTheNextUpdate)
{
    RZModelScreen* model = screenModel("RZPScreenMainMenu", kKeys);
    playertest::setEnum(model, "Ad Interstitial", "kChartboost");
    RZPScreenMainMenu* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    // The interstitial is shown once as the menu comes in.
    EXPECT_EQ(adapters["RZAdChartboost"].count("showInterstitial"), 1);
    // The menu's first update (before its first frame) already brought the interface back.
    EXPECT_TRUE(menu->uiLayer()->isVisible());
    // The base hides the interface for half a second; the menu brings it back at the next update.
    menu->showAds();
    EXPECT_EQ(adapters["RZAdChartboost"].count("showInterstitial"), 2);
    EXPECT_TRUE(menu->isUiHidden());
    EXPECT_FALSE(menu->uiLayer()->isVisible());
    EXPECT_EQ(menu->uiHideTimer(), 0.0f);
    // Two frames: the menu's timer does not fire in the frame its scene came in. The base would
    // keep the interface hidden for thirty.
    clock.stepFrames(2);
    // After two frames the interface is back, long before the base's half second.
    EXPECT_FALSE(menu->isUiHidden());
    EXPECT_TRUE(menu->uiLayer()->isVisible());
}

TEST_F(RZPScreenMainMenuTest, ShareExitAndTheBackKeySaveAndCallTheServices)
{
    screenModel("RZPScreenMainMenu", kKeys);
    screentest::makeGeneralSettings({{"scoreType", "Distance"}}, {{"shareMessageTemplate", "[[SCORE]]!"}});
    RZPScreenMainMenu* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    RZPSettingsController::shared()->setRunDistance(42.5f);
    tapKey(kKeys, "kShareButton");
    // The fraction is dropped from the distance: 42.5 gives "42!".
    EXPECT_EQ(services.calls, std::vector<std::string>{"share 42!"});
    RZPSettingsController::shared()->setCoins(17);
    tapKey(kKeys, "kExitButton");
    // Exit saves the progress, so the stored coins are 17.
    EXPECT_EQ(GEUserDefault::sharedUserDefault()->getIntegerForKey("RZP_Coins"), 17);
    RZPSettingsController::shared()->setCoins(18);
    testsupport::LogCapture log;
    // The back key logs and saves as well, storing the later count of 18.
    menu->keyBackClicked();
    EXPECT_NE(log.out().find("[RZPScreenMainMenu] keyBackClicked"), std::string::npos);
    EXPECT_EQ(GEUserDefault::sharedUserDefault()->getIntegerForKey("RZP_Coins"), 18);
}

TEST_F(RZPScreenMainMenuTest, ABackgroundKeyThatNamesNoSectionIsLoggedAndSkipped)
{
    struct Case {
        const char* key;
        bool logged;
    };
    // `"kNoBackground"` and the empty key give null silently. A non-number and an id with no model
    // give null and are logged. In every case the created menu queues nothing.
    const Case cases[] = {{"kNoBackground", false}, {"not a number", true}, {"987654", true}, {"", false}};
    RZModelScreen* model = screenModel("RZPScreenMainMenu", kKeys);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        playertest::setEnum(model, "Background Scene", test.key);
        testsupport::LogCapture log;
        EXPECT_EQ(RZPScreenMainMenu::backgroundSection(model), nullptr);
        EXPECT_EQ(log.out().find("background section") != std::string::npos, test.logged);
        RZPScreenMainMenu* menu = RZPScreenMainMenu::create();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->creationQueue().empty());
        // The menu is never put in a scene, so it is cleaned up by hand on each pass.
        menu->cleanup();
    }
    auto* section = new RZModelLevelSection();
    screentest::setModelId(section, 7301);
    RZModelController::shared()->addModel(section);
    section->release();
    // Once a section model is registered under 7301, the key `"7301"` finds it.
    playertest::setEnum(model, "Background Scene", "7301");
    EXPECT_EQ(RZPScreenMainMenu::backgroundSection(model), section);
}

} // namespace
