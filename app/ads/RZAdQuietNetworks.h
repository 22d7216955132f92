#pragma once
// The adapters of the networks whose clients are not part of this game. They share one
// implementation: none sets a request flag or ever shows a banner; the AdMob adapter (also the
// backup of the platform's ads and of Facebook) and the Facebook one log their banner shows and
// hides and their interstitial shows ("[RZAdAdMob] show banner", ...), the others do nothing.
// Each network keeps its own class name, a process-wide singleton, because the ad controller
// finds adapters by class name and tells them apart by identity.
#include "game/services/RZAdObject.h"

class RZAdQuietNetwork : public RZAdObject {
public:
    void initAdNetork() override;
    void initBanner() override;
    void initInterstitial() override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;
    void hideInterstitial() override;
    bool isBannerVisisble() override;

protected:
    // logName: the class name the adapter logs under, or null for a silent adapter.
    explicit RZAdQuietNetwork(const char* logName);

private:
    void log(const char* what) const;

    const char* m_logName;
};

// One singleton per network: shared() makes it on first use; purgeShared() drops it (tests and
// tools) so that the next shared() makes a fresh one.
template <typename Network>
class RZAdQuietSingleton : public RZAdQuietNetwork {
public:
    static Network* shared()
    {
        if (!s_shared)
            s_shared = new Network();
        return s_shared;
    }
    static void purgeShared()
    {
        delete s_shared;
        s_shared = nullptr;
    }

protected:
    using RZAdQuietNetwork::RZAdQuietNetwork;

private:
    static inline Network* s_shared = nullptr;
};

// The logging networks.
class RZAdAdMob final : public RZAdQuietSingleton<RZAdAdMob> {
    friend class RZAdQuietSingleton<RZAdAdMob>;
    RZAdAdMob() : RZAdQuietSingleton("RZAdAdMob") {}
};

class RZAdFacebook final : public RZAdQuietSingleton<RZAdFacebook> {
    friend class RZAdQuietSingleton<RZAdFacebook>;
    RZAdFacebook() : RZAdQuietSingleton("RZAdFacebook") {}
};

// The silent networks.
class RZAdAppLovin final : public RZAdQuietSingleton<RZAdAppLovin> {
    friend class RZAdQuietSingleton<RZAdAppLovin>;
    RZAdAppLovin() : RZAdQuietSingleton(nullptr) {}
};

class RZAdChartboost final : public RZAdQuietSingleton<RZAdChartboost> {
    friend class RZAdQuietSingleton<RZAdChartboost>;
    RZAdChartboost() : RZAdQuietSingleton(nullptr) {}
};

class RZAdLeadBolt final : public RZAdQuietSingleton<RZAdLeadBolt> {
    friend class RZAdQuietSingleton<RZAdLeadBolt>;
    RZAdLeadBolt() : RZAdQuietSingleton(nullptr) {}
};

class RZAdMoPub final : public RZAdQuietSingleton<RZAdMoPub> {
    friend class RZAdQuietSingleton<RZAdMoPub>;
    RZAdMoPub() : RZAdQuietSingleton(nullptr) {}
};

// The one adapter whose constructor is public.
class RZAdRevMob final : public RZAdQuietSingleton<RZAdRevMob> {
public:
    RZAdRevMob() : RZAdQuietSingleton(nullptr) {}
};

// The "kPlayhaven" network.
class RZAdUpsight final : public RZAdQuietSingleton<RZAdUpsight> {
    friend class RZAdQuietSingleton<RZAdUpsight>;
    RZAdUpsight() : RZAdQuietSingleton(nullptr) {}
};

class RZAdVungle final : public RZAdQuietSingleton<RZAdVungle> {
    friend class RZAdQuietSingleton<RZAdVungle>;
    RZAdVungle() : RZAdQuietSingleton(nullptr) {}
};
