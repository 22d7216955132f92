/*
 * Tests drive RZPAppDelegate through a launch the way the shell does. Data files are written into
 * the fixture's resource root, launch() loads the progress and the general settings, creates the
 * delegate and empties the models, and manual frames then advance the loading queue. The cases
 * check: the design size and resolution policy for each orientation and screen adjustment, the
 * low-performance threshold on loading time, and that mute comes from the progress read at launch.
 * They also check that loading starts late and ends once, and that background saves and foreground
 * reloads. Log text and the recorded service calls are counted to prove that steps run exactly
 * once.
 */
#include "game/player/RZPAppDelegate.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEEGLView.h"
#include "game/model/RZModelController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenLoading.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using screentest::dataFile;
using screentest::dictionary;
using screentest::PlistValue;
using screentest::selected;
using screentest::text;
using screentest::value;

namespace {

// How often a text occurs in a log.
int occurrences(const std::string& log, const std::string& text)
{
    // Each search resumes after the previous match, so overlapping matches are not counted: "aa"
    // occurs once in "aaa".
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        count++;
    return count;
}

class RZPAppDelegateTest : public playertest::PlayerTest {
protected:
    // Enough frames for the loading queue to walk every class of the registry (a missing data
    // file ends a class in one step).
    static constexpr int kLoadingFrames = 400;

    // A skipped or failed base setup returns before audio is touched.
    void SetUp() override
    {
        PlayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The effect engine is started by the launch unless sound is muted.
        experimental::AudioEngine::end();
    }
    // The delegate is destroyed before the base fixture tears down the director and singletons.
    void TearDown() override
    {
        application.reset();
        PlayerTest::TearDown();
    }

    void writeGeneralSettings(const std::string& orientation = "RZPScreenOrientationLandscape", int adjustment = 0)
    {
        // Writes one settings record with id 1. The defaults write orientation
        // "RZPScreenOrientationLandscape" and screenAdjustment "0".
        writeData("RZModelGeneralSettings.0.attributes.xml",
                  dataFile({dictionary({{"className", text("RZModelGeneralSettings")},
                                        {"id", text("1")},
                                        {"orientation", text(orientation)},
                                        {"screenAdjustment", text(std::to_string(adjustment))}})}));
    }

    // A main menu with a start button, and a power-up button that refills up to 4 of power-up 40.
    void writeMainMenu()
    {
        // The ids join the files: screen 20 lists buttons 21 and 22 in the connections file, and
        // button 22 selects power-up asset 40.
        writeData("RZModelScreen.0.attributes.xml",
                  dataFile({dictionary({{"className", text("RZModelScreen")},
                                        {"id", text("20")},
                                        {"Name", value("RZPScreenMainMenu")},
                                        {"Ad Banner", selected("kiAd")}})}));
        writeData("RZModelScreen.0.connections.xml",
                  dataFile({dictionary({{"id", text("20")}, {"children", screentest::array({text("21"), text("22")})}})}));
        writeData("RZModelObjectButton.0.attributes.xml",
                  dataFile({dictionary({{"className", text("RZModelObjectButton")},
                                        {"id", text("21")},
                                        {"Action", selected("kStartButton")}})}));
        writeData("RZModelAssetPowerup.0.attributes.xml",
                  dataFile({dictionary({{"className", text("RZModelAssetPowerup")}, {"id", text("40")}})}));
        writeData("RZModelObjectButtonPowerup.0.attributes.xml",
                  dataFile({dictionary({{"className", text("RZModelObjectButtonPowerup")},
                                        {"id", text("22")},
                                        {"Powerup Selection", selected("40")},
                                        {"Max Refill", value("4")}})}));
    }

    // The shell's part of the launch: the progress loaded, the first data files read.
    void launch()
    {
        // The settings controller is recreated and loaded first, so the delegate sees stored
        // progress, such as the mute flag, during launch.
        RZPSettingsController::resetShared();
        RZPSettingsController::shared()->load();
        RZModelController* models = RZModelController::shared();
        // Only the general settings are loaded before launch; the layout cases expect the delegate
        // to take orientation and adjustment from them.
        models->loadDataForClass(std::string("data/RZModelGeneralSettings.0.attributes.xml"),
                                 RZModelControllerDataTypeAttributes);
        application = std::make_unique<RZPAppDelegate>();
        EXPECT_TRUE(application->applicationDidFinishLaunching());
        // After the launch the shell clears the models: the loading screen reads every file again.
        models->clean();
    }

    // Frames until the running scene's screen is of the class, at most `limit` frames.
    template <typename Screen>
    Screen* runUntil(int limit)
    {
        // The screen class is checked after each frame, so a match on the first frame returns
        // after one frame. Null means the limit passed first.
        for (int i = 0; i < limit; i++) {
            frame();
            if (auto* screen = geDynamicCast<Screen>(RZPScreen::getRunningScreen()))
                return screen;
        }
        return nullptr;
    }

