#pragma once
// How the simulated ad networks behave. The platform's own ads and the ad-mediation client cannot
// be reached from this machine, so their adapters run on local simulations that load, fail and
// show ads the way the networks do: each load takes the latency, then fills with the fill rate;
// a rewarded video plays for its length before it can be closed. Every random draw comes from
// the seed, and every delay runs on the frame clock, so a run on the manual clock with a fixed
// seed is the same every time.
#include <cstdint>

namespace app {

struct AdSimulationSettings {
    // Share of ad loads that get an ad (0: every load fails, 1: every load fills).
    double fillRate = 1.0;
    // Seconds between a load request and its answer.
    double latencySeconds = 0.5;
    // Seconds a rewarded video plays before it can be closed.
    double rewardedVideoSeconds = 5.0;
    // Seed of the draws; by default a new one every run.
    uint64_t seed = timeSeed();

    static uint64_t timeSeed();
    // The same settings with out-of-range values brought into range (NaN and negatives to 0, a
    // fill rate above 1 to 1, delays to at most an hour).
    AdSimulationSettings sanitized() const;
};

} // namespace app
