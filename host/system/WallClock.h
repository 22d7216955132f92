#pragma once
// The date and time as the program sees them, in whole seconds since the epoch: the system's clock,
// unless a run puts another in its place. A repeatable run (a seeded headless one) does, so that
// what depends on the date (refill timers, the dates kept with scores, the names of shared files)
// follows its frames rather than the machine's clock, and two such runs draw and save the same.
// Any thread may read the clock while another replaces it.
#include <cstdint>
#include <functional>

namespace host {

using WallClock = std::function<int64_t()>;

// Seconds since the epoch by the clock in place.
int64_t wallClockSeconds();
// Puts clock in place of the system's; an empty function brings the system's back.
void setWallClock(WallClock clock);

} // namespace host
