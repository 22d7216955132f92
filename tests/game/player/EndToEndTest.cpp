// The sample game played end to end, headless, on the manual clock: the launch road of the shell,
// the loading screen, the main menu, runs of the game field with their overlays, the saved
// progress across two launches, a long seeded run of random touches over every screen, and copies
// of the game whose data files were damaged in many ways, played with random touches.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/MusicFacade.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEMenu.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEEGLView.h"
#include "engine/platform/GEEGLViewProtocol.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GESprite.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/interface/RZModelObjectButtonPurchase.h"
#include "game/model/interface/RZModelObjectCharacterSelector.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/objects/RZModelAsset.h"
#include "game/model/objects/RZModelObject.h"
#include "game/model/objects/RZModelObjectAsset.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/interface/RZPObjectButtonJoystick.h"
#include "game/player/objects/interface/RZPObjectButtonPurchase.h"
#include "game/player/objects/interface/RZPObjectCharacterSelector.h"
#include "game/player/screens/RZPScreenCoinShop.h"
#include "game/player/screens/RZPScreenEndScene.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenGameOver.h"
#include "game/player/screens/RZPScreenInfo.h"
#include "game/player/screens/RZPScreenLoading.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/player/screens/RZPScreenPause.h"
#include "host/storage/Folders.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/SampleGameTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using screentest::tap;

namespace {

using namespace playertest::samplebuttons;

// The sample game launched the way the application shell launches it.
class EndToEndTest : public playertest::SampleGameTest {
protected:
    // The screen in charge when it is of the class; otherwise a new scene of it is put in charge.
    template <typename Screen>
    Screen* ensure(const std::function<GEScene*()>& makeScene)
    {
        if (auto* screen = inCharge<Screen>())
            return screen;
        GEScene* scene = makeScene();
        if (!scene)
            return nullptr;
        director->replaceScene(scene);
        clock.stepFrames(2);
        return inCharge<Screen>();
    }

    void TearDown() override
    {
        // The engine's view outlives the test: it gets back the frame and policy it had.
        if (m_shaped) {
            view->setFrame(GERect(0.0f, 0.0f, float(kViewWidth), float(kViewHeight)));
            view->layoutSubviews();
            engineView()->setFrameSize(m_startFrame.width, m_startFrame.height);
            engineView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, m_startPolicy);
        }
        SampleGameTest::TearDown();
    }

    ge::GEEGLViewProtocol* engineView() const
    {
        return dynamic_cast<ge::GEEGLViewProtocol*>(director->getOpenGLView());
    }

    // The resolution policy the game's general settings pick.
    static int ownPolicy();

    // The launched game's view as a window of the size in pixels (its surface resized, as a window
    // is: the screens on show follow), or as a device's screen of that size (the engine's view
    // only: the drawing is not looked at).
    void shapeAsWindow(float width, float height)
    {
        keepStartShape();
        view->setFrame(GERect(0.0f, 0.0f, width, height));
        view->layoutSubviews();
    }
    void shapeAsScreen(float width, float height)
    {
        keepStartShape();
        engineView()->setFrameSize(width, height);
    }
    // The design area laid out on the shape under the policy, cleared to the colour of unpainted
    // pixels (kUnpainted).
    void layOutUnder(int policy);

private:
    void keepStartShape()
    {
        if (m_shaped)
            return;
        m_shaped = true;
        m_startFrame = engineView()->getFrameSize();
        m_startPolicy = engineView()->getResolutionPolicy();
    }

    bool m_shaped = false;
    ge::GESize m_startFrame;
    ge::ResolutionPolicy m_startPolicy = ge::kPolicyUnknown;
};

// The distance as the labels show it.
std::string metres(float distance)
{
    return std::to_string(static_cast<int>(distance)) + " m";
}

// The metres the first distance label under the node shows; -1 without one.
int shownMetres(GENode* root)
{
    for (const std::string& text : screentest::labelTexts(root)) {
        if (text.size() < 3 || text.compare(text.size() - 2, 2, " m") != 0)
            continue;
        return std::atoi(text.c_str());
    }
    return -1;
}

// Brightness of a pixel (sum of the colour bytes).
int brightness(const std::array<unsigned char, 4>& pixel)
{
    return pixel[0] + pixel[1] + pixel[2];
}

TEST_F(EndToEndTest, LaunchLoadMenuRunDieRestartPauseResumeAndBack)
{
    launch();
    // Loading: the launch image with the bar, then the main menu.
    frame();
    auto* loading = inCharge<RZPScreenLoading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(loading->splash(), nullptr);
    RZPScreenMainMenu* menu = waitFor<RZPScreenMainMenu>(1200);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(application->isLoadingFinished());
    clock.stepFrames(30);
    // A first launch: no coins, no best distance yet.
    EXPECT_TRUE(screentest::showsText(menu, "0 m"));
    EXPECT_TRUE(screentest::showsText(menu, "0"));
    // The menu's background section plays with its characters.
    EXPECT_GT(menu->camera()->objects().size(), 0u);

    // Start: a fresh run from the beginning of the level.
    RZPSettingsController* progress = RZPSettingsController::shared();
    progress->setCheckpointPosition(GEPoint(900, 100));
    tap(kPlay);
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(progress->checkpointPosition().equals(GEPoint(0, 0)));
    EXPECT_EQ(RZPScreenMainMenu::shared(), nullptr);
    ASSERT_GT(RZPInputController::shared()->characters()->count(), 0u);
    EXPECT_TRUE(RZPInputController::shared()->anyCharacterAlive());

    // The run: the camera scrolls, the distance grows and its label follows.
    const float cameraAtStart = field->camera()->getPositionX();
    clock.stepFrames(120);
    EXPECT_LT(field->camera()->getPositionX(), cameraAtStart - 100.0f);
    EXPECT_GT(progress->runDistance(), 10.0f);
    // The label shows the distance of the frame's start.
    EXPECT_NEAR(shownMetres(field), progress->runDistance(), 1.5f);

    // Death: left alone the runner falls behind the camera's deadly edge; one second later the
    // run freezes and the game-over overlay shows the run.
    ASSERT_TRUE(runUntil([&] { return field->getChildByTag(RZPScreen::kGameOverTag) != nullptr; }, 1800));
    auto* gameOver = geDynamicCast<RZPScreenGameOver>(field->getChildByTag(RZPScreen::kGameOverTag));
    ASSERT_NE(gameOver, nullptr);
    EXPECT_TRUE(field->isGameOver());
    EXPECT_FALSE(RZPInputController::shared()->anyCharacterAlive());
    const float firstRun = progress->runDistance();
    EXPECT_GT(firstRun, 10.0f);
    EXPECT_FLOAT_EQ(progress->bestDistance(), firstRun);
    clock.stepFrames(5);
    EXPECT_TRUE(screentest::showsText(gameOver, metres(firstRun)));
    const float frozenAt = field->camera()->getPositionX();
    clock.stepFrames(30);
    EXPECT_EQ(field->camera()->getPositionX(), frozenAt);
    // Not saved yet: the restart saves.
    EXPECT_EQ(GEUserDefault::sharedUserDefault()->getFloatForKey("RZP_BestDistance"), 0.0f);

    // Restart: the overlay goes, a new run starts, and the best distance is in the store.
    tap(kRetry);
    frame();
    EXPECT_EQ(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);
    EXPECT_FALSE(field->isGameOver());
    EXPECT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    EXPECT_LT(progress->runDistance(), 2.0f);
    EXPECT_FLOAT_EQ(GEUserDefault::sharedUserDefault()->getFloatForKey("RZP_BestDistance"), firstRun);
    clock.stepFrames(60);

    // Pause: the overlay dims the field and the run stands still.
    const GEPoint sky(700, 630);
    const int lit = brightness(screentest::pixelAt(sky));
    tap(kPause);
    clock.stepFrames(2);
    auto* pause = geDynamicCast<RZPScreenPause>(field->getChildByTag(RZPScreen::kPauseTag));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(field->isPaused());
    const float pausedAt = field->camera()->getPositionX();
    const float pausedDistance = progress->runDistance();
    clock.stepFrames(60);
    EXPECT_EQ(field->camera()->getPositionX(), pausedAt);
    EXPECT_EQ(progress->runDistance(), pausedDistance);
    EXPECT_LT(brightness(screentest::pixelAt(sky)), lit - 60);

    // Resume: the overlay goes and the run goes on.
    tap(kResume);
    clock.stepFrames(30);
    EXPECT_EQ(field->getChildByTag(RZPScreen::kPauseTag), nullptr);
    EXPECT_FALSE(field->isPaused());
    EXPECT_LT(field->camera()->getPositionX(), pausedAt);
    EXPECT_GT(brightness(screentest::pixelAt(sky)), lit - 60);

    // Back to the menu through the pause overlay: the field and its controller go; the menu
    // shows the best distance.
    tap(kPause);
    clock.stepFrames(2);
    ASSERT_NE(field->getChildByTag(RZPScreen::kPauseTag), nullptr);
    tap(kPauseHome);
    menu = waitFor<RZPScreenMainMenu>(5);
    ASSERT_NE(menu, nullptr);
    frame();
    EXPECT_EQ(RZPScreenGameField::shared(), nullptr);
    EXPECT_TRUE(screentest::showsText(menu, metres(progress->bestDistance())));
}

