#pragma once
// The platform side of the game's services (RZServicesPlatform) on the host layer:
//  - URLs: opened through the host's URL opener (http and https only, handed to xdg-open as its one
//    argument where a display exists, logged where none does); "can open" answers from the
//    configured schemes (http, https).
//  - Sharing: the screenshot of the last drawn frame and the text go into the share folder in the
//    data folder, the text onto the clipboard where a display exists.
//  - Alerts: the host's dialog (an SDL message box; logged and answered with cancel headless).
//  - Memory: /proc/meminfo and /proc/self/status.
//  - Game services, local: the local player is signed in at once; scores go to the leaderboards
//    file in the data folder, read (from the end of loading on) and written on a worker thread;
//    the leaderboard is an overlay view over the game, written in the game's first font.
//  - The shell's reports (loading complete, the custom full-screen ad) go to the application
//    delegate.
// Main thread only; completions are called before the call returns, as the local services have
// nothing to wait for, except a score's: it is told from the main-thread queue once the score is
// written.
#include <memory>
#include <string>

#include "app/services/LeaderboardService.h"
#include "game/services/RZServicesPlatform.h"

namespace host {
class AlertPresenter;
class ShareService;
class UrlOpener;
} // namespace host

namespace app {

class AppController;

namespace ui {
class OverlayFont;
}

namespace services {

class LeaderboardView;

// Everything the services reach outside themselves. Unset pieces are the process's standard ones.
struct PlatformServicesEnvironment {
    std::shared_ptr<host::UrlOpener> opener;
    std::shared_ptr<host::ShareService> share;
    std::shared_ptr<host::AlertPresenter> alerts;
    std::string meminfoPath = "/proc/meminfo";
    std::string processStatusPath = "/proc/self/status";
    // Empty: "<documents folder>/leaderboards.plist".
    std::string leaderboardFile;
    // The local player's name; empty: $USER, else the user's login name, else "Player".
    std::string playerName;
};

class PlatformServices : public RZServicesPlatform {
public:
    // shell: the application delegate that gets the shell's reports and whose root view
    // controller shows the leaderboard (null: reports are only logged).
    explicit PlatformServices(AppController* shell, PlatformServicesEnvironment environment = {});
    ~PlatformServices() override;

    bool openUrl(const std::string& url) override;
    bool canOpenUrl(const std::string& url) override;
    void shareTextWithScreenshot(const std::string& text) override;
    void showAlert(const std::string& title, const std::string& message, const std::string& cancel,
                   const std::string& ok, std::function<void(int buttonIndex)> answer) override;
    bool memoryStatistics(double* usedMegabytes, double* freeMegabytes) override;
    bool hasGameServices() override { return true; }
    void authenticateLocalPlayer(std::function<void(bool, const std::string&)> done) override;
    void reportScore(const std::string& leaderboardId, int64_t score,
                     std::function<void(bool, const std::string&)> done) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void loadingDidComplete() override;
    void showCustomFullscreenAd() override;
    void setFullscreen(bool fullscreen) override;

    const std::string& playerName() const { return m_playerName; }
    LeaderboardService& leaderboards() { return m_leaderboards; }
    // The leaderboard view last shown, while it is in the tree.
    std::shared_ptr<LeaderboardView> leaderboardView() const { return m_leaderboardView.lock(); }

private:
    host::UrlOpener& opener();
    host::ShareService& share();
    host::AlertPresenter& alerts();
    // The game's first font for the leaderboard, loaded once per file; null while the game has none.
    std::shared_ptr<const ui::OverlayFont> gameFont();

    AppController* m_shell;
    PlatformServicesEnvironment m_environment;
    std::string m_playerName;
    LeaderboardService m_leaderboards;
    std::weak_ptr<LeaderboardView> m_leaderboardView;
    std::string m_gameFontFile;
    std::shared_ptr<const ui::OverlayFont> m_gameFont;
};

} // namespace services
} // namespace app
