#pragma once
// The interface of every ad-network adapter: the ad controller starts networks and shows and hides
// banners, interstitials and rewarded videos through it. The concrete adapters (one per network,
// process-wide singletons) live with the application shell and reach the controller through its
// adapter lookup (RZAdController::setAdapterLookup). The base does nothing and answers false.
class RZAdObject {
public:
    RZAdObject();
    virtual ~RZAdObject();

    // Names as the system spells them.
    virtual void initAdNetork();
    virtual void initBanner();
    virtual void initInterstitial();
    virtual void showBanner();
    virtual void hideBanner();
    virtual void showInterstitial();
    virtual void hideInterstitial();
    virtual void showRewardedVideo();
    virtual bool isBannerVisisble();
    virtual bool isRewardedVideoAvialable();

    // The network failed to give a banner; later requests go straight to the backup.
    bool bannerFailed;
    bool interstitialFailed;
    // A banner show was requested and not hidden since.
    bool bannerRequested;
    // An interstitial show was requested and not dropped since.
    bool interstitialRequested;
    bool bannerInitialized;
    bool interstitialInitialized;
};