TEST_F(EndToEndTest, ASecondLaunchFindsTheProgressTheFirstSaved)
{
    launch();
    ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
    clock.stepFrames(10);
    tap(kPlay);
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(runUntil([&] { return field->isGameOver(); }, 1800));
    RZPSettingsController* progress = RZPSettingsController::shared();
    const float best = progress->bestDistance();
    const int coins = progress->coins();
    ASSERT_GT(best, 10.0f);
    // Restarted, a little of the new run played, then the program is closed: the shell sends
    // the game to the background, which pauses the run and saves.
    tap(kRetry);
    clock.stepFrames(30);
    progress->setCoins(coins + 25);
    application->applicationDidEnterBackground();
    EXPECT_NE(field->getChildByTag(RZPScreen::kPauseTag), nullptr);
    EXPECT_TRUE(field->isPaused());

    // A new process: everything goes, only the store's file stays.
    application.reset();
    PlayerTest::TearDown();
    PlayerTest::SetUp();
    host::setResourceRoot(kGame);
    GEFileUtils::purgeFileUtils();
    launch();
    RZPScreenMainMenu* menu = waitFor<RZPScreenMainMenu>(1200);
    ASSERT_NE(menu, nullptr);
    clock.stepFrames(5);
    progress = RZPSettingsController::shared();
    EXPECT_FLOAT_EQ(progress->bestDistance(), best);
    EXPECT_EQ(progress->coins(), coins + 25);
    EXPECT_TRUE(screentest::showsText(menu, metres(best)));
    EXPECT_TRUE(screentest::showsText(menu, std::to_string(coins + 25)));
}

// The switches bought or set on a screen reach what lies below the screens: the menu's sound
// switch silences the game's sounds, and the coin shop's remove-ads offer, bought over the
// running menu, keeps every screen from asking for a banner and hides the offer.
TEST_F(EndToEndTest, TheSoundSwitchAndTheRemoveAdsPurchaseReachTheSoundsAndTheBanners)
{
    launch();
    RZPScreenMainMenu* menu = waitFor<RZPScreenMainMenu>(1200);
    ASSERT_NE(menu, nullptr);
    clock.stepFrames(10);
    RZModelSound* music = menu->screenModel()->backgroundMusic();
    ASSERT_NE(music, nullptr);

    ASSERT_TRUE(screentest::tapButton(menu, "kSoundOff"));
    clock.stepFrames(2);
    EXPECT_TRUE(RZPSettingsController::shared()->isMuteSound());
    EXPECT_EQ(music->play(false), -1);
    ASSERT_TRUE(screentest::tapButton(menu, "kSoundOn"));
    clock.stepFrames(2);
    const int playing = music->play(false);
    EXPECT_GE(playing, 0);
    music->stop(playing);

    // The game-over screen asks for a banner on every second showing.
    RZModelScreen* gameOver = nullptr;
    GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen");
    ASSERT_NE(screens, nullptr);
    for (unsigned int i = 0; i < screens->count(); i++)
        if (auto* screen = geDynamicCast<RZModelScreen>(screens->objectAtIndex(i)))
            if (screen->keyText() == "RZPScreenGameOver")
                gameOver = screen;
    ASSERT_NE(gameOver, nullptr);
    gameOver->bannerVisitCounter = 1;
    EXPECT_TRUE(gameOver->isBannerWillShow());

    RZPSettingsController::shared()->setCoins(600);
    ASSERT_TRUE(screentest::tapButton(menu, "kCoinShopButton"));
    clock.stepFrames(2);
    RZPScreenCoinShop* shop = nullptr;
    for (unsigned int i = 0; i < menu->getChildrenCount(); i++)
        if (auto* child = geDynamicCast<RZPScreenCoinShop>(menu->getChildren()->objectAtIndex(i)))
            shop = child;
    ASSERT_NE(shop, nullptr);
    GENode* offer = nullptr;
    for (const auto& [model, node] : shop->nodeMap())
        if (auto* purchase = geDynamicCast<RZModelObjectButtonPurchase>(model))
            if (purchase->actionType().m_sString == "kPurchaseRemoveAds")
                offer = node;
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->isVisible());
    tap(screentest::centreOf(offer));
    clock.stepFrames(2);
    EXPECT_TRUE(RZPSettingsController::shared()->removeAds());
    EXPECT_EQ(RZPSettingsController::shared()->coins(), 100);
    EXPECT_FALSE(gameOver->isBannerWillShow());
    EXPECT_FALSE(offer->isVisible());
}

TEST_F(EndToEndTest, TheGamePlaysOnWhenItsDataFolderVanishesAfterLoading)
{
    // A copy of the game that can be taken away.
    const std::filesystem::path copy = root.path() / "game";
    std::filesystem::copy(kGame, copy, std::filesystem::copy_options::recursive);
    host::setResourceRoot(copy.string());
    GEFileUtils::purgeFileUtils();
    launch();
    ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
    std::filesystem::remove_all(copy / "data");
    GEFileUtils::purgeFileUtils();

    testsupport::LogCapture log;
    tap(kPlay);
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(runUntil([&] { return field->isGameOver(); }, 1800));
    tap(kRetry);
    clock.stepFrames(60);
    EXPECT_FALSE(field->isGameOver());
    tap(kPause);
    clock.stepFrames(2);
    tap(kPauseHome);
    RZPScreenMainMenu* menu = waitFor<RZPScreenMainMenu>(5);
    ASSERT_NE(menu, nullptr);
    clock.stepFrames(30);
    // What had to be read again (sounds, pictures not cached yet) is missing, and said so.
    EXPECT_NE(log.all().find("data/"), std::string::npos);
}

