/*
 * Installs and tears down the ad adapters through one table. installAdNetworks configures the ad
 * simulation and gives RZAdController a lookup from adapter name to shared adapter.
 * purgeAdNetworks purges the controller, then every adapter in the table, then the simulation's
 * leftover shared state. Install before the controller looks up any adapter.
 */
#include "app/ads/AdNetworks.h"

#include <string>

#include "app/ads/RZAdHeyzap.h"
#include "app/ads/RZAdHeyzapDelegate.h"
#include "app/ads/RZAdIAd.h"
#include "app/ads/RZAdQuietNetworks.h"
#include "app/ads/simulation/AdOverlay.h"
#include "app/ads/simulation/AdSimulation.h"
#include "app/ads/simulation/SimulatedIAd.h"
#include "app/ads/simulation/SimulatedMediationClient.h"
#include "game/services/RZAdController.h"

namespace app {

namespace {

// One row per adapter: the name the controller asks for, the function that returns its shared
// instance, and the one that purges it.
struct AdapterEntry {
    const char* name;
    RZAdObject* (*shared)();
    void (*purge)();
};

// Gives every adapter's shared() the single signature RZAdObject* (*)() that a row holds.
template <typename Adapter>
RZAdObject* sharedAdapter()
{
    return Adapter::shared();
}

constexpr AdapterEntry kAdapters[] = {
    {"RZAdIAd", &sharedAdapter<RZAdIAd>, &RZAdIAd::purgeShared},
    {"RZAdHeyzap", &sharedAdapter<RZAdHeyzap>, &RZAdHeyzap::purgeShared},
    {"RZAdAdMob", &sharedAdapter<RZAdAdMob>, &RZAdAdMob::purgeShared},
    {"RZAdFacebook", &sharedAdapter<RZAdFacebook>, &RZAdFacebook::purgeShared},
    {"RZAdAppLovin", &sharedAdapter<RZAdAppLovin>, &RZAdAppLovin::purgeShared},
    {"RZAdChartboost", &sharedAdapter<RZAdChartboost>, &RZAdChartboost::purgeShared},
    {"RZAdLeadBolt", &sharedAdapter<RZAdLeadBolt>, &RZAdLeadBolt::purgeShared},
    {"RZAdMoPub", &sharedAdapter<RZAdMoPub>, &RZAdMoPub::purgeShared},
    {"RZAdRevMob", &sharedAdapter<RZAdRevMob>, &RZAdRevMob::purgeShared},
    {"RZAdUpsight", &sharedAdapter<RZAdUpsight>, &RZAdUpsight::purgeShared},
    {"RZAdVungle", &sharedAdapter<RZAdVungle>, &RZAdVungle::purgeShared},
};

} // namespace

void installAdNetworks(const AdSimulationSettings& settings)
{
    ads::AdSimulation::shared().configure(settings);
    // The match is exact, and the first matching row wins; an unknown name gives null.
    RZAdController::setAdapterLookup([](const std::string& name) -> RZAdObject* {
        for (const AdapterEntry& entry : kAdapters)
            if (name == entry.name)
                return entry.shared();
        return nullptr;
    });
}

void purgeAdNetworks()
{
    // The controller points at the adapters: it goes first.
    RZAdController::purgeShared();
    for (const AdapterEntry& entry : kAdapters)
        entry.purge();
    ads::SimulatedMediationClient::reset();
    ads::rootViewControllerAds::reset();
    ads::AdSimulation::shared().cancelPending();
    RZAdHeyzapDelegate::cancelPendingRestart();
    ads::releaseAdOverlay();
}

} // namespace app
