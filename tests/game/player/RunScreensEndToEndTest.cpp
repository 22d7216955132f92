// The sample game played end to end around the edges of a run: continuing from a stored
// checkpoint (from the main menu, the pause and the game-over overlays) without saving it again,
// the warp to the next checkpoint, the runner's death, leaving a run for the main menu or the end
// scene, and the program ending during a run. Headless on the manual clock, with the frames drawn
// into a real GL surface and read back.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/MusicFacade.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GERetained.h"
#include "engine/nodes/GEDirector.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/objects/RZModelObject.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenEndScene.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenGameOver.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/player/screens/RZPScreenPause.h"
#include "game/player/screens/RZPScreenScene.h"
#include "host/storage/Folders.h"
#include "tests/game/player/SampleGameTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using screentest::tap;

namespace {

using namespace playertest::samplebuttons;

// The sky's row, under the top bar of the field's labels and buttons.
constexpr float kSkyRow = 520.0f;

int brightness(const std::array<unsigned char, 4>& pixel)
{
    return pixel[0] + pixel[1] + pixel[2];
}

// The darkest the sample draws in the sky's row (the outline of the menu's title, 130) is far
// above the clear colour's black.
constexpr int kDarkest = 100;

// The points of the sky's row, across the whole design width, whose drawn pixel is dark: the clear
// colour where no background layer covers the screen.
std::vector<float> darkSkyColumns()
{
    std::vector<float> dark;
    for (float x = 8.0f; x < 1136.0f; x += 32.0f)
        if (brightness(screentest::pixelAt(GEPoint(x, kSkyRow))) < kDarkest)
            dark.push_back(x);
    return dark;
}

std::string columns(const std::vector<float>& xs)
{
    std::string text;
    for (float x : xs)
        text += std::to_string(static_cast<int>(x)) + " ";
    return text;
}

// Each background layer of the screen as it stands on screen (its position plus the camera's)
// against where it was built to stand.
void expectLayersInPlace(RZPScreenScene* screen, const char* where)
{
    GEArray* layers = screen->backgroundLayers();
    ASSERT_NE(layers, nullptr);
    ASSERT_GT(layers->count(), 0u) << where << ": no background layers";
    const GEPoint camera = screen->camera()->getPosition();
    for (unsigned int i = 0; i < layers->count(); i++) {
        auto* layer = static_cast<RZPObjectBackgroundLayer*>(layers->objectAtIndex(i));
        const GEPoint onScreen = layer->getPosition() + camera;
        EXPECT_NEAR(onScreen.x, layer->startPosition().x, 1.0f) << where << ": layer " << i;
        EXPECT_NEAR(onScreen.y, layer->startPosition().y, 1.0f) << where << ": layer " << i;
    }
}

// The non-zero camera flashes the log shows (a run's reset logs one of 0).
int flashesIn(const std::string& log)
{
    int flashes = 0;
    const std::string line = "[RZPScreenScene] - flash: ";
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        flashes += std::strtof(log.c_str() + at + line.size(), nullptr) != 0.0f ? 1 : 0;
    return flashes;
}

class RunScreensEndToEndTest : public playertest::SampleGameTest {
protected:
    // The shell's launch up to the main menu.
    RZPScreenMainMenu* launchToMenu()
    {
        launch();
        // Section choices and variations repeat on every try.
        rzSeedRandom(20261214u);
        return waitFor<RZPScreenMainMenu>(1200);
    }

    // The main menu, then PLAY: a run of the sample game; null when the menu or the run did not
    // come.
    RZPScreenGameField* startRun()
    {
        if (!launchToMenu())
            return nullptr;
        clock.stepFrames(10);
        tap(kPlay);
        return waitFor<RZPScreenGameField>(5);
    }