TEST_F(EndToEndTest, WithoutMenuPauseAndGameOverScreensTheFieldIsTheFirstScreenAndStillPlays)
{
    // A copy of the game whose main menu, pause and game-over screens go by other names.
    const std::filesystem::path copy = root.path() / "game";
    std::filesystem::copy(kGame, copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path screens = copy / "data/RZModelScreen.0.attributes.xml";
    std::string text = testsupport::readFile(screens.string());
    for (const std::string name : {"RZPScreenMainMenu", "RZPScreenPause", "RZPScreenGameOver"}) {
        const std::string from = "<string>" + name + "</string>";
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), "<string>" + name + "Gone</string>");
    }
    root.write("game/data/RZModelScreen.0.attributes.xml", text);
    host::setResourceRoot(copy.string());
    GEFileUtils::purgeFileUtils();

    testsupport::LogCapture log;
    launch();
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(1200);
    ASSERT_NE(field, nullptr);
    EXPECT_NE(log.out().find("[Quorvel] - gamefield started as ROOT scene\n"), std::string::npos);
    clock.stepFrames(30);
    EXPECT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    // No pause screen: the pause button changes nothing.
    tap(kPause);
    clock.stepFrames(5);
    EXPECT_FALSE(field->isPaused());
    // The run ends without a game-over screen; the field stays frozen and says why.
    ASSERT_TRUE(runUntil([&] { return field->isGameOver(); }, 1800));
    EXPECT_EQ(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);
    clock.stepFrames(30);
    EXPECT_EQ(inCharge<RZPScreenGameField>(), field);
    // Going to the background and back still saves and loads.
    application->applicationDidEnterBackground();
    application->applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(GEUserDefault::sharedUserDefault()->getFloatForKey("RZP_BestDistance"),
                    RZPSettingsController::shared()->bestDistance());
}

// Every screen of the game and the overlays open in the running scene, by name.
std::set<std::string> screensShown()
{
    std::set<std::string> shown;
    RZPScreen* running = RZPScreen::getRunningScreen();
    if (!running)
        return shown;
    auto note = [&](GENode* node) {
        if (geDynamicCast<RZPScreenLoading>(node))
            shown.insert("loading");
        else if (geDynamicCast<RZPScreenMainMenu>(node))
            shown.insert("main menu");
        else if (geDynamicCast<RZPScreenGameField>(node))
            shown.insert("game field");
        else if (geDynamicCast<RZPScreenEndScene>(node))
            shown.insert("end scene");
        else if (geDynamicCast<RZPScreenPause>(node))
            shown.insert("pause");
        else if (geDynamicCast<RZPScreenGameOver>(node))
            shown.insert("game over");
        else if (geDynamicCast<RZPScreenInfo>(node))
            shown.insert("information");
        else if (geDynamicCast<RZPScreenCoinShop>(node))
            shown.insert("coin shop");
    };
    // The running screen, its overlays and the overlays' own overlays (a shop over the pause).
    std::vector<GENode*> pending{running};
    while (!pending.empty()) {
        GENode* node = pending.back();
        pending.pop_back();
        note(node);
        if (GEArray* children = node->getChildren())
            for (unsigned int i = 0; i < children->count(); i++)
                if (auto* screen = geDynamicCast<RZPScreen>(children->objectAtIndex(i)))
                    pending.push_back(screen);
    }
    return shown;
}

// Fingers that land, slide, lift and are taken away at random, up to three at once.
class RandomFingers {
public:
    explicit RandomFingers(uint32_t seed) : m_random(seed) {}

    void step()
    {
        std::uniform_real_distribution<float> chance(0.0f, 1.0f);
        if (chance(m_random) < 0.05f)
            tap(point());
        if (m_down.size() < 3 && chance(m_random) < 0.05f) {
            Finger finger{nextId(), point()};
            screentest::touchDown(finger.at, finger.id);
            m_down.push_back(finger);
        }
        for (Finger& finger : m_down) {
            if (chance(m_random) < 0.3f) {
                std::uniform_real_distribution<float> delta(-60.0f, 60.0f);
                finger.at = GEPoint(finger.at.x + delta(m_random), finger.at.y + delta(m_random));
                screentest::touchMove(finger.at, finger.id);
            }
        }
        if (!m_down.empty() && chance(m_random) < 0.06f) {
            std::uniform_int_distribution<size_t> which(0, m_down.size() - 1);
            const size_t index = which(m_random);
            screentest::touchUp(m_down[index].at, m_down[index].id);
            m_down.erase(m_down.begin() + static_cast<long>(index));
        }
        if (!m_down.empty() && chance(m_random) < 0.004f)
            cancelAll();
    }

    void cancelAll()
    {
        for (const Finger& finger : m_down)
            screentest::touchCancel(finger.at, finger.id);
        m_down.clear();
    }

    float chance() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random); }

private:
    struct Finger {
        int id;
        GEPoint at;
    };

    // Anywhere on the design area, and now and then a little outside it.
    GEPoint point()
    {
        std::uniform_real_distribution<float> x(-20.0f, 1156.0f);
        std::uniform_real_distribution<float> y(-20.0f, 660.0f);
        return GEPoint(x(m_random), y(m_random));
    }

    int nextId()
    {
        // Ids 1 to 4: the single taps use finger 0.
        for (int id = 1; id <= 4; id++) {
            bool taken = false;
            for (const Finger& finger : m_down)
                taken = taken || finger.id == id;
            if (!taken)
                return id;
        }
        return 4;
    }

    std::mt19937 m_random;
    std::vector<Finger> m_down;
};

TEST_F(EndToEndTest, TwentyThousandFramesOfRandomTouchesOverEveryScreen)
{
    launch();
    ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
    // The game seeds its generator from the clock at launch; seeded again here, the
    // run (variations, spawns, section choices) is the same on every try, like the touches.
    rzSeedRandom(20261214u);
    RandomFingers fingers(20261214);
    std::set<std::string> shown;
    const auto mainMenu = [] { return RZPScreenMainMenu::scene(); };
    const auto gameField = [] { return RZPScreenGameField::scene(); };

    constexpr int kFrames = 20000;
    constexpr int kSegment = 500;
    for (int index = 0; index < kFrames; index++) {
        // Each segment begins by steering towards one screen, so that all of them get their
        // share of random touches; the touches take the game anywhere from there.
        if (index % kSegment == 0) {
            fingers.cancelAll();
            switch ((index / kSegment) % 8) {
            case 0:
                ensure<RZPScreenMainMenu>(mainMenu);
                break;
            case 1:
                if (ensure<RZPScreenMainMenu>(mainMenu))
                    tap(kInfo);
                break;
            case 2:
                if (ensure<RZPScreenMainMenu>(mainMenu))
                    tap(kSound);
                break;
            case 3:
                if (ensure<RZPScreenMainMenu>(mainMenu))
                    tap(kPlay);
                break;
            case 4:
                if (ensure<RZPScreenGameField>(gameField))
                    tap(kPause);
                break;
            case 5:
                if (ensure<RZPScreenGameField>(gameField))
                    RZPInputController::shared()->killAllCharacters();
                break;
            case 6:
                ensure<RZPScreenEndScene>([] { return RZPScreenEndScene::scene(); });
                break;
            case 7:
                if (ensure<RZPScreenGameField>(gameField)) {
                    tap(kPause);
                    frame();
                    tap(GEPoint(618, 180));
                }
                break;
            }
        }
        fingers.step();
        // Now and then the game goes to the background and comes back.
        if (fingers.chance() < 0.001f) {
            fingers.cancelAll();
            application->applicationDidEnterBackground();
            clock.stepFrames(3);
            application->applicationWillEnterForeground();
        }
        frame();
        const std::set<std::string> now = screensShown();
        shown.insert(now.begin(), now.end());
    }
    fingers.cancelAll();

    EXPECT_EQ(shown, (std::set<std::string>{"main menu", "information", "coin shop", "game field", "pause",
                                            "game over", "end scene"}));
    // The game still plays: a run from the menu with a living character.
    ASSERT_NE(ensure<RZPScreenMainMenu>(mainMenu), nullptr);
    tap(kPlay);
    RZPScreenGameField* field = waitFor<RZPScreenGameField>(5);
    ASSERT_NE(field, nullptr);
    clock.stepFrames(30);
    EXPECT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    EXPECT_GT(RZPSettingsController::shared()->runDistance(), 0.0f);
}


