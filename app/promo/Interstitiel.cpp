/*
 * Fetches a cross-promotion feed on a worker thread, picks the first entry still due to be shown,
 * downloads its picture and shows it full screen over the game. The worker (createAdBkg, then
 * displaySite) reads the feed, counts displays per entry in the settings store under "ad_" plus
 * the id, and hands the chosen entry to the main thread as a shared Chosen. prepareView then
 * prepares textures and warms up drawing one posted step at a time before buildView assembles the
 * views and layOut places them. Posted steps hold only a weak reference and check m_cancelled,
 * which the destructor sets before joining the worker. Taps open the link or fade the view out and
 * remove it.
 */
#include "app/promo/Interstitiel.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/promo/AdWebViewController.h"
#include "app/ui/OverlayImage.h"
#include "app/ui/OverlayRenderer.h"
#include "host/net/Reachability.h"
#include "host/services/UrlOpener.h"
#include "host/storage/Folders.h"
#include "host/system/DeviceInfo.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"
#include "host/system/ThreadStart.h"

namespace app::promo {

namespace {

// The picture is drawn at two pixels per point; the bundle's images at one.
constexpr float kPictureScale = 2.0f;
// Stand-in size of a bundle image that is missing, so the close control can still be used.
constexpr float kMissingImageSide = 44.0f;
// Size caps for the feed (1 MiB) and the picture (8 MiB), passed to the loader through the limits
// set in standard.
constexpr size_t kMaxFeedBytes = size_t(1) << 20;
constexpr size_t kMaxPictureBytes = size_t(8) << 20;

// Renders a record as { key = "value"; ... } for the log.
std::string describe(const host::UserDefaultsDictionary& record)
{
    std::string text = "{";
    for (const auto& [key, value] : record)
        text += " " + key + " = \"" + value + "\";";
    return text + " }";
}

// Any byte of 0x80 or above rejects the feed; an empty body passes.
bool isFeedText(const std::string& body)
{
    for (unsigned char c : body) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

// A stored record that can be trusted: the fields the interstitial uses are there and safe.
bool isSoundRecord(const host::UserDefaultsDictionary& record)
{
    auto field = [&](const char* key) {
        auto found = record.find(key);
        return found == record.end() ? std::string() : found->second;
    };
    // The stored fields are checked with the same rules as a fresh feed entry; Display, which feed
    // entries lack, is checked separately.
    InterstitielFeedEntry entry;
    entry.id = field("Id");
    entry.repeat = field("Repeat");
    entry.link = field("Link");
    entry.itunesId = field("Itunesid");
    entry.image = field("Image");
    return problemWithEntry(entry).empty() && isPrintableAscii(field("Display"), kMaxShortFieldLength);
}

std::string environmentValue(const char* name)
{
    // An unset variable gives an empty text, which later means no server is configured.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A host name (letters, digits, dots and dashes; at most 253 of them).
bool isHostName(const std::string& text)
{
    // 253 is the longest host name text allowed.
    if (text.empty() || text.size() > 253)
        return false;
    for (unsigned char c : text) {
        if (!std::isalnum(c) && c != '.' && c != '-')
            return false;
    }
    return true;
}

} // namespace

struct Interstitiel::Chosen {
    std::string key;
    host::UserDefaultsDictionary record;
    std::shared_ptr<ui::OverlayImage> picture;
    std::shared_ptr<ui::OverlayImage> validate;
    std::shared_ptr<ui::OverlayImage> close;
    // How many of the view's drawing states have been met (prepareView).
    size_t warmedUp = 0;
};

InterstitielEnvironment InterstitielEnvironment::standard()
{
    InterstitielEnvironment environment;
    environment.reachability = host::Reachability::standard();
    environment.loader = host::UrlLoader::standard();
    environment.store = host::UserDefaultsStore::standard();
    environment.opener = host::UrlOpener::standard();
    environment.tablet = host::deviceKind() == host::DeviceKind::tablet;
    environment.serverUrl = environmentValue(kServerVariable);
    while (!environment.serverUrl.empty() && environment.serverUrl.back() == '/')
        environment.serverUrl.pop_back();
    environment.storeLinkHost = environmentValue(kStoreLinkHostVariable);
    // An empty variable falls back to the default without a log line; only a malformed value is
    // reported.
    if (!isHostName(environment.storeLinkHost)) {
        if (!environment.storeLinkHost.empty())
            host::platformLog("[Interstitiel] %s is not a host name: store links are recognised by %s",
                              kStoreLinkHostVariable, kDefaultStoreLinkHost);
        environment.storeLinkHost = kDefaultStoreLinkHost;
    }
    environment.resourceFolder = host::resourceRoot();
    // The picture gets a longer total timeout than the feed; both share the connect timeout.
    environment.feedLimits.connectTimeoutSeconds = 10;
    environment.feedLimits.totalTimeoutSeconds = 20;
    environment.feedLimits.maxBytes = kMaxFeedBytes;
    environment.pictureLimits.connectTimeoutSeconds = 10;
    environment.pictureLimits.totalTimeoutSeconds = 30;
    environment.pictureLimits.maxBytes = kMaxPictureBytes;
    return environment;
}

Interstitiel::Interstitiel(InterstitielEnvironment environment) : m_environment(std::move(environment)) {}

std::shared_ptr<Interstitiel> Interstitiel::create(const ui::OverlayRect& frame, InterstitielEnvironment environment)
{
    // Built straight into a shared_ptr because initWithFrame needs shared_from_this.
    std::shared_ptr<Interstitiel> interstitiel(new Interstitiel(std::move(environment)));
    if (!interstitiel->initWithFrame(frame))
        return nullptr;
    return interstitiel;
}

Interstitiel::~Interstitiel()
{
    // Set first so that a load in progress, which is handed this flag, and the feed loop can stop
    // before the join waits on them.
    m_cancelled.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

bool Interstitiel::initWithFrame(const ui::OverlayRect& frame)
{
    // Once only, whether or not its worker could be started.
    if (m_worker.joinable() || !m_weakSelf.expired())
        return false;
    setFrame(frame);
    m_weakSelf = std::static_pointer_cast<Interstitiel>(shared_from_this());
    if (!m_environment.loader || !m_environment.store) {
        host::platformLog("[Interstitiel] no URL loader or settings store");
        // m_workDone is set on every path where no worker runs, as well as when the worker
        // finishes.
        m_workDone.store(true);
        return true;
    }
    // The work waits on the network for up to half a minute: without a thread of its own there is
    // no promotion this time (the main thread's frames must not wait).
    if (!host::startThread(m_worker, "the cross-promotion worker", "no promotion is shown", [this] {
            // Runs on the worker; createAdBkg returns once it has handed an entry to the main
            // thread or found none.
            createAdBkg();
            m_workDone.store(true);
        }))
        m_workDone.store(true);
    return true;
}

std::string Interstitiel::feedUrl() const
{
    // serverUrl has no trailing slash, so the path and query attach directly.
    return m_environment.serverUrl + (m_environment.tablet ? kTabletFeedPath : kPhoneFeedPath) + kFeedQuery;
}

void Interstitiel::createAdBkg()
{
    if (m_environment.serverUrl.empty()) {
        host::platformLog("[Interstitiel] no cross-promotion server is set (%s): no promotion is asked for",
                          InterstitielEnvironment::kServerVariable);
        return;
    }
    if (!host::isHttpUrl(feedUrl())) {
        host::platformLog("[Interstitiel] the cross-promotion server (%s) is not an http or https address: no "
                          "promotion is asked for",
                          InterstitielEnvironment::kServerVariable);
        return;
    }
    // Without a network only a server on this machine or its local network can answer (the
    // README's own runs a server on 127.0.0.1); any other is not asked, and the log says so.
    if (m_environment.reachability &&
        m_environment.reachability->currentReachabilityStatus() == host::NetworkStatus::notReachable &&
        !host::isLocalNetworkHost(host::urlHost(feedUrl()))) {
        host::platformLog("[Interstitiel] no network is reachable: the cross-promotion server %s is not asked",
                          m_environment.serverUrl.c_str());
        return;
    }
    host::UrlResult feed = m_environment.loader->load(feedUrl(), m_environment.feedLimits, &m_cancelled);
    // A cancelled load is dropped even if it succeeded.
    if (!feed.ok || cancelled())
        return;
    if (!isFeedText(feed.body)) {
        host::platformLog("[Interstitiel] the feed is not ASCII text");
        return;
    }

    host::UserDefaultsStore& store = *m_environment.store;
    InterstitielFeedScanner scanner(feed.body);
    std::string id;
    // Only the first entry that qualifies is shown; every return below ends the scan.
    while (!cancelled() && scanner.nextId(id)) {
        if (!isValidPromotionId(id)) {
            host::platformLog("[Interstitiel] skipped an entry whose id is not 1 to 64 printable ASCII characters");
            continue;
        }
        const std::string key = "ad_" + id;
        // A stored record decides without reading the feed's details, unless it is damaged.
        if (store.contains(key)) {
            std::optional<host::UserDefaultsDictionary> record = store.dictionaryForKey(key);
            if (record && isSoundRecord(*record)) {
                host::platformLog("Getting ----------------------");
                int display = integerValue((*record)["Display"]);
                // Example: Display 2 and Repeat 3 shows it again with Display 3; the next run
                // finds 3, not below 3, and moves on to the next id.
                if (display < integerValue((*record)["Repeat"])) {
                    auto chosen = std::make_unique<Chosen>();
                    chosen->key = key;
                    chosen->record = std::move(*record);
                    chosen->record["Display"] = std::to_string(display + 1);
                    displaySite(std::move(chosen));
                    return;
                }
                continue;
            }
            // A damaged record falls through and is rebuilt from the feed's own details.
            host::platformLog("[Interstitiel] the record %s is damaged: reading the entry again", key.c_str());
        }
        host::platformLog("Parsing --------------------");
        InterstitielFeedEntry entry;
        entry.id = id;
        // Details that cannot be read end the whole scan, not just this entry.
        if (!scanner.readDetails(entry))
            return;
        if (std::string problem = problemWithEntry(entry); !problem.empty()) {
            host::platformLog("[Interstitiel] skipped the entry %s: %s", key.c_str(), problem.c_str());
            continue;
        }
        // An entry without a link is skipped here, so only stored records can lead to the no-link
        // layout in buildView.
        if (entry.link.empty())
            continue;
        if (isInstalled(entry.appName))
            continue;
        auto chosen = std::make_unique<Chosen>();
        chosen->key = key;
        chosen->record = {{"Id", entry.id},       {"Repeat", entry.repeat}, {"Link", entry.link},
                          {"Itunesid", entry.itunesId}, {"Image", entry.image}, {"Display", "1"}};
        displaySite(std::move(chosen));
        return;
    }
}

bool Interstitiel::isInstalled(const std::string& appName) const
{
    // Only a well-formed scheme is asked about: "a:b" must not turn into a question about "a".
    std::string scheme = host::urlScheme(appName + "://");
    // Example: for "a:b" the scheme comes back as "a", whose length differs from the name's, so
    // the app is taken as not installed.
    if (scheme.empty() || scheme.size() != appName.size() || !m_environment.opener)
        return false;
    return m_environment.opener->canOpenUrl(scheme + "://");
}

void Interstitiel::displaySite(std::unique_ptr<Chosen> chosen)
{
    // The Image field is used as the download address with the picture's size and time limits.
    host::UrlResult download = m_environment.loader->load(chosen->record["Image"], m_environment.pictureLimits,
                                                          &m_cancelled);
    if (cancelled())
        return;
    if (!download.ok) {
        host::platformLog("[Interstitiel] no picture for %s", chosen->key.c_str());
        return;
    }
    // The picture is read at two pixels per point, so its size in points is half its pixel size.
    chosen->picture = ui::OverlayImage::fromBytes(download.body.data(), download.body.size(), kPictureScale);
    if (!chosen->picture) {
        host::platformLog("[Interstitiel] the picture of %s is not an image", chosen->key.c_str());
        return;
    }
    // Bundle images may be missing (null); buildView then shows grey placeholders in their place.
    chosen->validate = ui::OverlayImage::fromFile(m_environment.resourceFolder + "/validate.png");
    chosen->close = ui::OverlayImage::fromFile(m_environment.resourceFolder + "/close.png");

    // The promotion will be shown: count it now, off the main thread.
    m_environment.store->setDictionary(chosen->key, chosen->record);
    m_environment.store->synchronize();
    if (cancelled())
        return;

    // Never lock the weak pointer here: the last reference must not be dropped on this thread.
    std::shared_ptr<Chosen> handed(std::move(chosen));
    postStep(&Interstitiel::prepareView, std::move(handed));
}

void Interstitiel::postStep(void (Interstitiel::*step)(std::shared_ptr<Chosen>), std::shared_ptr<Chosen> chosen)
{
    // The step runs only while the interstitial exists and is not cancelled; otherwise the Chosen
    // is simply released.
    host::postToMainThread([weak = m_weakSelf, step, chosen = std::move(chosen)] {
        if (std::shared_ptr<Interstitiel> self = weak.lock(); self && !self->cancelled())
            ((*self).*step)(chosen);
    });
}

void Interstitiel::prepareView(std::shared_ptr<Chosen> chosen)
{
    // A texture not yet ready retries the whole step on a later main-thread callback.
    for (ui::OverlayImage* image : {chosen->picture.get(), chosen->validate.get(), chosen->close.get()}) {
        if (image && !image->prepareTexture()) {
            postStep(&Interstitiel::prepareView, std::move(chosen));
            return;
        }
    }
    // Then a frame each, the drawing states the view will meet, drawn unseen: its fills, then
    // each of its pictures.
    const std::array<ui::OverlayImage*, 4> warmUps{nullptr, chosen->picture.get(), chosen->validate.get(),
                                                   chosen->close.get()};
    // Each pass warms up one drawing state and posts the rest, so the work is spread over several
    // callbacks instead of one long frame.
    while (chosen->warmedUp < warmUps.size()) {
        ui::OverlayImage* image = warmUps[chosen->warmedUp++];
        // Index 0 is the fill state, warmed with no image; a missing picture at a later index is
        // skipped without using a callback.
        if (chosen->warmedUp > 1 && !image)
            continue;
        ui::OverlayRenderer().warmUp(image);
        postStep(&Interstitiel::prepareView, std::move(chosen));
        return;
    }
    // Runs after every state has been warmed.
    buildView(chosen);
}

void Interstitiel::buildView(std::shared_ptr<Chosen> chosen)
{
    // The record is kept for openAdAction, which reads its link and store id.
    m_adDico = chosen->record;
    m_openAd = true;
    const ui::OverlayRect bounds{0, 0, frame().width, frame().height};

    m_generalView = std::make_shared<ui::OverlayView>(bounds);
    // Starts invisible and fades in once it is added below.
    m_generalView->setAlpha(0);
    m_bgdview = std::make_shared<ui::OverlayView>(bounds);
    m_bgdview->setBackgroundColor({0, 0, 0, 1});
    m_bgdview->setAlpha(0.8f);
    m_generalView->addSubview(m_bgdview);

    m_adButton = std::make_shared<ui::OverlayButton>();
    m_adButton->setBackgroundImage(chosen->picture);
    m_generalView->addSubview(m_adButton);

    auto placeholder = [](const std::shared_ptr<ui::OverlayImage>& image, ui::OverlayView& view) {
        if (!image) {
            view.setFrame({0, 0, kMissingImageSide, kMissingImageSide});
            view.setBackgroundColor({0.5f, 0.5f, 0.5f, 0.9f});
        }
    };
    m_imgValidate = std::make_shared<ui::OverlayImageView>(chosen->validate);
    placeholder(chosen->validate, *m_imgValidate);
    m_generalView->addSubview(m_imgValidate);

    std::weak_ptr<Interstitiel> weak = std::static_pointer_cast<Interstitiel>(shared_from_this());
    // With no link, tapping the picture closes the ad, and the check mark that would invite a tap
    // is hidden.
    if (m_adDico["Link"].empty()) {
        m_imgValidate->setHidden(true);
        m_adButton->setAction([weak] {
            if (auto self = weak.lock())
                self->goBack();
        });
    } else {
        m_adButton->setAction([weak] {
            if (auto self = weak.lock())
                self->openAdAction();
        });
    }

    m_closeButton = std::make_shared<ui::OverlayButton>();
    m_closeButton->setBackgroundImage(chosen->close);
    // The close button takes its image's size; with no image the placeholder below sets 44 by 44
    // points.
    if (chosen->close)
        m_closeButton->setFrame({0, 0, chosen->close->size().width, chosen->close->size().height});
    placeholder(chosen->close, *m_closeButton);
    m_closeButton->setAction([weak] {
        if (auto self = weak.lock())
            self->goBack();
    });
    m_generalView->addSubview(m_closeButton);

    m_loadingAlert = std::make_shared<ui::OverlayView>(ui::OverlayRect{0, 0, 37, 37});
    m_loadingAlert->setHidden(true);
    // moveUp true on the first layout; later relayouts from updateView do not pull the corner
    // controls back into the view.
    layOut(true);

    addSubview(m_generalView);
    bringSubviewToFront(m_generalView.get());
    m_generalView->animateAlpha(1.0f, 0.5);
    addSubview(m_loadingAlert);

    // The delegate hears of the load only once the views are in place.
    if (m_delegate)
        m_delegate->interstitielDidLoad(this);
}

void Interstitiel::layOut(bool moveUp)
{
    const float width = frame().width;
    const float height = frame().height;
    m_generalView->setFrame({0, 0, width, height});
    m_bgdview->setFrame({0, 0, width, height});

    // The button's image is the downloaded picture, never null here, since displaySite stops when
    // the picture cannot be read.
    ui::OverlaySize picture = m_adButton->backgroundImage()->size();
    // On a tablet the picture keeps its own point size. Example otherwise: a 300 by 100 picture in
    // a 480 by 320 view first becomes (320 minus the margin) high and three times as wide; that
    // leaves less width than height to spare, so it is refitted to (480 minus the margin) wide and
    // a third of that high.
    if (!m_environment.tablet && picture.width > 0 && picture.height > 0) {
        // Fit inside the view with the margin, keeping its proportions.
        const float ratio = picture.width / picture.height;
        picture.height = height - kPictureMargin;
        picture.width = picture.height * ratio;
        if (width - picture.width < height - picture.height) {
            picture.width = width - kPictureMargin;
            picture.height = picture.width / ratio;
        }
    }
    m_adButton->setFrame({0, 0, picture.width, picture.height});
    // Centred after sizing, so its frame origin is derived from the view's centre.
    m_adButton->setCenter({width / 2, height / 2});
    const ui::OverlayRect button = m_adButton->frame();

    // The check mark 5 points inside the picture's bottom-right corner, the close button inside
    // its bottom-left one, on whole points; moved up when they would leave the view.
    auto corner = [&](ui::OverlayView& view, bool right) {
        const ui::OverlayRect own = view.frame();
        float x = std::trunc(right ? button.x + button.width - own.width - 5 : button.x + 5);
        float y = std::trunc(button.y + button.height - own.height - 5);
        // Only the vertical position is corrected; a control is never moved sideways into the
        // view.
        if (moveUp && y + own.height > height)
            y = height - own.height - 5;
        view.setFrame({x, y, own.width, own.height});
    };
    corner(*m_imgValidate, true);
    corner(*m_closeButton, false);
    m_loadingAlert->setCenter({width / 2, height / 2});
}

void Interstitiel::updateView(const ui::OverlayRect& newFrame)
{
    setFrame(newFrame);
    // Before buildView there are no subviews to place; the new frame is kept for when they are
    // built.
    if (m_generalView)
        layOut(false);
}

void Interstitiel::openAdAction()
{
    host::platformLog("000000 %s", describe(m_adDico).c_str());
    // Copied because m_adDico is a map and operator[] would insert missing keys.
    const std::string link = m_adDico["Link"];
    // A store id sends the link to the opener directly, without the web controller's store-link
    // check.
    if (!m_adDico["Itunesid"].empty()) {
        // No store product sheet here: the link is opened instead.
        if (!m_environment.opener || !m_environment.opener->openUrl(link))
            host::platformLog("[Interstitiel] cannot open the promotion's link");
        return;
    }
    // The web page stands in the desktop's browser; the controller never needs to be on screen.
    m_webView = std::make_shared<AdWebViewController>(m_environment.opener, m_environment.storeLinkHost);
    m_webView->initWithFrame({0, 0, frame().width, frame().height});
    m_webView->setTherequest(link);
    m_webView->displaySite();
}

void Interstitiel::goBack()
{
    std::weak_ptr<Interstitiel> weak = std::static_pointer_cast<Interstitiel>(shared_from_this());
    // The whole interstitial fades out over half a second; removal happens only if it still exists
    // when the fade ends.
    animateAlpha(0.0f, 0.5, [weak] {
        if (auto self = weak.lock())
            self->removeAd();
    });
}

bool Interstitiel::dismiss()
{
    // False when nothing was ever shown, so the caller can tell a dismissal from a no-op.
    if (!m_generalView)
        return false;
    goBack();
    return true;
}

void Interstitiel::removeAd()
{
    // Only detaches the view from its parent; the worker and the downloaded images are released
    // with the object itself.
    removeFromSuperview();
}

} // namespace app::promo
