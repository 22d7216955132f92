#pragma once
// The one place through which the game asks for advertising. Screens name an ad network by a key
// of their screen model ("kAdMob", "kiAd", "kHeyzap", ...); the controller turns the key into the
// network's adapter, starts the adapters the data uses, shows and hides one banner and one
// interstitial at a time, switches to a backup network when an adapter reports a failure, and runs
// rewarded videos through the ad-mediation adapter, calling the game back when a video was
// watched to the end. A plain singleton; main thread only.
//
// The adapters live with the application shell (the game never includes app/): at start-up the
// shell installs a lookup from an adapter's class name ("RZAdIAd", "RZAdAdMob", "RZAdHeyzap",
// ...) to its shared adapter. Without a lookup, or for a name it does not know, there is no
// adapter and nothing is shown.
#include <functional>
#include <string>

#include "engine/base/GERetained.h"
#include "engine/nodes/GESelector.h"

namespace ge {
class GEObject;
}
class RZAdObject;

class RZAdController {
public:
    // Adapter class name -> its shared adapter, or null.
    using AdapterLookup = std::function<RZAdObject*(const std::string& adapterName)>;

    static RZAdController* shared();
    // Installs the shell's adapters (an empty function removes them).
    static void setAdapterLookup(AdapterLookup lookup);
    // The adapter of that class name through the lookup, or null.
    static RZAdObject* adapter(const std::string& adapterName);
    // Drops the singleton and the lookup (tests and tools).
    static void purgeShared();

    // Starts the adapters named by the screen models, then the rewarded adapter; nothing when ads
    // are removed or there is no screen model.
    void initAdNetworks();
    void showBanner(const char* networkKey);
    void hideBanner();
    bool isBannerVisible();
    void showInterstitial(const char* networkKey);
    void hideInterstitial();
    void showRewardedVideo();
    bool isRewardedVideoAvialable();
    // The receiver of the rewarded-video callback. It is retained while its video is pending, so
    // a button that leaves the screen meanwhile still gets the reward its player watched for.
    void setTarget(ge::GEObject* target, ge::VoidFunction callback);
    // Forgets (and releases) the receiver when it is this object.
    void clearTarget(ge::GEObject* target);
    // Calls the target's callback once: the target is forgotten before the call, so a later end
    // (or a failure) reaches nobody.
    void rewardedVideoDidEnd();
    // The pending rewarded video will not end (not available, failed to show, closed early): the
    // target is forgotten without its callback.
    void rewardedVideoDidFail();
    bool hasRewardedTarget() const { return m_target.target != nullptr; }
    // An adapter failed: the backup network is prepared and, when the failed network is the one
    // whose show is requested, the backup is shown in its place. A late failure of a network that
    // is no longer in charge changes nothing on screen.
    void bannerDidFail(const char* networkKey);
    void interstitialDidFail(const char* networkKey);
    // The network key's adapters; null for unknown keys, "kNoAds" and "NULL". "kCustom" asks the
    // services for the custom full-screen ad and yields nothing.
    RZAdObject* bannerObject(const char* networkKey);
    RZAdObject* intesrtitialObject(const char* networkKey);

    // The backups of a failed network ("NULL" when it has none).
    static const char* bannerBackup(const char* networkKey);
    static const char* interstitialBackup(const char* networkKey);

    RZAdObject* currentBannerObject() const { return m_pCurrentBanner; }
    RZAdObject* currentInterstitialObject() const { return m_pCurrentInterstitial; }

private:
    RZAdController();
    ~RZAdController();
    // Releases the rewarded target (if any) and forgets it and its callback.
    void dropTarget();

    RZAdObject* m_pCurrentBanner;
    RZAdObject* m_pCurrentInterstitial;
    RZAdObject* m_pRewarded;
    // The rewarded-video receiver and its callback; the receiver is held while it is set.
    ge::VoidSelector m_target;
    ge::GERetained<ge::GEObject> m_targetOwner;
};