// --- The interface under every screen shape -------------------------------------------------------

// The world box of the visible sprites (pictures, letters) of the node and its descendants; false
// when none. Other nodes only hold them: their own content sizes draw nothing.
bool drawnBox(GENode* node, GERect* box)
{
    if (!node->isVisible())
        return false;
    bool found = false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    const auto add = [&](const GERect& rect) {
        if (!found) {
            minX = rect.getMinX(), minY = rect.getMinY(), maxX = rect.getMaxX(), maxY = rect.getMaxY();
            found = true;
            return;
        }
        minX = std::min(minX, rect.getMinX());
        minY = std::min(minY, rect.getMinY());
        maxX = std::max(maxX, rect.getMaxX());
        maxY = std::max(maxY, rect.getMaxY());
    };
    const GESize size = node->getContentSize();
    auto* sprite = geDynamicCast<GESprite>(node);
    if (sprite && sprite->getDisplayedOpacity() > 0 && size.width > 0.0f && size.height > 0.0f) {
        const GEAffineTransform transform = node->nodeToWorldTransform();
        const GEPoint corners[] = {__GEPointApplyAffineTransform(GEPoint(0.0f, 0.0f), transform),
                                   __GEPointApplyAffineTransform(GEPoint(size.width, 0.0f), transform),
                                   __GEPointApplyAffineTransform(GEPoint(0.0f, size.height), transform),
                                   __GEPointApplyAffineTransform(GEPoint(size.width, size.height), transform)};
        for (const GEPoint& corner : corners)
            add(GERect(corner.x, corner.y, 0.0f, 0.0f));
    }
    if (GEArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); i++) {
            GERect child;
            if (drawnBox(static_cast<GENode*>(children->objectAtIndex(i)), &child))
                add(child);
        }
    }
    if (found)
        *box = GERect(minX, minY, maxX - minX, maxY - minY);
    return found;
}

std::string describe(const GERect& rect)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f) to (%.1f, %.1f)", rect.getMinX(), rect.getMinY(), rect.getMaxX(),
                  rect.getMaxY());
    return text;
}

// How the buttons, labels and images the screen made from its model lie in the visible rectangle.
struct Layout {
    // A description of each element that neither lies inside it nor covers it whole.
    std::vector<std::string> misplaced;
    // An element covers it whole (an overlay's dimmer).
    bool backdrop = false;
};

// One element of a screen as drawn: what it is, its box, whether it takes taps.
struct Drawn {
    std::string name;
    GERect box;
    bool tappable = false;
    bool label = false;
    // The character selector whose part it is (its buttons lie in its own touch area).
    std::string owner;
    // The model's z depth.
    int z = 0;
};

bool intersect(const GERect& a, const GERect& b)
{
    constexpr float kTouching = 1.0f;
    return a.getMinX() < b.getMaxX() - kTouching && b.getMinX() < a.getMaxX() - kTouching &&
           a.getMinY() < b.getMaxY() - kTouching && b.getMinY() < a.getMaxY() - kTouching;
}

bool holds(const GERect& outer, const GERect& inner)
{
    constexpr float kTolerance = 1.0f;
    return inner.getMinX() >= outer.getMinX() - kTolerance && inner.getMaxX() <= outer.getMaxX() + kTolerance &&
           inner.getMinY() >= outer.getMinY() - kTolerance && inner.getMaxY() <= outer.getMaxY() + kTolerance;
}

// The elements the screen made from its model, as drawn. The character selector takes taps within
// 100 points times its scale around its centre, and its unlock buttons are buttons of their own.
std::vector<Drawn> drawnElements(RZPScreen* screen)
{
    std::vector<Drawn> drawn;
    for (const auto& [model, node] : screen->nodeMap()) {
        const bool button = model->isKindOf("RZModelObjectButton") || model->isKindOf("RZModelObjectButtonPowerup") ||
                            model->isKindOf("RZModelObjectButtonPurchase") ||
                            model->isKindOf("RZModelObjectButtonFacebook");
        const bool label = model->isKindOf("RZModelObjectLabel");
        if (model->isKindOf("RZModelObjectCharacterSelector")) {
            const GEPoint scale = static_cast<RZModelObject*>(model)->scale(0.0f);
            const GEPoint centre = node->convertToWorldSpace(GEPoint(0.0f, 0.0f));
            const float w = std::fabs(100.0f * scale.x), h = std::fabs(100.0f * scale.y);
            const std::string owner = model->name().m_sString;
            drawn.push_back({owner + " (its touch area)", GERect(centre.x - w / 2, centre.y - h / 2, w, h), true, false,
                             owner, 0});
            if (GEArray* children = node->getChildren()) {
                for (unsigned int i = 0; i < children->count(); i++) {
                    auto* child = static_cast<GENode*>(children->objectAtIndex(i));
                    GERect box;
                    if (!drawnBox(child, &box))
                        continue;
                    if (auto* text = geDynamicCast<GELabelBMFont>(child))
                        drawn.push_back({owner + "'s label \"" + text->getString() + "\"", box, false, true, owner, 0});
                    else if (geDynamicCast<GEMenu>(child))
                        drawn.push_back({owner + "'s button", box, true, false, owner, 0});
                }
            }
            continue;
        }
        GERect box;
        if ((!button && !label && !model->isKindOf("RZModelObjectImage")) || !drawnBox(node, &box))
            continue;
        auto* object = dynamic_cast<RZModelObject*>(model);
        drawn.push_back({model->name().m_sString, box, button, label, std::string(), object ? object->zDepth() : 0});
    }
    return drawn;
}

// The overlaps of the elements: two that take taps; text over anything but its backdrop; two
// pictures that overlap here but not in the screen's own 1136 x 640 layout (`designed`, by name).
std::vector<std::string> overlaps(const std::vector<Drawn>& drawn, const std::map<std::string, GERect>& designed)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < drawn.size(); i++) {
        for (size_t j = i + 1; j < drawn.size(); j++) {
            const Drawn& a = drawn[i];
            const Drawn& b = drawn[j];
            if (!intersect(a.box, b.box))
                continue;
            const std::string pair = a.name + " at " + describe(a.box) + " and " + b.name + " at " + describe(b.box);
            if (a.tappable && b.tappable) {
                if (a.owner.empty() || a.owner != b.owner)
                    found.push_back(pair + " both take taps");
            } else if (a.label || b.label) {
                const Drawn& text = a.label ? a : b;
                const Drawn& other = a.label ? b : a;
                // A text wholly on a picture drawn over the other (a title on its ribbon, which
                // hangs over the panel's edge) does not cover it.
                const bool onBackdrop = std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& backdrop) {
                    return !backdrop.label && &backdrop != &other && backdrop.z > other.z && holds(backdrop.box, text.box);
                });
                if (other.label || (!holds(other.box, text.box) && !onBackdrop))
                    found.push_back(pair + ": the text covers the other");
            } else if (!holds(a.box, b.box) && !holds(b.box, a.box)) {
                const auto da = designed.find(a.name), db = designed.find(b.name);
                if (da != designed.end() && db != designed.end() && intersect(da->second, db->second) &&
                    !holds(da->second, db->second) && !holds(db->second, da->second))
                    continue;
                found.push_back(pair + " overlap, which they do not in the 1136 x 640 layout");
            }
        }
    }
    return found;
}

