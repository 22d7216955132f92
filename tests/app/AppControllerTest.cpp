// The application shell driving the sample game, headless on the manual clock, the way the quorvel
// program runs it: the launch sequence, the cross-promotion after loading, the life cycle saving
// and restoring the progress, and the orientation answers.
#include "app/AppController.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <gtest/gtest.h>

#include "app/EngineRunLoop.h"
#include "app/ads/AdSimulationSettings.h"
#include "app/ads/simulation/AdSimulation.h"
#include "app/ads/simulation/SimulatedAdViews.h"
#include "app/ads/simulation/SimulatedMediationClient.h"
#include "app/promo/Interstitiel.h"
#include "app/services/AlertView.h"
#include "app/services/LeaderboardView.h"
#include "app/services/OverlayAlertPresenter.h"
#include "app/services/PlatformServices.h"
#include "app/ui/OverlayButton.h"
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
#include "engine/render/GESprite.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/effects/RZPObjectAssetLight.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/objects/interface/RZPObjectText.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreen.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/services/RZAdController.h"
#include "game/services/RZServices.h"
#include "host/net/Reachability.h"
#include "host/services/AlertPresenter.h"
#include "host/services/UrlOpener.h"
#include "host/storage/Folders.h"
#include "host/storage/UserDefaultsStore.h"
#include "host/system/DeviceInfo.h"
#include "host/system/MainThreadQueue.h"
#include "tests/app/SampleGameCopy.h"
#include "tests/app/ui/OverlayTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"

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

    // The launch will play a copy of the sample game whose main menu asks the mediation client for an
    // ad at every showing, the ads simulated as the program simulates them (every load filled
    // after half a second). False when the copy could not be made.
    bool playSampleWithMenuAd()
    {
        const std::string copy = apptest::sampleWithMenuInterstitial(kGame, data.str());
        if (copy.empty())
            return false;
        host::setResourceRoot(copy);
        ge::GEFileUtils::purgeFileUtils();
        app::AdSimulationSettings ads;
        ads.fillRate = 1.0;
        ads.latencySeconds = 0.5;
        ads.seed = 7;
        controller.setAdSimulation(ads);
        return true;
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
        if (i > 0) {
            EXPECT_LT(positions[i - 1], positions[i]);
        }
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

// The textures that only a later screen or play draws (the font's glyph pages, the lights' map)
// are made during loading as well, before its last step: neither the end of loading nor a frame
// of play decodes or uploads them.
TEST_F(AppControllerTest, TexturesDrawnLaterAreMadeDuringLoadingBeforeItsLastStep)
{
    long texturesFrame = -1;
    long menuFrame = -1;
    std::vector<std::string> paths;
    std::vector<ge::GETexture2D*> textures;
    bool sameTextures = true;
    EXPECT_EQ(run(kLoadingFrames,
                  [&](ge::EAGLView& view, long framesRun) {
                      if (menuFrame >= 0)
                          return;
                      RZModelController* models = RZModelController::shared();
                      ge::GETextureCache* cache = ge::GETextureCache::sharedTextureCache();
                      if (paths.empty() && models->hasLoadedAttributesOf("RZModelObjectAssetLight")) {
                          if (ge::GEArray* fonts = models->getModelArray("RZModelFont")) {
                              for (unsigned int i = 0; i < fonts->count(); i++) {
                                  const std::string file = static_cast<RZModelFont*>(fonts->objectAtIndex(i))->fontFile();
                                  if (ge::GEBMFontConfiguration* font = ge::FNTConfigLoadFile(file.c_str()))
                                      paths.push_back(font->getAtlasName());
                              }
                          }
                          ge::GEArray* lights = models->getModelArray("RZModelObjectAssetLight");
                          if (lights && lights->count() > 0)
                              paths.push_back(RZPObjectAssetLight::kLightMapFile);
                      }
                      if (texturesFrame < 0 && !paths.empty()) {
                          bool all = true;
                          for (const std::string& path : paths)
                              all = all && cache->textureForKey(path.c_str());
                          if (all) {
                              texturesFrame = framesRun;
                              for (const std::string& path : paths)
                                  textures.push_back(cache->textureForKey(path.c_str()));
                          }
                      }
                      if (!RZPScreenMainMenu::shared())
                          return;
                      menuFrame = framesRun;
                      for (size_t i = 0; i < textures.size(); i++)
                          sameTextures = sameTextures && cache->textureForKey(paths[i].c_str()) == textures[i];
                      if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
                          events->post(host::HostEvent::make(host::HostEvent::Type::quit));
                  }),
              0);
    ASSERT_GE(menuFrame, 0);
    // The sample game has a font and lights.
    ASSERT_GE(paths.size(), 2u);
    ASSERT_GE(texturesFrame, 0) << "the font pages and the light map were not all made before the main menu was built";
    EXPECT_LT(texturesFrame, menuFrame);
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
                          progress->setCoins(77);
                          post(view, Type::minimised);
                      } else if (step == 6) {
                          savedCoins.push_back(storedCoins());
                          animating.push_back(animationRunning());
                          // Changed while away: coming back loads what was saved.
                          progress->setCoins(5);
                          post(view, Type::restored);
                      } else if (step == 7) {
                          coinsAfterForeground.push_back(progress->coins());
                          animating.push_back(animationRunning());
                          animating.push_back(!ge::GEDirector::sharedDirector()->isPaused());
                          progress->setCoins(88);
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

// Closing the window during a run ends the run as a game over would for the best distance: the
// distance run so far is saved as the best one (a first run's best was 0).
TEST_F(AppControllerTest, ClosingTheWindowDuringARunCountsItsDistanceForTheBest)
{
    game.setRandomSeed(7);
    long fieldFrame = -1;
    float distanceAtClose = -1.0f;
    bool gameOverAtClose = true;
    EXPECT_EQ(run(kLoadingFrames + 600,
                  [&](ge::EAGLView& view, long framesRun) {
                      if (distanceAtClose >= 0.0f)
                          return;
                      if (fieldFrame < 0) {
                          if (RZPScreenMainMenu::shared() && !RZPScreenGameField::shared())
                              ge::GEDirector::sharedDirector()->replaceScene(RZPScreenGameField::scene());
                          else if (RZPScreenGameField::shared())
                              fieldFrame = framesRun;
                          return;
                      }
                      // A second into the run.
                      if (framesRun < fieldFrame + 60)
                          return;
                      distanceAtClose = RZPSettingsController::shared()->runDistance();
                      gameOverAtClose = RZPScreenGameField::shared()->isGameOver();
                      if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
                          events->post(host::HostEvent::make(host::HostEvent::Type::quit));
                  }),
              0);
    ASSERT_GT(distanceAtClose, 0.0f) << "the run did not start";
    EXPECT_FALSE(gameOverAtClose);
    const std::optional<float> best = savedStore().floatForKey("RZP_BestDistance");
    ASSERT_TRUE(best);
    EXPECT_FLOAT_EQ(*best, distanceAtClose);
}

// The centre of a button in pixels of the view (origin top-left), where a finger or the mouse
// presses it: its world position, shifted by the director's content offset as it is drawn,
// through the engine view's scale and viewport.
ge::GEPoint pixelOf(ge::GENode* button)
{
    ge::GEEGLView* view = ge::GEEGLView::sharedOpenGLView();
    const ge::GESize& size = button->getContentSize();
    const ge::GEPoint world = button->convertToWorldSpace(ge::GEPoint(size.width / 2.0f, size.height / 2.0f)) +
                              ge::GEDirector::sharedDirector()->contentOffset();
    const ge::GERect& viewport = view->getViewPortRect();
    return ge::GEPoint(world.x * view->getScaleX() + viewport.origin.x,
                       (view->getDesignResolutionSize().height - world.y) * view->getScaleY() + viewport.origin.y);
}

// The sample game in a real window of a private X server (Xvfb, its screen 1280 x 720), the way
// the program runs on a desktop: frames paced by the steady clock, the window's own events.
class AppControllerWindowTest : public AppControllerTest {
protected:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 720;

    // The server and SDL's video system outlive every test's fixture, whose controller owns the
    // window until the fixture is destroyed.
    static void SetUpTestSuite()
    {
        if (!testsupport::machineHasProgram("Xvfb"))
            return;
        s_xvfb = new testsupport::XvfbServer(kScreenWidth, kScreenHeight);
        if (s_xvfb->display().empty())
            return;
        s_display = new testsupport::ScopedEnvironment("DISPLAY", s_xvfb->display().c_str());
        s_wayland = new testsupport::ScopedEnvironment("WAYLAND_DISPLAY", nullptr);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        s_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite()
    {
        if (s_videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s_videoStarted = false;
        delete s_wayland;
        delete s_display;
        delete s_xvfb;
        s_wayland = s_display = nullptr;
        s_xvfb = nullptr;
    }

    void SetUp() override
    {
        AppControllerTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasProgram("Xvfb"), "Xvfb (a private X server)");
        QUORVEL_REQUIRE_MACHINE(s_xvfb && !s_xvfb->display().empty(), "an X server that Xvfb can start");
        QUORVEL_REQUIRE_MACHINE(s_videoStarted && testsupport::machineHasWindowGL(),
                                "OpenGL ES windows on the X server");
        options.headless = false;
    }

    // SDL's own queue, as the window system fills it. The pointer itself is put where the button
    // goes down, as a hand would put it: under a window manager, a window that moves or changes
    // size under the pointer has the X server report the pointer's own moves, which would drag
    // the press elsewhere.
    static void pushMouse(SDL_Window* window, const ge::GEPoint& pixel, bool down)
    {
        if (down)
            SDL_WarpMouseInWindow(window, static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<int>(pixel.x);
        event.button.y = static_cast<int>(pixel.y);
        SDL_PushEvent(&event);
    }
    // Stops and starts SDL's video system (no window may be open): what it found of the X server
    // when it started is looked at again.
    static bool restartVideo()
    {
        if (s_videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s_videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        return s_videoStarted;
    }
    static void pushQuit()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
    static bool isFullscreen(SDL_Window* window)
    {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // What the full-screen tests look at: SDL's flag, the view's surface, the engine view's frame
    // and the saved-progress setting.
    struct FullScreenSeen {
        bool fullscreen;
        ge::GESize surface;
        ge::GESize frame;
        bool setting;
    };
    static FullScreenSeen fullScreenSeen(SDL_Window* window, ge::EAGLView& view)
    {
        return {isFullscreen(window), view.surfaceSize(), ge::GEEGLView::sharedOpenGLView()->getFrameSize(),
                RZPSettingsController::shared()->isFullscreen()};
    }
    // The information screen open over the main menu, if any.
    static RZPScreen* infoScreen()
    {
        auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
        return menu ? ge::geDynamicCast<RZPScreen>(menu->getChildByTag(RZPScreen::kInfoTag)) : nullptr;
    }
    // Presses the button of the key of screen at its pixel (kept in pressed, for the release);
    // false when the screen has no such button.
    static bool pressButton(SDL_Window* window, RZPScreen* screen, const char* key, ge::GEPoint& pressed)
    {
        RZPObjectButton* button = screen ? screen->getButton(key) : nullptr;
        if (!button)
            return false;
        pressed = pixelOf(button);
        pushMouse(window, pressed, true);
        return true;
    }
    // The share of pixels of the frame's columns [left, right) that are not black.
    static double litShare(const std::vector<unsigned char>& rgba, int width, int height, int left, int right)
    {
        long lit = 0;
        long all = 0;
        for (int y = 0; y < height; y++) {
            for (int x = left; x < right; x++) {
                const unsigned char* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                lit += (pixel[0] > 8 || pixel[1] > 8 || pixel[2] > 8) ? 1 : 0;
                all++;
            }
        }
        return all ? double(lit) / double(all) : 0.0;
    }

    static testsupport::XvfbServer* s_xvfb;
    static testsupport::ScopedEnvironment* s_display;
    static testsupport::ScopedEnvironment* s_wayland;
    static bool s_videoStarted;
};

testsupport::XvfbServer* AppControllerWindowTest::s_xvfb = nullptr;
testsupport::ScopedEnvironment* AppControllerWindowTest::s_display = nullptr;
testsupport::ScopedEnvironment* AppControllerWindowTest::s_wayland = nullptr;
bool AppControllerWindowTest::s_videoStarted = false;

// The main menu's window is resized through SDL to a 2:1 shape: the surface, the engine view and
// the director follow (the sample's fixed-height policy: scale 600/640, the design area widened
// to 1280 points, a viewport that is the whole window), the game fills the new window up to its
// right edge, and a click on a button at its new place presses it.
TEST_F(AppControllerWindowTest, AResizedWindowIsFilledByTheGameUnderItsPolicyAndClicksFollow)
{
    constexpr int kWidth = 1200;
    constexpr int kHeight = 600;
    enum class Stage { menu, resizing, settled, clicking, done } stage = Stage::menu;
    long stageFrame = -1;
    ge::GESize frameSize;
    ge::GESize winSize;
    ge::GERect viewport;
    GLint glBox[4] = {0, 0, 0, 0};
    std::vector<unsigned char> rgba;
    ge::GESize surface;
    bool infoOpened = false;
    int policy = -1;
    ge::GEPoint infoPixel;
    run(kLoadingFrames, [&](ge::EAGLView& view, long framesRun) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window)
            return;
        auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
        switch (stage) {
        case Stage::menu:
            if (!menu)
                return;
            SDL_SetWindowSize(window, kWidth, kHeight);
            stage = Stage::resizing;
            stageFrame = framesRun;
            return;
        case Stage::resizing:
            // The size event reaches the view; a few frames are drawn at the new size.
            if (view.surfaceSize().width != kWidth || view.surfaceSize().height != kHeight) {
                if (framesRun > stageFrame + 300) {
                    stage = Stage::done;
                    pushQuit();
                }
                return;
            }
            stage = Stage::settled;
            stageFrame = framesRun;
            return;
        case Stage::settled:
            if (framesRun < stageFrame + 5)
                return;
            {
                ge::GEEGLView* engineView = ge::GEEGLView::sharedOpenGLView();
                frameSize = engineView->getFrameSize();
                viewport = engineView->getViewPortRect();
                policy = engineView->getResolutionPolicy();
                winSize = ge::GEDirector::sharedDirector()->getWinSize();
                glGetIntegerv(GL_VIEWPORT, glBox);
                surface = view.surfaceSize();
                view.readPixels(rgba);
            }
            if (RZPObjectButton* info = menu ? menu->getButton("kInfoButton") : nullptr) {
                infoPixel = pixelOf(info);
                pushMouse(window, infoPixel, true);
            }
            stage = Stage::clicking;
            stageFrame = framesRun;
            return;
        case Stage::clicking:
            if (framesRun == stageFrame + 2)
                pushMouse(window, infoPixel, false);
            if (menu && menu->getChildByTag(RZPScreen::kInfoTag))
                infoOpened = true;
            if (infoOpened || framesRun > stageFrame + 60) {
                stage = Stage::done;
                pushQuit();
            }
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done);
    ASSERT_FLOAT_EQ(surface.width, kWidth) << "the view never took the resized window's size";
    ASSERT_FLOAT_EQ(surface.height, kHeight);
    EXPECT_EQ(policy, ge::kPolicyFixedHeight);
    EXPECT_FLOAT_EQ(frameSize.width, kWidth);
    EXPECT_FLOAT_EQ(frameSize.height, kHeight);
    // Scale 600 / 640; the design width ceil(1200 / 0.9375) = 1280 points.
    EXPECT_FLOAT_EQ(winSize.width, 1280);
    EXPECT_FLOAT_EQ(winSize.height, 640);
    EXPECT_FLOAT_EQ(viewport.origin.x, 0);
    EXPECT_FLOAT_EQ(viewport.origin.y, 0);
    EXPECT_FLOAT_EQ(viewport.size.width, kWidth);
    EXPECT_FLOAT_EQ(viewport.size.height, kHeight);
    EXPECT_EQ((std::vector<GLint>{glBox[0], glBox[1], glBox[2], glBox[3]}), (std::vector<GLint>{0, 0, kWidth, kHeight}));
    // The picture reaches the right edge and the left one: no black band where the old 960 x 640
    // view ended.
    ASSERT_EQ(rgba.size(), size_t(kWidth) * kHeight * 4);
    EXPECT_GT(litShare(rgba, kWidth, kHeight, kWidth - 200, kWidth), 0.9);
    EXPECT_GT(litShare(rgba, kWidth, kHeight, 0, 100), 0.9);
    EXPECT_TRUE(infoOpened) << "a click at " << infoPixel.x << "," << infoPixel.y << " opened no information screen";
}

// Where an element of a screen stands in its parent: a text's label inside its node, any other
// node itself.
ge::GEPoint placeOf(ge::GENode* node)
{
    if (auto* text = ge::geDynamicCast<RZPObjectText>(node))
        if (ge::GENode* label = text->getChildByTag(RZPObjectText::kLabelTag))
            return label->getPosition();
    return node->getPosition();
}

bool sticksToEdge(RZModelObject* model)
{
    if (auto* image = ge::geDynamicCast<RZModelObjectImage>(model))
        return image->isStickToEdge();
    auto* label = ge::geDynamicCast<RZModelObjectLabel>(model);
    return label && label->isStickToEdge();
}

// The elements of the screen on show that stand elsewhere than in a screen of the same model
// built now, for the window's present shape (a bare screen: its elements only, never entered).
// Elements whose model moves them in time are left out: the screen on show is further in its
// time than a new one. `sticking` counts the compared elements that stick to an edge.
std::vector<std::string> elementsPlacedOtherwiseThanANewBuild(RZPScreen* shown, int* sticking)
{
    std::vector<std::string> misplaced;
    *sticking = 0;
    auto* fresh = new RZPScreen();
    fresh->load(shown->screenModel()->name().m_sString);
    for (const auto& [model, node] : shown->nodeMap()) {
        ge::GENode* built = fresh->nodeForModel(model);
        if (!built || !model->position(0.0f).equals(model->position(600.0f)))
            continue;
        *sticking += sticksToEdge(model) ? 1 : 0;
        const ge::GEPoint a = placeOf(node);
        const ge::GEPoint b = placeOf(built);
        if (std::fabs(a.x - b.x) > 0.01f || std::fabs(a.y - b.y) > 0.01f) {
            char entry[200];
            std::snprintf(entry, sizeof entry, "%s at (%.1f, %.1f), built now at (%.1f, %.1f)",
                          model->name().m_sString.c_str(), a.x, a.y, b.x, b.y);
            misplaced.push_back(entry);
        }
    }
    fresh->release();
    return misplaced;
}

// The pixels of the view (origin top-left) that the node's visible sprites cover (labels are
// sprites of their letters), as the director draws them: world space shifted by the content
// offset, through the engine view's scale and viewport. An empty rectangle when none is shown.
ge::GERect pixelBoxOf(ge::GENode* node)
{
    ge::GEEGLView* view = ge::GEEGLView::sharedOpenGLView();
    const ge::GEPoint offset = ge::GEDirector::sharedDirector()->contentOffset();
    const ge::GERect& viewport = view->getViewPortRect();
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    std::function<void(ge::GENode*)> visit = [&](ge::GENode* at) {
        if (!at->isVisible())
            return;
        if (auto* sprite = ge::geDynamicCast<ge::GESprite>(at); sprite && sprite->getDisplayedOpacity() > 0) {
            const ge::GESize& size = sprite->getContentSize();
            for (const ge::GEPoint& corner : {ge::GEPoint(0, 0), ge::GEPoint(size.width, 0),
                                              ge::GEPoint(0, size.height), ge::GEPoint(size.width, size.height)}) {
                const ge::GEPoint world = sprite->convertToWorldSpace(corner) + offset;
                const float x = world.x * view->getScaleX() + viewport.origin.x;
                const float y = (view->getDesignResolutionSize().height - world.y) * view->getScaleY() + viewport.origin.y;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (ge::GEArray* children = at->getChildren())
            for (ge::GEObject* child : *children)
                visit(static_cast<ge::GENode*>(child));
    };
    visit(node);
    return right < left ? ge::GERect() : ge::GERect(left, top, right - left, bottom - top);
}

// The main menu on show when its window is resized to 1200 x 500 (2.4:1, the design area widened
// to 1536 points, 200 of them each side of the 1136 of the layout) and then to 852 x 640 (4:3,
// narrower than the 960 x 640 it was built in): each time, every element stands where a menu
// built for that shape puts it, those stuck to an edge of the visible area included (PLAY and
// CONTINUE keep their distance to the right edge, the counters theirs to the top corners).
TEST_F(AppControllerWindowTest, TheMenuOnShowIsLaidOutAgainForEachNewShapeOfTheWindow)
{
    struct Shape {
        int width;
        int height;
    };
    const std::vector<Shape> shapes = {{1200, 500}, {852, 640}};
    size_t next = 0;
    long stageFrame = -1;
    struct Seen {
        std::vector<std::string> misplaced;
        int sticking = 0;
        float winWidth = 0;
    };
    std::vector<Seen> seen;
    run(kLoadingFrames + 1200, [&](ge::EAGLView& view, long framesRun) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
        if (!window || !menu || next > shapes.size())
            return;
        if (next == shapes.size()) {
            next++;
            pushQuit();
            return;
        }
        const Shape& shape = shapes[next];
        if (stageFrame < 0) {
            SDL_SetWindowSize(window, shape.width, shape.height);
            stageFrame = framesRun;
            return;
        }
        // A few frames drawn at the new size.
        if (view.surfaceSize().width != shape.width || view.surfaceSize().height != shape.height) {
            stageFrame = framesRun;
            return;
        }
        if (framesRun < stageFrame + 5)
            return;
        Seen now;
        now.misplaced = elementsPlacedOtherwiseThanANewBuild(menu, &now.sticking);
        now.winWidth = ge::GEDirector::sharedDirector()->getWinSize().width;
        seen.push_back(now);
        next++;
        stageFrame = -1;
    });
    ASSERT_EQ(seen.size(), shapes.size()) << "the window never took the shape " << next;
    const std::vector<float> widths = {1536, 852};
    for (size_t i = 0; i < seen.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(seen[i].winWidth, widths[i]);
        EXPECT_GE(seen[i].sticking, 3) << "too few elements stuck to an edge were compared";
        EXPECT_TRUE(seen[i].misplaced.empty()) << testing::PrintToString(seen[i].misplaced);
    }
}

// A run of the game resized while it runs, to a narrower 4:3 window (852 x 640) and then to a
// wide 1200 x 500 one: the run goes on (the same run, its distance still rising, its coins kept,
// its runner alive) and its HUD is laid out for each new shape, as a field built for it, every
// shown picture and text of it inside the window.
TEST_F(AppControllerWindowTest, ARunningGameResizedGoesOnWithItsHudInsideTheNewWindow)
{
    game.setRandomSeed(1);
    struct Shape {
        int width;
        int height;
    };
    const std::vector<Shape> shapes = {{852, 640}, {1200, 500}};
    enum class Stage { menu, running, resizing, settled, done } stage = Stage::menu;
    size_t next = 0;
    long stageFrame = -1;
    ge::GEPoint pressed;
    RZPScreenGameField* runField = nullptr;
    struct Seen {
        std::vector<std::string> misplaced;
        std::vector<std::string> outside;
        int sticking = 0;
        float distanceBefore = 0;
        std::vector<float> distancesAfter;
        int coinsBefore = 0;
        int coinsAfter = 0;
        bool sameField = false;
        bool runnerAlive = false;
        bool gameOver = true;
    };
    std::vector<Seen> seen;
    auto runnerAlive = [] {
        RZPInputController* input = RZPInputController::existing();
        ge::GEArray* characters = input ? input->characters() : nullptr;
        if (!characters || characters->count() == 0)
            return false;
        for (ge::GEObject* object : *characters) {
            auto* character = ge::geDynamicCast<RZPObjectAssetCharacter>(object);
            if (!character || character->state() == RZPObjectStateDead)
                return false;
        }
        return true;
    };
    run(kLoadingFrames + 2000, [&](ge::EAGLView& view, long framesRun) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window || stage == Stage::done)
            return;
        if (stage == Stage::menu && stageFrame >= 0 && framesRun == stageFrame + 2)
            pushMouse(window, pressed, false);
        RZPScreenGameField* field = RZPScreenGameField::shared();
        switch (stage) {
        case Stage::menu:
            if (stageFrame < 0) {
                auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
                if (RZPObjectButton* play = menu ? menu->getButton("kStartButton") : nullptr) {
                    pressed = pixelOf(play);
                    pushMouse(window, pressed, true);
                    stageFrame = framesRun;
                }
            } else if (field && RZPScreen::getRunningScreen() == field) {
                runField = field;
                stage = Stage::running;
                stageFrame = framesRun;
            }
            return;
        case Stage::running:
            // A second into the run (and a second after the previous shape): the next shape.
            if (framesRun < stageFrame + 60)
                return;
            seen.push_back({});
            seen.back().distanceBefore = RZPSettingsController::shared()->runDistance();
            seen.back().coinsBefore = RZPSettingsController::shared()->runCoins();
            SDL_SetWindowSize(window, shapes[next].width, shapes[next].height);
            stage = Stage::resizing;
            stageFrame = framesRun;
            return;
        case Stage::resizing:
            if (view.surfaceSize().width != shapes[next].width || view.surfaceSize().height != shapes[next].height) {
                if (framesRun > stageFrame + 300) {
                    stage = Stage::done;
                    pushQuit();
                }
                return;
            }
            stage = Stage::settled;
            stageFrame = framesRun;
            return;
        case Stage::settled: {
            Seen& now = seen.back();
            if ((framesRun - stageFrame) % 10 == 0)
                now.distancesAfter.push_back(RZPSettingsController::shared()->runDistance());
            if (framesRun < stageFrame + 30)
                return;
            now.sameField = field == runField && RZPScreen::getRunningScreen() == runField;
            now.runnerAlive = runnerAlive();
            now.gameOver = field ? field->isGameOver() : true;
            now.coinsAfter = RZPSettingsController::shared()->runCoins();
            if (field) {
                now.misplaced = elementsPlacedOtherwiseThanANewBuild(field, &now.sticking);
                for (const auto& [model, node] : field->nodeMap()) {
                    const ge::GERect box = pixelBoxOf(node);
                    if (box.size.width <= 0.0f)
                        continue;
                    if (box.getMinX() < -1.0f || box.getMaxX() > shapes[next].width + 1.0f || box.getMinY() < -1.0f ||
                        box.getMaxY() > shapes[next].height + 1.0f) {
                        char entry[200];
                        std::snprintf(entry, sizeof entry, "%s over pixels %.0f..%.0f x %.0f..%.0f",
                                      model->name().m_sString.c_str(), box.getMinX(), box.getMaxX(), box.getMinY(),
                                      box.getMaxY());
                        now.outside.push_back(entry);
                    }
                }
            }
            next++;
            stage = next < shapes.size() ? Stage::running : Stage::done;
            stageFrame = framesRun;
            if (stage == Stage::done)
                pushQuit();
            return;
        }
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done);
    ASSERT_EQ(seen.size(), shapes.size()) << "the window never took the shape " << next;
    for (size_t i = 0; i < seen.size(); i++) {
        SCOPED_TRACE(i);
        const Seen& now = seen[i];
        EXPECT_TRUE(now.sameField) << "the run was left or built again";
        EXPECT_FALSE(now.gameOver);
        EXPECT_TRUE(now.runnerAlive);
        EXPECT_GE(now.coinsAfter, now.coinsBefore);
        ASSERT_EQ(now.distancesAfter.size(), 3u);
        EXPECT_GT(now.distancesAfter[0], now.distanceBefore);
        EXPECT_GT(now.distancesAfter[1], now.distancesAfter[0]);
        EXPECT_GT(now.distancesAfter[2], now.distancesAfter[1]);
        EXPECT_GE(now.sticking, 3) << "too few elements stuck to an edge were compared";
        EXPECT_TRUE(now.misplaced.empty()) << testing::PrintToString(now.misplaced);
        EXPECT_TRUE(now.outside.empty()) << testing::PrintToString(now.outside);
    }
}

// The overlays over the game are laid out again when the window is resized, as they would have
// been made for the new shape: the full-screen ad, the leaderboard and the warning dialog each
// cover the whole new view (not the one they were made over, stretched), keep their close
// targets a finger's size, and keep their panels inside the window, at 3:2 halved, upright
// 2:3 and a wide 19.5:9.
TEST_F(AppControllerWindowTest, OverlaysAreLaidOutAgainForEachNewShapeOfTheWindow)
{
    struct Shape {
        int width;
        int height;
    };
    const std::vector<Shape> shapes = {{480, 320}, {320, 480}, {1386, 640}};
    enum class Kind { ad, leaderboard, dialog };
    const std::vector<Kind> kinds = {Kind::ad, Kind::leaderboard, Kind::dialog};
    const char* kindNames[] = {"ad", "leaderboard", "dialog"};
    enum class Stage { menu, showing, resizing, settled, done } stage = Stage::menu;
    size_t kind = 0;
    size_t shape = 0;
    long stageFrame = -1;
    std::vector<std::string> failures;
    int checked = 0;
    std::shared_ptr<app::ads::AdFullScreenView> ad;
    // Whether the rectangle (in the overlay's points) lies inside a view of the shape.
    auto inside = [](const app::ui::OverlayRect& r, const Shape& s) {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= float(s.width) + 0.5f && r.y + r.height <= float(s.height) + 0.5f;
    };
    auto check = [&](app::ui::OverlayLayer& overlay, const Shape& s) {
        const std::string where = std::string(kindNames[kind]) + " at " + std::to_string(s.width) + "x" + std::to_string(s.height);
        auto fail = [&](const std::string& what) { failures.push_back(where + ": " + what); };
        const app::ui::OverlaySize size = overlay.pointSize();
        if (size.width != float(s.width) || size.height != float(s.height))
            fail("the overlay is " + std::to_string(size.width) + " x " + std::to_string(size.height) + " points");
        checked++;
        switch (kinds[kind]) {
        case Kind::ad: {
            const app::ui::OverlayRect frame = ad->frame();
            if (frame.width != size.width || frame.height != size.height)
                fail("the ad does not cover the view");
            const app::ui::OverlayRect close = ad->closeButton()->frame();
            if (close.width < 44 || close.height < 44 || !inside(close, s) || close.x + close.width < float(s.width) - 60)
                fail("the ad's close button is not a finger's size at the top right");
            break;
        }
        case Kind::leaderboard: {
            std::shared_ptr<app::services::LeaderboardView> board = services->leaderboardView();
            if (!board) {
                fail("no leaderboard");
                break;
            }
            const app::ui::OverlayRect panel = board->panel()->frame();
            if (!inside(panel, s))
                fail("the board reaches outside the window");
            const app::ui::OverlayRect close = board->closeButton()->touchArea();
            if (close.width < 44 || close.height < 44)
                fail("the close button is smaller than a finger");
            break;
        }
        case Kind::dialog: {
            std::shared_ptr<app::services::AlertView> dialog = services->overlayAlerts()->shownView();
            if (!dialog) {
                fail("no dialog");
                break;
            }
            const app::ui::OverlayRect panel = dialog->panel()->frame();
            if (!inside(panel, s))
                fail("the dialog reaches outside the window");
            for (size_t i = 0; i < 2; i++) {
                const app::ui::OverlayRect button = dialog->button(i)->touchArea();
                if (button.width < 44 || button.height < 44)
                    fail("a button is smaller than a finger");
            }
            break;
        }
        }
    };
    run(kLoadingFrames + 3000, [&](ge::EAGLView& view, long framesRun) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        app::ui::OverlayLayer* overlay = controller.viewController()->overlay();
        if (!window || !overlay || stage == Stage::done)
            return;
        switch (stage) {
        case Stage::menu:
            if (ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen()))
                stage = Stage::showing;
            return;
        case Stage::showing: {
            const app::ui::OverlaySize size = overlay->pointSize();
            switch (kinds[kind]) {
            case Kind::ad:
                ad = app::ads::AdFullScreenView::create({0, 0, size.width, size.height}, "SIMULATED AD", -1.0, {});
                overlay->addSubview(ad);
                break;
            case Kind::leaderboard:
                services->showLeaderboard("meadowdash.distance");
                break;
            case Kind::dialog:
                services->overlayAlerts()->show({"Warning", "Reset every coin? This cannot be undone.", {"Cancel", "OK"}, 0},
                                                [](int) {});
                break;
            }
            shape = 0;
            SDL_SetWindowSize(window, shapes[shape].width, shapes[shape].height);
            stage = Stage::resizing;
            stageFrame = framesRun;
            return;
        }
        case Stage::resizing: {
            const bool taken =
                view.surfaceSize().width == shapes[shape].width && view.surfaceSize().height == shapes[shape].height;
            if (taken || framesRun > stageFrame + 300) {
                if (!taken)
                    failures.push_back("the window never took " + std::to_string(shapes[shape].width) + "x" +
                                       std::to_string(shapes[shape].height));
                stage = Stage::settled;
                stageFrame = framesRun;
            }
            return;
        }
        case Stage::settled:
            // A few frames drawn at the new size.
            if (framesRun < stageFrame + 3)
                return;
            check(*overlay, shapes[shape]);
            if (++shape < shapes.size()) {
                SDL_SetWindowSize(window, shapes[shape].width, shapes[shape].height);
                stage = Stage::resizing;
                stageFrame = framesRun;
                return;
            }
            overlay->dismissTopModal();
            if (++kind < kinds.size()) {
                stage = Stage::showing;
                return;
            }
            stage = Stage::done;
            pushQuit();
            return;
        case Stage::done:
            return;
        }
    });
    EXPECT_EQ(stage, Stage::done);
    EXPECT_EQ(checked, int(kinds.size() * shapes.size()));
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
}

// Under a window manager that carries full screen out, the full-screen setting of the saved
// progress makes the window cover the X screen from the start; the information screen's Windowed
// button (clicked) makes it a 960 x 640 window again at once, and Full screen covers the screen
// again, each time with the view and the engine's view at the window's size (as the X server
// holds it) and the setting kept.
TEST_F(AppControllerWindowTest, TheFullScreenSettingHoldsAtStartAndTheButtonsSwitchAtOnce)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasProgram("evilwm"), "a window manager (evilwm)");
    // SDL looks for a window manager when its video system starts (and, finding none, sets the
    // focus of its windows itself, which a manager's reparenting can make fail): it starts again
    // once the manager runs, and again for the tests after this one once the manager is gone.
    struct VideoRestart {
        ~VideoRestart() { restartVideo(); }
    } restartAtTheEnd;
    testsupport::WindowManager manager(s_xvfb->display());
    ASSERT_TRUE(manager.running()) << "evilwm did not take the X screen";
    ASSERT_TRUE(restartVideo()) << SDL_GetError();
    {
        host::UserDefaultsStore store(documents + "/UserDefaults.plist");
        store.setBool("RZP_fullscreen", true);
        ASSERT_TRUE(store.synchronize());
    }
    enum class Stage { menu, openInfo, windowed, fullscreen, done } stage = Stage::menu;
    long stageFrame = -1;
    std::vector<FullScreenSeen> seen;
    ge::GEPoint pressed;
    auto note = [&](SDL_Window* window, ge::EAGLView& view) { seen.push_back(fullScreenSeen(window, view)); };
    // Clicks the button of the key: down now, up two frames later (see the stages).
    auto click = [&](SDL_Window* window, RZPScreen* screen, const char* key) {
        return pressButton(window, screen, key, pressed);
    };
    // The window at the expected size for some frames.
    auto settledAt = [&](ge::EAGLView& view, float width, float height) {
        return view.surfaceSize().width == width && view.surfaceSize().height == height &&
               ge::GEEGLView::sharedOpenGLView()->getFrameSize().width == width;
    };
    run(kLoadingFrames + 1200, [&](ge::EAGLView& view, long framesRun) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window || stage == Stage::done)
            return;
        if (stageFrame >= 0 && framesRun == stageFrame + 2)
            pushMouse(window, pressed, false);
        auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
        switch (stage) {
        case Stage::menu:
            if (!menu || !settledAt(view, kScreenWidth, kScreenHeight))
                return;
            note(window, view);
            if (click(window, menu, "kInfoButton")) {
                stage = Stage::openInfo;
                stageFrame = framesRun;
            }
            return;
        case Stage::openInfo:
            if (RZPScreen* info = infoScreen(); info && framesRun > stageFrame + 3) {
                if (click(window, info, "kWindowed")) {
                    stage = Stage::windowed;
                    stageFrame = framesRun;
                }
            }
            return;
        case Stage::windowed:
            if (framesRun < stageFrame + 3 || !settledAt(view, 960, 640))
                return;
            note(window, view);
            if (click(window, infoScreen(), "kFullscreen")) {
                stage = Stage::fullscreen;
                stageFrame = framesRun;
            }
            return;
        case Stage::fullscreen:
            if (framesRun < stageFrame + 3 || !settledAt(view, kScreenWidth, kScreenHeight))
                return;
            note(window, view);
            stage = Stage::done;
            pushQuit();
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done) << "stopped at stage " << int(stage) << " after " << seen.size()
                                  << " steps; last press at " << pressed.x << "," << pressed.y;
    ASSERT_EQ(seen.size(), 3u);
    const ge::GESize screen(kScreenWidth, kScreenHeight);
    const ge::GESize window(960, 640);
    for (size_t i = 0; i < seen.size(); i++) {
        const bool full = i != 1;
        const ge::GESize& size = full ? screen : window;
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].fullscreen, full);
        EXPECT_EQ(seen[i].setting, full);
        EXPECT_FLOAT_EQ(seen[i].surface.width, size.width);
        EXPECT_FLOAT_EQ(seen[i].surface.height, size.height);
        EXPECT_FLOAT_EQ(seen[i].frame.width, size.width);
        EXPECT_FLOAT_EQ(seen[i].frame.height, size.height);
    }
}

// Without a window manager nothing carries a full-screen request out: the X window stays 960 x 640
// whatever SDL assumes. The saved full-screen setting then starts the game in that window, laid
// out for it, and is saved as off; the information screen's Full-screen button leaves the view at
// the window's size, the setting off and the Full-screen button on offer; the log says why.
TEST_F(AppControllerWindowTest, FullScreenThatNoWindowManagerCarriesOutLeavesTheWindowAndIsNotSaved)
{
    {
        host::UserDefaultsStore store(documents + "/UserDefaults.plist");
        store.setBool("RZP_fullscreen", true);
        ASSERT_TRUE(store.synchronize());
    }
    testsupport::LogCapture log;
    enum class Stage { menu, openInfo, pressed, done } stage = Stage::menu;
    long stageFrame = -1;
    std::vector<FullScreenSeen> seen;
    std::optional<bool> savedAtMenu;
    bool fullscreenOffered = false;
    bool windowedOffered = true;
    ge::GEPoint pressed;
    auto note = [&](SDL_Window* window, ge::EAGLView& view) { seen.push_back(fullScreenSeen(window, view)); };
    auto click = [&](SDL_Window* window, RZPScreen* screen, const char* key) {
        return pressButton(window, screen, key, pressed);
    };
    run(kLoadingFrames + 1200, [&](ge::EAGLView& view, long framesRun) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window || stage == Stage::done)
            return;
        if (stageFrame >= 0 && framesRun == stageFrame + 2)
            pushMouse(window, pressed, false);
        auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
        switch (stage) {
        case Stage::menu:
            if (!menu)
                return;
            note(window, view);
            savedAtMenu = savedStore().boolForKey("RZP_fullscreen");
            if (click(window, menu, "kInfoButton")) {
                stage = Stage::openInfo;
                stageFrame = framesRun;
            }
            return;
        case Stage::openInfo:
            if (RZPScreen* info = infoScreen(); info && framesRun > stageFrame + 3) {
                if (click(window, info, "kFullscreen")) {
                    stage = Stage::pressed;
                    stageFrame = framesRun;
                }
            }
            return;
        case Stage::pressed:
            if (framesRun < stageFrame + 5)
                return;
            note(window, view);
            if (RZPScreen* info = infoScreen()) {
                fullscreenOffered = info->getButton("kFullscreen")->isVisible();
                windowedOffered = info->getButton("kWindowed")->isVisible();
            }
            stage = Stage::done;
            pushQuit();
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done) << "stopped at stage " << int(stage) << "; last press at " << pressed.x << ","
                                  << pressed.y;
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < seen.size(); i++) {
        SCOPED_TRACE(i == 0 ? "at the start" : "after the Full-screen button");
        EXPECT_FALSE(seen[i].fullscreen);
        EXPECT_FALSE(seen[i].setting);
        EXPECT_FLOAT_EQ(seen[i].surface.width, 960);
        EXPECT_FLOAT_EQ(seen[i].surface.height, 640);
        EXPECT_FLOAT_EQ(seen[i].frame.width, 960);
        EXPECT_FLOAT_EQ(seen[i].frame.height, 640);
    }
    EXPECT_EQ(savedAtMenu, std::optional<bool>(false));
    EXPECT_TRUE(fullscreenOffered);
    EXPECT_FALSE(windowedOffered);
    EXPECT_EQ(savedStore().boolForKey("RZP_fullscreen"), std::optional<bool>(false));
    const std::string said = log.all();
    size_t refusals = 0;
    for (size_t at = said.find("full screen did not take"); at != std::string::npos;
         at = said.find("full screen did not take", at + 1))
        refusals++;
    EXPECT_EQ(refusals, 2u) << said;
    EXPECT_NE(said.find("[AppController] the saved full-screen setting did not take here"), std::string::npos);
}

