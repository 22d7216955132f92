#pragma once
// The ad networks of the game, as the shell installs them at launch: the ad controller gets a
// lookup from adapter class name ("RZAdIAd", "RZAdHeyzap", ...) to the adapter's shared
// singleton, and the simulated networks (the platform's ads and the mediation client) take the
// settings. Main thread.
#include "app/ads/AdSimulationSettings.h"

namespace app {

void installAdNetworks(const AdSimulationSettings& settings);

// Takes everything down again: the ad controller, every adapter with its views, the simulated
// networks and their pending answers (tests and tools; call before the GL view is destroyed).
void purgeAdNetworks();

} // namespace app