    std::unique_ptr<RZPAppDelegate> application;
};

// One layout expectation: an orientation name and adjustment, with the expected design width,
// height and policy.
struct LayoutCase {
    const char* orientation;
    int adjustment;
    float width;
    float height;
    ResolutionPolicy policy;
};

class RZPAppDelegateLayoutTest : public RZPAppDelegateTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RZPAppDelegateLayoutTest, TheViewGetsTheDesignSizeOfTheOrientationWithThePolicyOfTheScreenAdjustment)
{
    const LayoutCase& test = GetParam();
    writeGeneralSettings(test.orientation, test.adjustment);
    launch();
    GEEGLView* view = GEEGLView::sharedOpenGLView();
    EXPECT_EQ(view->getResolutionPolicy(), test.policy);
    // The policies that fix one side widen the other to the view's shape.
    if (test.policy != kPolicyFixedHeight) {
        EXPECT_EQ(view->getDesignResolutionSize().width, test.width);
    }
    if (test.policy != kPolicyFixedWidth) {
        EXPECT_EQ(view->getDesignResolutionSize().height, test.height);
    }
    // The loading screen runs first.
    frame();
    EXPECT_NE(geDynamicCast<RZPScreenLoading>(RZPScreen::getRunningScreen()), nullptr);
}

// Landscape expects 1136 x 640 and portrait 640 x 1136. Adjustment 0 gives cover and 2 gives fixed
// width; 1, 7 and -1 give fixed height.
INSTANTIATE_TEST_SUITE_P(
    Adjustments, RZPAppDelegateLayoutTest,
    testing::Values(LayoutCase{"RZPScreenOrientationLandscape", 0, 1136, 640, kPolicyCover},
                    LayoutCase{"RZPScreenOrientationLandscape", 1, 1136, 640, kPolicyFixedHeight},
                    LayoutCase{"RZPScreenOrientationLandscape", 2, 1136, 640, kPolicyFixedWidth},
                    LayoutCase{"RZPScreenOrientationLandscape", 7, 1136, 640, kPolicyFixedHeight},
                    LayoutCase{"RZPScreenOrientationPortrait", 0, 640, 1136, kPolicyCover},
                    LayoutCase{"RZPScreenOrientationPortrait", 2, 640, 1136, kPolicyFixedWidth},
                    LayoutCase{"RZPScreenOrientationPortrait", -1, 640, 1136, kPolicyFixedHeight}));

TEST_F(RZPAppDelegateTest, LowPerformanceModeNeedsMoreThanFourTenthsOfASecond)
{
    struct Case {
        long long seconds;
        long long microseconds;
        bool low;
    };
    // Each case is seconds plus microseconds, so {1, -600000} is 0.4 s and {1, -590000} is 0.41 s.
    // 0.4 s and 0.399999 s stay normal, while 0.41 s and 2 s are low. The threshold is therefore
    // strictly above 0.4 s.
    const Case cases[] = {{0, 400000, false}, {0, 410000, true}, {0, 399999, false},
                          {1, -600000, false}, {1, -590000, true}, {2, 0, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.seconds) + " s " + std::to_string(test.microseconds) + " us");
        EXPECT_EQ(RZPAppDelegate::isLowPerformanceLoadingTime(
                      RZPAppDelegate::loadingTime(test.seconds, test.microseconds)),
                  test.low);
    }
}

class RZPAppDelegateMuteTest : public RZPAppDelegateTest, public testing::WithParamInterface<bool> {};

TEST_P(RZPAppDelegateMuteTest, MuteIsReadFromTheLaunchProgressBeforeTheControllerIsReplaced)
{
    const bool muted = GetParam();
    // The flag is flushed to the store before launch, so it can reach the delegate only through
    // the progress loaded at launch.
    GEUserDefault::sharedUserDefault()->setBoolForKey("RZP_muteSound", muted);
    GEUserDefault::sharedUserDefault()->flush();
    writeGeneralSettings();
    launch();
    // SetUp ended the audio engine, so any engine here was started by the launch; a muted launch
    // leaves it null.
    EXPECT_EQ(experimental::AudioEngine::getImpl() == nullptr, muted);
    // The launch leaves a fresh controller that has not loaded (and so refuses to save)...
    RZPSettingsController* fresh = RZPSettingsController::shared();
    EXPECT_FALSE(fresh->isLoaded());
    EXPECT_FALSE(fresh->isMuteSound());
    testsupport::LogCapture log;
    // Saving on an unloaded controller only logs a message; the captured log proves that nothing
    // was saved.
    fresh->save();
    EXPECT_NE(log.out().find("[RZPSettingsController] - need to call load first"), std::string::npos);
    // ...until the end of loading loads the progress again.
    for (int i = 0; i < kLoadingFrames && !application->isLoadingFinished(); i++)
        frame();
    // The loop stops early once loading has finished, and kLoadingFrames bounds it otherwise.
    EXPECT_TRUE(application->isLoadingFinished());
    EXPECT_TRUE(RZPSettingsController::shared()->isLoaded());
    EXPECT_EQ(RZPSettingsController::shared()->isMuteSound(), muted);
}

