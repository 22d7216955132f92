#pragma once
// The application delegate of the game: the launch sequence (the saved progress, the data files
// that must exist before any window, the window with the GL view and the root view controller,
// the GL driver's identity, the engine application), the forwarding of the life cycle to the
// director and the engine application, the orientation answer of the application, and the
// reports of the platform services (loading complete, the custom full-screen ad). Main thread.
#include <array>
#include <memory>
#include <optional>

#include "app/ApplicationDelegate.h"
#include "app/RootViewController.h"
#include "app/Window.h"
#include "app/ads/AdSimulationSettings.h"
#include "game/model/RZModelController.h"

namespace app {

class AppController : public ApplicationDelegate {
public:
    struct EarlyDataFile {
        const char* path;
        RZModelControllerDataType kind;
    };
    // The files loaded before any window exists, in order: the general settings (orientation and
    // design resolution) and the screens with their fonts and labels.
    static const std::array<EarlyDataFile, 5>& earlyDataFiles();

    AppController();
    ~AppController() override;
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The launch sequence; true.
    bool applicationDidFinishLaunching(RunLoop& application) override;
    // All four orientations on a tablet (mask 30), all but upside down otherwise (mask 26).
    unsigned int applicationSupportedInterfaceOrientationsForWindow() const;
    // Pause and resume the director.
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    // Forwarded to the engine application.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The program ends with a run going (the window closed, a signal, the frame limit): the run
    // counts for the best distance and coins as its game over would, and they are saved.
    void applicationWillTerminate() override;
    // The progress with the live run counted as its game over would count it, saved; nothing of
    // the window, the screens, the sound or the ads is touched.
    void applicationDidLoseDisplay() override;
    void applicationDidReceiveMemoryWarning() override {}

    // Loading is complete: the root view controller loads the cross-promotion, unless ads are
    // removed.
    void loadingDidComplete();
    // The hook behind the "kCustom" interstitial key: nothing.
    void showCustomFullscreenAd() {}

    // The launch installs the simulated ad networks with these settings (the program always sets
    // them; without them, as in tests of the launch alone, the ad controller finds no adapter).
    void setAdSimulation(const AdSimulationSettings& settings) { m_adSimulation = settings; }

    RootViewController* viewController() const { return m_viewController.get(); }
    Window* window() const { return m_window.get(); }

private:
    // The main screen's bounds turned to the shape the orientation masks allow: a game that may
    // only stand upright gets an upright window.
    ge::GERect screenBoundsForOrientation(const ge::GERect& bounds) const;

    std::unique_ptr<Window> m_window;
    std::unique_ptr<RootViewController> m_viewController;
    std::optional<AdSimulationSettings> m_adSimulation;
};

} // namespace app
