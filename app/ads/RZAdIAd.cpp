#include "app/ads/RZAdIAd.h"

#include "app/ads/RZAdIAdDelegate.h"
#include "app/ads/simulation/AdOverlay.h"
#include "app/ads/simulation/SimulatedIAd.h"
#include "game/model/RZLog.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/services/RZAdController.h"
#include "host/system/DeviceInfo.h"

using namespace app::ads;
namespace ui = app::ui;

namespace {

RZAdIAd* s_shared = nullptr;

} // namespace

RZAdIAd* RZAdIAd::shared()
{
    if (!s_shared)
        s_shared = new RZAdIAd();
    return s_shared;
}

void RZAdIAd::purgeShared()
{
    delete s_shared;
    s_shared = nullptr;
}

RZAdIAd::~RZAdIAd()
{
    if (bannerView) {
        bannerView->setDelegate(nullptr);
        bannerView->removeFromSuperview();
    }
    if (interstitial) {
        interstitial->setDelegate(nullptr);
        if (interstitial->view())
            interstitial->view()->removeFromSuperview();
    }
}

void RZAdIAd::initAdNetork()
{
    RZLog("[RZAdIAd] init ad network");
    initBanner();
    initInterstitial();
}

void RZAdIAd::initBanner()
{
    if (bannerInitialized)
        return;
    ui::OverlayLayer* overlay = adOverlayLayer();
    if (!overlay) {
        // No GL view yet: set up at the next request instead.
        RZLog("[RZAdIAd] no view for the banner yet");
        return;
    }
    const ui::OverlaySize view = overlay->pointSize();
    // Systems before 8.0 swap width and height in landscape; this system reports its view in
    // the orientation it shows, as 8.0 and later do.
    float height = kTabletBannerHeight;
    if (host::deviceKind() != host::DeviceKind::tablet)
        height = RZModelGeneralSettings::shared()->orientation() == RZModelGeneralSettings::OrientationPortrait
                     ? kPhonePortraitBannerHeight
                     : kPhoneLandscapeBannerHeight;
    const ui::OverlayRect frame{0, view.height - height, view.width, height};
    if (!bannerView) {
        RZLog("[RZAdIAd] - creating new banner view: {{%g, %g}, {%g, %g}}", double(frame.x), double(frame.y),
              double(frame.width), double(frame.height));
        bannerView = SimulatedIAdBannerView::create(frame);
        bannerView->setDelegate(std::make_shared<RZAdIAdDelegate>());
        bannerView->setHidden(true);
    }
    bannerInitialized = true;
}

void RZAdIAd::initInterstitial()
{
    if (interstitialInitialized)
        return;
    rootViewControllerAds::prepareInterstitialAds();
    makeInterstitial();
    rootViewControllerAds::setInterstitialPresentationPolicy(rootViewControllerAds::kInterstitialPresentationPolicyManual);
    interstitialInitialized = true;
}

void RZAdIAd::makeInterstitial()
{
    interstitial = SimulatedIAdInterstitial::create();
    interstitial->setDelegate(std::make_shared<RZAdIAdDelegate>());
}

void RZAdIAd::showBanner()
{
    RZLog("[RZAdIAd] show banner");
    if (bannerRequested)
        return;
    bannerRequested = true;
    if (bannerFailed) {
        RZAdController::shared()->bannerDidFail("kiAd");
        return;
    }
    if (!bannerView)
        initBanner();
    ui::OverlayLayer* overlay = adOverlayLayer();
    if (!bannerView || !overlay)
        return;
    overlay->addSubview(bannerView);
    bannerView->setHidden(!bannerLoaded);
}

void RZAdIAd::hideBanner()
{
    RZLog("[RZAdIAd] hide banner");
    bannerRequested = false;
    if (bannerView)
        bannerView->removeFromSuperview();
}

void RZAdIAd::showInterstitial()
{
    RZLog("[RZAdIAd] show interstitial");
    interstitialRequested = true;
    if (!interstitialFailed) {
        // Without a scene there is nothing to show the ad over: no presentation is requested,
        // and nothing asks again frame by frame. A load that arrives while the request stands
        // presents it then (interstitialAdDidLoad).
        if (!canPresentFullScreenAd()) {
            RZLog("[RZAdIAd] no running scene: interstitial not requested");
            if (!interstitial)
                makeInterstitial();
            return;
        }
        if (!interstitial)
            makeInterstitial();
        if (interstitial->isShowing() || rootViewControllerAds::requestInterstitialAdPresentation())
            return;
        // Refused: the network has failed, and later requests go straight to the backup.
        interstitialFailed = true;
    }
    RZAdController::shared()->interstitialDidFail("kiAd");
}

void RZAdIAd::hideInterstitial()
{
    interstitialRequested = false;
}

bool RZAdIAd::isBannerVisisble()
{
    return bannerView && bannerView->superview() && !bannerView->isHidden();
}