INSTANTIATE_TEST_SUITE_P(Sound, RZPAppDelegateMuteTest, testing::Bool());

TEST_F(RZPAppDelegateTest, LoadingStartsOnTheTenthFrameAndEndsOnceInTheMainMenu)
{
    writeGeneralSettings();
    writeMainMenu();
    testsupport::LogCapture log;
    launch();
    // After 9 frames nothing has loaded: there are no screen models and the progress is 0.
    clock.stepFrames(9);
    EXPECT_EQ(RZModelController::shared()->getModelArray("RZModelScreen"), nullptr);
    EXPECT_EQ(RZModelController::shared()->fileLoadingProgress(), 0);
    RZPScreenMainMenu* menu = runUntil<RZPScreenMainMenu>(kLoadingFrames);
    ASSERT_NE(menu, nullptr);
    // Thirty more frames show the menu is not replaced by a second end of loading.
    clock.stepFrames(30);
    EXPECT_EQ(RZPScreen::getRunningScreen(), menu);

    const std::string out = log.out();
    // One end-of-loading line and one loadingDidComplete call show that the end ran once.
    EXPECT_EQ(occurrences(out, "[Quorvel] - End loading XML\n"), 1);
    int completions = 0;
    for (const std::string& call : services.calls)
        completions += call == "loadingDidComplete" ? 1 : 0;
    EXPECT_EQ(completions, 1);
    // The ad networks the screens name are started, then the rewarded adapter.
    EXPECT_EQ(adapters["RZAdIAd"].count("initAdNetork"), 1);
    EXPECT_EQ(adapters["RZAdHeyzap"].count("initAdNetork"), 1);
    // The progress is loaded after the data: the power-up button's refill maximum is known.
    RZPSettingsController* progress = RZPSettingsController::shared();
    EXPECT_TRUE(progress->isLoaded());
    // The "Max Refill" value 4 from button 22's data becomes the stock of power-up 40.
    ASSERT_EQ(progress->inventory().count(40), 1u);
    EXPECT_EQ(progress->inventory().at(40), 4);
    EXPECT_NE(out.find("[Quorvel] - loading screens\n"), std::string::npos);
    // With a main menu present, the gamefield is not started as the root scene.
    EXPECT_EQ(out.find("gamefield started as ROOT scene"), std::string::npos);
}

TEST_F(RZPAppDelegateTest, WithoutAMainMenuTheEndOfLoadingStillRunsOnce)
{
    writeGeneralSettings();
    testsupport::LogCapture log;
    launch();
    // All the loading frames run at once; without a main menu, the end of loading falls back to
    // the gamefield.
    clock.stepFrames(kLoadingFrames);
    const std::string out = log.out();
    EXPECT_TRUE(application->isLoadingFinished());
    EXPECT_EQ(occurrences(out, "[Quorvel] - End loading XML\n"), 1);
    EXPECT_EQ(occurrences(out, "[Quorvel] - gamefield started as ROOT scene\n"), 1);
    int completions = 0;
    for (const std::string& call : services.calls)
        completions += call == "loadingDidComplete" ? 1 : 0;
    EXPECT_EQ(completions, 1);
    // The run starts from the beginning.
    EXPECT_TRUE(RZPSettingsController::shared()->checkpointPosition().equals(GEPoint(0, 0)));
}

TEST_F(RZPAppDelegateTest, TheBackgroundSavesAndStopsTheFramesAndTheForegroundLoadsAndRestartsThem)
{
    writeGeneralSettings();
    writeMainMenu();
    launch();
    ASSERT_NE(runUntil<RZPScreenMainMenu>(kLoadingFrames), nullptr);
    // The static_cast assumes the fixture's director is a display-link director, which reports
    // whether animation runs.
    auto* frames = static_cast<GEDisplayLinkDirector*>(director);
    RZPSettingsController* progress = RZPSettingsController::shared();
    // 42 is set in memory only; entering the background has to write it to the store.
    progress->setCoins(42);

    application->applicationDidEnterBackground();
    EXPECT_EQ(GEUserDefault::sharedUserDefault()->getIntegerForKey("RZP_Coins"), 42);
    EXPECT_FALSE(frames->isAnimationRunning());
    // With animation stopped, stepping the clock must not add frames.
    const unsigned int drawn = director->getTotalFrames();
    clock.stepFrames(5);
    EXPECT_EQ(director->getTotalFrames(), drawn);

    // 7 is never saved, so reloading on foreground brings back the stored 42.
    progress->setCoins(7);
    application->applicationWillEnterForeground();
    EXPECT_EQ(progress->coins(), 42);
    EXPECT_TRUE(frames->isAnimationRunning());
    clock.stepFrames(5);
    EXPECT_GT(director->getTotalFrames(), drawn);
}

} // namespace