    // Stores the checkpoint ahead the way the game does: the next checkpoint power-up of the level
    // is made and activated, which stores its place, section and the run's distance.
    void storeCheckpointAhead(RZPScreenGameField* field, float runDistance)
    {
        RZPSettingsController* progress = RZPSettingsController::shared();
        progress->setRunDistance(runDistance);
        field->setPowerupNextCheckPoint();
        ASSERT_NE(std::hypot(progress->checkpointPosition().x, progress->checkpointPosition().y), 0.0f)
            << "no checkpoint power-up was activated ahead";
        ASSERT_FLOAT_EQ(progress->checkpointDistance(), runDistance);
        ASSERT_LT(progress->checkpointCameraPosition().x, -1000.0f) << "the checkpoint lies at the start";
    }

    // A run restored from the stored checkpoint: the camera lands at the checkpoint, the world is
    // drawn, the character lives and the distance goes on from the checkpoint's.
    void expectRestoredRun(RZPScreenGameField* field, const char* how, int framesPlayed)
    {
        SCOPED_TRACE(how);
        RZPSettingsController* progress = RZPSettingsController::shared();
        const GEPoint checkpointCamera = progress->checkpointCameraPosition();
        const float checkpointDistance = progress->checkpointDistance();
        RZPInputController* controller = RZPInputController::shared();
        ASSERT_GT(controller->characters()->count(), 0u);
        EXPECT_TRUE(controller->anyCharacterAlive());
        // The first frame: the camera is where the checkpoint put it, the distance is the
        // checkpoint's, and the character stands at the checkpoint, inside the camera's view.
        EXPECT_NEAR(field->camera()->getPositionX(), checkpointCamera.x, 40.0f);
        EXPECT_NEAR(progress->runDistance(), checkpointDistance, 2.0f);
        auto* character = static_cast<RZPObjectAssetCharacter*>(controller->characters()->objectAtIndex(0));
        const float onScreen = character->getPositionX() + field->camera()->getPositionX();
        EXPECT_GT(onScreen, 0.0f);
        EXPECT_LT(onScreen, 1136.0f);
        expectLayersInPlace(field, how);
        // The player takes the shield: the runner left alone would meet the section's first
        // enemy; only the field's own rules (its deadly edges) can still end the run. Where the
        // idle runner next drops into a gap depends on the sections the level drew after the
        // checkpoint's (about a second on, at the soonest): the runner is alive for the first
        // three quarters of a second, which shows that the restore put it on ground.
        RZModelAssetPowerup* shield = powerupOfType("kPowerupInvincibility");
        ASSERT_NE(shield, nullptr);
        field->activatePowerup(shield, true);

        constexpr int kFramesOnGround = 45;
        clock.stepFrames(kFramesOnGround);
        EXPECT_TRUE(controller->anyCharacterAlive()) << "the character died after the restore";
        clock.stepFrames(framesPlayed - kFramesOnGround);
        // A death after that would not have ended the run yet (its countdown lasts a second).
        EXPECT_FALSE(field->isGameOver());
        // One or two seconds of play at the game's speed: a few hundred points on, not a jump.
        const float cameraX = field->camera()->getPositionX();
        EXPECT_LT(cameraX, checkpointCamera.x - 100.0f);
        EXPECT_GT(cameraX, checkpointCamera.x - 1200.0f);
        EXPECT_GT(progress->runDistance(), checkpointDistance + 3.0f);
        EXPECT_LT(progress->runDistance(), checkpointDistance + 120.0f);
        expectLayersInPlace(field, how);
        const std::vector<float> dark = darkSkyColumns();
        EXPECT_TRUE(dark.empty()) << "dark sky at x = " << columns(dark);
    }
};

TEST_F(RunScreensEndToEndTest, ContinueFromAStoredCheckpointOnTheMenuAndOnTheGameOverFlag)
{
    RZPScreenMainMenu* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    clock.stepFrames(10);
    tap(kPlay);
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    clock.stepFrames(30);
    storeCheckpointAhead(field, 286.0f);
    // The stored checkpoint survives the way back to the menu.
    tap(kPause);
    clock.stepFrames(2);
    tap(kPauseHome);
    ASSERT_NE(waitFor<RZPScreenMainMenu>(5), nullptr);
    clock.stepFrames(10);

    // Continue on the menu.
    tap(kContinue);
    field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    expectRestoredRun(field, "continue on the main menu", 90);

    // Left alone the runner dies; the game-over overlay's flag restores the checkpoint again.
    ASSERT_TRUE(runUntil([&] { return field->getChildByTag(RZPScreen::kGameOverTag) != nullptr; }, 3600));
    auto* gameOver = geDynamicCast<RZPScreenGameOver>(field->getChildByTag(RZPScreen::kGameOverTag));
    ASSERT_NE(gameOver, nullptr);
    clock.stepFrames(5);
    ASSERT_TRUE(screentest::tapButton(gameOver, "kRestartCheckpointButton"));
    frame();
    EXPECT_EQ(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);
    expectRestoredRun(field, "the game-over flag", 90);
}

TEST_F(RunScreensEndToEndTest, RestoringTheStoredCheckpointSavesNothing)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    clock.stepFrames(30);
    storeCheckpointAhead(field, 286.0f);
    RZPSettingsController* progress = RZPSettingsController::shared();
    auto stored = [&] {
        const GEPoint position = progress->checkpointPosition();
        const GEPoint camera = progress->checkpointCameraPosition();
        return std::vector<float>{position.x,
                                  position.y,
                                  camera.x,
                                  camera.y,
                                  progress->checkpointLevelPosition(),
                                  progress->checkpointDistance(),
                                  static_cast<float>(progress->checkpointLevelId())};
    };
    const std::vector<float> checkpoint = stored();
    tap(kPause);
    clock.stepFrames(2);
    tap(kPauseHome);
    ASSERT_NE(waitFor<RZPScreenMainMenu>(5), nullptr);
    clock.stepFrames(10);
    RZModelAssetPowerup* shield = powerupOfType("kPowerupInvincibility");
    ASSERT_NE(shield, nullptr);