Layout layoutIn(RZPScreen* screen, const GERect& visible)
{
    constexpr float kTolerance = 1.0f;
    Layout layout;
    for (const auto& [model, node] : screen->nodeMap()) {
        const bool element = model->isKindOf("RZModelObjectButton") || model->isKindOf("RZModelObjectButtonPowerup") ||
                             model->isKindOf("RZModelObjectButtonPurchase") ||
                             model->isKindOf("RZModelObjectButtonFacebook") || model->isKindOf("RZModelObjectImage") ||
                             model->isKindOf("RZModelObjectLabel");
        GERect box;
        if (!element || !drawnBox(node, &box))
            continue;
        const bool inside = box.getMinX() >= visible.getMinX() - kTolerance &&
                            box.getMaxX() <= visible.getMaxX() + kTolerance &&
                            box.getMinY() >= visible.getMinY() - kTolerance && box.getMaxY() <= visible.getMaxY() + kTolerance;
        const bool covers = box.getMinX() <= visible.getMinX() + kTolerance &&
                            box.getMaxX() >= visible.getMaxX() - kTolerance &&
                            box.getMinY() <= visible.getMinY() + kTolerance && box.getMaxY() >= visible.getMaxY() - kTolerance;
        layout.backdrop = layout.backdrop || covers;
        if (!inside && !covers)
            layout.misplaced.push_back(model->name().m_sString + " at " + describe(box));
    }
    return layout;
}

// The clear colour the layout checks draw with: no picture of the sample is this exact magenta, so
// a pixel of it is one that nothing painted.
constexpr std::array<unsigned char, 4> kUnpainted{255, 0, 255, 255};

int EndToEndTest::ownPolicy()
{
    return RZPAppDelegate::resolutionPolicyForScreenAdjustment(RZModelGeneralSettings::shared()->screenAdjustment());
}

void EndToEndTest::layOutUnder(int policy)
{
    engineView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, static_cast<ResolutionPolicy>(policy));
    engineView()->setClearColor(kUnpainted[0] / 255.0f, kUnpainted[1] / 255.0f, kUnpainted[2] / 255.0f, 1.0f);
}

// The pixels of the last drawn frame that nothing painted (the clear colour), by rows; empty when
// every pixel was painted.
std::string unpaintedRows(EAGLView& view)
{
    std::vector<unsigned char> rgba;
    if (!view.readPixels(rgba))
        return "the frame cannot be read";
    const int width = view.getWidth();
    const int height = view.getHeight();
    std::string found;
    int rows = 0;
    for (int y = 0; y < height; y++) {
        int first = -1, count = 0;
        for (int x = 0; x < width; x++) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            if (rgba[at] == kUnpainted[0] && rgba[at + 1] == kUnpainted[1] && rgba[at + 2] == kUnpainted[2]) {
                first = first < 0 ? x : first;
                count++;
            }
        }
        if (count == 0)
            continue;
        if (rows++ < 4)
            found += "row " + std::to_string(y) + ": " + std::to_string(count) + " pixels from column " +
                     std::to_string(first) + "; ";
    }
    if (rows > 4)
        found += std::to_string(rows) + " rows in all";
    return found;
}

// The stretches of the visible area's width (screen points) where no ground block of the world
// stands under the ground's top: where the world shows its hills down to the bottom. The sample's
// ground blocks are the units of the assets named "... ground".
std::string groundGaps(RZPScreenScene* screen, const GERect& visible)
{
    std::vector<GERect> ground;
    for (const auto& object : screen->camera()->objectList()) {
        auto* asset = dynamic_cast<RZPObjectAsset*>(object.get());
        RZModelObjectAsset* model = asset ? asset->model() : nullptr;
        RZModelAsset* kind = model ? model->asset() : nullptr;
        if (!kind || kind->name().m_sString.find(" ground") == std::string::npos)
            continue;
        // Its content rectangle is in the camera's space (its sprite may be drawn by the camera's
        // batch node).
        const GERect rect = asset->contentRect();
        const GEPoint low = screen->camera()->convertToWorldSpace(rect.origin);
        const GEPoint high = screen->camera()->convertToWorldSpace(GEPoint(rect.getMaxX(), rect.getMaxY()));
        ground.push_back(GERect(low.x, low.y, high.x - low.x, high.y - low.y));
    }
    std::string gaps;
    constexpr float kGroundLine = 60.0f;
    for (float x = visible.getMinX() + 2.0f; x < visible.getMaxX() - 1.0f; x += 16.0f) {
        const bool covered = std::any_of(ground.begin(), ground.end(), [&](const GERect& box) {
            return box.getMinX() <= x && x <= box.getMaxX() && box.getMinY() <= kGroundLine &&
                   kGroundLine <= box.getMaxY();
        });
        if (!covered)
            gaps += std::to_string(static_cast<int>(x)) + " ";
    }
    return gaps;
}

// The carousel of the menu with each of its characters selected in turn, as a player selects them
// (a tap on the right neighbour), once it has settled: every character it shows stands inside the
// visible area and under no button of the menu.
void expectCarouselInView(RZPScreenMainMenu* menu, const GERect& visible)
{
    RZPObjectCharacterSelector* selector = nullptr;
    RZModelObjectCharacterSelector* model = nullptr;
    for (const auto& [made, node] : menu->nodeMap()) {
        if (auto* found = geDynamicCast<RZPObjectCharacterSelector>(node)) {
            selector = found;
            model = geDynamicCast<RZModelObjectCharacterSelector>(made);
        }
    }
    ASSERT_NE(selector, nullptr);
    ASSERT_NE(model, nullptr);
    const size_t count = selector->icons().size();
    ASSERT_GT(count, 1u);
    std::vector<Drawn> buttons;
    for (const Drawn& element : drawnElements(menu))
        if (element.tappable && element.owner.empty())
            buttons.push_back(element);
    // A tap one spread right of the centre, in the window's points (the director shifts the
    // screen's points by its content offset).
    const GEPoint centre = selector->getParent()->convertToWorldSpace(selector->getPosition());
    const GEPoint neighbour = centre + GEPoint(model->spread(), 0.0f) + GEDirector::sharedDirector()->contentOffset();
    for (size_t selected = 0; selected < count; selected++) {
        SCOPED_TRACE("character " + std::to_string(selected + 1) + " selected");
        if (selected > 0)
            screentest::tap(neighbour);
        ASSERT_EQ(selector->selectedIndex(), static_cast<int32_t>(selected));
        for (int frame = 0; frame < 120; frame++)
            selector->update(1.0f / 60.0f);
        for (size_t i = 0; i < count; i++) {
            GERect icon;
            const CharacterSelectorAnimation& pair = selector->icons()[i];
            GENode* shown = pair.lockedIcon && pair.lockedIcon->isVisible() ? pair.lockedIcon : pair.regularIcon;
            if (!drawnBox(shown, &icon))
                continue;
            if (!holds(visible, icon))
                ADD_FAILURE() << "character " << i + 1 << " at " << describe(icon) << " lies outside the visible area";
            for (const Drawn& button : buttons)
                if (intersect(button.box, icon))
                    ADD_FAILURE() << "character " << i + 1 << " at " << describe(icon) << " lies under "
                                  << button.name << " at " << describe(button.box);
        }
    }
}

// The coin shop's rows of offers (purchase buttons at one height): the shown ones stand one slot
// apart, without an empty slot between them. True when some offer of a row is not shown.
bool expectOffersCloseUp(RZPScreen* shop)
{
    std::map<int, std::vector<float>> shownByRow;
    std::map<int, std::vector<float>> slotsByRow;
    for (const auto& [model, node] : shop->nodeMap()) {
        auto* offer = geDynamicCast<RZPObjectButtonPurchase>(node);
        auto* offerModel = geDynamicCast<RZModelObjectButton>(model);
        if (!offer || !offerModel)
            continue;
        const int row = static_cast<int>(std::lround(offerModel->position(0.0f).y));
        slotsByRow[row].push_back(offerModel->position(0.0f).x);
        if (offer->isVisible())
            shownByRow[row].push_back(offer->getParent()->convertToWorldSpace(offer->getPosition()).x);
    }
    bool short_ = false;
    for (auto& [row, slots] : slotsByRow) {
        std::vector<float>& shown = shownByRow[row];
        if (slots.size() < 2 || shown.size() < 2)
            continue;
        std::sort(slots.begin(), slots.end());
        std::sort(shown.begin(), shown.end());
        short_ = short_ || shown.size() < slots.size();
        const float step = (slots.back() - slots.front()) / static_cast<float>(slots.size() - 1);
        for (size_t i = 1; i < shown.size(); i++)
            EXPECT_NEAR(shown[i] - shown[i - 1], step, 1.0f)
                << "the offers of the row at y " << row << " stand at " << testing::PrintToString(shown)
                << ": an empty slot between them";
    }
    return short_;
}

