#include "app/services/PlatformServices.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "app/AppController.h"
#include "app/EngineRunLoop.h"
#include "app/services/LeaderboardView.h"
#include "app/ui/OverlayFont.h"
#include "app/ui/OverlayLayer.h"
#include "engine/platform/EAGLView.h"
#include "game/model/RZModelController.h"
#include "game/model/media/RZModelFont.h"
#include "host/services/AlertPresenter.h"
#include "host/services/MemoryStatistics.h"
#include "host/services/ShareService.h"
#include "host/services/UrlOpener.h"
#include "host/system/Log.h"
#include "host/system/WallClock.h"

namespace app::services {

namespace {

// The login name of the user running the game: $USER, else the password database's entry for
// the process's user (services and scripted runs often start without $USER), else "Player".
std::string defaultPlayerName()
{
    const char* user = std::getenv("USER");
    if (user && *user)
        return user;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    return "Player";
}

} // namespace

PlatformServices::PlatformServices(AppController* shell, PlatformServicesEnvironment environment)
    : m_shell(shell),
      m_environment(std::move(environment)),
      m_playerName(m_environment.playerName.empty() ? defaultPlayerName() : m_environment.playerName),
      m_leaderboards(m_environment.leaderboardFile)
{
}

PlatformServices::~PlatformServices() = default;

host::UrlOpener& PlatformServices::opener()
{
    return m_environment.opener ? *m_environment.opener : *host::UrlOpener::standard();
}

host::ShareService& PlatformServices::share()
{
    return m_environment.share ? *m_environment.share : *host::ShareService::standard();
}

host::AlertPresenter& PlatformServices::alerts()
{
    return m_environment.alerts ? *m_environment.alerts : *host::AlertPresenter::standard();
}

bool PlatformServices::openUrl(const std::string& url)
{
    return opener().openUrl(url);
}

bool PlatformServices::canOpenUrl(const std::string& url)
{
    return opener().canOpenUrl(url);
}

void PlatformServices::shareTextWithScreenshot(const std::string& text)
{
    // The last drawn frame of the GL view, rows top first: upright, as the share sheet wants it.
    std::vector<unsigned char> pixels;
    ge::EAGLView* view = m_shell && m_shell->viewController() ? m_shell->viewController()->view() : nullptr;
    if (!view)
        view = ge::EAGLView::sharedEGLView();
    size_t width = 0;
    size_t height = 0;
    if (view && view->readPixels(pixels)) {
        width = static_cast<size_t>(view->surfaceSize().width);
        height = static_cast<size_t>(view->surfaceSize().height);
        if (pixels.size() != width * height * 4) {
            pixels.clear();
            width = height = 0;
        }
    }
    if (pixels.empty())
        host::platformLog("[Share] no frame to share: sharing the text alone");
    share().share(text, pixels.empty() ? nullptr : pixels.data(), width, height);
}

void PlatformServices::showAlert(const std::string& title, const std::string& message, const std::string& cancel,
                                 const std::string& ok, std::function<void(int buttonIndex)> answer)
{
    host::AlertRequest request;
    request.title = title;
    request.message = message;
    request.buttons = {cancel, ok};
    request.cancelButton = 0;
    alerts().show(request, std::move(answer));
}

bool PlatformServices::memoryStatistics(double* usedMegabytes, double* freeMegabytes)
{
    const host::HostMemoryStatistics statistics =
        host::readHostMemoryStatistics(m_environment.meminfoPath, m_environment.processStatusPath);
    // Figures that could not be read are 0, never garbage.
    const double page = static_cast<double>(statistics.pageSize);
    const double used = static_cast<double>(statistics.activePages) + static_cast<double>(statistics.inactivePages) +
                        static_cast<double>(statistics.wiredPages);
    if (usedMegabytes)
        *usedMegabytes = used * page / 1000000.0;
    if (freeMegabytes)
        *freeMegabytes = static_cast<double>(statistics.freePages) * page / 1000000.0;
    return statistics.complete;
}

void PlatformServices::authenticateLocalPlayer(std::function<void(bool, const std::string&)> done)
{
    // The local player is this machine's user: signed in at once.
    if (done)
        done(true, "");
}

void PlatformServices::reportScore(const std::string& leaderboardId, int64_t score,
                                   std::function<void(bool, const std::string&)> done)
{
    LeaderboardScore entry;
    entry.player = m_playerName;
    entry.value = score;
    entry.date = host::wallClockSeconds();
    m_leaderboards.report(leaderboardId, entry, [done = std::move(done), path = m_leaderboards.path()](bool written) {
        if (done)
            done(written, written ? "" : "the leaderboard file " + path + " could not be written");
    });
}

void PlatformServices::showLeaderboard(const std::string& leaderboardId)
{
    RootViewController* controller = m_shell ? m_shell->viewController() : nullptr;
    ui::OverlayLayer* overlay = controller ? controller->overlay() : nullptr;
    if (!overlay) {
        host::platformLog("[Leaderboard] no view to show the leaderboard %s over", leaderboardId.c_str());
        return;
    }
    // One leaderboard at a time: a new one replaces the one showing.
    if (std::shared_ptr<LeaderboardView> showing = m_leaderboardView.lock())
        showing->close();
    std::shared_ptr<LeaderboardView> view = LeaderboardView::create(
        overlay->pointSize(), leaderboardId, m_leaderboards.scores(leaderboardId), gameFont());
    overlay->addSubview(view);
    m_leaderboardView = view;
}

std::shared_ptr<const ui::OverlayFont> PlatformServices::gameFont()
{
    // The game's labels use its first font; the leaderboard writes in it too. Each file is tried
    // once: a font that cannot be read leaves the built-in lettering, logged once.
    const auto* font = ge::geDynamicCast<RZModelFont>(RZModelController::shared()->getModel("RZModelFont"));
    const std::string file = font ? font->fontFile() : std::string();
    if (file != m_gameFontFile) {
        m_gameFontFile = file;
        m_gameFont = file.empty() ? nullptr : ui::OverlayFont::load(file);
    }
    return m_gameFont;
}

void PlatformServices::loadingDidComplete()
{
    // The leaderboards are read while the first screens show, not at the first game over.
    m_leaderboards.preload();
    if (m_shell)
        m_shell->loadingDidComplete();
}

void PlatformServices::showCustomFullscreenAd()
{
    if (m_shell)
        m_shell->showCustomFullscreenAd();
}

void PlatformServices::setFullscreen(bool fullscreen)
{
    if (RunLoop* loop = RunLoop::current())
        loop->setFullscreen(fullscreen);
}

} // namespace app::services
