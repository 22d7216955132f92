#pragma once
// The ad-mediation client, simulated: started with a publisher id, it serves interstitials,
// rewarded videos and banners of the networks it mediates, and reports to the delegates of its
// interstitial part and of its rewarded-video part. Every load takes the latency and fills with
// the fill rate (AdSimulation). Events carry the ad's tag: kInterstitialTag or kRewardedVideoTag.
//  - showInterstitial: loads one, then "did receive" and "did show" (it is on screen) or "did fail
//    to receive" and "did fail to show"; closing it reports "did hide". A tap on the ad reports
//    "did click". A request withdrawn before its ad has loaded (withdrawInterstitial: the screen
//    that asked for it has gone) is not shown ("did fail to show"): an ad asked for by one screen
//    never lands on the next one.
//  - fetchRewardedVideo: loads one ("did receive" or "did fail to receive", then the completion).
//    showRewardedVideo shows a fetched video at once: "did show", "will start audio"; when its
//    countdown ends "did finish audio" and "did complete"; closing it reports "did hide".
//  - placeBanner: after the latency the banner strip is placed along the bottom of the view and
//    handed to the success function, or the failure function gets an error.
// Without a start (or with an empty publisher id) nothing loads: shows fail at once and banners
// are refused. Shows need a running scene: without one they fail at once, and nothing is retried
// later. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/ads/simulation/SimulatedAdViews.h"

namespace app::ads {

class MediationAdDelegate {
public:
    virtual ~MediationAdDelegate() = default;
    virtual void didShowAdWithTag(const std::string& tag) = 0;
    virtual void didHideAdWithTag(const std::string& tag) = 0;
    virtual void didFailToShowAdWithTag(const std::string& tag, const std::string& error) = 0;
    virtual void didReceiveAdWithTag(const std::string& tag) = 0;
    virtual void didFailToReceiveAdWithTag(const std::string& tag) = 0;
    virtual void didClickAdWithTag(const std::string& tag) = 0;
    virtual void didCompleteAdWithTag(const std::string& tag) = 0;
    virtual void willStartAudio() = 0;
    virtual void didFinishAudio() = 0;
};

// Banner sizes per mediated network.
struct MediationBannerOptions {
    int facebookBannerSize = 0;
    int admobBannerSize = 0;
};

class SimulatedMediationClient {
public:
    static constexpr const char* kInterstitialTag = "default";
    static constexpr const char* kRewardedVideoTag = "rewarded";
    // Banner positions: 0 top, 1 bottom.
    static constexpr int kBannerPositionBottom = 1;
    static constexpr float kBannerHeight = 50.0f;

    using BannerSuccess = std::function<void(const std::shared_ptr<ui::OverlayView>& banner)>;
    using BannerFailure = std::function<void(const std::string& error)>;

    static SimulatedMediationClient& shared();
    // Forgets the start, the delegates and whatever is loaded or on screen (tests and purges).
    static void reset();

    // False (nothing started) for an empty publisher id.
    bool start(const std::string& publisherId);
    bool isStarted() const { return !m_publisherId.empty(); }
    const std::string& publisherId() const { return m_publisherId; }
    void setDebugLogging(bool enabled) { m_debugLogging = enabled; }
    bool debugLogging() const { return m_debugLogging; }

    void setInterstitialDelegate(std::shared_ptr<MediationAdDelegate> delegate);
    void setRewardedVideoDelegate(std::shared_ptr<MediationAdDelegate> delegate);
    const std::shared_ptr<MediationAdDelegate>& interstitialDelegate() const { return m_interstitialDelegate; }
    const std::shared_ptr<MediationAdDelegate>& rewardedVideoDelegate() const { return m_rewardedDelegate; }

    void showInterstitial();
    // The interstitial request on its way is withdrawn: its ad will not be shown.
    void withdrawInterstitial() { m_interstitialWithdrawn = true; }
    void fetchRewardedVideo(std::function<void(bool fetched, const std::string& error)> completion);
    bool isRewardedVideoAvailable() const { return m_rewardedAvailable; }
    void showRewardedVideo();
    void placeBanner(const std::shared_ptr<ui::OverlayView>& view, int position, const MediationBannerOptions& options,
                     BannerSuccess success, BannerFailure failure);

    // The full-screen ad on screen, or null.
    const std::shared_ptr<AdFullScreenView>& adOnScreen() const { return m_onScreen; }
    int interstitialLoadCount() const { return m_interstitialLoads; }
    // An interstitial is on its way (asked for, not yet arrived).
    bool interstitialLoading() const { return m_loadingInterstitial; }

private:
    SimulatedMediationClient() = default;
    // Opens a full-screen ad; null when there is no overlay.
    std::shared_ptr<AdFullScreenView> open(const std::string& tag, double countdownSeconds);

    std::string m_publisherId;
    bool m_debugLogging = false;
    std::shared_ptr<MediationAdDelegate> m_interstitialDelegate;
    std::shared_ptr<MediationAdDelegate> m_rewardedDelegate;
    bool m_rewardedAvailable = false;
    bool m_fetchingRewarded = false;
    bool m_loadingInterstitial = false;
    bool m_interstitialWithdrawn = false;
    int m_interstitialLoads = 0;
    std::shared_ptr<AdFullScreenView> m_onScreen;
    // Answers of a former reset never arrive: they hold a weak reference to this.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace app::ads
