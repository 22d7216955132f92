#pragma once
// The root view controller: its view is the GL view, with the overlay views (app/ui) laid over
// it, where the cross-promotion interstitial, the ads and the services' views go. It answers the
// orientation queries from the general settings' orientation, puts the cross-promotion
// interstitial over the game once loading is complete (loadAds), hides it when it finishes
// building while a game field is alive, and serves the platform banner's delegate messages.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/promo/Interstitiel.h"
#include "app/promo/InterstitielDelegate.h"

namespace ge {
class EAGLView;
}

namespace app {

namespace ui {
class OverlayLayer;
class OverlayView;
} // namespace ui

// The platform's interface orientations and their bits in orientation masks.
enum InterfaceOrientation {
    kInterfaceOrientationPortrait = 1,
    kInterfaceOrientationPortraitUpsideDown = 2,
    kInterfaceOrientationLandscapeRight = 3,
    kInterfaceOrientationLandscapeLeft = 4,
};
constexpr unsigned int orientationMask(int orientation)
{
    return 1u << orientation;
}
constexpr unsigned int kInterfaceOrientationMaskPortrait = orientationMask(kInterfaceOrientationPortrait);
constexpr unsigned int kInterfaceOrientationMaskLandscape =
    orientationMask(kInterfaceOrientationLandscapeRight) | orientationMask(kInterfaceOrientationLandscapeLeft);
constexpr unsigned int kInterfaceOrientationMaskAll =
    orientationMask(kInterfaceOrientationPortrait) | orientationMask(kInterfaceOrientationPortraitUpsideDown) |
    kInterfaceOrientationMaskLandscape;
constexpr unsigned int kInterfaceOrientationMaskAllButUpsideDown =
    orientationMask(kInterfaceOrientationPortrait) | kInterfaceOrientationMaskLandscape;

class RootViewController : public promo::InterstitielDelegate {
public:
    // The general settings' orientation codes.
    static constexpr int kOrientationLandscape = 0;
    static constexpr int kOrientationPortrait = 1;

    RootViewController();
    ~RootViewController() override;
    RootViewController(const RootViewController&) = delete;
    RootViewController& operator=(const RootViewController&) = delete;

    // The GL view becomes the controller's view: the overlay is laid over it, then viewDidLoad.
    void setView(std::unique_ptr<ge::EAGLView> view);
    ge::EAGLView* view() const { return m_view.get(); }
    // The overlay views over the GL view (null before setView).
    ui::OverlayLayer* overlay() const { return m_overlay.get(); }
    void setWantsFullScreenLayout(bool wants) { m_wantsFullScreenLayout = wants; }
    bool wantsFullScreenLayout() const { return m_wantsFullScreenLayout; }

    // Orientation answers of the general settings' orientation (below, for a given code).
    unsigned int supportedInterfaceOrientations() const;
    bool shouldAutorotateToInterfaceOrientation(int interfaceOrientation) const;
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }
    // Landscape (0): both landscape orientations (mask 24); portrait (1): portrait only (mask 2);
    // any other code: none.
    static unsigned int supportedInterfaceOrientationsFor(int orientationCode);
    // Landscape: landscape right (3) and left (4); portrait: portrait (1) and upside down (2).
    static bool shouldAutorotateTo(int orientationCode, int interfaceOrientation);
    // The general settings' orientation; -1 without general settings.
    static int orientationCode();

    // Hides the status bar (there is none here: the run loop keeps the wish).
    void viewDidLoad();
    // Makes the cross-promotion interstitial over the view with this controller as its delegate;
    // it starts fetching its feed by itself.
    void loadAds();
    // Logs "dorvalen interstitielDidLoad"; hides the interstitial while a game field is alive.
    void interstitielDidLoad(promo::Interstitiel* interstitiel) override;
    // The last interstitial made (null before loadAds).
    promo::Interstitiel* interstitiel() const { return m_interstitiel.get(); }

    // The platform banner's delegate messages (no banner is given this delegate here).
    void bannerViewDidFailToReceiveAdWithError(ui::OverlayView* banner, const std::string& error);
    void bannerViewDidLoadAd(ui::OverlayView* banner);
    bool bannerViewActionShouldBegin(ui::OverlayView* banner, bool willLeaveApplication);
    void bannerViewActionDidFinish(ui::OverlayView* banner);
    void initAd() {}
    void removeAd() {}
    void didReceiveMemoryWarning() {}

    // Where the interstitials that loadAds makes fetch from (tests use a local server); empty:
    // the process's standard environment.
    using InterstitielEnvironmentFactory = std::function<promo::InterstitielEnvironment()>;
    static void setInterstitielEnvironmentFactory(InterstitielEnvironmentFactory factory);

private:
    std::unique_ptr<ge::EAGLView> m_view;
    std::unique_ptr<ui::OverlayLayer> m_overlay;
    std::shared_ptr<promo::Interstitiel> m_interstitiel;
    bool m_wantsFullScreenLayout = false;
};

} // namespace app
