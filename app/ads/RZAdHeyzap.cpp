/*
 * Drives the simulated mediation client for banners, interstitials and rewarded videos.
 * initAdNetork starts the client with the publisher id from the general settings, registers the
 * delegates and fetches the first rewarded video. Banner placement is asynchronous: the success
 * and failure callbacks reach the adapter through shared() and clear m_bannerPending, and
 * bannerRequested, which hideBanner may clear meanwhile, decides whether a placed banner is kept.
 * The destructor takes a kept banner off its parent.
 */
#include "app/ads/RZAdHeyzap.h"

#include "app/ads/RZAdHeyzapDelegate.h"
#include "app/ads/simulation/AdOverlay.h"
#include "app/ads/simulation/SimulatedMediationClient.h"
#include "engine/platform/EAGLView.h"
#include "game/model/RZLog.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/services/RZAdController.h"

using namespace app::ads;
namespace ui = app::ui;

namespace {

RZAdHeyzap* s_shared = nullptr;

} // namespace

RZAdHeyzap* RZAdHeyzap::shared()
{
    if (!s_shared)
        s_shared = new RZAdHeyzap();
    return s_shared;
}

void RZAdHeyzap::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

RZAdHeyzap::~RZAdHeyzap()
{
    // dropBanner detaches the view from its parent as well as releasing it, so a purge leaves no
    // banner on the overlay.
    dropBanner();
}

void RZAdHeyzap::initAdNetork()
{
    const char* publisherId = RZModelGeneralSettings::shared()->platformValue(kPublisherPlatform, kPublisherKey);
    if (!publisherId || !*publisherId) {
        // The client cannot start without its id: refuse, and let every request fail cleanly.
        RZLog("[RZAdHeyzap] no publisher id under \"%s\" / \"%s\": the mediation client is not started",
              kPublisherPlatform, kPublisherKey);
        return;
    }
    SimulatedMediationClient& client = SimulatedMediationClient::shared();
    client.start(publisherId);
    RZLog("heyZapPublisherId: %s", publisherId);
    client.setDebugLogging(true);
    client.setInterstitialDelegate(std::make_shared<RZAdHeyzapDelegate>());
    client.setRewardedVideoDelegate(std::make_shared<RZAdHeyzapDelegate>());
    // A rewarded video is fetched right at start, so that one can be ready by the time the game
    // first asks.
    fetchRewardedVideo();
}

void RZAdHeyzap::fetchRewardedVideo()
{
    SimulatedMediationClient::shared().fetchRewardedVideo([](bool fetched, const std::string& error) {
        if (fetched)
            RZLog("[RZAdHeyzap] rewarded video fetched");
        else
            RZLog("[RZAdHeyzap] rewarded video not fetched: %s", error.c_str());
    });
}

void RZAdHeyzap::showBanner()
{
    // Set before the failure check so a placement arriving later knows the banner is wanted; with
    // bannerFailed set the request is reported to the ad controller as a kHeyzap failure instead.
    bannerRequested = true;
    if (bannerFailed) {
        RZAdController::shared()->bannerDidFail("kHeyzap");
        return;
    }
    RZLog("showing heyzap banner");
    MediationBannerOptions options;
    // Size codes handed to the client as they are: facebookBannerSize is always 1, admobBannerSize
    // is 0 in portrait and 1 otherwise.
    options.facebookBannerSize = 1;
    const bool portrait = RZModelGeneralSettings::shared()->orientation() == RZModelGeneralSettings::OrientationPortrait;
    options.admobBannerSize = portrait ? 0 : 1;
    // A kept banner, or one still being placed, turns a repeat show into a no-op, so repeated
    // calls never stack banners.
    if (m_banner || m_bannerPending)
        return;
    // Without an overlay layer the client is handed a null parent.
    ui::OverlayLayer* overlay = adOverlayLayer();
    RZLog("-------- placing BANNER");
    m_bannerPending = true;
    SimulatedMediationClient::shared().placeBanner(
        overlay ? overlay->root() : nullptr, SimulatedMediationClient::kBannerPositionBottom, options,
        [](const std::shared_ptr<ui::OverlayView>& banner) {
            // The callback captures nothing and finds the adapter through shared(); after a purge
            // that call makes and updates a fresh adapter.
            RZAdHeyzap* adapter = RZAdHeyzap::shared();
            adapter->m_bannerPending = false;
            const ui::OverlayRect frame = banner->frame();
            RZLog("------- banner did SHOW saccessfully: %s ()", "AdBannerStrip");
            RZLog("------- {{%g, %g}, {%g, %g}}", double(frame.x), double(frame.y), double(frame.width),
                  double(frame.height));
            // Hidden while it was being placed: it must not show after all.
            if (!adapter->bannerRequested) {
                banner->removeFromSuperview();
                return;
            }
            adapter->m_banner = banner;
            if (ge::EAGLView* view = ge::EAGLView::sharedEGLView())
                view->setNeedsLayout();
        },
        [](const std::string& error) {
            RZAdHeyzap* adapter = RZAdHeyzap::shared();
            RZLog("Error = %s", error.c_str());
            adapter->m_bannerPending = false;
            // A failed placement also drops any banner that was already kept.
            adapter->dropBanner();
        });
}

void RZAdHeyzap::dropBanner()
{
    if (m_banner)
        m_banner->removeFromSuperview();
    m_banner.reset();
}

void RZAdHeyzap::hideBanner()
{
    // Cleared first so that a placement still in flight removes its banner when it arrives instead
    // of keeping it.
    bannerRequested = false;
    RZLog("[RZAdHeyzap] hide banner");
    dropBanner();
}

void RZAdHeyzap::showInterstitial()
{
    RZLog("[RZAdHeyZap] show interstitial");
    interstitialRequested = true;
    // Once the client has failed, requests go straight to the ad controller as kHeyzap failures
    // and never reach the client.
    if (interstitialFailed)
        RZAdController::shared()->interstitialDidFail("kHeyzap");
    else
        SimulatedMediationClient::shared().showInterstitial();
}

void RZAdHeyzap::hideInterstitial()
{
    interstitialRequested = false;
    // The client's load may still be on its way: its ad must not land on whatever comes next.
    SimulatedMediationClient::shared().withdrawInterstitial();
}

bool RZAdHeyzap::isBannerVisisble()
{
    // Counts as visible only when a banner is kept, still has a parent and is not hidden; a
    // pending placement answers false.
    return m_banner && m_banner->superview() && !m_banner->isHidden();
}

void RZAdHeyzap::showRewardedVideo()
{
    SimulatedMediationClient& client = SimulatedMediationClient::shared();
    // A new delegate is registered before every show, replacing the one set at init.
    client.setRewardedVideoDelegate(std::make_shared<RZAdHeyzapDelegate>());
    // With no video ready nothing is shown and no new fetch is started.
    if (!client.isRewardedVideoAvailable())
        return;
    client.showRewardedVideo();
    // The next video is fetched right after the show, so one may be ready for the following
    // request.
    fetchRewardedVideo();
}

bool RZAdHeyzap::isRewardedVideoAvialable()
{
    return SimulatedMediationClient::shared().isRewardedVideoAvailable();
}
