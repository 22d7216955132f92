/*
 * Simulates an ad-mediation client on one shared instance. Each request draws its fill from
 * AdSimulation when it is made and delivers the outcome after the simulated latency, to the
 * delegate of the matching part and/or a completion or banner callback. Immediate refusals are
 * also sent through a zero-delay callback, so they arrive after the call returns. Every scheduled
 * callback holds a weak copy of m_alive, and reset assigns a fresh instance whose new m_alive
 * leaves those copies expired. Full-screen ads go through open, which puts an AdFullScreenView on
 * the overlay layer and keeps it in m_onScreen until its close action clears it.
 */
#include "app/ads/simulation/SimulatedMediationClient.h"

#include "app/ads/simulation/AdOverlay.h"
#include "app/ads/simulation/AdSimulation.h"

namespace app::ads {

namespace {

// Error texts handed to delegates and completions; kNoFill is also the completion error of an
// unfilled rewarded fetch.
constexpr const char* kNotStarted = "the mediation client is not started";
constexpr const char* kNoFill = "no fill (simulated network)";
constexpr const char* kNoScene = "no running scene to show the ad over";
constexpr const char* kBusy = "another ad is on screen";
constexpr const char* kWithdrawn = "the request was withdrawn before the ad loaded";

} // namespace

SimulatedMediationClient& SimulatedMediationClient::shared()
{
    // Function-local static created on first use; the constructor is private, so this is the only
    // instance, and reset reassigns it in place.
    static SimulatedMediationClient client;
    return client;
}

void SimulatedMediationClient::reset()
{
    SimulatedMediationClient& client = shared();
    // Assignment below only drops the pointer, so the on-screen view is taken off its parent first
    // or it would stay visible.
    if (client.m_onScreen)
        client.m_onScreen->removeFromSuperview();
    // The new object brings a new m_alive; the old one is destroyed with its last owner, so every
    // pending callback's weak copy expires and does nothing.
    client = SimulatedMediationClient();
}

bool SimulatedMediationClient::start(const std::string& publisherId)
{
    // An empty id leaves any earlier id in place, so a client that was started stays started.
    if (publisherId.empty())
        return false;
    m_publisherId = publisherId;
    return true;
}

void SimulatedMediationClient::setInterstitialDelegate(std::shared_ptr<MediationAdDelegate> delegate)
{
    m_interstitialDelegate = std::move(delegate);
}

void SimulatedMediationClient::setRewardedVideoDelegate(std::shared_ptr<MediationAdDelegate> delegate)
{
    m_rewardedDelegate = std::move(delegate);
}

void SimulatedMediationClient::showInterstitial()
{
    std::weak_ptr<int> alive = m_alive;
    AdSimulation& simulation = AdSimulation::shared();
    // The delegate is read when the deferred failure runs, not now, so a delegate set right after
    // this call still receives it.
    auto failNow = [this, alive, &simulation](const char* error) {
        simulation.after(0.0, [this, alive, error] {
            std::shared_ptr<MediationAdDelegate> delegate = m_interstitialDelegate;
            if (!alive.expired() && delegate)
                delegate->didFailToShowAdWithTag(kInterstitialTag, error);
        });
    };
    // Checks run in order: not started, already loading, ad on screen, no scene; the first match
    // decides.
    if (!isStarted())
        return failNow(kNotStarted);
    // One load at a time: a request while one is on its way is the same request (standing
    // again when it had been withdrawn).
    if (m_loadingInterstitial) {
        // No second load and no event: the pending load answers this call too.
        m_interstitialWithdrawn = false;
        return;
    }
    if (m_onScreen)
        return failNow(kBusy);
    if (!canPresentFullScreenAd())
        return failNow(kNoScene);
    m_loadingInterstitial = true;
    m_interstitialWithdrawn = false;
    // Counts real loads only; merged requests are not counted.
    m_interstitialLoads++;
    const bool filled = simulation.drawFill(AdSimulation::Stream::mediationInterstitial);
    simulation.afterLatency([this, alive, filled] {
        // Expired after a reset: the load's outcome is dropped and the new instance's loading flag
        // is untouched.
        if (alive.expired())
            return;
        // Cleared before any delegate call, so a showInterstitial made from inside a callback
        // starts a new load instead of merging into this finished one.
        m_loadingInterstitial = false;
        std::shared_ptr<MediationAdDelegate> delegate = m_interstitialDelegate;
        if (!filled) {
            if (delegate) {
                delegate->didFailToReceiveAdWithTag(kInterstitialTag);
                // An unfilled load reports both the failed receive and the failed show, with
                // kNoFill.
                delegate->didFailToShowAdWithTag(kInterstitialTag, kNoFill);
            }
            return;
        }
        if (delegate)
            delegate->didReceiveAdWithTag(kInterstitialTag);
        // The screen that asked for the ad has gone: it would land on one that never wanted it.
        const bool withdrawn = m_interstitialWithdrawn;
        m_interstitialWithdrawn = false;
        // Withdrawal wins over the other refusals: withdrawn with another ad on screen reports
        // kWithdrawn, not kBusy.
        const char* refusal = withdrawn          ? kWithdrawn
                              : m_onScreen       ? kBusy
                              : !canPresentFullScreenAd() ? kNoScene
                                                          : nullptr;
        // open returns null when there is no overlay layer, which is reported as no scene.
        if (!refusal && !open(kInterstitialTag, -1.0))
            refusal = kNoScene;
        if (delegate) {
            if (refusal)
                delegate->didFailToShowAdWithTag(kInterstitialTag, refusal);
            else
                delegate->didShowAdWithTag(kInterstitialTag);
        }
    });
}

void SimulatedMediationClient::fetchRewardedVideo(std::function<void(bool, const std::string&)> completion)
{
    std::weak_ptr<int> alive = m_alive;
    AdSimulation& simulation = AdSimulation::shared();
    // Not started, a fetch on its way, or a video already available: no load and no delegate
    // event, only the completion.
    if (!isStarted() || m_fetchingRewarded || m_rewardedAvailable) {
        // Example: started with a video available gives ready true and an empty error; a fetch on
        // its way gives false with its own message.
        const bool ready = isStarted() && m_rewardedAvailable;
        const std::string error = !isStarted() ? kNotStarted : m_fetchingRewarded ? "a fetch is on its way" : "";
        simulation.after(0.0, [alive, completion, ready, error] {
            if (!alive.expired() && completion)
                completion(ready, error);
        });
        return;
    }
    m_fetchingRewarded = true;
    const bool filled = simulation.drawFill(AdSimulation::Stream::mediationRewarded);
    simulation.afterLatency([this, alive, filled, completion] {
        if (alive.expired())
            return;
        m_fetchingRewarded = false;
        // Availability follows the fill drawn at request time.
        m_rewardedAvailable = filled;
        if (std::shared_ptr<MediationAdDelegate> delegate = m_rewardedDelegate) {
            if (filled)
                delegate->didReceiveAdWithTag(kRewardedVideoTag);
            else
                delegate->didFailToReceiveAdWithTag(kRewardedVideoTag);
        }
        // The completion runs after the delegate hears of the result.
        if (completion)
            completion(filled, filled ? "" : kNoFill);
    });
}

void SimulatedMediationClient::showRewardedVideo()
{
    std::weak_ptr<int> alive = m_alive;
    AdSimulation& simulation = AdSimulation::shared();
    // Unlike showInterstitial, the overlay layer is checked here, because the show happens at
    // once.
    const char* refusal = !isStarted()                ? kNotStarted
                          : !m_rewardedAvailable      ? "no rewarded video is ready"
                          : m_onScreen                ? kBusy
                          : !canPresentFullScreenAd() || !adOverlayLayer() ? kNoScene
                                                                          : nullptr;
    // Told before the video opens, so that "did show" comes before anything the video reports.
    simulation.after(0.0, [this, alive, refusal] {
        std::shared_ptr<MediationAdDelegate> delegate = m_rewardedDelegate;
        // Without a delegate nothing is reported, but a video that passed the checks still opens
        // below.
        if (alive.expired() || !delegate)
            return;
        if (refusal) {
            delegate->didFailToShowAdWithTag(kRewardedVideoTag, refusal);
            return;
        }
        delegate->didShowAdWithTag(kRewardedVideoTag);
        delegate->willStartAudio();
    });
    if (!refusal) {
        // Cleared so a fetched video is shown once; the next show needs a new fetch.
        m_rewardedAvailable = false;
        open(kRewardedVideoTag, simulation.settings().rewardedVideoSeconds);
    }
}

void SimulatedMediationClient::placeBanner(const std::shared_ptr<ui::OverlayView>& view, int position,
                                           const MediationBannerOptions&, BannerSuccess success,
                                           BannerFailure failure)
{
    std::weak_ptr<int> alive = m_alive;
    AdSimulation& simulation = AdSimulation::shared();
    if (!isStarted() || !view) {
        const char* error = !isStarted() ? kNotStarted : "no view to place the banner in";
        simulation.after(0.0, [alive, failure, error] {
            if (!alive.expired() && failure)
                failure(error);
        });
        return;
    }
    // The fill is drawn now; only the outcome waits for the latency.
    const bool filled = simulation.drawFill(AdSimulation::Stream::mediationBanner);
    std::weak_ptr<ui::OverlayView> weakView = view;
    // The view is held weakly: if it is destroyed during the latency the failure gets "the view is
    // gone" rather than keeping it alive.
    simulation.afterLatency([alive, weakView, position, filled, success, failure] {
        if (alive.expired())
            return;
        std::shared_ptr<ui::OverlayView> into = weakView.lock();
        if (!filled || !into) {
            if (failure)
                failure(filled ? "the view is gone" : kNoFill);
            return;
        }
        const ui::OverlaySize size = into->size();
        // Any position other than kBannerPositionBottom puts the strip at the top. Example: a view
        // 320 high gives a bottom strip at y 270, since the strip is 50 high.
        const float top = position == kBannerPositionBottom ? size.height - kBannerHeight : 0.0f;
        auto banner = std::make_shared<AdBannerStrip>(ui::OverlayRect{0, top, size.width, kBannerHeight});
        into->addSubview(banner);
        if (success)
            success(banner);
    });
}

std::shared_ptr<AdFullScreenView> SimulatedMediationClient::open(const std::string& tag, double countdownSeconds)
{
    ui::OverlayLayer* overlay = adOverlayLayer();
    if (!overlay)
        return nullptr;
    std::weak_ptr<int> alive = m_alive;
    const bool rewarded = tag == kRewardedVideoTag;
    // The delegate is looked up when each event fires, so replacing a delegate while an ad is on
    // screen redirects its later events.
    auto delegateNow = [this, rewarded]() {
        return rewarded ? m_rewardedDelegate : m_interstitialDelegate;
    };
    AdFullScreenView::Actions actions;
    actions.click = [alive, delegateNow, tag] {
        if (alive.expired())
            return;
        if (std::shared_ptr<MediationAdDelegate> delegate = delegateNow())
            delegate->didClickAdWithTag(tag);
    };
    if (rewarded) {
        // Only rewarded ads get a completion action: finish audio, then complete.
        actions.complete = [alive, delegateNow, tag] {
            if (alive.expired())
                return;
            if (std::shared_ptr<MediationAdDelegate> delegate = delegateNow()) {
                delegate->didFinishAudio();
                delegate->didCompleteAdWithTag(tag);
            }
        };
    }
    actions.close = [this, alive, delegateNow, tag] {
        if (alive.expired())
            return;
        // Cleared before didHide, so a delegate that shows another ad from didHide is not refused
        // as busy.
        m_onScreen.reset();
        if (std::shared_ptr<MediationAdDelegate> delegate = delegateNow())
            delegate->didHideAdWithTag(tag);
    };
    const ui::OverlaySize size = overlay->pointSize();
    // The ad covers the overlay's whole point size.
    m_onScreen = AdFullScreenView::create({0, 0, size.width, size.height},
                                          rewarded ? "SIMULATED VIDEO" : "SIMULATED AD", countdownSeconds,
                                          std::move(actions));
    overlay->addSubview(m_onScreen);
    return m_onScreen;
}

} // namespace app::ads
