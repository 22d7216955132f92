/*
 * Simulates the platform's banner and interstitial over the ad overlay. Each load draws its
 * outcome at once from its own stream and reports it through delegate calls posted on the
 * simulation clock. Those tasks hold the ad weakly, so an ad that is released gets no callbacks.
 * Full-screen ads open through openFullScreenAd, and their close action clears the owner's pointer
 * before telling the delegate. File-local state keeps the presentation policy, the interstitial
 * made last and the count of presentation requests.
 */
#include "app/ads/simulation/SimulatedIAd.h"

#include "app/ads/simulation/AdOverlay.h"
#include "app/ads/simulation/AdSimulation.h"

namespace app::ads {

namespace {

constexpr const char* kNoInventory = "Ad inventory unavailable (simulated network)";

// One record for the whole process; reset() replaces it with these defaults.
struct RootViewControllerState {
    int policy = rootViewControllerAds::kInterstitialPresentationPolicyNone;
    // Weak: the interstitial's owner decides its lifetime, and a released one can no longer be
    // presented.
    std::weak_ptr<SimulatedIAdInterstitial> lastInterstitial;
    int requests = 0;
};

RootViewControllerState& rootState()
{
    static RootViewControllerState state;
    return state;
}

// A full-screen ad over the whole overlay, or null when there is no overlay.
std::shared_ptr<AdFullScreenView> openFullScreenAd(AdFullScreenView::Actions actions)
{
    ui::OverlayLayer* overlay = adOverlayLayer();
    if (!overlay)
        return nullptr;
    const ui::OverlaySize size = overlay->pointSize();
    // A countdown of -1 means none, so the close button is there at once.
    auto view = AdFullScreenView::create({0, 0, size.width, size.height}, "SIMULATED AD", -1.0, std::move(actions));
    overlay->addSubview(view);
    return view;
}

} // namespace

std::shared_ptr<SimulatedIAdBannerView> SimulatedIAdBannerView::create(const ui::OverlayRect& frame)
{
    auto banner = std::make_shared<SimulatedIAdBannerView>(frame);
    // Weak, so the banner's own tap action does not keep it alive through a cycle.
    std::weak_ptr<OverlayView> weak = banner;
    banner->setTapAction([weak] {
        if (auto view = std::static_pointer_cast<SimulatedIAdBannerView>(weak.lock()))
            view->beginAction();
    });
    banner->load();
    return banner;
}

SimulatedIAdBannerView::SimulatedIAdBannerView(const ui::OverlayRect& frame) : AdBannerStrip(frame) {}

void SimulatedIAdBannerView::load()
{
    AdSimulation& simulation = AdSimulation::shared();
    // The outcome is drawn at load time, so the draws follow the order of the loads.
    const bool filled = simulation.drawFill(AdSimulation::Stream::platformBanner);
    std::weak_ptr<OverlayView> weak = weak_from_this();
    // Even a delay of 0 defers "will load" to the queue, until after create() has returned and the
    // caller can set a delegate.
    simulation.after(0.0, [weak] {
        auto banner = std::static_pointer_cast<SimulatedIAdBannerView>(weak.lock());
        if (banner && banner->m_delegate)
            banner->m_delegate->bannerViewWillLoadAd(banner.get());
    });
    simulation.afterLatency([weak, filled] {
        auto banner = std::static_pointer_cast<SimulatedIAdBannerView>(weak.lock());
        if (!banner)
            return;
        // Set even without a delegate, so a later tap and isBannerLoaded() see the outcome.
        banner->m_loaded = filled;
        // Keep the delegate alive through its own call.
        std::shared_ptr<IAdBannerViewDelegate> delegate = banner->m_delegate;
        if (!delegate)
            return;
        if (filled)
            delegate->bannerViewDidLoadAd(banner.get());
        else
            delegate->bannerViewDidFailToReceiveAdWithError(banner.get(), kNoInventory);
    });
}

void SimulatedIAdBannerView::beginAction()
{
    // A tap does nothing before the banner has loaded, while an action is open, or while the
    // banner is hidden or detached.
    if (!m_loaded || m_action || isHidden() || !superview())
        return;
    std::shared_ptr<IAdBannerViewDelegate> delegate = m_delegate;
    // The delegate can veto the action; willLeaveApplication is passed as false here.
    if (delegate && !delegate->bannerViewActionShouldBegin(this, false))
        return;
    std::weak_ptr<OverlayView> weak = weak_from_this();
    AdFullScreenView::Actions actions;
    actions.close = [weak] {
        auto banner = std::static_pointer_cast<SimulatedIAdBannerView>(weak.lock());
        if (!banner)
            return;
        banner->m_action.reset();
        if (std::shared_ptr<IAdBannerViewDelegate> owner = banner->m_delegate)
            owner->bannerViewActionDidFinish(banner.get());
    };
    m_action = openFullScreenAd(std::move(actions));
    // When no overlay could be had, a delegate that allowed the action is still told at once that
    // it finished.
    if (!m_action && delegate)
        delegate->bannerViewActionDidFinish(this);
}

std::shared_ptr<SimulatedIAdInterstitial> SimulatedIAdInterstitial::create()
{
    // Plain new, because the constructor is private and make_shared cannot reach it.
    std::shared_ptr<SimulatedIAdInterstitial> ad(new SimulatedIAdInterstitial());
    // Each new interstitial replaces the one the root view controller would present.
    rootState().lastInterstitial = ad;
    ad->load();
    return ad;
}

void SimulatedIAdInterstitial::load()
{
    AdSimulation& simulation = AdSimulation::shared();
    const bool filled = simulation.drawFill(AdSimulation::Stream::platformInterstitial);
    std::weak_ptr<SimulatedIAdInterstitial> weak = weak_from_this();
    simulation.afterLatency([weak, filled] {
        std::shared_ptr<SimulatedIAdInterstitial> ad = weak.lock();
        if (!ad)
            return;
        ad->m_loaded = filled;
        std::shared_ptr<IAdInterstitialDelegate> delegate = ad->m_delegate;
        if (!delegate)
            return;
        if (filled)
            delegate->interstitialAdDidLoad(ad.get());
        else
            delegate->interstitialAdDidFailWithError(ad.get(), kNoInventory);
    });
}

bool SimulatedIAdInterstitial::presentFromViewController()
{
    // Refused when the ad has not loaded, is already showing, or when there is no GL view or
    // running scene.
    if (!m_loaded || m_view || !canPresentFullScreenAd())
        return false;
    std::weak_ptr<SimulatedIAdInterstitial> weak = weak_from_this();
    AdFullScreenView::Actions actions;
    actions.close = [weak] {
        std::shared_ptr<SimulatedIAdInterstitial> ad = weak.lock();
        if (!ad)
            return;
        ad->m_view.reset();
        // An interstitial is shown once.
        ad->m_loaded = false;
        if (std::shared_ptr<IAdInterstitialDelegate> delegate = ad->m_delegate)
            delegate->interstitialAdActionDidFinish(ad.get());
    };
    m_view = openFullScreenAd(std::move(actions));
    // False when no overlay could be had, even though the checks above passed.
    return m_view != nullptr;
}

namespace rootViewControllerAds {

void prepareInterstitialAds() {}

void setInterstitialPresentationPolicy(int policy)
{
    rootState().policy = policy;
}

int interstitialPresentationPolicy()
{
    return rootState().policy;
}

bool requestInterstitialAdPresentation()
{
    RootViewControllerState& state = rootState();
    state.requests++;
    // Only the manual policy presents, but the request is counted under every policy.
    if (state.policy != kInterstitialPresentationPolicyManual)
        return false;
    std::shared_ptr<SimulatedIAdInterstitial> ad = state.lastInterstitial.lock();
    return ad && ad->presentFromViewController();
}

int presentationRequestCount()
{
    return rootState().requests;
}

void reset()
{
    // Back to policy none, no interstitial and zero requests.
    rootState() = RootViewControllerState();
}

} // namespace rootViewControllerAds

} // namespace app::ads