// The window bears the game's name (the general settings' application name) and, once the game
// has loaded, its app icon (the general settings' "Icon", a 256 x 256 picture): as the X server
// holds them for the desktop (the window's name and its _NET_WM_ICON property, read with xprop).
TEST_F(AppControllerWindowTest, TheWindowIsTitledWithTheGamesNameAndShowsItsIcon)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasProgram("xprop"), "xprop (the X window property reader)");
    std::string title;
    std::string properties;
    bool done = false;
    run(kLoadingFrames, [&](ge::EAGLView&, long) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window || done || !ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen()))
            return;
        done = true;
        title = SDL_GetWindowTitle(window);
        // The icon's width and height, then three of its ARGB pixels (row 0, row 64 and the middle).
        const std::string command = "xprop -display " + s_xvfb->display() +
                                    " -name 'Meadow Dash' -f _NET_WM_ICON 32c ' = $0, $1, $2, $16450, $32898\\n'"
                                    " WM_NAME _NET_WM_ICON 2>&1";
        properties = testsupport::commandOutput(command);
        pushQuit();
    });
    ASSERT_TRUE(done) << "the main menu never came";
    EXPECT_EQ(title, "Meadow Dash");
    EXPECT_NE(properties.find("WM_NAME(STRING) = \"Meadow Dash\""), std::string::npos)
        << properties.substr(0, 300);
    // 256 x 256, and the picture's middle is opaque (not the empty icon of a window without one).
    const std::string size = "_NET_WM_ICON(CARDINAL) = 256, 256, ";
    const size_t icon = properties.find(size);
    ASSERT_NE(icon, std::string::npos) << properties;
    const std::string pixels = properties.substr(icon + size.size(), properties.find('\n', icon) - icon - size.size());
    const unsigned long middle = std::stoul(pixels.substr(pixels.rfind(", ") + 2));
    EXPECT_EQ(middle >> 24, 255u) << properties;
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

