#include "host/system/WallClock.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <utility>

namespace host {
namespace {

// The clock in place, shared so that a reader calls it outside the lock while another thread may
// replace it.
struct WallClockSlot {
    std::mutex mutex;
    std::shared_ptr<const WallClock> clock;
};

WallClockSlot& slot()
{
    static WallClockSlot instance;
    return instance;
}

} // namespace

int64_t wallClockSeconds()
{
    std::shared_ptr<const WallClock> clock;
    {
        std::lock_guard<std::mutex> lock(slot().mutex);
        clock = slot().clock;
    }
    return clock ? (*clock)() : static_cast<int64_t>(std::time(nullptr));
}

void setWallClock(WallClock clock)
{
    std::shared_ptr<const WallClock> replacement = clock ? std::make_shared<const WallClock>(std::move(clock)) : nullptr;
    std::lock_guard<std::mutex> lock(slot().mutex);
    slot().clock = std::move(replacement);
}

} // namespace host
