#pragma once
// The clock and the dice of the simulated ad networks. Every load draws its fill from a stream of
// its own (so that, say, a banner load never changes which interstitial fills), seeded from the
// settings; every answer and countdown is a task on the main-thread queue, due after a delay on
// the frame clock. configure() and cancelPending() drop the tasks still pending: nothing that a
// former configuration started reaches the adapters afterwards. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "app/ads/AdSimulationSettings.h"

namespace app::ads {

class AdSimulation {
public:
    // The draw streams, one per kind of load.
    enum class Stream { platformBanner, platformInterstitial, mediationBanner, mediationInterstitial, mediationRewarded };

    static AdSimulation& shared();

    // Takes the settings (sanitized), reseeds every stream and drops pending tasks.
    void configure(const AdSimulationSettings& settings);
    const AdSimulationSettings& settings() const { return m_settings; }

    // One load's outcome: true with the fill rate's probability.
    bool drawFill(Stream stream);
    // How many loads drew an outcome so far (since the last configure).
    uint64_t loadCount() const { return m_loads; }

    // Runs task on the main thread at the first frame at least seconds from now.
    void after(double seconds, std::function<void()> task);
    // The same after the settings' latency.
    void afterLatency(std::function<void()> task) { after(m_settings.latencySeconds, std::move(task)); }
    // Tasks scheduled so far never run.
    void cancelPending();

private:
    AdSimulation();

    AdSimulationSettings m_settings;
    std::array<std::mt19937_64, 5> m_streams;
    uint64_t m_loads = 0;
    // Pending tasks hold a weak reference: replacing it cancels them.
    std::shared_ptr<int> m_alive;
};

} // namespace app::ads
