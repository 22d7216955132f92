#pragma once
// The platform's own ads, simulated: a banner view and an interstitial ad with the delegates,
// delays and failures of the real ones, drawn over the GL view.
//  - A banner view starts loading when it is made: at once "will load", then after the latency
//    either "did load" or "did fail to receive" (drawn with the fill rate). Tapping a loaded,
//    visible banner asks its delegate whether the banner's action may begin; when it may, a
//    full-screen ad opens, and closing it ends the action.
//  - An interstitial starts loading when it is made: after the latency "did load" or "did fail".
//    Presenting it (from the root view controller) shows it full screen when it has loaded and a
//    scene runs; closing it ends its action ("action did finish").
//  - The root view controller's side: the presentation policy and the request to present the
//    interstitial made last. A request is answered at once and never retried: refused when the
//    policy is not manual, the interstitial has not loaded, one is already on screen or no scene
//    runs.
// Main thread only.
#include <memory>
#include <string>

#include "app/ads/simulation/SimulatedAdViews.h"

namespace app::ads {

class SimulatedIAdBannerView;
class SimulatedIAdInterstitial;

class IAdBannerViewDelegate {
public:
    virtual ~IAdBannerViewDelegate() = default;
    virtual void bannerViewWillLoadAd(SimulatedIAdBannerView* banner) = 0;
    virtual void bannerViewDidLoadAd(SimulatedIAdBannerView* banner) = 0;
    virtual void bannerViewDidFailToReceiveAdWithError(SimulatedIAdBannerView* banner, const std::string& error) = 0;
    virtual bool bannerViewActionShouldBegin(SimulatedIAdBannerView* banner, bool willLeaveApplication) = 0;
    virtual void bannerViewActionDidFinish(SimulatedIAdBannerView* banner) = 0;
};

class IAdInterstitialDelegate {
public:
    virtual ~IAdInterstitialDelegate() = default;
    virtual void interstitialAdDidFailWithError(SimulatedIAdInterstitial* ad, const std::string& error) = 0;
    virtual void interstitialAdDidLoad(SimulatedIAdInterstitial* ad) = 0;
    virtual void interstitialAdActionDidFinish(SimulatedIAdInterstitial* ad) = 0;
    virtual void interstitialAdDidUnload(SimulatedIAdInterstitial* ad) = 0;
};

class SimulatedIAdBannerView : public AdBannerStrip {
public:
    // Made with its frame; loading starts at once.
    static std::shared_ptr<SimulatedIAdBannerView> create(const ui::OverlayRect& frame);
    explicit SimulatedIAdBannerView(const ui::OverlayRect& frame);

    void setDelegate(std::shared_ptr<IAdBannerViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<IAdBannerViewDelegate>& delegate() const { return m_delegate; }
    bool isBannerLoaded() const { return m_loaded; }
    // The full-screen ad of a running banner action, or null.
    const std::shared_ptr<AdFullScreenView>& actionView() const { return m_action; }

private:
    void load();
    void beginAction();

    std::shared_ptr<IAdBannerViewDelegate> m_delegate;
    bool m_loaded = false;
    std::shared_ptr<AdFullScreenView> m_action;
};

class SimulatedIAdInterstitial : public std::enable_shared_from_this<SimulatedIAdInterstitial> {
public:
    // Made and loading; it becomes the one the root view controller presents on request.
    static std::shared_ptr<SimulatedIAdInterstitial> create();

    void setDelegate(std::shared_ptr<IAdInterstitialDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::shared_ptr<IAdInterstitialDelegate>& delegate() const { return m_delegate; }
    bool isLoaded() const { return m_loaded; }
    bool isShowing() const { return m_view != nullptr; }
    const std::shared_ptr<AdFullScreenView>& view() const { return m_view; }
    // Shows the ad over the GL view; false when it has not loaded, is on screen or no scene runs.
    bool presentFromViewController();

private:
    SimulatedIAdInterstitial() = default;
    void load();

    std::shared_ptr<IAdInterstitialDelegate> m_delegate;
    bool m_loaded = false;
    std::shared_ptr<AdFullScreenView> m_view;
};

// The root view controller's part of the platform's interstitials.
namespace rootViewControllerAds {
constexpr int kInterstitialPresentationPolicyNone = 0;
constexpr int kInterstitialPresentationPolicyAutomatic = 1;
constexpr int kInterstitialPresentationPolicyManual = 2;

void prepareInterstitialAds();
void setInterstitialPresentationPolicy(int policy);
int interstitialPresentationPolicy();
// Presents the interstitial made last; answers at once, never retried.
bool requestInterstitialAdPresentation();
// Requests made so far (for tests).
int presentationRequestCount();
// Forgets everything above (tests and purges).
void reset();
} // namespace rootViewControllerAds

} // namespace app::ads