// Whether the node and every node above it are shown (a hidden layer takes no touches).
bool shownOnScreen(ge::GENode* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// An interstitial that a screen asked the mediation client for, and that was still loading when
// the player left that screen, never lands on what came next. PLAY is pressed with a finger (a
// touch on the button, through the view) during the simulation's own half second of loading of
// the main menu's ad. The game-over screen hides its buttons for the first half second of its
// ad's load, so its ad loads for two seconds here and RETRY is pressed the same way once the
// buttons are back. Neither ad is ever shown, both requests end as withdrawn, and the runs' frames
// keep advancing until well past the moment the ads arrived.
TEST_F(AppControllerTest, AnInterstitialStillLoadingWhenItsScreenGoesNeverCoversTheRun)
{
    ASSERT_TRUE(playSampleWithMenuAd()) << "the sample game's main menu could not be given an interstitial";

    enum class Stage { menu, run, gameOver, rerun, done } stage = Stage::menu;
    long stageFrame = -1;
    int adFrames = 0;
    // Whether a load was on its way at each press, and the frames from the press to its arrival.
    std::vector<bool> loadingAtPress;
    std::vector<long> pressFrames;
    std::vector<long> arrivalFrames;
    bool wasLoading = false;
    ge::GEPoint pressed;
    std::vector<float> distances;
    std::vector<float> distancesAfterArrival;
    testsupport::LogCapture log;
    auto touch = [&](ge::EAGLView& view, host::TouchPhase phase, const ge::GEPoint& pixel) {
        if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
            events->post(host::HostEvent::makeTouches(phase, {{0, pixel.x, pixel.y}}));
    };
    // A finger down on the button now (when it is shown and a load is on its way), up next frame.
    auto press = [&](ge::EAGLView& view, RZPObjectButton* button, long framesRun) {
        app::ads::SimulatedMediationClient& client = app::ads::SimulatedMediationClient::shared();
        if (!button || !shownOnScreen(button) || !client.interstitialLoading())
            return false;
        loadingAtPress.push_back(true);
        pressFrames.push_back(framesRun);
        pressed = pixelOf(button);
        touch(view, host::TouchPhase::began, pressed);
        return true;
    };
    run(kLoadingFrames + 4000, [&](ge::EAGLView& view, long framesRun) {
        app::ads::SimulatedMediationClient& client = app::ads::SimulatedMediationClient::shared();
        if (client.adOnScreen())
            adFrames++;
        // The end of each load after a press: the frame its ad arrived (and was refused).
        if (wasLoading && !client.interstitialLoading() && !pressFrames.empty() &&
            arrivalFrames.size() < pressFrames.size())
            arrivalFrames.push_back(framesRun);
        wasLoading = client.interstitialLoading();
        if (!pressFrames.empty() && framesRun == pressFrames.back() + 1)
            touch(view, host::TouchPhase::ended, pressed);
        RZPScreenGameField* field = RZPScreenGameField::shared();
        switch (stage) {
        case Stage::menu:
            // The menu in charge (the loading screen gone), its ad on its way: PLAY.
            if (auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen())) {
                if (press(view, menu->getButton("kStartButton"), framesRun)) {
                    stage = Stage::run;
                    stageFrame = framesRun;
                }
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
                distances.push_back(RZPSettingsController::shared()->runDistance());
            // The menu's ad has arrived (and was refused): the next loads take two seconds.
            if (arrivalFrames.size() == 1 && !client.interstitialLoading() &&
                app::ads::AdSimulation::shared().settings().latencySeconds < 2.0) {
                app::AdSimulationSettings ads = app::ads::AdSimulation::shared().settings();
                ads.latencySeconds = 2.0;
                app::ads::AdSimulation::shared().configure(ads);
            }
            return;
        case Stage::gameOver:
            // RETRY as soon as the game-over screen shows it, while its ad loads.
            if (auto* gameOver = ge::geDynamicCast<RZPScreen>(field ? field->getChildByTag(RZPScreen::kGameOverTag) : nullptr)) {
                if (press(view, gameOver->getButton("kRestartButton"), framesRun)) {
                    stage = Stage::rerun;
                    stageFrame = framesRun;
                }
            }
            if (framesRun > stageFrame + 600)
                stage = Stage::done;
            return;
        case Stage::rerun:
            if (framesRun == stageFrame + 10)
                distances.push_back(RZPSettingsController::shared()->runDistance());
            if (framesRun == stageFrame + 150)
                distances.push_back(RZPSettingsController::shared()->runDistance());
            // Past the moment the withdrawn ad arrived: the frames still advance.
            if (arrivalFrames.size() == 2 && framesRun >= arrivalFrames[1] + 5 && framesRun <= arrivalFrames[1] + 125 &&
                (framesRun - arrivalFrames[1]) % 60 == 5)
                distancesAfterArrival.push_back(RZPSettingsController::shared()->runDistance());
            if (framesRun == stageFrame + 300) {
                stage = Stage::done;
                if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
                    events->post(host::HostEvent::make(host::HostEvent::Type::quit));
            }
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done) << "presses " << pressFrames.size() << ", ad frames " << adFrames << "\n"
                                  << log.out().substr(log.out().size() > 4000 ? log.out().size() - 4000 : 0);
    // PLAY and RETRY were both pressed by touches while an ad was on its way ...
    ASSERT_EQ(pressFrames.size(), 2u) << "RETRY was never shown while the game-over screen's ad loaded";
    ASSERT_EQ(arrivalFrames.size(), 2u);
    EXPECT_LE(arrivalFrames[0] - pressFrames[0], 31) << "the menu's load outlived the simulated half second";
    EXPECT_LE(arrivalFrames[1] - pressFrames[1], 121) << "the game-over load outlived its two seconds";
    // ... and no ad was ever shown: both requests were withdrawn before they loaded.
    EXPECT_EQ(adFrames, 0);
    const std::string err = log.err();
    size_t withdrawn = 0;
    for (size_t at = err.find("did fial with tag: default -- the request was withdrawn"); at != std::string::npos;
         at = err.find("did fial with tag: default -- the request was withdrawn", at + 1))
        withdrawn++;
    EXPECT_EQ(withdrawn, 2u);
    EXPECT_EQ(err.find("did show with tag: default"), std::string::npos);
    // The runs went on: the first one moved; the second one, after RETRY, grows while its ad
    // loads and after it arrived.
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_GT(distances[0], 0.0f);
    EXPECT_GT(distances[2], distances[1]);
    ASSERT_EQ(distancesAfterArrival.size(), 3u);
    EXPECT_GT(distancesAfterArrival[1], distancesAfterArrival[0]);
    EXPECT_GT(distancesAfterArrival[2], distancesAfterArrival[1]);
}

// Fingers and keys as the window would hand them to the view.
void postTouch(ge::EAGLView& view, host::TouchPhase phase, const ge::GEPoint& pixel)
{
    if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
        events->post(host::HostEvent::makeTouches(phase, {{0, pixel.x, pixel.y}}));
}
void postEscape(ge::EAGLView& view)
{
    host::HostEvent down = host::HostEvent::make(host::HostEvent::Type::keyDown);
    down.key = host::HostKey::back;
    host::HostEvent up = host::HostEvent::make(host::HostEvent::Type::keyUp);
    up.key = host::HostKey::back;
    if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource())) {
        events->post(down);
        events->post(up);
    }
}
void postQuit(ge::EAGLView& view)
{
    if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
        events->post(host::HostEvent::make(host::HostEvent::Type::quit));
}

// A finger that is down on PLAY when the menu's ad arrives never starts a run under the ad, in
// whatever order its lifting and the ad's arrival come: the finger goes down while the ad loads
// and comes up a few frames after the ad covered the menu (the order that let a run start under
// the ad). The ad stays over the menu; no run starts while it shows; Escape closes it as its close
// button would, and PLAY then starts a run.
TEST_F(AppControllerTest, AFingerOnPlayWhenTheMenusAdArrivesNeverStartsARunUnderIt)
{
    ASSERT_TRUE(playSampleWithMenuAd()) << "the sample game's main menu could not be given an interstitial";

    enum class Stage { menu, holding, adShown, closing, playing, done } stage = Stage::menu;
    long stageFrame = -1;
    long pressFrame = -1;
    long arrivalFrame = -1;
    int framesRunUnderAnAd = 0;
    bool runBeforeEscape = false;
    bool adGoneAfterEscape = false;
    bool runAfterwards = false;
    ge::GEPoint play;
    testsupport::LogCapture log;
    run(kLoadingFrames + 1200, [&](ge::EAGLView& view, long framesRun) {
        app::ads::SimulatedMediationClient& client = app::ads::SimulatedMediationClient::shared();
        RZPScreenGameField* field = RZPScreenGameField::shared();
        if (client.adOnScreen() && field)
            framesRunUnderAnAd++;
        switch (stage) {
        case Stage::menu:
            if (auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen())) {
                RZPObjectButton* button = menu->getButton("kStartButton");
                if (button && shownOnScreen(button) && client.interstitialLoading()) {
                    play = pixelOf(button);
                    postTouch(view, host::TouchPhase::began, play);
                    pressFrame = framesRun;
                    stage = Stage::holding;
                }
            }
            return;
        case Stage::holding:
            if (client.adOnScreen()) {
                arrivalFrame = framesRun;
                stage = Stage::adShown;
            } else if (framesRun > pressFrame + 120) {
                stage = Stage::done;
            }
            return;
        case Stage::adShown:
            if (framesRun == arrivalFrame + 3) {
                postTouch(view, host::TouchPhase::moved, ge::GEPoint(play.x + 1, play.y));
                postTouch(view, host::TouchPhase::ended, ge::GEPoint(play.x + 1, play.y));
            }
            if (framesRun == arrivalFrame + 60) {
                runBeforeEscape = field != nullptr;
                postEscape(view);
                stage = Stage::closing;
                stageFrame = framesRun;
            }
            return;
        case Stage::closing:
            if (framesRun == stageFrame + 2) {
                adGoneAfterEscape = client.adOnScreen() == nullptr;
                // The menu's buttons come back with the ad gone: PLAY again.
            }
            if (framesRun == stageFrame + 150) {
                postTouch(view, host::TouchPhase::began, play);
                stage = Stage::playing;
                stageFrame = framesRun;
            }
            return;
        case Stage::playing:
            if (framesRun == stageFrame + 1)
                postTouch(view, host::TouchPhase::ended, play);
            if (framesRun == stageFrame + 30) {
                runAfterwards = field != nullptr;
                stage = Stage::done;
                postQuit(view);
            }
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done) << log.out().substr(log.out().size() > 3000 ? log.out().size() - 3000 : 0);
    ASSERT_GT(arrivalFrame, pressFrame) << "the menu's ad never arrived while PLAY was held";
    EXPECT_NE(log.err().find("did show with tag: default"), std::string::npos);
    EXPECT_EQ(framesRunUnderAnAd, 0) << "a run started under the ad";
    EXPECT_FALSE(runBeforeEscape);
    EXPECT_TRUE(adGoneAfterEscape) << "Escape left the ad on screen";
    EXPECT_NE(log.err().find("did Hide Ad with tag - layout: default"), std::string::npos);
    EXPECT_TRUE(runAfterwards) << "PLAY started no run once the ad was closed";
}

// The overlays over the menu are modal. While the cross-promotion shows (its picture a portrait,
// narrower than the view, beside a dimmed backdrop), a tap on PLAY or on the information button
// beside the picture starts nothing; Escape closes it as its close button does. The leaderboard
// the same: a tap beside its board closes it and presses nothing under it, Escape closes it, and
// so does its close button, a finger's size. PLAY then starts a run.
TEST_F(AppControllerTest, TheOverlaysOverTheMenuKeepEveryTouchFromIt)
{
    testsupport::LoopbackHttpServer server;
    QUORVEL_REQUIRE_MACHINE(server.listening(), "a loopback interface to listen on");
    testsupport::HttpReply picture;
    picture.contentType = "image/png";
    // 40 x 400 pixels at the promotion's scale 2: fitted into the view's height, 64 points wide in
    // the middle of the view, with the menu's PLAY and information buttons beside it.
    picture.body = overlaytest::pngBytes(40, 400, {0, 160, 0, 255}, {255, 255, 255, 255});
    server.route("/portrait.png", picture);
    testsupport::HttpReply feed;
    feed.body = "Id:portrait;Repeat:3;Link:" + server.url("/app") + ";Itunesid:;Image:" + server.url("/portrait.png") +
                ";Appname:promoted;\n";
    server.route(app::promo::Interstitiel::kPhoneFeedPath, feed);
    app::RootViewController::setInterstitielEnvironmentFactory([this, &server] {
        app::promo::InterstitielEnvironment environment;
        environment.reachability = std::make_shared<host::FixedReachability>(host::NetworkStatus::reachableViaWiFi);
        environment.loader = host::makeCurlUrlLoader();
        environment.store = std::make_shared<host::UserDefaultsStore>(data.str() + "/promo.plist");
        environment.opener = std::make_shared<host::RecordingUrlOpener>();
        environment.serverUrl = server.url("");
        environment.storeLinkHost = "store.example";
        environment.resourceFolder = kGame;
        environment.feedLimits.totalTimeoutSeconds = 5;
        environment.pictureLimits.totalTimeoutSeconds = 5;
        return environment;
    });

    enum class Stage { menu, promotion, promotionTapped, promotionClosing, board, boardBeside, boardEscape, boardButton, play, done };
    Stage stage = Stage::menu;
    long stageFrame = -1;
    std::vector<std::string> failures;
    ge::GEPoint play;
    ge::GEPoint info;
    ge::GEPoint leaderboard;
    app::ui::OverlayRect closeFrame;
    bool runStarted = false;
    bool menuReached = false;
    auto tapAt = [](ge::EAGLView& view, const ge::GEPoint& pixel) {
        postTouch(view, host::TouchPhase::began, pixel);
        postTouch(view, host::TouchPhase::ended, pixel);
    };
    auto next = [&](Stage to, long framesRun) {
        stage = to;
        stageFrame = framesRun;
    };
    run(kLoadingFrames + 2000, [&](ge::EAGLView& view, long framesRun) {
        auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
        app::promo::Interstitiel* promotion = controller.viewController()->interstitiel();
        std::shared_ptr<app::services::LeaderboardView> board = services->leaderboardView();
        const bool elsewhere = RZPScreenGameField::shared() || (menu && menu->getChildByTag(RZPScreen::kInfoTag));
        if (elsewhere && stage < Stage::play && !menuReached) {
            menuReached = true;
            failures.push_back("a tap reached the menu under an overlay at stage " + std::to_string(int(stage)));
        }
        switch (stage) {
        case Stage::menu:
            if (menu && promotion && promotion->generalView()) {
                play = pixelOf(menu->getButton("kStartButton"));
                info = pixelOf(menu->getButton("kInfoButton"));
                leaderboard = pixelOf(menu->getButton("kGameServices"));
                next(Stage::promotion, framesRun);
            } else if (menu) {
                // The feed and the picture come from the server in real time.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return;
        case Stage::promotion:
            if (framesRun == stageFrame + 40) {
                const app::ui::OverlayRect picture = promotion->adButton()->frame();
                if (play.x < picture.x + picture.width || info.x > picture.x)
                    failures.push_back("PLAY or the information button lies on the picture");
                tapAt(view, play);
                tapAt(view, info);
                next(Stage::promotionTapped, framesRun);
            }
            return;
        case Stage::promotionTapped:
            if (framesRun == stageFrame + 30) {
                if (!promotion || !promotion->superview())
                    failures.push_back("a tap beside the picture closed the promotion");
                postEscape(view);
                next(Stage::promotionClosing, framesRun);
            }
            return;
        case Stage::promotionClosing:
            if (framesRun == stageFrame + 45) {
                if (promotion && promotion->superview())
                    failures.push_back("Escape left the promotion on screen");
                tapAt(view, leaderboard);
                next(Stage::board, framesRun);
            }
            return;
        case Stage::board:
            if (framesRun == stageFrame + 5) {
                if (!board) {
                    failures.push_back("the leaderboard did not open");
                    next(Stage::play, framesRun);
                    return;
                }
                closeFrame = board->closeButton()->frame();
                const app::ui::OverlayRect panel = board->panel()->frame();
                // Beside the board, over the menu's ground.
                const ge::GEPoint beside(panel.x + panel.width + 60, panel.y + panel.height + 40);
                tapAt(view, beside);
                next(Stage::boardBeside, framesRun);
            }
            return;
        case Stage::boardBeside:
            if (framesRun == stageFrame + 5) {
                if (board)
                    failures.push_back("a tap beside the board left the leaderboard open");
                tapAt(view, leaderboard);
            }
            if (framesRun == stageFrame + 10) {
                postEscape(view);
                next(Stage::boardEscape, framesRun);
            }
            return;
        case Stage::boardEscape:
            if (framesRun == stageFrame + 5) {
                if (board)
                    failures.push_back("Escape left the leaderboard open");
                tapAt(view, leaderboard);
            }
            if (framesRun == stageFrame + 10 && board) {
                const app::ui::OverlayRect panel = board->panel()->frame();
                const app::ui::OverlayRect close = board->closeButton()->frame();
                tapAt(view, ge::GEPoint(panel.x + close.x + close.width / 2, panel.y + close.y + close.height / 2));
                next(Stage::boardButton, framesRun);
            }
            return;
        case Stage::boardButton:
            if (framesRun == stageFrame + 5) {
                if (board)
                    failures.push_back("the close button left the leaderboard open");
                tapAt(view, play);
                next(Stage::play, framesRun);
            }
            return;
        case Stage::play:
            if (framesRun == stageFrame + 30) {
                runStarted = RZPScreenGameField::shared() != nullptr;
                next(Stage::done, framesRun);
                postQuit(view);
            }
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done) << "the promotion never showed over the menu";
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    // A finger's size: 44 points.
    EXPECT_GE(closeFrame.width, 44.0f);
    EXPECT_GE(closeFrame.height, 44.0f);
    EXPECT_TRUE(runStarted);
}

// Where no system dialog can be shown (here: no display at all), the information screen's reset
// warning shows in the game's own overlay with the warning's texts and its Cancel and OK, and it
// can be confirmed: OK resets the progress and saves it. The log says why the game shows it.
TEST_F(AppControllerTest, TheResetWarningShowsInTheGamesOwnOverlayWhereNoSystemDialogCanAndOKResets)
{
    testsupport::ScopedEnvironment display("DISPLAY", nullptr);
    testsupport::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
    // The program's own dialogs, as main() makes its services.
    app::services::PlatformServicesEnvironment environment;
    environment.opener = std::make_shared<host::RecordingUrlOpener>();
    environment.leaderboardFile = documents + "/leaderboards.plist";
    environment.playerName = "Tester";
    RZServices::setPlatform(nullptr);
    services = std::make_unique<app::services::PlatformServices>(&controller, environment);
    RZServices::setPlatform(services.get());

    enum class Stage { menu, info, warning, answered, done } stage = Stage::menu;
    long stageFrame = -1;
    int coinsBefore = -1;
    size_t dialogButtons = 0;
    bool warningHeldTheScreen = false;
    testsupport::LogCapture log;
    // The buttons of the view in front of the overlay, in order.
    std::function<void(app::ui::OverlayView&, std::vector<app::ui::OverlayButton*>&)> buttonsOf =
        [&](app::ui::OverlayView& view, std::vector<app::ui::OverlayButton*>& found) {
            if (auto* button = dynamic_cast<app::ui::OverlayButton*>(&view))
                found.push_back(button);
            for (const auto& child : view.subviews())
                buttonsOf(*child, found);
        };
    auto frontButtons = [&] {
        std::vector<app::ui::OverlayButton*> found;
        app::ui::OverlayLayer* overlay = controller.viewController()->overlay();
        if (overlay && !overlay->rootView().subviews().empty())
            buttonsOf(*overlay->rootView().subviews().back(), found);
        return found;
    };
    auto centre = [](app::ui::OverlayView& view) {
        const app::ui::OverlayRect frame = view.frame();
        ge::GEPoint at(frame.x + frame.width / 2, frame.y + frame.height / 2);
        for (app::ui::OverlayView* up = view.superview(); up; up = up->superview())
            at = ge::GEPoint(at.x + up->frame().x, at.y + up->frame().y);
        return at;
    };
    run(kLoadingFrames + 600, [&](ge::EAGLView& view, long framesRun) {
        auto* menu = ge::geDynamicCast<RZPScreenMainMenu>(RZPScreen::getRunningScreen());
        switch (stage) {
        case Stage::menu:
            if (menu && menu->getButton("kInfoButton") && shownOnScreen(menu->getButton("kInfoButton"))) {
                RZPSettingsController::shared()->setCoins(500);
                coinsBefore = RZPSettingsController::shared()->coins();
                const ge::GEPoint info = pixelOf(menu->getButton("kInfoButton"));
                postTouch(view, host::TouchPhase::began, info);
                postTouch(view, host::TouchPhase::ended, info);
                stage = Stage::info;
                stageFrame = framesRun;
            }
            return;
        case Stage::info:
            if (framesRun == stageFrame + 60) {
                auto* info = ge::geDynamicCast<RZPScreen>(menu ? menu->getChildByTag(RZPScreen::kInfoTag) : nullptr);
                RZPObjectButton* reset = info ? info->getButton("kResetButton") : nullptr;
                if (!reset) {
                    stage = Stage::done;
                    return;
                }
                const ge::GEPoint at = pixelOf(reset);
                postTouch(view, host::TouchPhase::began, at);
                postTouch(view, host::TouchPhase::ended, at);
                stage = Stage::warning;
                stageFrame = framesRun;
            }
            return;
        case Stage::warning:
            if (framesRun == stageFrame + 5) {
                // A tap beside the dialog changes nothing: it stays until answered.
                postTouch(view, host::TouchPhase::began, ge::GEPoint(4, 4));
                postTouch(view, host::TouchPhase::ended, ge::GEPoint(4, 4));
            }
            if (framesRun == stageFrame + 10) {
                const std::vector<app::ui::OverlayButton*> buttons = frontButtons();
                dialogButtons = buttons.size();
                warningHeldTheScreen = menu && menu->getChildByTag(RZPScreen::kInfoTag);
                if (buttons.size() == 2) {
                    // Cancel, then OK.
                    const ge::GEPoint at = centre(*buttons[1]);
                    postTouch(view, host::TouchPhase::began, at);
                    postTouch(view, host::TouchPhase::ended, at);
                }
                stage = Stage::answered;
                stageFrame = framesRun;
            }
            return;
        case Stage::answered:
            if (framesRun == stageFrame + 10) {
                stage = Stage::done;
                postQuit(view);
            }
            return;
        case Stage::done:
            return;
        }
    });
    ASSERT_EQ(stage, Stage::done);
    EXPECT_EQ(dialogButtons, 2u) << "no dialog with Cancel and OK showed in the game's overlay\n" << log.err();
    EXPECT_TRUE(warningHeldTheScreen);
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(log.err().find("[Alert] Warning: " + settings->resetText().m_sString +
                             " (no display: shown in the game's own dialog)"),
              std::string::npos)
        << log.err();
    EXPECT_EQ(coinsBefore, 500);
    EXPECT_EQ(RZPSettingsController::shared()->coins(), 0);
    EXPECT_EQ(savedStore().integerForKey("RZP_Coins").value_or(-1), 0);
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
