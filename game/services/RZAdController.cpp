/*
 * Maps the ad-network keys of screen models to adapter objects got through an installed lookup,
 * and drives one current banner, one current interstitial and one rewarded-video adapter through
 * them. Two tables tie each key to its banner and interstitial adapter class names and fix the
 * order in which adapters are started. Show, hide and failure paths turn a key into a table entry
 * with findNetwork and then ask the lookup for that class name. A failure report prepares a backup
 * key's adapter and, when the failed adapter is the current one with a request pending, swaps the
 * backup in. The rewarded-video receiver stays held in m_targetOwner from setTarget until its
 * video ends, fails or it is cleared.
 */
#include "game/services/RZAdController.h"

#include <cstring>
#include <utility>

#include "engine/base/GEArray.h"
#include "engine/base/GEObject.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/RZProgress.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/services/RZAdObject.h"
#include "game/services/RZServices.h"

using namespace ge;

namespace {

// Created lazily by shared() and deleted only by purgeShared(); null between a purge and the next
// shared().
RZAdController* s_sharedAdController = nullptr;

// A function-local static, so the lookup exists on first use; an empty std::function here means
// there are no adapters, and adapter() then returns null.
RZAdController::AdapterLookup& adapterLookup()
{
    static RZAdController::AdapterLookup lookup;
    return lookup;
}

bool sameKey(const char* key, const char* expected)
{
    // A null key matches nothing, so callers can pass keys that may be null without checking them
    // first.
    return key && std::strcmp(key, expected) == 0;
}

// The adapter class of a network key: for banners and for interstitials.
struct NetworkAdapters {
    const char* key;
    const char* banner;
    const char* interstitial;
};

// A null banner entry means the key has no banner adapter: bannerObject returns null for it while
// its interstitial side still resolves.
constexpr NetworkAdapters kNetworks[] = {
    {"kAdMob", "RZAdAdMob", "RZAdAdMob"},
    {"kiAd", "RZAdIAd", "RZAdIAd"},
    {"kChartboost", nullptr, "RZAdChartboost"},
    {"kVungle", "RZAdVungle", "RZAdVungle"},
    {"kRevMob", "RZAdRevMob", "RZAdRevMob"},
    {"kPlayhaven", nullptr, "RZAdUpsight"},
    {"kAppLovin", "RZAdAppLovin", "RZAdAppLovin"},
    {"kLeadBolt", "RZAdLeadBolt", "RZAdLeadBolt"},
    {"kMoPub", "RZAdMoPub", "RZAdMoPub"},
    {"kFacebook", "RZAdFacebook", "RZAdFacebook"},
    {"kHeyzap", "RZAdHeyzap", "RZAdHeyzap"},
};

const NetworkAdapters* findNetwork(const char* key)
{
    // A linear scan in table order where the first matching key wins; an unknown or null key,
    // "kNoAds" or "NULL" yields null.
    for (const NetworkAdapters& network : kNetworks)
        if (sameKey(key, network.key))
            return &network;
    return nullptr;
}

// Which keys of a screen start an adapter, in the order the adapters are started.
enum class StartedBy { Interstitial, Banner, Either };

struct NetworkStart {
    const char* key;
    StartedBy by;
    const char* adapter;
};

// Kept apart from kNetworks because the start order differs, and because some keys start only when
// a screen names them as an interstitial even though kNetworks gives them a banner adapter. The
// key missing from this table is started only as the rewarded adapter at the end of
// initAdNetworks.
constexpr NetworkStart kStartOrder[] = {
    {"kChartboost", StartedBy::Interstitial, "RZAdChartboost"},
    {"kVungle", StartedBy::Interstitial, "RZAdVungle"},
    {"kAdMob", StartedBy::Either, "RZAdAdMob"},
    {"kiAd", StartedBy::Either, "RZAdIAd"},
    {"kRevMob", StartedBy::Either, "RZAdRevMob"},
    {"kFacebook", StartedBy::Either, "RZAdFacebook"},
    {"kPlayhaven", StartedBy::Interstitial, "RZAdUpsight"},
    {"kAppLovin", StartedBy::Either, "RZAdAppLovin"},
    {"kLeadBolt", StartedBy::Interstitial, "RZAdLeadBolt"},
    {"kMoPub", StartedBy::Interstitial, "RZAdMoPub"},
};

} // namespace

RZAdController* RZAdController::shared()
{
    if (!s_sharedAdController)
        s_sharedAdController = new RZAdController();
    return s_sharedAdController;
}

void RZAdController::setAdapterLookup(AdapterLookup lookup)
{
    // Applies to every later adapter() call; adapters already cached in m_pCurrentBanner,
    // m_pCurrentInterstitial or m_pRewarded stay as they are.
    adapterLookup() = std::move(lookup);
}

