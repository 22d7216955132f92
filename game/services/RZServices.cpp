/*
 * Routes the game's platform requests (review link, score sharing, leaderboard, social page,
 * warning dialog, memory log, shell reports) to an installed RZServicesPlatform, and reads text
 * values from the general settings under one fixed platform name. The singleton holds the log-in
 * flag and the pending warning target and callback. The platform pointer is a separate static, so
 * it can be installed before or after shared() and it outlives purgeShared. Completions are
 * lambdas that reach the singleton through s_sharedServices rather than a captured object, so they
 * do nothing once it has been purged.
 */
#include "game/services/RZServices.h"

#include <cstdio>

#include "engine/base/GEObject.h"
#include "game/model/RZLog.h"
#include "game/model/RZProgress.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/services/RZServicesPlatform.h"
#include "host/system/Log.h"

using namespace ge;

namespace {

RZServices* s_sharedServices = nullptr;
RZServicesPlatform* s_platform = nullptr;

// Every value read by platformValue comes from this one platform section of the settings, whatever
// the host is.
constexpr const char* kPlatformName = "Apple iOS App Store";

// The leaderboard id, or the empty text when the data has none.
std::string leaderboardId()
{
    const char* id = RZServices::platformValue("leaderboardId");
    // A null value becomes the empty string, so callers only need to test empty().
    return id ? std::string(id) : std::string();
}

} // namespace

RZServices* RZServices::shared()
{
    if (!s_sharedServices)
        s_sharedServices = new RZServices();
    return s_sharedServices;
}

void RZServices::setPlatform(RZServicesPlatform* platform)
{
    // Not owned: purgeShared leaves it in place and never deletes it.
    s_platform = platform;
}

RZServicesPlatform* RZServices::platform()
{
    return s_platform;
}

void RZServices::purgeShared()
{
    delete s_sharedServices;
    s_sharedServices = nullptr;
}

RZServices::RZServices() : m_bAuthenticated(false), m_pWarningTarget(nullptr), m_pWarningCallback(nullptr) {}

const char* RZServices::platformValue(const char* key)
{
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    // Null when the settings singleton is absent.
    return settings ? settings->platformValue(kPlatformName, key) : nullptr;
}

bool RZServices::scoreOfScoreType(int* score)
{
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    if (!settings)
        return false;
    const std::string type = settings->scoreType().m_sString;
    // The type name must match exactly. For example, "distance" or an empty type returns false and
    // leaves *score untouched.
    if (type == "Distance") {
        *score = RZProgress::wholeDistance(RZProgress::runDistance());
        return true;
    }
    if (type == "Coins") {
        *score = RZProgress::runCoins();
        return true;
    }
    return false;
}

std::string RZServices::replaceScore(const std::string& shareTemplate, const std::string& score)
{
    static const std::string placeholder = "[[SCORE]]";
    std::string text = shareTemplate;
    size_t from = 0;
    while ((from = text.find(placeholder, from)) != std::string::npos) {
        text.replace(from, placeholder.size(), score);
        // Going on after the inserted text keeps a score that itself contains the placeholder from
        // being replaced again. For example, "Got [[SCORE]]!" with "42" finds index 4, replaces 9
        // characters and goes on from 6, where nothing more is found.
        from += score.size();
    }
    return text;
}

void RZServices::openReviewUrl()
{
    const char* link = platformValue("reviewLink");
    // A null or empty link does nothing, not even the log line.
    if (!link || !*link)
        return;
    host::platformLog("open url: %s", link);
    if (s_platform)
        s_platform->openUrl(link);
}

void RZServices::shareScore()
{
    int score = 0;
    if (scoreOfScoreType(&score))
        shareScore(score);
}

void RZServices::shareScore(int score)
{
    // A missing template (no platform values, or no such key) shares nothing.
    const char* shareTemplate = platformValue("shareMessageTemplate");
    if (!shareTemplate || !*shareTemplate)
        return;
    // Sixteen bytes hold any 32-bit int in decimal, which needs at most 12 bytes with the sign and
    // the terminator.
    char scoreText[16];
    std::snprintf(scoreText, sizeof(scoreText), "%d", score);
    // The replaced text is a temporary that lives until the end of this statement, so the pointer
    // stays valid through openShareWidget.
    openShareWidget(replaceScore(shareTemplate, scoreText).c_str());
}

void RZServices::openShareWidget(const char* text)
{
    host::platformLog("Taking SCREENSHOT");
    if (s_platform)
        s_platform->shareTextWithScreenshot(text ? text : "");
}