// The controls of a run as drawn: its buttons and the ring of its joystick (the picture where the
// steering finger lands).
std::vector<Drawn> controlsOf(RZPScreen* field, const std::vector<Drawn>& drawn)
{
    std::vector<Drawn> controls;
    std::vector<GEPoint> sticks;
    for (const auto& [model, node] : field->nodeMap())
        if (geDynamicCast<RZPObjectButtonJoystick>(node))
            sticks.push_back(node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                               : node->getPosition());
    for (const Drawn& element : drawn) {
        const bool ring = !element.tappable && !element.label &&
                          std::any_of(sticks.begin(), sticks.end(), [&](const GEPoint& at) {
                              return element.box.containsPoint(at);
                          });
        if (element.tappable || ring)
            controls.push_back(element);
    }
    return controls;
}

TEST_F(EndToEndTest, EveryScreenFitsEveryScreenShapeUnderEveryPolicyTheSettingsCanPickWithNothingOverlapping)
{
    launch();
    ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
    ASSERT_NE(engineView(), nullptr);
    const int gamePolicy = ownPolicy();

    enum class Kind {
        // A device's screen: the engine's view laid out for it; the drawing is not looked at.
        screen,
        // A window of that size: the view resized to it (surface included) and its pixels read back.
        window,
        // A window a player may shape so, not a device's screen: under the game's own policy only.
        wideWindow,
    };
    struct Shape {
        const char* name;
        float width, height;
        Kind kind = Kind::screen;
    };
    // The layout as described comes first: the pictures' overlaps there are the author's. Then the
    // screens of the shapes the game supports, and windows of those shapes and wider ones.
    const Shape shapes[] = {{"1136 x 640", 1136.0f, 640.0f},
                            {"3:2", 960.0f, 640.0f},
                            {"4:3", 2048.0f, 1536.0f},
                            {"16:10", 1280.0f, 800.0f},
                            {"16:9", 1920.0f, 1080.0f},
                            {"19.5:9", 2532.0f, 1170.0f},
                            {"2.16:1", 2160.0f, 1000.0f},
                            {"3:2 window", 960.0f, 640.0f, Kind::window},
                            {"4:3 window", 1024.0f, 768.0f, Kind::window},
                            {"16:10 window", 1280.0f, 800.0f, Kind::window},
                            {"19.5:9 window", 1386.0f, 640.0f, Kind::window},
                            {"2.16:1 window", 1382.0f, 640.0f, Kind::window},
                            {"3:1 window", 1200.0f, 400.0f, Kind::wideWindow},
                            {"3.75:1 window", 1500.0f, 400.0f, Kind::wideWindow}};
    // Every policy the screen adjustment can pick.
    std::set<int> policies;
    for (int adjustment = 0; adjustment < 3; adjustment++)
        policies.insert(RZPAppDelegate::resolutionPolicyForScreenAdjustment(adjustment));
    ASSERT_EQ(policies, (std::set<int>{kPolicyCover, kPolicyFixedHeight, kPolicyFixedWidth}));

    // The screens, each put in charge of a fresh scene; an overlay stands alone in a plain one.
    struct Screen {
        const char* name;
        std::function<GEScene*()> make;
        // Dims what lies under it, over all of the visible area.
        bool overlay = false;
    };
    const auto overlay = [](RZPScreen* screen) {
        GEScene* scene = GEScene::create();
        if (screen->init())
            scene->addChild(screen);
        screen->release();
        return scene;
    };
    // The coin shop twice: its "50 COINS" offer shows on every second visit.
    const Screen screens[] = {
        {"loading", [] { return RZPScreenLoading::scene(); }},
        {"main menu", [] { return RZPScreenMainMenu::scene(); }},
        {"game field", [] { return RZPScreenGameField::scene(); }},
        {"end scene", [] { return RZPScreenEndScene::scene(); }},
        {"pause", [&] { return overlay(new RZPScreenPause()); }, true},
        {"game over", [&] { return overlay(new RZPScreenGameOver()); }, true},
        {"information", [&] { return overlay(new RZPScreenInfo()); }, true},
        {"coin shop", [&] { return overlay(new RZPScreenCoinShop()); }, true},
        {"coin shop, next visit", [&] { return overlay(new RZPScreenCoinShop()); }, true},
    };
    std::map<std::string, std::map<std::string, GERect>> designed;
    int shopRowsShort = 0;

    for (const Shape& shape : shapes) {
        if (shape.kind == Kind::screen)
            shapeAsScreen(shape.width, shape.height);
        else
            shapeAsWindow(shape.width, shape.height);
        for (int policy : policies) {
            if (shape.kind == Kind::wideWindow && policy != gamePolicy)
                continue;
            layOutUnder(policy);
            const GEPoint origin = director->getVisibleOrigin();
            const GESize size = director->getVisibleSize();
            const GERect visible(origin.x, origin.y, size.width, size.height);
            // Where the run's controls stand on this shape: the end scene follows a run at once, the
            // game-over and pause overlays come up over it.
            std::vector<Drawn> runControls;
            for (const Screen& screen : screens) {
                SCOPED_TRACE(std::string(screen.name) + " on " + shape.name + " under policy " + std::to_string(policy) +
                             ", visible " + describe(visible));
                GEScene* scene = screen.make();
                ASSERT_NE(scene, nullptr);
                director->replaceScene(scene);
                clock.stepFrames(3);
                ASSERT_NE(scene->getChildren(), nullptr);
                auto* shown = geDynamicCast<RZPScreen>(scene->getChildren()->objectAtIndex(0));
                ASSERT_NE(shown, nullptr);
                ASSERT_FALSE(shown->nodeMap().empty());
                // An element that comes in from outside (the menu's logo drops in) is judged
                // once the entrance has played.
                if (!layoutIn(shown, visible).misplaced.empty())
                    clock.stepFrames(90);
                const Layout layout = layoutIn(shown, visible);
                for (const std::string& element : layout.misplaced)
                    ADD_FAILURE() << element << " lies outside the visible area";
                EXPECT_EQ(layout.backdrop, screen.overlay) << "an overlay dims all that shows of the screen under it";

                std::vector<Drawn> drawn = drawnElements(shown);
                if (designed.count(screen.name) == 0) {
                    for (const Drawn& element : drawn)
                        designed[screen.name][element.name] = element.box;
                }
                for (const std::string& overlap : overlaps(drawn, designed[screen.name]))
                    ADD_FAILURE() << overlap;

                // In a window under the game's own policy, a screen with a world and the loading
                // screen leave nothing of it unpainted. (The sample's worlds are made for the
                // fixed-height policy: under the fixed-width one a window taller than the layout
                // shows more sky and earth than they have.)
                if (!screen.overlay && shape.kind != Kind::screen && policy == gamePolicy) {
                    EXPECT_EQ(unpaintedRows(*view), "") << "parts of the window are left unpainted";
                }
                if (auto* loading = geDynamicCast<RZPScreenLoading>(shown)) {
                    GERect splash;
                    ASSERT_TRUE(loading->splash() && drawnBox(loading->splash(), &splash));
                    EXPECT_TRUE(holds(splash, visible))
                        << "the launch picture at " << describe(splash) << " leaves bands beside it";
                }
                // The menu's and the end scene's worlds, and a run's at its start, stand on ground
                // from edge to edge.
                if (auto* world = geDynamicCast<RZPScreenScene>(shown)) {
                    EXPECT_EQ(groundGaps(world, visible), "") << "no ground under these points";
                }

                if (auto* menu = geDynamicCast<RZPScreenMainMenu>(shown))
                    expectCarouselInView(menu, visible);
                if (geDynamicCast<RZPScreenCoinShop>(shown))
                    shopRowsShort += expectOffersCloseUp(shown) ? 1 : 0;

                if (geDynamicCast<RZPScreenGameField>(shown)) {
                    runControls = controlsOf(shown, drawn);
                    // The character starts clear of the controls and everything else drawn over it.
                    RZPInputController::shared()->forEachCharacter([&](RZPObjectAssetCharacter* character) {
                        // Its picture may not show yet in the first frames: a square of 60 points
                        // (the sample's characters are larger) around its place stands for it.
                        GENode* parent = character->getParent();
                        const GEPoint at =
                            parent ? parent->convertToWorldSpace(character->getPosition()) : character->getPosition();
                        GERect body(at.x - 30.0f, at.y - 30.0f, 60.0f, 60.0f);
                        drawnBox(character, &body);
                        for (const Drawn& element : drawn)
                            if (intersect(element.box, body))
                                ADD_FAILURE() << "the character at " << describe(body) << " starts under "
                                              << element.name << " at " << describe(element.box);
                        return true;
                    });
                }
                // The end scene and the overlays come while a thumb may still be on a control of
                // the run: none of their buttons lies there.
                if (geDynamicCast<RZPScreenEndScene>(shown) || geDynamicCast<RZPScreenGameOver>(shown) ||
                    geDynamicCast<RZPScreenPause>(shown)) {
                    ASSERT_FALSE(runControls.empty());
                    for (const Drawn& button : drawn)
                        for (const Drawn& control : runControls)
                            if (button.tappable && intersect(button.box, control.box))
                                ADD_FAILURE() << button.name << " at " << describe(button.box)
                                              << " lies where the run's " << control.name << " was, at "
                                              << describe(control.box);
                }
            }
        }
    }
    // Both visits of the shop were seen, the one that leaves its third offer out included.
    EXPECT_GT(shopRowsShort, 0);
}

