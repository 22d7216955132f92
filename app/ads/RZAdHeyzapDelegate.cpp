#include "app/ads/RZAdHeyzapDelegate.h"

#include <cstdint>

#include "app/EngineRunLoop.h"
#include "app/ads/AdMusic.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/EAGLView.h"
#include "game/services/RZAdController.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

using app::ads::pauseMusic;
using app::ads::resumeMusicUnlessMuted;
using app::ads::SimulatedMediationClient;

namespace {

// Only the restart of the latest closed ad runs: one restart for ads closed in a row.
uint64_t s_restartGeneration = 0;

bool isRewardedVideo(const std::string& tag)
{
    return tag == SimulatedMediationClient::kRewardedVideoTag;
}

// The delayed part of an ad's end: lay the GL view out again and restart the director's
// animation, whatever stopped it while the ad was up, so that no ad leaves the game without
// frames. Only a game in the background stays stopped (coming back to the foreground restarts
// it); a purged director is left alone.
void restartAfterAd(uint64_t generation)
{
    if (generation != s_restartGeneration)
        return;
    host::platformLog("dispatched_frame buffer layout");
    ge::GEDirector* director = ge::GEDirector::existingDirector();
    if (!director)
        return;
    if (app::RunLoop* loop = app::RunLoop::current(); loop && loop->isInBackground())
        return;
    if (ge::EAGLView* view = ge::EAGLView::sharedEGLView())
        view->setNeedsLayout();
    director->startAnimation();
}

} // namespace

void RZAdHeyzapDelegate::cancelPendingRestart()
{
    s_restartGeneration++;
}

void RZAdHeyzapDelegate::didShowAdWithTag(const std::string& tag)
{
    pauseMusic();
    host::platformLog("did show with tag: %s", tag.c_str());
}

void RZAdHeyzapDelegate::didHideAdWithTag(const std::string& tag)
{
    host::platformLog("did Hide Ad with tag - layout: %s", tag.c_str());
    const uint64_t generation = ++s_restartGeneration;
    host::postToMainThreadDelayed([generation] { restartAfterAd(generation); }, kRestartDelaySeconds);
    resumeMusicUnlessMuted();
    // A video closed before its end rewards nothing: its target is let go (after a completed
    // video the target is already gone and this does nothing).
    if (isRewardedVideo(tag))
        RZAdController::shared()->rewardedVideoDidFail();
}

void RZAdHeyzapDelegate::didFailToShowAdWithTag(const std::string& tag, const std::string& error)
{
    host::platformLog("did fial with tag: %s -- %s", tag.c_str(), error.c_str());
    if (isRewardedVideo(tag))
        RZAdController::shared()->rewardedVideoDidFail();
}

void RZAdHeyzapDelegate::didReceiveAdWithTag(const std::string& tag)
{
    host::platformLog("did recive with tag: %s", tag.c_str());
}

void RZAdHeyzapDelegate::didFailToReceiveAdWithTag(const std::string& tag)
{
    host::platformLog("did fail to recive tag: %s", tag.c_str());
}

void RZAdHeyzapDelegate::didClickAdWithTag(const std::string& tag)
{
    host::platformLog("did clicked with tag: %s", tag.c_str());
}

void RZAdHeyzapDelegate::didCompleteAdWithTag(const std::string& tag)
{
    host::platformLog("did complete with tag: %s", tag.c_str());
    RZAdController::shared()->rewardedVideoDidEnd();
}

void RZAdHeyzapDelegate::willStartAudio()
{
    host::platformLog("------ will start audio");
    pauseMusic();
}

void RZAdHeyzapDelegate::didFinishAudio()
{
    host::platformLog("------ did finish audio");
    resumeMusicUnlessMuted();
}