    // The three ways back to the stored checkpoint, one after the other. The characters land on
    // the checkpoint, which its section brings back, and collect it again at once.
    struct Restore {
        const char* name;
        std::function<RZPScreenGameField*()> tapIt;
    };
    const Restore restores[] = {
        {"continue on the main menu",
         [&] {
             tap(kContinue);
             return waitFor<RZPScreenGameField>(5);
         }},
        {"the pause overlay's checkpoint restart",
         [&] {
             tap(kPause);
             clock.stepFrames(2);
             auto* pause = geDynamicCast<RZPScreen>(field->getChildByTag(RZPScreen::kPauseTag));
             EXPECT_TRUE(pause && screentest::tapButton(pause, "kRestartCheckpointButton"));
             return field;
         }},
        {"the game-over overlay's flag",
         [&]() -> RZPScreenGameField* {
             RZPInputController::shared()->killAllCharacters();
             if (!runUntil([&] { return field->getChildByTag(RZPScreen::kGameOverTag) != nullptr; }, 300))
                 return nullptr;
             clock.stepFrames(5);
             auto* gameOver = geDynamicCast<RZPScreen>(field->getChildByTag(RZPScreen::kGameOverTag));
             EXPECT_TRUE(gameOver && screentest::tapButton(gameOver, "kRestartCheckpointButton"));
             return field;
         }},
    };
    for (const Restore& restore : restores) {
        SCOPED_TRACE(restore.name);
        testsupport::LogCapture log;
        field = restore.tapIt();
        ASSERT_NE(field, nullptr);
        frame();
        ASSERT_FALSE(field->isPaused());
        ASSERT_FALSE(field->isGameOver());
        // The section's first enemy would end the run soon.
        field->activatePowerup(shield, true);
        clock.stepFrames(60);
        ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
        const std::string text = log.all();
        EXPECT_NE(text.find("Restore Camera Positon: "), std::string::npos);
        EXPECT_EQ(text.find("[RZPSettingsController] - save"), std::string::npos) << text;
        EXPECT_EQ(stored(), checkpoint);
    }

    // The next checkpoint reached is stored and saved.
    testsupport::LogCapture log;
    storeCheckpointAhead(field, 512.0f);
    EXPECT_NE(stored(), checkpoint);
    EXPECT_NE(log.all().find("[RZPSettingsController] - save"), std::string::npos);
}