// The screens with a world, on show in a 3:2 window under the game's own policy, each in its own
// time (a run well under way), and the window resized to 3:1 and 3.75:1 shapes: they are laid out
// for the new shape at once and leave nothing of it unpainted.
TEST_F(EndToEndTest, ScreensOnShowInAWindowResizedToAWideShapeLeaveNothingUnpainted)
{
    launch();
    ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
    ASSERT_NE(engineView(), nullptr);
    struct Screen {
        const char* name;
        std::function<GEScene*()> make;
        int frames;
    };
    const Screen screens[] = {
        {"main menu", [] { return RZPScreenMainMenu::scene(); }, 60},
        {"game field", [] { return RZPScreenGameField::scene(); }, 240},
        {"end scene", [] { return RZPScreenEndScene::scene(); }, 60},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        shapeAsWindow(960.0f, 640.0f);
        layOutUnder(ownPolicy());
        director->replaceScene(screen.make());
        clock.stepFrames(screen.frames);
        ASSERT_EQ(unpaintedRows(*view), "");
        for (const GESize& wide : {GESize(1500.0f, 400.0f), GESize(1200.0f, 400.0f)}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(wide.width)) + " x " +
                         std::to_string(static_cast<int>(wide.height)));
            shapeAsWindow(wide.width, wide.height);
            ASSERT_FLOAT_EQ(engineView()->getFrameSize().width, wide.width);
            // The resize laid the design area out again, with the director's own clear colour.
            layOutUnder(ownPolicy());
            clock.stepFrames(3);
            EXPECT_EQ(unpaintedRows(*view), "") << "parts of the resized window are left unpainted";
        }
    }
}

// --- Damaged copies of the game ---------------------------------------------------------------------

// Edits of a data file's text. Values cycle through the list, one per occurrence.
using Values = std::vector<std::string>;

// The value of every attribute named `key` (the "value" string of its sub-dictionary).
std::string setAttribute(std::string text, const std::string& key, const Values& values)
{
    const std::string tag = "<key>" + key + "</key>";
    size_t n = 0;
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        const size_t value = text.find("<key>value</key>", at);
        const size_t close = text.find("</dict>", at);
        if (value == std::string::npos || value > close)
            continue;
        const size_t begin = text.find("<string>", value) + 8;
        const size_t end = text.find("</string>", begin);
        text.replace(begin, end - begin, values[n++ % values.size()]);
    }
    return text;
}

// The plain string stored under every `key` of the entries (no sub-dictionary).
std::string setPlain(std::string text, const std::string& key, const Values& values)
{
    const std::string tag = "<key>" + key + "</key>";
    size_t n = 0;
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        const size_t begin = text.find("<string>", at) + 8;
        const size_t end = text.find("</string>", begin);
        text.replace(begin, end - begin, values[n++ % values.size()]);
    }
    return text;
}

// Every point "{x,y}" of the collision shapes: scaled by the factor, or replaced by the text.
std::string setShapePoints(const std::string& text, const std::string& replacement, double factor = 1.0)
{
    static const std::regex point(R"(<string>\{(-?[0-9.]+),(-?[0-9.]+)\}</string>)");
    std::string result;
    size_t copied = 0;
    for (size_t at = text.find("<key>points</key>"); at != std::string::npos; at = text.find("<key>points</key>", at + 1)) {
        const size_t end = text.find("</array>", at);
        result += text.substr(copied, at - copied);
        const std::string points = text.substr(at, end - at);
        std::string edited;
        auto from = points.cbegin();
        for (std::sregex_iterator it(points.begin(), points.end(), point), last; it != last; ++it) {
            edited.append(from, (*it)[0].first);
            std::ostringstream value;
            if (replacement.empty())
                value << "{" << std::stod((*it)[1]) * factor << "," << std::stod((*it)[2]) * factor << "}";
            else
                value << replacement;
            edited += "<string>" + value.str() + "</string>";
            from = (*it)[0].second;
        }
        edited.append(from, points.cend());
        result += edited;
        copied = end;
    }
    return result + text.substr(copied);
}

// Every array stored under `key` emptied.
std::string emptyArrays(std::string text, const std::string& key)
{
    const std::string tag = "<key>" + key + "</key>";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        const size_t begin = text.find("<array>", at);
        const size_t end = text.find("</array>", begin);
        if (begin == std::string::npos || end == std::string::npos)
            break;
        text.replace(begin, end + 8 - begin, "<array>\n</array>");
    }
    return text;
}