RZAdObject* RZAdController::adapter(const std::string& adapterName)
{
    const AdapterLookup& lookup = adapterLookup();
    // Testing the std::function first avoids calling an empty one, which would throw
    // std::bad_function_call.
    return lookup ? lookup(adapterName) : nullptr;
}

void RZAdController::purgeShared()
{
    if (s_sharedAdController) {
        // The target's release may destroy it, and its destructor asks this controller to forget
        // it: release it while the controller is still the shared one.
        s_sharedAdController->dropTarget();
        delete s_sharedAdController;
        s_sharedAdController = nullptr;
    }
    // The lookup is reset as well, so a controller made later by shared() finds no adapters until
    // setAdapterLookup runs again.
    adapterLookup() = nullptr;
}

RZAdController::RZAdController()
    : m_pCurrentBanner(nullptr), m_pCurrentInterstitial(nullptr), m_pRewarded(nullptr)
{
}

RZAdController::~RZAdController()
{
    // Releases a rewarded target that is still held when the controller is destroyed.
    dropTarget();
}

void RZAdController::dropTarget()
{
    // The selector is cleared before the owner is reset. If releasing the target runs its
    // destructor and that calls clearTarget, m_target.target no longer matches, so dropTarget is
    // not entered a second time.
    m_target = VoidSelector();
    m_targetOwner.reset();
}

void RZAdController::initAdNetworks()
{
    RZLog("[RZAdController] init Ad Networks");
    GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen");
    // Nothing starts when the screen models are missing or empty or when the player has removed
    // ads; the rewarded adapter below is skipped in those cases too.
    if (!screens || screens->count() == 0 || RZProgress::removeAds())
        return;
    for (unsigned int i = 0; i < screens->count(); i++) {
        auto* screen = geDynamicCast<RZModelScreen>(screens->objectAtIndex(i));
        if (!screen)
            continue;
        const std::string interstitial = screen->adNetworkFullscreen().m_sString;
        const std::string banner = screen->adNetworkBanner().m_sString;
        // Every screen runs the whole table, so an adapter named by several screens gets
        // initAdNetork once for each of those screens.
        for (const NetworkStart& start : kStartOrder) {
            // An Interstitial entry matches only the full-screen key, a Banner entry only the
            // banner key, and an Either entry matches either one. A screen that names the same
            // Either key in both fields still starts that adapter only once.
            bool named = (start.by != StartedBy::Banner && interstitial == start.key) ||
                         (start.by != StartedBy::Interstitial && banner == start.key);
            if (!named)
                continue;
            if (RZAdObject* object = adapter(start.adapter))
                object->initAdNetork();
        }
    }
    // Looked up by class name rather than by key, and cached for showRewardedVideo.
    m_pRewarded = adapter("RZAdHeyzap");
    if (m_pRewarded)
        m_pRewarded->initAdNetork();
}

void RZAdController::showBanner(const char* networkKey)
{
    // While the current adapter reports a pending banner request, every call is ignored, even one
    // for a different key.
    if (m_pCurrentBanner && m_pCurrentBanner->bannerRequested) {
        RZLog("[RZAdController] banner already visible");
        return;
    }
    RZLog("[RZAdController] show banner for %s", networkKey ? networkKey : "");
    // The current banner is replaced even when the key has no adapter, which leaves it null; the
    // previous adapter is not hidden first.
    m_pCurrentBanner = bannerObject(networkKey);
    if (m_pCurrentBanner)
        m_pCurrentBanner->showBanner();
}

void RZAdController::hideBanner()
{
    if (m_pCurrentBanner)
        m_pCurrentBanner->hideBanner();
}

bool RZAdController::isBannerVisible()
{
    return m_pCurrentBanner && m_pCurrentBanner->isBannerVisisble();
}

void RZAdController::showInterstitial(const char* networkKey)
{
    RZLog("[RZAdController] show interstitial for %s", networkKey ? networkKey : "");
    // Unlike banners, the previous interstitial is hidden before the new key is resolved, so each
    // call replaces it.
    if (m_pCurrentInterstitial)
        m_pCurrentInterstitial->hideInterstitial();
    // For "kCustom" this call already shows the custom ad and returns null, so no adapter show
    // follows.
    m_pCurrentInterstitial = intesrtitialObject(networkKey);
    if (m_pCurrentInterstitial)
        m_pCurrentInterstitial->showInterstitial();
}

void RZAdController::hideInterstitial()
{
    if (m_pCurrentInterstitial)
        m_pCurrentInterstitial->hideInterstitial();
}

void RZAdController::showRewardedVideo()
{
    // Looked up here when initAdNetworks did not run or found no rewarded adapter.
    if (!m_pRewarded)
        m_pRewarded = adapter("RZAdHeyzap");
    // Availability is read before the show, and the show is asked for either way.
    const bool available = m_pRewarded && m_pRewarded->isRewardedVideoAvialable();
    if (m_pRewarded)
        m_pRewarded->showRewardedVideo();
    // Nothing will be shown, so nothing will end: let the target go now rather than keep it
    // until some later video.
    if (!available && m_target.target) {
        RZLog("[RZAdController] no rewarded video available");
        dropTarget();
    }
}