TEST_F(RunScreensEndToEndTest, TheWarpToTheNextCheckpointGoesOnFromThere)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    clock.stepFrames(60);
    RZModelAssetPowerup* warp = powerupOfType("kPowerupNextCheckpoint");
    ASSERT_NE(warp, nullptr) << "the sample has no warp";
    RZPSettingsController* progress = RZPSettingsController::shared();
    const float distanceBefore = progress->runDistance();

    // The character collects the warp the way a power-up button gives it.
    testsupport::LogCapture log;
    field->activatePowerup(warp, true);
    ASSERT_TRUE(runUntil([&] { return field->camera()->getPositionX() < -1000.0f; }, 3));
    const std::string text = log.all();
    const bool madeAhead =
        text.find("Checkpoint powerup activated for object that was not creatied at distance ") != std::string::npos;
    const bool foundAhead =
        text.find("Checkpoint powerup activated for object that already created with distance: ") != std::string::npos;
    EXPECT_TRUE(madeAhead || foundAhead) << text;
    EXPECT_NEAR(progress->checkpointDistance(), distanceBefore, 1.0f);
    expectRestoredRun(field, "the warp", 60);
}

// The main menu as the launch shows it: the camera where it starts, no speed, its layers on screen.
struct MenuLook {
    GEPoint camera;
    std::vector<int> sky;
};

TEST_F(RunScreensEndToEndTest, ScreensAfterARunStandStillWithTheirWorld)
{
    RZPScreenMainMenu* menu = launchToMenu();
    ASSERT_NE(menu, nullptr);
    clock.stepFrames(300);
    auto look = [&](RZPScreenScene* screen) {
        MenuLook seen;
        seen.camera = screen->camera()->getPosition();
        for (float x = 8.0f; x < 1136.0f; x += 64.0f)
            seen.sky.push_back(brightness(screentest::pixelAt(GEPoint(x, kSkyRow))));
        return seen;
    };
    const MenuLook atLaunch = look(menu);
    expectLayersInPlace(menu, "the menu at launch");
    ASSERT_TRUE(darkSkyColumns().empty()) << columns(darkSkyColumns());

    // The menu after a run, however the run was left, looks as at launch and stays so.
    auto expectMenuAsAtLaunch = [&](const char* how) {
        SCOPED_TRACE(how);
        RZPScreenMainMenu* again = waitFor<RZPScreenMainMenu>(5);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->generalSettings()->gameSpeedCurrent(), 0.0f);
        for (int second = 0; second < 15; second++) {
            clock.stepFrames(60);
            const MenuLook now = look(again);
            EXPECT_FLOAT_EQ(now.camera.x, atLaunch.camera.x) << "after " << second + 1 << " s";
            EXPECT_FLOAT_EQ(now.camera.y, atLaunch.camera.y) << "after " << second + 1 << " s";
            if (HasFailure())
                return;
        }
        expectLayersInPlace(again, how);
        // The same picture, but where the menu's bee flies by.
        const MenuLook now = look(again);
        int changed = 0;
        for (size_t i = 0; i < now.sky.size(); i++)
            changed += std::abs(now.sky[i] - atLaunch.sky[i]) > 30 ? 1 : 0;
        EXPECT_LE(changed, 2);
    };

    // Pause, then Home, in the middle of a run at its full speed.
    tap(kPlay);
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    clock.stepFrames(240);
    ASSERT_GT(field->generalSettings()->gameSpeedCurrent(), 0.0f);
    tap(kPause);
    clock.stepFrames(2);
    tap(kPauseHome);
    expectMenuAsAtLaunch("pause, home");

    // The end of the game: the end scene shows its world, standing still.
    tap(kPlay);
    field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    clock.stepFrames(240);
    RZModelAssetPowerup* finish = powerupOfType("kPowerupEndGame");
    ASSERT_NE(finish, nullptr) << "the sample has no end of the game";
    field->activatePowerup(finish, true);
    RZPScreenEndScene* end = waitFor<RZPScreenEndScene>(5);
    ASSERT_NE(end, nullptr);
    frame();
    EXPECT_EQ(end->generalSettings()->gameSpeedCurrent(), 0.0f);
    const MenuLook endAtStart = look(end);
    EXPECT_TRUE(darkSkyColumns().empty()) << "the end scene's sky: " << columns(darkSkyColumns());
    clock.stepFrames(600);
    const MenuLook endLater = look(end);
    EXPECT_FLOAT_EQ(endLater.camera.x, endAtStart.camera.x);
    EXPECT_FLOAT_EQ(endLater.camera.y, endAtStart.camera.y);
    expectLayersInPlace(end, "the end scene");
    EXPECT_TRUE(darkSkyColumns().empty()) << "the end scene's sky after 10 s: " << columns(darkSkyColumns());

    ASSERT_TRUE(screentest::tapButton(end, "kBackButton"));
    expectMenuAsAtLaunch("end scene, home");
}

