#include "game/services/RZServices.h"

#include <cstdio>

#include "engine/base/GEObject.h"
#include "game/model/RZLog.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPSettingsController.h"
#include "game/services/RZServicesPlatform.h"

using namespace ge;

namespace {

RZServices* s_sharedServices = nullptr;
RZServicesPlatform* s_platform = nullptr;

constexpr const char* kPlatformName = "Apple iOS App Store";

} // namespace

RZServices* RZServices::shared()
{
    if (!s_sharedServices)
        s_sharedServices = new RZServices();
    return s_sharedServices;
}

void RZServices::setPlatform(RZServicesPlatform* platform)
{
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
    return settings ? settings->platformValue(kPlatformName, key) : nullptr;
}

bool RZServices::scoreOfScoreType(int* score)
{
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    if (!settings)
        return false;
    const std::string type = settings->scoreType().m_sString;
    RZPSettingsController* progress = RZPSettingsController::shared();
    if (type == "Distance") {
        *score = static_cast<int>(progress->runDistance);
        return true;
    }
    if (type == "Coins") {
        *score = progress->runCoins;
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
        from += score.size();
    }
    return text;
}

// TODO(runtime): log "open url: %s" on the platform side and open it.
void RZServices::openReviewUrl() {}

void RZServices::shareScore()
{
    int score = 0;
    if (scoreOfScoreType(&score))
        shareScore(score);
}

void RZServices::shareScore(int score)
{
    const char* shareTemplate = platformValue("shareMessageTemplate");
    if (!shareTemplate)
        return;
    char scoreText[16];
    std::snprintf(scoreText, sizeof(scoreText), "%d", score);
    openShareWidget(replaceScore(shareTemplate, scoreText).c_str());
}

// TODO(runtime): the platform's share with a screenshot.
void RZServices::openShareWidget(const char*) {}

void RZServices::submitScore()
{
    int score = 0;
    if (scoreOfScoreType(&score))
        submitScroe(score);
}

// TODO(runtime): report the score to the leaderboard through the platform, with its log lines.
void RZServices::submitScroe(int) {}

// TODO(runtime): game services present and a leaderboard id.
bool RZServices::isGameServiceEnabled()
{
    return false;
}

// TODO(runtime): authenticate the local player through the platform.
void RZServices::loginGameServices() {}

// TODO(runtime): log "Show leadrboard", log in when needed, show the leaderboard.
void RZServices::showLeaderboard() {}

// TODO(runtime): the social app's page when it can be opened, else the web address.
void RZServices::showFacebookPage(const char*, const char*) {}

// TODO(runtime): the "Warning" dialog; the answer calls the target.
void RZServices::showWarningMessage(const char*, GEObject* target, WarningFunction callback)
{
    m_pWarningTarget = target;
    m_pWarningCallback = callback;
}

// TODO(runtime): the platform's figures; "Failed to fetch vm statistics" when they cannot be read.
void RZServices::printMemoryStat() {}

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

void RZServices::setFullscreen(bool) {}

void RZServices::exitApplication() {}