bool RZAdController::isRewardedVideoAvialable()
{
    return m_pRewarded && m_pRewarded->isRewardedVideoAvialable();
}

void RZAdController::setTarget(GEObject* target, VoidFunction callback)
{
    // A second call replaces the previous target and callback, and the previous callback is never
    // called.
    m_targetOwner.set(target);
    m_target = VoidSelector(target, callback);
}

void RZAdController::clearTarget(GEObject* target)
{
    // A null argument never matches, even when no target is set.
    if (target && m_target.target == target)
        dropTarget();
}

void RZAdController::rewardedVideoDidEnd()
{
    // Copied so that the callback can still run after m_target has been cleared.
    VoidSelector delivered = m_target;
    if (!delivered.target)
        return;
    // Forget the target first (held here until its callback returns): the callback may set a new one.
    GERetained<GEObject> held = std::move(m_targetOwner);
    m_target = VoidSelector();
    if (delivered)
        delivered();
}

void RZAdController::rewardedVideoDidFail()
{
    // A failure with no target set logs nothing.
    if (!m_target.target)
        return;
    RZLog("[RZAdController] rewarded video did fail");
    dropTarget();
}

void RZAdController::bannerDidFail(const char* networkKey)
{
    RZLog("[RZAdController] banner did fail for %s", networkKey ? networkKey : "");
    // Only two keys have a banner backup, and both fall back to the same key. Any other key gets
    // "NULL", which bannerObject resolves to null, so nothing is prepared.
    const char* backup = bannerBackup(networkKey);
    RZLog("[RZAdController] banner loading backup %s", backup);
    if (RZAdObject* backupObject = bannerObject(backup))
        backupObject->initBanner();
    // Resolved to an adapter again because the current banner is stored as an adapter pointer, not
    // as a key.
    RZAdObject* failed = bannerObject(networkKey);
    if (failed && m_pCurrentBanner == failed && m_pCurrentBanner->bannerRequested) {
        RZLog("[RZAdController] banner show backup %s", backup);
        // The failed adapter's banner is hidden before the backup is asked to show.
        m_pCurrentBanner->hideBanner();
        showBanner(backup);
    }
}

void RZAdController::interstitialDidFail(const char* networkKey)
{
    RZLog("[RZAdController] interstitial did fail for %s", networkKey ? networkKey : "");
    const char* backup = interstitialBackup(networkKey);
    RZLog("[RZAdController] interstitial loading backup %s", backup);
    if (RZAdObject* backupObject = intesrtitialObject(backup))
        backupObject->initInterstitial();
    // Looked up without intesrtitialObject, which would show the custom ad for "kCustom".
    const NetworkAdapters* network = findNetwork(networkKey);
    RZAdObject* failed = network && network->interstitial ? adapter(network->interstitial) : nullptr;
    if (failed && m_pCurrentInterstitial == failed && m_pCurrentInterstitial->interstitialRequested) {
        RZLog("[RZAdController] show interstitial for %s", backup);
        m_pCurrentInterstitial->hideInterstitial();
        m_pCurrentInterstitial = intesrtitialObject(backup);
        if (m_pCurrentInterstitial)
            m_pCurrentInterstitial->showInterstitial();
    }
}

RZAdObject* RZAdController::bannerObject(const char* networkKey)
{
    const NetworkAdapters* network = findNetwork(networkKey);
    // Interstitial-only keys, whose banner class is null, give null here.
    return network && network->banner ? adapter(network->banner) : nullptr;
}

RZAdObject* RZAdController::intesrtitialObject(const char* networkKey)
{
    // Checked before the table, which has no "kCustom" entry; the check shows the ad as a side
    // effect, so code that only needs to resolve a key must avoid this method.
    if (sameKey(networkKey, "kCustom")) {
        RZServices::shared()->showCustomFullScreenAd();
        return nullptr;
    }
    const NetworkAdapters* network = findNetwork(networkKey);
    return network && network->interstitial ? adapter(network->interstitial) : nullptr;
}

const char* RZAdController::bannerBackup(const char* networkKey)
{
    // The fallback key itself has no backup, so a banner fallback chain ends after one step.
    if (sameKey(networkKey, "kiAd") || sameKey(networkKey, "kFacebook"))
        return "kAdMob";
    return "NULL";
}

const char* RZAdController::interstitialBackup(const char* networkKey)
{
    // The chain here has up to two steps: the first key falls back to the second, the second to a
    // third, and the third to "NULL".
    if (sameKey(networkKey, "kiAd"))
        return "kFacebook";
    if (sameKey(networkKey, "kFacebook"))
        return "kAdMob";
    return "NULL";
}