TEST_F(RunScreensEndToEndTest, ARunnerKilledAsAJumpBeginsDiesOnceAndIsGoneForGood)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    RZPInputController* input = RZPInputController::shared();
    // Without the interstitial that covers every third game-over overlay and its retry button.
    RZPSettingsController::shared()->setRemoveAds(true);
    // Killed in the first frames of a jump: the dead body touches nothing and falls through the
    // ground, and its death ends at a different depth each time (on some frames just as the
    // grounded test finds a surface under it).
    for (int killedAt = 1; killedAt <= 8; killedAt++) {
        SCOPED_TRACE("killed " + std::to_string(killedAt) + " frames into a jump");
        ASSERT_EQ(input->characters()->count(), 1u);
        GERetained<RZPObjectAssetCharacter> runner(
            static_cast<RZPObjectAssetCharacter*>(input->characters()->objectAtIndex(0)));
        int still = 0;
        ASSERT_TRUE(runUntil(
            [&] {
                still = std::fabs(runner->bodyPhysics()->GetLinearVelocity().y) < 0.05f ? still + 1 : 0;
                return still >= 5;
            },
            240));
        screentest::touchDown(kJump);
        frame();
        screentest::touchUp(kJump);
        clock.stepFrames(killedAt - 1);
        ASSERT_TRUE(input->anyCharacterAlive());

        testsupport::LogCapture log;
        input->killAllCharacters();
        // Until the game over: once deleted (state 7), the runner stays deleted and leaves.
        bool deleted = false;
        std::vector<int> afterDeletion;
        ASSERT_TRUE(runUntil(
            [&] {
                const RZPObjectState state = runner->state();
                if (deleted && state != RZPObjectStateDelete)
                    afterDeletion.push_back(state);
                deleted = deleted || state == RZPObjectStateDelete;
                return field->isGameOver();
            },
            300));
        EXPECT_TRUE(deleted);
        EXPECT_TRUE(afterDeletion.empty()) << "a deleted runner came back, in state " << afterDeletion.front();
        EXPECT_EQ(flashesIn(log.all()), 1) << "the death was announced more than once";
        EXPECT_EQ(input->characters()->count(), 0u);
        clock.stepFrames(5);
        tap(kRetry);
        frame();
        ASSERT_FALSE(field->isGameOver());
    }
}

// A touch belongs to the screen that was on top when it began: a finger still down on the jump
// button when the end of the game brings the end scene never presses that scene's buttons, not
// even the rewind button where the jump button was, however it moves and wherever it is lifted.
// The next finger does.
TEST_F(RunScreensEndToEndTest, AFingerDownWhenTheEndSceneAppearsPressesNothingOfIt)
{
    launchToMenu();
    tap(kPlay);
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    clock.stepFrames(240);
    screentest::touchDown(kJump);
    frame();
    RZModelAssetPowerup* finish = powerupOfType("kPowerupEndGame");
    ASSERT_NE(finish, nullptr);
    field->activatePowerup(finish, true);
    RZPScreenEndScene* end = waitFor<RZPScreenEndScene>(5);
    ASSERT_NE(end, nullptr);
    RZPObjectButton* rewind = nullptr;
    for (const auto& [model, node] : end->nodeMap())
        if (auto* button = geDynamicCast<RZPObjectButton>(node); button && model->name().m_sString == "Rewind button")
            rewind = button;
    ASSERT_NE(rewind, nullptr) << "the sample's end scene has no rewind button";
    const GEPoint onRewind = screentest::centreOf(rewind);
    frame();
    screentest::touchMove(onRewind);
    frame();
    screentest::touchUp(onRewind);
    clock.stepFrames(10);
    EXPECT_EQ(inCharge<RZPScreenEndScene>(), end) << "the finger that was down before the end scene pressed it";
    EXPECT_EQ(RZPScreenGameField::shared(), nullptr);

    tap(onRewind);
    EXPECT_NE(waitFor<RZPScreenGameField>(10), nullptr) << "a new finger on the rewind button started no run";
}