struct Damage {
    const char* name;
    // Data file (below data/, without ".0.attributes.xml" or with its own suffix) and its edit.
    std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> edits;
    // A text the log must hold once the damaged game has loaded and played.
    std::string logged;
    // The progress store's selected character before the launch (-1: none).
    int selectedCharacter = -1;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

std::string attributes(const std::string& className)
{
    return className + ".0.attributes.xml";
}

std::string connections(const std::string& className)
{
    return className + ".0.connections.xml";
}

std::vector<Damage> damages()
{
    const auto shapes = [](const std::string& replacement, double factor) {
        return [=](const std::string& text) { return setShapePoints(text, replacement, factor); };
    };
    const auto attribute = [](const std::string& key, const Values& values) {
        return [=](const std::string& text) { return setAttribute(text, key, values); };
    };
    const auto plain = [](const std::string& key, const Values& values) {
        return [=](const std::string& text) { return setPlain(text, key, values); };
    };
    const auto empty = [](const std::string& key) { return [=](const std::string& text) { return emptyArrays(text, key); }; };
    const std::string kShapeRefused = "refused: the physics cannot take it";
    const std::string kWidthSkipped = "] level section 451 skipped: width";
    const std::vector<std::string> shaped = {"RZModelAssetObstacle", "RZModelAssetCharacter", "RZModelAssetPowerup"};
    const auto everyShape = [&](const std::function<std::string(const std::string&)>& edit) {
        std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> edits;
        for (const std::string& name : shaped)
            edits.emplace_back(attributes(name), edit);
        return edits;
    };
    return {
        {"shapes 1e30 times their size", everyShape(shapes("", 1e30)), kShapeRefused},
        {"shapes flipped and -1e30 times their size", everyShape(shapes("", -1e30)), kShapeRefused},
        {"shapes of size zero (zero radii, collapsed polygons)", everyShape(shapes("", 0.0)), kShapeRefused},
        {"shapes of nan points", everyShape(shapes("{nan,nan}", 1.0)), kShapeRefused},
        {"units placed at 1e30 and scaled by nan or 1e30",
         {{attributes("RZModelObjectAssetUnit"), attribute("Position", {"{1e30,-1e30}", "{-1e30,1e30}", "{12.000,80.000}"})},
          {attributes("RZModelObjectAssetUnit"), attribute("Scale", {"{nan,nan}", "{1e30,1e30}", "{0.000,0.000}"})}},
         "has no usable placement: no body"},
        {"nan and zero speeds",
         {{attributes("RZModelGeneralSettings"), plain("gameSpeedMin", {"nan"})},
          {attributes("RZModelGeneralSettings"), plain("gameSpeedMax", {"0.000000"})},
          {attributes("RZModelGeneralSettings"), plain("gameSpeedIncrease", {"nan"})},
          {attributes("RZModelObjectAssetUnit"), attribute("Linear Velocity", {"{nan,nan}", "{0.000,0.000}"})},
          {attributes("RZModelObjectAssetUnit"), attribute("Angular Velocity", {"nan", "0"})},
          {attributes("RZModelObjectAssetTrail"), attribute("Speed", {"nan", "0"})},
          {attributes("RZModelObjectAssetFlag"), attribute("Speed", {"nan", "0"})},
          {attributes("RZModelAnimation"), plain("animationSpeed", {"nan", "0.000000"})},
          {attributes("RZModelAnimation"), plain("duration", {"0.000000", "nan"})}},
         "gameSpeedMin nan is not a finite number: 0 used"},
        {"absurd speeds",
         {{attributes("RZModelGeneralSettings"), plain("gameSpeedMin", {"1e30"})},
          {attributes("RZModelGeneralSettings"), plain("gameSpeedMax", {"1e30"})},
          {attributes("RZModelObjectAssetUnit"), attribute("Linear Velocity", {"{1e30,-1e30}", "{-1e30,1e30}"})},
          {attributes("RZModelObjectAssetUnit"), attribute("Angular Velocity", {"1e30", "-1e30"})},
          {attributes("RZModelAnimation"), plain("animationSpeed", {"1e30", "-1e30"})}},
         "gameSpeedMin 1e30 is outside [-1000, 1000]: 1000 used"},
        {"lights, trails and flags of zero, nan and absurd sizes",
         {{attributes("RZModelObjectAssetLight"), attribute("Radius", {"0", "nan", "1e30"})},
          {attributes("RZModelObjectAssetTrail"), attribute("Length", {"nan", "0", "-1e30"})},
          {attributes("RZModelObjectAssetTrail"), attribute("Start Width", {"1e30", "nan", "0"})},
          {attributes("RZModelObjectAssetFlag"), attribute("Wave Length", {"nan", "1e30", "0", "-1e30"})},
          {attributes("RZModelObjectAssetFlag"), attribute("Length", {"1e30", "nan", "0"})}},
         "Radius nan is not a finite number: 25 used"},
        {"references to models of the wrong kind",
         // 100 is a sound, 200 a screen, 4000 an animation.
         {{connections("RZModelObjectAssetUnit"), attribute("Asset", {"100", "200", "4000"})},
          {connections("RZModelAssetCharacter"), attribute("Default Animation", {"100", "200"})},
          {connections("RZModelObjectAssetPowerup"), attribute("Asset", {"320", "100"})}},
         "Asset 100 is a RZModelSound, not an asset: no reference"},
        {"animations without frames", {{connections("RZModelAnimation"), empty("children")}},
         "children empty, the animation has no frames: nothing drawn"},
        {"level sections without children", {{connections("RZModelLevelSection"), empty("children")}}, "has no objects"},
        {"level sections of width 0", {{attributes("RZModelLevelSection"), attribute("Width", {"0.000000"})}}, kWidthSkipped},
        {"level sections of width nan and -1e30",
         {{attributes("RZModelLevelSection"), attribute("Width", {"nan", "-1e30", "1e30"})}}, kWidthSkipped},
        {"an unknown selected character", {}, "selected character 999 unknown", 999},
    };
}

class DamagedGameTest : public EndToEndTest, public testing::WithParamInterface<Damage> {};

// Launched headless on the manual clock, through loading into a run that is played for a few
// hundred frames of random touches, and again after a game over: nothing crashes, hangs, trips a
// Box2D assertion or a sanitizer, and the damage is said in the log.
TEST_P(DamagedGameTest, LoadsAndPlaysWithRandomTouches)
{
    const Damage& damage = GetParam();
    const std::filesystem::path copy = root.path() / "game";
    std::filesystem::copy(kGame, copy, std::filesystem::copy_options::recursive);
    for (const auto& [file, edit] : damage.edits) {
        const std::string path = (copy / "data" / file).string();
        const std::string before = testsupport::readFile(path);
        const std::string after = edit(before);
        ASSERT_NE(after, before) << file << " was not changed";
        root.write("game/data/" + file, after);
    }
    host::setResourceRoot(copy.string());
    GEFileUtils::purgeFileUtils();
    if (damage.selectedCharacter >= 0) {
        GEUserDefault::sharedUserDefault()->setIntegerForKey("RZP_selectedCharacter", damage.selectedCharacter);
        GEUserDefault::sharedUserDefault()->flush();
    }

    testsupport::LogCapture log;
    launch();
    ASSERT_NE(waitFor<RZPScreenMainMenu>(1200), nullptr);
    RandomFingers fingers(7);
    for (int i = 0; i < 60; i++) {
        fingers.step();
        frame();
    }
    fingers.cancelAll();
    ASSERT_NE(ensure<RZPScreenGameField>([] { return RZPScreenGameField::scene(); }), nullptr);
    for (int i = 0; i < 240; i++) {
        fingers.step();
        frame();
    }
    fingers.cancelAll();
    if (auto* field = inCharge<RZPScreenGameField>()) {
        if (RZPInputController::existing())
            RZPInputController::shared()->killAllCharacters();
        for (int i = 0; i < 90; i++) {
            fingers.step();
            frame();
        }
        fingers.cancelAll();
        field = inCharge<RZPScreenGameField>();
        if (field && field->isGameOver()) {
            tap(kRetry);
            clock.stepFrames(60);
        }
    }
    EXPECT_NE(RZPScreen::getRunningScreen(), nullptr);
    ASSERT_FALSE(damage.logged.empty());
    EXPECT_NE(log.all().find(damage.logged), std::string::npos) << damage.name << ": the damage was not logged";
}

INSTANTIATE_TEST_SUITE_P(SampleGame, DamagedGameTest, testing::ValuesIn(damages()),
                         [](const testing::TestParamInfo<Damage>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; c++)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
