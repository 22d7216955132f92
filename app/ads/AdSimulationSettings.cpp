/*
 * Clamps simulation settings into range and draws a time-based seed; sanitized copies the
 * settings, clamps the three numbers and keeps the seed as it is.
 */
#include "app/ads/AdSimulationSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace app {

namespace {

constexpr double kLongestDelaySeconds = 3600.0;

double clampTo(double value, double highest)
{
    // Written negated so that NaN, for which every comparison is false, also gives 0; a fill rate
    // of 1.7 gives 1.
    if (!(value > 0.0))
        return 0.0;
    return std::min(value, highest);
}

} // namespace

uint64_t AdSimulationSettings::timeSeed()
{
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

AdSimulationSettings AdSimulationSettings::sanitized() const
{
    AdSimulationSettings result = *this;
    result.fillRate = clampTo(fillRate, 1.0);
    result.latencySeconds = clampTo(latencySeconds, kLongestDelaySeconds);
    result.rewardedVideoSeconds = clampTo(rewardedVideoSeconds, kLongestDelaySeconds);
    return result;
}

} // namespace app
