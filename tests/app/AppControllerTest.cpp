// The application shell driving the sample game, headless on the manual clock, the way the quorvel
// program runs it: the launch sequence, the cross-promotion after loading, the life cycle saving
// and restoring the progress, and the orientation answers.
#include "app/AppController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/EngineRunLoop.h"
#include "app/ads/AdSimulationSettings.h"
#include "app/ads/simulation/SimulatedMediationClient.h"
#include "app/services/PlatformServices.h"
#include "app/ui/OverlayLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/EAGLView.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreen.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/services/RZAdController.h"
#include "game/services/RZServices.h"
#include "host/net/Reachability.h"
#include "host/services/AlertPresenter.h"
#include "host/services/UrlOpener.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "host/storage/UserDefaultsStore.h"
#include "host/system/DeviceInfo.h"
#include "host/system/MainThreadQueue.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kGame = QUORVEL_SAMPLE_GAME_DIR;

// The game's application, noting what the shell had loaded when it was started.
class ObservedGame : public RZPAppDelegate {
public:
    bool applicationDidFinishLaunching() override
    {
        RZModelController* models = RZModelController::shared();
        for (const char* name : {"RZModelGeneralSettings", "RZModelFont", "RZModelScreen", "RZModelObjectLabel"}) {
            ge::GEArray* array = models->getModelArray(name);
            loadedAtStart.push_back(array ? array->count() : 0);
        }
        return RZPAppDelegate::applicationDidFinishLaunching();
    }
    std::vector<unsigned int> loadedAtStart;
};

class AppControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
        // The build generates the sample game before it builds this program.
        ASSERT_TRUE(std::filesystem::exists(kGame + "/data/RZModelGeneralSettings.0.attributes.xml"))
            << "the build generated no sample game in " << kGame;
        setenv("LP_NUM_THREADS", "2", 0);
        host::MainThreadQueue::shared().clear();
        host::setResourceRoot(kGame);
        documents = data.str() + "/documents";
        std::filesystem::create_directories(documents);
        host::setDocumentsFolder(documents);
        ge::GEFileUtils::purgeFileUtils();
        ge::GEUserDefault::purgeSharedUserDefault();
        host::UserDefaultsStore::resetStandard();
        RZModelController::shared()->clean();
        RZPSettingsController::resetShared();
        // No network: the cross-promotion finds nothing to show.
        app::RootViewController::setInterstitielEnvironmentFactory([this] {
            app::promo::InterstitielEnvironment environment;
            environment.reachability = std::make_shared<host::FixedReachability>(host::NetworkStatus::notReachable);
            environment.store = std::make_shared<host::UserDefaultsStore>(data.str() + "/promo.plist");
            environment.opener = std::make_shared<host::RecordingUrlOpener>();
            environment.serverUrl = "http://127.0.0.1:9";
            environment.resourceFolder = kGame;
            return environment;
        });
        app::services::PlatformServicesEnvironment environment;
        environment.opener = std::make_shared<host::RecordingUrlOpener>();
        environment.alerts = std::make_shared<host::ScriptedAlertPresenter>();
        environment.leaderboardFile = documents + "/leaderboards.plist";
        environment.playerName = "Tester";
        services = std::make_unique<app::services::PlatformServices>(&controller, environment);
        RZServices::setPlatform(services.get());
        options.headless = true;
        options.willTerminate = [] {
            ge::experimental::AudioEngine::end();
            ge::MusicFacade::end();
        };
    }

    void TearDown() override
    {
        RZServices::setPlatform(nullptr);
        RZServices::purgeShared();
        RZAdController::purgeShared();
        RZPInputController::destroy();
        RZPSettingsController::resetShared();
        app::RootViewController::setInterstitielEnvironmentFactory(nullptr);
        ge::GEPoolManager::sharedPoolManager()->pop();
        RZModelController* models = RZModelController::shared();
        models->clean();
        models->releaseLoadedModels();
        ge::EAGLView::setSurfaceOptions(host::GLSurfaceOptions());
        ge::GEUserDefault::purgeSharedUserDefault();
        ge::GEFileUtils::purgeFileUtils();
        host::UserDefaultsStore::resetStandard();
        host::setDocumentsFolder("");
        host::setResourceRoot("");
    }

    // Runs the program's road; step is called before each frame with the frames run so far.
    int run(long frames, std::function<void(ge::EAGLView&, long)> step = {})
    {
        options.frames = frames;
        options.beforeFrame = std::move(step);
        return app::applicationMain(options, controller);
    }

    // What the settings store file holds now.
    host::UserDefaultsStore savedStore() const { return host::UserDefaultsStore(documents + "/UserDefaults.plist"); }

    testsupport::TempDir data;
    std::string documents;
    ObservedGame game;
    app::AppController controller;
    std::unique_ptr<app::services::PlatformServices> services;
    app::RunOptions options;
};