TEST_F(RunScreensEndToEndTest, APausedRunLeftForTheMenuLetsGoOfItsObjects)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    clock.stepFrames(240);
    ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    tap(kPause);
    clock.stepFrames(2);
    ASSERT_TRUE(field->isPaused());

    testsupport::LogCapture log;
    const unsigned int keptWorlds = RZPScreenScene::keptWorldCount();
    tap(kPauseHome);
    RZPScreenMainMenu* menu = waitFor<RZPScreenMainMenu>(5);
    ASSERT_NE(menu, nullptr);
    clock.stepFrames(60);
    const std::string text = log.all();
    // Nobody died on the way: the menu's camera never acted on the abandoned run's character.
    EXPECT_EQ(text.find("[RZPScreenScene] - flash"), std::string::npos) << text;
    EXPECT_EQ(text.find("[RZPScreenScene] - shake"), std::string::npos) << text;
    // The field went whole: its world with it, no body left behind.
    EXPECT_NE(text.find("RZPScreenGameField - dealloc"), std::string::npos);
    EXPECT_EQ(RZPScreenScene::keptWorldCount(), keptWorlds);
    EXPECT_EQ(RZPScreenGameField::shared(), nullptr);
    RZPInputController* controller = RZPInputController::existing();
    if (controller) {
        EXPECT_EQ(controller->characters()->count(), 0u);
    }
}

// How far the program got before it ended: the shell ends the director whatever the screen.
enum class EndOfProgram { midRun, paused, onTheGameOverOverlay };

class ProgramEndTest : public RunScreensEndToEndTest, public testing::WithParamInterface<EndOfProgram> {};

TEST_P(ProgramEndTest, TheRunsWorldGoesWithItsBodies)
{
    RZPScreenGameField* field = startRun();
    ASSERT_NE(field, nullptr);
    clock.stepFrames(120);
    ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    switch (GetParam()) {
    case EndOfProgram::midRun:
        break;
    case EndOfProgram::paused:
        tap(kPause);
        clock.stepFrames(2);
        ASSERT_TRUE(field->isPaused());
        break;
    case EndOfProgram::onTheGameOverOverlay:
        RZPInputController::shared()->killAllCharacters();
        ASSERT_TRUE(runUntil([&] { return field->getChildByTag(RZPScreen::kGameOverTag) != nullptr; }, 300));
        clock.stepFrames(5);
        break;
    }

    testsupport::LogCapture log;
    const unsigned int keptWorlds = RZPScreenScene::keptWorldCount();
    // The shell's last step, however the program ends (frame limit, closed window, signal).
    director->end();
    director->mainLoop();
    const std::string text = log.all();
    ASSERT_NE(text.find("RZPScreenGameField - dealloc"), std::string::npos) << text;
    EXPECT_EQ(text.find("world kept until"), std::string::npos) << text;
    EXPECT_EQ(RZPScreenScene::keptWorldCount(), keptWorlds);
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramEndTest,
                         testing::Values(EndOfProgram::midRun, EndOfProgram::paused,
                                         EndOfProgram::onTheGameOverOverlay),
                         [](const testing::TestParamInfo<EndOfProgram>& info) {
                             switch (info.param) {
                             case EndOfProgram::midRun:
                                 return "MidRun";
                             case EndOfProgram::paused:
                                 return "Paused";
                             default:
                                 return "OnTheGameOverOverlay";
                             }
                         });

} // namespace
