#pragma once
// The cross-promotion interstitial: an overlay view over the whole game that, once made, fetches
// the maker's feed of promoted apps on a background thread, picks the first promotion that is
// neither installed nor shown as often as it may be, downloads its picture, and then, on the main
// thread, shows the picture as a full-screen button with a check mark and a close button.
//
// Background thread: the reachability test, the feed fetch and scan, the picture download and
// decoding (the bundle's "validate.png" and "close.png" too), and the display record update in the
// settings store under "ad_<Id>". Main thread: building the views, the fade-in and telling the
// delegate. A display is counted only once the picture has arrived and decoded: a promotion whose
// picture fails is not used up. Destroying the interstitial stops its background work and waits
// for it; nothing it started reaches the main thread afterwards. When the system refuses the
// background thread, no promotion is shown this time (one log line says so).
//
// Tapping the picture opens the promotion's link in the desktop's browser (the store's product
// sheet and the in-app web view do not exist here); the close button fades the interstitial out
// and takes it out of the view tree. Once its view is built the interstitial is modal: its dimmed
// backdrop, beside a picture narrower than the view too, keeps every touch from the game, and
// Escape closes it as its close button does. It lays itself out again when the window is resized.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "app/promo/InterstitielDelegate.h"
#include "app/promo/InterstitielFeed.h"
#include "app/ui/OverlayButton.h"
#include "app/ui/OverlayImageView.h"
#include "app/ui/OverlayView.h"
#include "host/net/UrlLoader.h"
#include "host/storage/UserDefaultsStore.h"

namespace host {
class Reachability;
class UrlOpener;
} // namespace host

namespace app::promo {

class AdWebViewController;

// Everything the interstitial reaches outside itself. standard() gives the process's own.
struct InterstitielEnvironment {
    std::shared_ptr<host::Reachability> reachability;
    std::shared_ptr<host::UrlLoader> loader;
    std::shared_ptr<host::UserDefaultsStore> store;
    std::shared_ptr<host::UrlOpener> opener;
    bool tablet = false;
    // Where the feed comes from ("http[s]://host[:port]") and what marks a store link. Without a
    // server no feed is asked for.
    std::string serverUrl;
    std::string storeLinkHost;
    // The folder that holds "validate.png" and "close.png".
    std::string resourceFolder;
    host::UrlRequestLimits feedLimits;
    host::UrlRequestLimits pictureLimits;

    // The environment variables that set the two addresses for the process (the server unset or
    // empty: no feed is asked for), and the store link host used when none is set.
    static constexpr const char* kServerVariable = "QUORVEL_PROMO_SERVER";
    static constexpr const char* kStoreLinkHostVariable = "QUORVEL_PROMO_STORE_HOST";
    static constexpr const char* kDefaultStoreLinkHost = "itunes.apple.com";

    // Main thread (reads the environment and the device kind).
    static InterstitielEnvironment standard();
};

class Interstitiel : public ui::OverlayView {
public:
    // The feed's path and query.
    static constexpr const char* kPhoneFeedPath = "/iphone/pushnotification/interstitiel/interstitiel.xml";
    static constexpr const char* kTabletFeedPath = "/iphone/pushnotification/interstitiel/interstitiel_ipad.xml";
    static constexpr const char* kFeedQuery = "?app=zun&orientation=portrait";
    // Room around the picture on phones, in points (in all).
    static constexpr float kPictureMargin = 12.0f;

    // Makes an interstitial over frame and starts its background work (initWithFrame).
    static std::shared_ptr<Interstitiel> create(const ui::OverlayRect& frame,
                                                InterstitielEnvironment environment = InterstitielEnvironment::standard());
    ~Interstitiel() override;

    // Keeps the frame and starts createAdBkg on a background thread. Once only.
    bool initWithFrame(const ui::OverlayRect& frame);

    // The feed URL of this device kind.
    std::string feedUrl() const;

    // Not retained.
    InterstitielDelegate* delegate() const { return m_delegate; }
    void setDelegate(InterstitielDelegate* delegate) { m_delegate = delegate; }

    // A promotion was chosen and its view built.
    bool openAd() const { return m_openAd; }
    // The chosen promotion's record (as stored).
    const host::UserDefaultsDictionary& adDico() const { return m_adDico; }

    // The picture's action: opens the link.
    void openAdAction();
    // Close: fades out over 0.5 s, then removeAd.
    void goBack();
    void removeAd();
    // Lays the views out again for a new frame.
    void updateView(const ui::OverlayRect& frame);

    // Built: the whole view takes the touches that no button of it takes.
    bool takesTouches() const override { return m_generalView != nullptr; }
    bool isModal() const override { return m_generalView != nullptr; }
    // The close button's action.
    bool dismiss() override;
    void overlayDidResize(const ui::OverlaySize& size) override { updateView({0, 0, size.width, size.height}); }
    // Whether the background work has ended (for tests and tools).
    bool backgroundWorkDone() const { return m_workDone.load(); }

    // The views, once built (null before).
    ui::OverlayView* generalView() const { return m_generalView.get(); }
    ui::OverlayView* bgdview() const { return m_bgdview.get(); }
    ui::OverlayButton* adButton() const { return m_adButton.get(); }
    ui::OverlayImageView* imgValidate() const { return m_imgValidate.get(); }
    ui::OverlayButton* closeButton() const { return m_closeButton.get(); }
    ui::OverlayView* loadingAlert() const { return m_loadingAlert.get(); }

private:
    struct Chosen;

    explicit Interstitiel(InterstitielEnvironment environment);
    // The background thread's work: choose a promotion, then displaySite.
    void createAdBkg();
    // Background part: download and decode the picture, count the display, hand over.
    void displaySite(std::unique_ptr<Chosen> chosen);
    // Main-thread part: build and show the views.
    // Main thread, a frame at a time, so that no frame pays for all of it: a piece of making the
    // pictures' textures; once they are made, one of the view's drawing states met unseen; then
    // the view.
    void prepareView(std::shared_ptr<Chosen> chosen);
    // Runs step on the main thread at the next frame, unless cancelled or gone by then.
    void postStep(void (Interstitiel::*step)(std::shared_ptr<Chosen>), std::shared_ptr<Chosen> chosen);
    void buildView(std::shared_ptr<Chosen> chosen);
    void layOut(bool moveUp);
    // Whether the promoted app is installed: its URL scheme can be opened.
    bool isInstalled(const std::string& appName) const;
    bool cancelled() const { return m_cancelled.load(); }

    const InterstitielEnvironment m_environment;
    InterstitielDelegate* m_delegate = nullptr;
    bool m_openAd = false;
    host::UserDefaultsDictionary m_adDico;

    std::shared_ptr<ui::OverlayView> m_generalView;
    std::shared_ptr<ui::OverlayView> m_bgdview;
    std::shared_ptr<ui::OverlayButton> m_adButton;
    std::shared_ptr<ui::OverlayImageView> m_imgValidate;
    std::shared_ptr<ui::OverlayButton> m_closeButton;
    std::shared_ptr<ui::OverlayView> m_loadingAlert;
    std::shared_ptr<AdWebViewController> m_webView;

    // Set before the worker starts; the worker only copies it, never locks it.
    std::weak_ptr<Interstitiel> m_weakSelf;
    std::thread m_worker;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_workDone{false};
};

} // namespace app::promo
