#include "app/AppController.h"

#include <algorithm>
#include <string>

#include "app/EngineRunLoop.h"
#include "app/ads/AdNetworks.h"
#include "engine/base/GEFileUtils.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEApplication.h"
#include "engine/platform/GEGLFunctions.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "host/system/DeviceInfo.h"
#include "host/system/Log.h"

namespace app {

namespace {

const char* driverText(unsigned int name)
{
    const unsigned char* text = ge::gl.GetString ? ge::gl.GetString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

constexpr unsigned int kGLVendor = 0x1F00;
constexpr unsigned int kGLRenderer = 0x1F01;
constexpr unsigned int kGLVersion = 0x1F02;

} // namespace

const std::array<AppController::EarlyDataFile, 5>& AppController::earlyDataFiles()
{
    static const std::array<EarlyDataFile, 5> files = {{
        {"data/RZModelGeneralSettings.0.attributes.xml", RZModelControllerDataTypeAttributes},
        {"data/RZModelFont.0.attributes.xml", RZModelControllerDataTypeAttributes},
        {"data/RZModelScreen.0.attributes.xml", RZModelControllerDataTypeAttributes},
        {"data/RZModelObjectLabel.0.attributes.xml", RZModelControllerDataTypeAttributes},
        {"data/RZModelScreen.0.connections.xml", RZModelControllerDataTypeConnections},
    }};
    return files;
}

AppController::AppController() = default;

AppController::~AppController()
{
    // The window shows the controller's view: it goes first.
    m_window.reset();
    m_viewController.reset();
}

unsigned int AppController::applicationSupportedInterfaceOrientationsForWindow() const
{
    return host::deviceKind() == host::DeviceKind::tablet ? kInterfaceOrientationMaskAll
                                                          : kInterfaceOrientationMaskAllButUpsideDown;
}

ge::GERect AppController::screenBoundsForOrientation(const ge::GERect& bounds) const
{
    const unsigned int allowed = applicationSupportedInterfaceOrientationsForWindow() &
                                 RootViewController::supportedInterfaceOrientationsFor(RootViewController::orientationCode());
    const bool landscape = (allowed & kInterfaceOrientationMaskLandscape) != 0;
    const bool upright = (allowed & ~kInterfaceOrientationMaskLandscape) != 0;
    const float longSide = std::max(bounds.size.width, bounds.size.height);
    const float shortSide = std::min(bounds.size.width, bounds.size.height);
    if (upright && !landscape)
        return ge::GERect(bounds.origin.x, bounds.origin.y, shortSide, longSide);
    if (landscape && !upright)
        return ge::GERect(bounds.origin.x, bounds.origin.y, longSide, shortSide);
    return bounds;
}

bool AppController::applicationDidFinishLaunching(RunLoop& application)
{
    // 1. The saved progress and switches first: remove-ads and sound are valid from here on.
    RZPSettingsController::shared()->load();

    // 2. The data files the window and the first screens need, straight from the data folder. A
    // missing one is skipped by the model controller and the launch goes on.
    RZModelController* models = RZModelController::shared();
    models->clean();
    for (const EarlyDataFile& file : earlyDataFiles())
        models->loadDataForClass(std::string(file.path), file.kind);

    // The window is titled with the game's name (its general settings are read by now).
    if (RZModelGeneralSettings* settings = RZModelGeneralSettings::shared()) {
        const std::string name = settings->applicationName().m_sString;
        if (!name.empty())
            application.setWindowTitle(name);
    }

    // 3. The window over the main screen, turned to the game's orientation (said once: the size
    // asked for, --size, then gives its sides the other way round).
    const ge::GERect screen = application.mainScreenBounds();
    m_window = std::make_unique<Window>(screenBoundsForOrientation(screen));
    const ge::GESize& turned = m_window->frame().size;
    if (turned.width != screen.size.width || turned.height != screen.size.height)
        host::platformLog("[AppController] the screen of %dx%d is turned to %dx%d: the game is laid out in %s",
                          static_cast<int>(screen.size.width), static_cast<int>(screen.size.height),
                          static_cast<int>(turned.width), static_cast<int>(turned.height),
                          turned.width > turned.height ? "landscape" : "portrait");

    // 4. The GL view: RGBA8 colour, 16-bit depth, back buffer preserved, no share group, no
    // multisampling. A host without any GL surface gives none: the run ends after the launch.
    std::unique_ptr<ge::EAGLView> view = application.makeGLView(
        m_window->bounds(), ge::kEAGLColorFormatRGBA8, ge::kGLDepthComponent16, true, nullptr, false, 0);

    // 5. The root view controller, full-screen, with the GL view as its view.
    m_viewController = std::make_unique<RootViewController>();
    m_viewController->setWantsFullScreenLayout(true);
    const bool haveView = view != nullptr;
    m_viewController->setView(std::move(view));

    // 6. Attached to the window by system version; the window becomes key and visible.
    if (application.systemVersion() < 6.0f)
        m_window->addSubview(m_viewController->view());
    else
        m_window->setRootViewController(m_viewController.get());
    m_window->makeKeyAndVisible(application);
    application.setStatusBarHidden(true);
    if (!haveView)
        return true;
    // The full-screen setting of the saved progress holds from the start, where the window system
    // carries it out; where it does not (no window manager), the game starts in a window and the
    // setting is saved as put back (the end of loading reads the progress again).
    RZPSettingsController* progress = RZPSettingsController::shared();
    if (progress->isFullscreen() && !application.isHeadless() && !application.setFullscreen(true)) {
        host::platformLog("[AppController] the saved full-screen setting did not take here: the game starts in a window");
        progress->setFullscreen(false);
        progress->save();
    }

    // 7. The GL driver's identity.
    host::consoleLog("GL_VENDOR:     %s\n", driverText(kGLVendor));
    host::consoleLog("GL_RENDERER:   %s\n", driverText(kGLRenderer));
    host::consoleLog("GL_VERSION:    %s\n", driverText(kGLVersion));

    // The ad networks, before the engine application starts: the end of loading starts them
    // through RZAdController::initAdNetworks. Their views join the root view's overlay.
    if (m_adSimulation)
        installAdNetworks(*m_adSimulation);

    // 8. The engine application: the runtime's start-up and the loading screen, then the main loop.
    if (ge::GEApplication* engineApplication = ge::GEApplication::sharedApplication())
        engineApplication->run();
    else
        host::platformLog("[AppController] no engine application exists: nothing to run");

    // 9. The loading screen loads every data file again from the start, these five included.
    models->clean();

    // 10.
    return true;
}

void AppController::applicationWillResignActive()
{
    ge::GEDirector::sharedDirector()->pause();
}

void AppController::applicationDidBecomeActive()
{
    ge::GEDirector::sharedDirector()->resume();
}

void AppController::applicationDidEnterBackground()
{
    if (ge::GEApplication* engineApplication = ge::GEApplication::sharedApplication())
        engineApplication->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    if (ge::GEApplication* engineApplication = ge::GEApplication::sharedApplication())
        engineApplication->applicationWillEnterForeground();
}

namespace {

// A run still going counts for the best distance and coins as its game over would. False when
// there is none: a run left for another screen (or over) has nothing more to count.
bool countLiveRun()
{
    RZPScreenGameField* field = RZPScreenGameField::shared();
    if (!field || field->isGameOver() || field->isLeaving())
        return false;
    field->updateBestValues();
    return true;
}

} // namespace

void AppController::applicationWillTerminate()
{
    if (countLiveRun())
        RZPSettingsController::shared()->save();
}

void AppController::applicationDidLoseDisplay()
{
    // Where the background would have paused the run and saved, and terminate counted it: the
    // same save, without the pause overlay the background builds or the ads it asks for.
    countLiveRun();
    RZPSettingsController::shared()->save();
}

void AppController::loadingDidComplete()
{
    // The window shows the game's app icon, named by its general settings (resolved now that
    // every data file is loaded).
    if (RunLoop* loop = RunLoop::current()) {
        RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
        RZModelSpriteContainer* icon = settings ? settings->icon() : nullptr;
        const std::string path = icon ? icon->imagePath() : std::string();
        if (!path.empty())
            loop->setWindowIcon(ge::GEFileUtils::sharedFileUtils()->fullPathForFilename(path.c_str()));
    }
    if (RZPSettingsController::shared()->removeAds())
        return;
    if (m_viewController)
        m_viewController->loadAds();
}

} // namespace app