bool animationRunning()
{
    auto* director = dynamic_cast<ge::GEDisplayLinkDirector*>(ge::GEDirector::sharedDirector());
    return director && director->isAnimationRunning();
}

// The frames the sample game needs to load and show its main menu, with room to spare.
constexpr long kLoadingFrames = 1500;

// Steps 1 to 10 in order: the saved progress, the five early files (the engine application starts
// with them loaded), the window with the GL view and the root view controller, the driver's
// identity, the engine application, then the controller cleaned so the loading screen loads
// everything again from the start.
TEST_F(AppControllerTest, TheLaunchLoadsTheEarlyFilesMakesTheViewStartsTheGameAndCleansUp)
{
    testsupport::LogCapture log;
    std::vector<unsigned int> screensAfterLaunch;
    bool interstitialBeforeLoading = true;
    EXPECT_EQ(run(2,
                  [&](ge::EAGLView&, long framesRun) {
                      if (framesRun != 0)
                          return;
                      ge::GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen");
                      screensAfterLaunch.push_back(screens ? screens->count() : 0);
                      interstitialBeforeLoading = controller.viewController()->interstitiel() != nullptr;
                  }),
              0);

    // General settings (the one of the file, beside none of the defaults: clean dropped it),
    // fonts, screens and labels were there when the game started.
    ASSERT_EQ(game.loadedAtStart.size(), 4u);
    for (unsigned int count : game.loadedAtStart)
        EXPECT_GT(count, 0u);
    EXPECT_EQ(screensAfterLaunch, std::vector<unsigned int>{0});
    EXPECT_FALSE(interstitialBeforeLoading);

    const std::string out = log.out();
    std::vector<size_t> positions;
    for (const auto& file : app::AppController::earlyDataFiles())
        positions.push_back(out.find(std::string("for class from file: ") + file.path));
    for (const char* line : {"GL_VENDOR:     ", "GL_RENDERER:   ", "GL_VERSION:    ",
                             "[RZPAppDelegate] game loading: start"})
        positions.push_back(out.find(line));
    for (size_t i = 0; i < positions.size(); i++) {
        SCOPED_TRACE(i);
        ASSERT_NE(positions[i], std::string::npos) << out.substr(0, 2000);
        if (i > 0)
            EXPECT_LT(positions[i - 1], positions[i]);
    }

    app::Window* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rootViewController(), controller.viewController());
    EXPECT_TRUE(window->isKeyWindow());
    ASSERT_NE(controller.viewController()->view(), nullptr);
    EXPECT_EQ(window->shownView(), controller.viewController()->view());
    EXPECT_TRUE(controller.viewController()->wantsFullScreenLayout());
    // The view of the launch: RGBA8 colour, 16-bit depth, preserved back buffer, no multisampling.
    ge::EAGLView* view = controller.viewController()->view();
    EXPECT_STREQ(view->pixelFormat().c_str(), ge::kEAGLColorFormatRGBA8);
    EXPECT_EQ(view->depthFormat(), ge::kGLDepthComponent16);
    EXPECT_TRUE(view->preserveBackbuffer());
    EXPECT_FALSE(view->multiSampling());
    // A landscape game on a phone: a landscape window.
    EXPECT_GT(window->frame().size.width, window->frame().size.height);
}

