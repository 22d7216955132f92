/*
 * Handles the simulated platform ads' events for the iAd adapter, reaching it through
 * RZAdIAd::shared() and writing its flags directly. Banner events set bannerLoaded and the view's
 * place on the overlay; interstitial events either present the ad or release the adapter's
 * interstitial. Each network failure reaches the ad controller only once, guarded by the adapter's
 * failed flags.
 */
#include "app/ads/RZAdIAdDelegate.h"

#include "app/ads/AdMusic.h"
#include "app/ads/RZAdIAd.h"
#include "app/ads/simulation/AdOverlay.h"
#include "engine/nodes/GEDirector.h"
#include "game/model/RZLog.h"
#include "game/services/RZAdController.h"

using namespace app::ads;
namespace ui = app::ui;

void RZAdIAdDelegate::bannerViewWillLoadAd(SimulatedIAdBannerView*)
{
    RZLog("[RZAdIAdDelegate] will load banner");
}

void RZAdIAdDelegate::bannerViewDidLoadAd(SimulatedIAdBannerView*)
{
    RZLog("[RZAdIAdDelegate] did load banner");
    RZAdIAd* adapter = RZAdIAd::shared();
    // Set even when no banner is wanted, so a later showBanner unhides the view at once.
    adapter->bannerLoaded = true;
    if (!adapter->bannerRequested || !adapter->bannerView)
        return;
    adapter->bannerView->setHidden(false);
    // A show that found no overlay left the view without a parent; it is attached here if an
    // overlay exists now.
    if (!adapter->bannerView->superview()) {
        if (ui::OverlayLayer* overlay = adOverlayLayer())
            overlay->addSubview(adapter->bannerView);
    }
}

void RZAdIAdDelegate::bannerViewDidFailToReceiveAdWithError(SimulatedIAdBannerView* banner, const std::string& error)
{
    RZLog("[RZAdIAdDelegate] banner load error: %s", error.c_str());
    if (banner)
        banner->removeFromSuperview();
    RZAdIAd* adapter = RZAdIAd::shared();
    adapter->bannerLoaded = false;
    // Only the first failure is reported; later ones just take the banner down again.
    if (!adapter->bannerFailed) {
        RZAdController::shared()->bannerDidFail("kiAd");
        adapter->bannerFailed = true;
    }
}

bool RZAdIAdDelegate::bannerViewActionShouldBegin(SimulatedIAdBannerView*, bool)
{
    // Returning true lets the action begin; the pause and the music stop are undone in
    // bannerViewActionDidFinish.
    ge::GEDirector::sharedDirector()->pause();
    pauseMusic();
    return true;
}

void RZAdIAdDelegate::bannerViewActionDidFinish(SimulatedIAdBannerView*)
{
    ge::GEDirector::sharedDirector()->resume();
    resumeMusicUnlessMuted();
}

void RZAdIAdDelegate::interstitialAdDidLoad(SimulatedIAdInterstitial*)
{
    RZLog("[RZAdIAdDelegate] did load interstitial");
    RZAdIAd* adapter = RZAdIAd::shared();
    // A load that arrives while no request stands is not presented here.
    if (adapter->interstitialRequested && adapter->interstitial)
        adapter->interstitial->presentFromViewController();
}

void RZAdIAdDelegate::interstitialAdDidFailWithError(SimulatedIAdInterstitial*, const std::string& error)
{
    RZLog("[RZAdIAdDelegate] interstitial load error: %s", error.c_str());
    RZAdIAd* adapter = RZAdIAd::shared();
    // The failed ad is released; with interstitialFailed set, later shows go straight to the ad
    // controller.
    adapter->interstitial.reset();
    if (!adapter->interstitialFailed) {
        RZAdController::shared()->interstitialDidFail("kiAd");
        adapter->interstitialFailed = true;
    }
}

void RZAdIAdDelegate::interstitialAdActionDidFinish(SimulatedIAdInterstitial*)
{
    // Releasing the finished ad means the next show makes a new interstitial with a new delegate.
    RZAdIAd::shared()->interstitial.reset();
    RZLog("[RZAdIAdDelegate] interstitial did finish");
}

void RZAdIAdDelegate::interstitialAdDidUnload(SimulatedIAdInterstitial*)
{
    RZAdIAd::shared()->interstitial.reset();
    RZLog("[RZAdIAdDelegate] interstitial did unload");
}