void RZServices::submitScore()
{
    int score = 0;
    if (scoreOfScoreType(&score))
        submitScroe(score);
}

void RZServices::submitScroe(int score)
{
    // An empty id returns before logging, so nothing is reported without a leaderboard.
    const std::string id = leaderboardId();
    if (id.empty())
        return;
    host::platformLog("Submitting score for identifier: %s", id.c_str());
    if (!s_platform)
        return;
    // The id is captured by value, so the completion can log it after this call has returned.
    s_platform->reportScore(id, static_cast<int64_t>(score), [id](bool success, const std::string& error) {
        if (success)
            host::platformLog("Submitting score success [%s]", id.c_str());
        else
            host::platformLog("Submitting score error: %s", error.c_str());
    });
}

bool RZServices::isGameServiceEnabled()
{
    return s_platform && s_platform->hasGameServices() && !leaderboardId().empty();
}

void RZServices::loginGameServices()
{
    // The same three conditions as isGameServiceEnabled.
    if (!s_platform || !s_platform->hasGameServices() || leaderboardId().empty())
        return;
    s_platform->authenticateLocalPlayer([](bool success, const std::string& error) {
        // The completion may come after the services object was purged (tests, tools).
        if (!s_sharedServices)
            return;
        if (!success)
            host::platformLog("Authenticate local player Error: %s", error.c_str());
        // Assigned on failure too, so a failed log-in clears an earlier success.
        s_sharedServices->m_bAuthenticated = success;
    });
}

void RZServices::showLeaderboard()
{
    host::platformLog("Show leadrboard");
    const std::string id = leaderboardId();
    if (id.empty())
        return;
    // The log-in is only requested here; the leaderboard is asked to show without waiting for its
    // completion.
    if (!m_bAuthenticated)
        loginGameServices();
    if (s_platform)
        s_platform->showLeaderboard(id);
}

void RZServices::showFacebookPage(const char* url, const char* pageId)
{
    if (!s_platform)
        return;
    // The page id is used when the app scheme can be opened, and the web url otherwise; a null id
    // or url becomes the empty string.
    if (s_platform->canOpenUrl("fb://"))
        s_platform->openUrl(std::string("fb://profile/") + (pageId ? pageId : ""));
    else
        s_platform->openUrl(url ? url : "");
}

void RZServices::showWarningMessage(const char* message, GEObject* target, WarningFunction callback)
{
    // Stored before the platform check, so with no platform the target stays set while no answer
    // will come. A second dialog replaces the first dialog's target.
    m_pWarningTarget = target;
    m_pWarningCallback = callback;
    if (!s_platform) {
        host::platformLog("Warning: %s", message ? message : "");
        return;
    }
    // The answer goes through s_sharedServices, so an answer that arrives after purgeShared is
    // dropped.
    s_platform->showAlert("Warning", message ? message : "", "Cancel", "OK", [](int buttonIndex) {
        if (s_sharedServices)
            s_sharedServices->warningMessageAnswered(buttonIndex);
    });
}

void RZServices::clearWarningTarget(GEObject* target)
{
    if (m_pWarningTarget == target) {
        m_pWarningTarget = nullptr;
        m_pWarningCallback = nullptr;
    }
}

void RZServices::warningMessageAnswered(int buttonIndex)
{
    // Both must be set; clearWarningTarget nulls them together, which turns a late answer into
    // nothing.
    if (m_pWarningTarget && m_pWarningCallback)
        (m_pWarningTarget->*m_pWarningCallback)(buttonIndex == 1);
}

void RZServices::printMemoryStat()
{
    double used = 0.0;
    double free = 0.0;
    // On failure the memory line is still logged, with both figures at 0.
    if (!s_platform || !s_platform->memoryStatistics(&used, &free))
        host::platformLog("Failed to fetch vm statistics");
    RZLog("[ mem ] used %.03f free:%.03f", used, free);
}

void RZServices::loadingDidComplete()
{
    RZLog("loading complete");
    if (s_platform)
        s_platform->loadingDidComplete();
}

void RZServices::showCustomFullScreenAd()
{
    RZLog("showing custom Ad");
    if (s_platform)
        s_platform->showCustomFullscreenAd();
}

void RZServices::setFullscreen(bool fullscreen)
{
    if (s_platform)
        s_platform->setFullscreen(fullscreen);
}

void RZServices::exitApplication() {}