// The cross-promotion is made once loading is complete, over the GL view with the root view
// controller as its delegate; it announces itself hidden over a game field and stays over a menu.
// With the remove-ads switch saved, none is made.
class AppControllerAdsTest : public AppControllerTest, public testing::WithParamInterface<bool> {};

TEST_P(AppControllerAdsTest, TheInterstitialComesAfterLoadingUnlessAdsAreRemoved)
{
    const bool removeAds = GetParam();
    {
        host::UserDefaultsStore store(documents + "/UserDefaults.plist");
        store.setBool("RZP_removeAds", removeAds);
        ASSERT_TRUE(store.synchronize());
    }
    testsupport::LogCapture log;
    bool madeBeforeMenu = false;
    bool menuShown = false;
    bool made = false;
    bool fieldShown = false;
    std::vector<bool> hiddenAfterAnnouncing;
    auto quit = [](ge::EAGLView& view) {
        if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
            events->post(host::HostEvent::make(host::HostEvent::Type::quit));
    };
    EXPECT_EQ(run(kLoadingFrames,
                  [&](ge::EAGLView& view, long) {
                      app::RootViewController* root = controller.viewController();
                      app::promo::Interstitiel* interstitiel = root->interstitiel();
                      if (!menuShown) {
                          if (!RZPScreenMainMenu::shared()) {
                              madeBeforeMenu = madeBeforeMenu || interstitiel;
                              return;
                          }
                          menuShown = true;
                          made = interstitiel != nullptr;
                          if (!interstitiel) {
                              quit(view);
                              return;
                          }
                          EXPECT_EQ(interstitiel->delegate(), root);
                          EXPECT_EQ(interstitiel->superview(), &root->overlay()->rootView());
                          // Over the menu it stays.
                          root->interstitielDidLoad(interstitiel);
                          hiddenAfterAnnouncing.push_back(interstitiel->isHidden());
                          ge::GEDirector::sharedDirector()->replaceScene(RZPScreenGameField::scene());
                          return;
                      }
                      if (fieldShown || !RZPScreenGameField::shared())
                          return;
                      // Over a running game it hides.
                      fieldShown = true;
                      root->interstitielDidLoad(interstitiel);
                      hiddenAfterAnnouncing.push_back(interstitiel->isHidden());
                      quit(view);
                  }),
              0);
    EXPECT_TRUE(menuShown);
    EXPECT_FALSE(madeBeforeMenu);
    EXPECT_NE(log.out().find("loading complete"), std::string::npos);
    EXPECT_EQ(made, !removeAds);
    if (removeAds)
        return;
    EXPECT_TRUE(fieldShown);
    EXPECT_EQ(hiddenAfterAnnouncing, (std::vector<bool>{false, true}));
    EXPECT_NE(log.err().find("dorvalen interstitielDidLoad"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(RemoveAds, AppControllerAdsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Removed" : "Shown"; });

// The atlas textures are decoded on a worker while the data files load and made one per frame of
// the loading screen, so the frame that ends the loading does not decode and upload them all:
// every atlas texture exists before the frame that builds the main menu, and the menu's frames
// use those textures.
TEST_F(AppControllerTest, TheAtlasTexturesAreMadeDuringLoadingBeforeItsLastStep)
{
    long texturesFrame = -1;
    long menuFrame = -1;
    std::vector<ge::GETexture2D*> textures;
    std::vector<std::string> texturePaths;
    bool sameTextures = true;
    EXPECT_EQ(run(kLoadingFrames,
                  [&](ge::EAGLView& view, long framesRun) {
                      if (menuFrame >= 0)
                          return;
                      ge::GEArray* atlases = RZModelController::shared()->getModelArray("RZModelAtlas");
                      if (texturesFrame < 0 && atlases && atlases->count() > 0) {
                          std::vector<std::string> paths;
                          for (unsigned int i = 0; i < atlases->count(); i++)
                              paths.push_back("data/atlases/atlas_ID" +
                                              std::to_string(static_cast<RZModel*>(atlases->objectAtIndex(i))->id()) +
                                              ".png");
                          bool all = true;
                          for (const std::string& path : paths)
                              all = all && ge::GETextureCache::sharedTextureCache()->textureForKey(path.c_str());
                          if (all) {
                              texturesFrame = framesRun;
                              texturePaths = paths;
                              for (const std::string& path : paths)
                                  textures.push_back(ge::GETextureCache::sharedTextureCache()->textureForKey(path.c_str()));
                          }
                      }
                      if (!RZPScreenMainMenu::shared())
                          return;
                      menuFrame = framesRun;
                      for (size_t i = 0; i < textures.size(); i++)
                          sameTextures = sameTextures &&
                                         ge::GETextureCache::sharedTextureCache()->textureForKey(texturePaths[i].c_str()) ==
                                             textures[i];
                      if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
                          events->post(host::HostEvent::make(host::HostEvent::Type::quit));
                  }),
              0);
    ASSERT_GE(menuFrame, 0);
    ASSERT_GE(texturesFrame, 0) << "no atlas texture before the main menu was built";
    EXPECT_LT(texturesFrame, menuFrame);
    // The textures made ahead are the ones the menu's atlases use (nothing made them again).
    EXPECT_FALSE(textures.empty());
    EXPECT_TRUE(sameTextures);
}

// Hiding the window sends the game to the background, which saves the progress to the settings
// store; showing it again loads the progress and restarts the animation; closing the window saves
// the same way before the run ends.
TEST_F(AppControllerTest, BackgroundSavesForegroundRestoresAndQuitSavesLikeBackground)
{
    using Type = host::HostEvent::Type;
    long menuFrame = -1;
    long lastFrame = -1;
    std::vector<int> savedCoins;
    std::vector<int> coinsAfterForeground;
    std::vector<bool> animating;
    auto post = [](ge::EAGLView& view, Type type) {
        if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
            events->post(host::HostEvent::make(type));
    };
    auto storedCoins = [&] {
        std::optional<int> coins = savedStore().integerForKey("RZP_Coins");
        return coins ? *coins : -1;
    };
    EXPECT_EQ(run(kLoadingFrames,
                  [&](ge::EAGLView& view, long framesRun) {
                      lastFrame = framesRun;
                      if (menuFrame < 0) {
                          if (RZPScreenMainMenu::shared())
                              menuFrame = framesRun;
                          return;
                      }
                      RZPSettingsController* progress = RZPSettingsController::shared();
                      const long step = framesRun - menuFrame;
                      if (step == 5) {
                          progress->coins = 77;
                          post(view, Type::minimised);
                      } else if (step == 6) {
                          savedCoins.push_back(storedCoins());
                          animating.push_back(animationRunning());
                          // Changed while away: coming back loads what was saved.
                          progress->coins = 5;
                          post(view, Type::restored);
                      } else if (step == 7) {
                          coinsAfterForeground.push_back(progress->coins);
                          animating.push_back(animationRunning());
                          animating.push_back(!ge::GEDirector::sharedDirector()->isPaused());
                          progress->coins = 88;
                          post(view, Type::quit);
                      }
                  }),
              0);
    ASSERT_GE(menuFrame, 0);
    EXPECT_EQ(savedCoins, std::vector<int>{77});
    EXPECT_EQ(coinsAfterForeground, std::vector<int>{77});
    EXPECT_EQ(animating, (std::vector<bool>{false, true, true}));
    // The quit ended the run at once and saved as the background does.
    EXPECT_EQ(lastFrame, menuFrame + 7);
    EXPECT_EQ(storedCoins(), 88);
}

// The sample game copied into folder with its main menu asking the mediation client for an
// interstitial at every showing. Returns the copy's folder.
std::string sampleWithMenuInterstitial(const std::string& folder)
{
    const std::string copy = folder + "/game";
    std::filesystem::copy(kGame, copy, std::filesystem::copy_options::recursive);
    const std::string screens = copy + "/data/RZModelScreen.0.attributes.xml";
    std::unique_ptr<host::PlistNode> root = host::readPropertyListTreeFile(screens);
    int changed = 0;
    std::function<void(host::PlistNode&)> visit = [&](host::PlistNode& node) {
        for (host::PlistNode& item : node.items)
            visit(item);
        const host::PlistNode* key = node.find("key");
        const bool menu = node.isDictionary() && key && key->text == "RZPScreenMainMenu";
        for (host::PlistEntry& entry : node.entries) {
            visit(entry.value);
            if (!menu || entry.key != "Ad Interstitial")
                continue;
            for (host::PlistEntry& field : entry.value.entries) {
                if (field.key == "selectedStringValue") {
                    field.value.text = "kHeyzap";
                    changed++;
                }
            }
        }
    };
    if (root)
        visit(*root);
    return changed == 1 && host::writePropertyListFile(screens, *root) ? copy : std::string();
}

// The loaded screen model with the key, or null.
RZModelScreen* screenModel(const std::string& key)
{
    ge::GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen");
    for (unsigned int i = 0; screens && i < screens->count(); i++) {
        auto* screen = ge::geDynamicCast<RZModelScreen>(screens->objectAtIndex(i));
        if (screen && screen->key().m_sString == key)
            return screen;
    }
    return nullptr;
}

// An interstitial that a screen asked the mediation client for, and that was still loading when
// the player left that screen, never lands on what came next: PLAY pressed while the main menu's
// ad loads (the button activated as a tap on it does) starts a run that no ad covers; the run
// plays to a game over, RETRY starts the next one, and no ad ever covers the game.
TEST_F(AppControllerTest, AnInterstitialStillLoadingWhenItsScreenGoesNeverCoversTheRun)
{
    const std::string copy = sampleWithMenuInterstitial(data.str());
    ASSERT_FALSE(copy.empty()) << "the sample game's main menu could not be given an interstitial";
    host::setResourceRoot(copy);
    ge::GEFileUtils::purgeFileUtils();
    app::AdSimulationSettings ads;
    ads.fillRate = 1.0;
    // Loads of ten seconds: the main menu asks for its ad when it is made, some seconds before the
    // loading screen hands over to it; the game-over screen hides its buttons for the first half
    // second of its ad's load, RETRY is tapped after that.
    ads.latencySeconds = 10.0;
    ads.seed = 7;
    controller.setAdSimulation(ads);

    enum class Stage { menu, run, gameOver, rerun, done } stage = Stage::menu;
    long stageFrame = -1;
    int adFrames = 0;
    int loadsAtTap = 0;
    long menuMade = -1;
    std::vector<float> distances;
    testsupport::LogCapture log;
    run(kLoadingFrames + 4000, [&](ge::EAGLView& view, long framesRun) {
        app::ads::SimulatedMediationClient& client = app::ads::SimulatedMediationClient::shared();
        if (client.adOnScreen())
            adFrames++;
        RZPScreenGameField* field = RZPScreenGameField::shared();
        switch (stage) {
        case Stage::menu:
            if (menuMade < 0 && RZPScreenMainMenu::shared())
                menuMade = framesRun;
            // In charge once the loading screen has gone (its switch takes some frames).
            if (!ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen()))
                return;
            if (stageFrame < 0)
                stageFrame = framesRun;
            // The menu's ad is on its way: PLAY (once its buttons have come in) before it arrives.
            if (framesRun == stageFrame + 60) {
                loadsAtTap = client.interstitialLoadCount();
                if (RZPScreen* menu = RZPScreen::getRunningScreen())
                    if (RZPObjectButton* play = menu->getButton("kStartButton"))
                        play->activate();
                stage = Stage::run;
                stageFrame = framesRun;
            }
            return;
        case Stage::run:
            if (!field)
                return;
            if (field->isGameOver()) {
                stage = Stage::gameOver;
                stageFrame = framesRun;
                return;
            }
            // The game-over screen asks for its ad on every third showing: the next is the third.
            if (RZModelScreen* screen = screenModel("RZPScreenGameOver"))
                screen->interstitialVisitCounter = 2;
            if (framesRun == stageFrame + 90)
                distances.push_back(RZPSettingsController::shared()->runDistance);
            return;
        case Stage::gameOver:
            if (framesRun == stageFrame + 40) {
                loadsAtTap += client.interstitialLoadCount();
                if (auto* gameOver = ge::geDynamicCast<RZPScreen>(field ? field->getChildByTag(RZPScreen::kGameOverTag) : nullptr))
                    if (RZPObjectButton* retry = gameOver->getButton("kRestartButton"))
                        retry->activate();
            } else if (framesRun == stageFrame + 41) {
                stage = Stage::rerun;
                stageFrame = framesRun;
            }
            return;
        case Stage::rerun:
            if (framesRun == stageFrame + 10)
                distances.push_back(RZPSettingsController::shared()->runDistance);
            if (framesRun == stageFrame + 150)
                distances.push_back(RZPSettingsController::shared()->runDistance);
            // Past the moment the withdrawn ad finished loading.
            if (framesRun == stageFrame + 650) {
                stage = Stage::done;
                if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
                    events->post(host::HostEvent::make(host::HostEvent::Type::quit));
            }
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done) << "loads " << loadsAtTap << ", ad frames " << adFrames << ", menu made at "
                                  << menuMade << ", in charge at " << stageFrame << "\n"
                                  << log.out().substr(log.out().size() > 4000 ? log.out().size() - 4000 : 0);
    // The menu asked for its ad before PLAY ...
    EXPECT_GE(loadsAtTap, 1);
    // ... and no ad was ever shown: the request was withdrawn before it loaded.
    EXPECT_EQ(adFrames, 0);
    const std::string err = log.err();
    EXPECT_NE(err.find("did fial with tag: default -- the request was withdrawn"), std::string::npos);
    EXPECT_EQ(err.find("did show with tag: default"), std::string::npos);
    // The runs went on: the second run's distance grows after RETRY.
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_GT(distances[0], 0.0f);
    EXPECT_GT(distances[2], distances[1]);
}

// The orientation answers: the root view controller's from the general settings' orientation code,
// the application's from the device kind.
struct OrientationCase {
    int code;
    unsigned int mask;
    std::vector<int> autorotates;
};

class RootViewControllerOrientationTest : public testing::TestWithParam<OrientationCase> {};

TEST_P(RootViewControllerOrientationTest, MasksAndAutorotationFollowTheOrientationCode)
{
    const OrientationCase& c = GetParam();
    EXPECT_EQ(app::RootViewController::supportedInterfaceOrientationsFor(c.code), c.mask);
    std::vector<int> turns;
    for (int orientation = 0; orientation <= 5; orientation++)
        if (app::RootViewController::shouldAutorotateTo(c.code, orientation))
            turns.push_back(orientation);
    EXPECT_EQ(turns, c.autorotates);
    app::RootViewController controller;
    EXPECT_TRUE(controller.shouldAutorotate());
    EXPECT_TRUE(controller.prefersStatusBarHidden());
}

INSTANTIATE_TEST_SUITE_P(Codes, RootViewControllerOrientationTest,
                         testing::Values(OrientationCase{0, 24, {3, 4}}, OrientationCase{1, 2, {1, 2}},
                                         OrientationCase{2, 0, {}}, OrientationCase{-1, 0, {}}));

TEST(AppControllerOrientation, TabletsTurnEveryWayPhonesNeverUpsideDown)
{
    app::AppController controller;
    host::setDeviceKind(host::DeviceKind::tablet);
    EXPECT_EQ(controller.applicationSupportedInterfaceOrientationsForWindow(), 30u);
    host::setDeviceKind(host::DeviceKind::phone);
    EXPECT_EQ(controller.applicationSupportedInterfaceOrientationsForWindow(), 26u);
    // Intersected with a portrait game's mask: portrait only.
    EXPECT_EQ(controller.applicationSupportedInterfaceOrientationsForWindow() &
                  app::RootViewController::supportedInterfaceOrientationsFor(1),
              2u);
}

} // namespace
