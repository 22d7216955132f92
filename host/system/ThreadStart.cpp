/*
 * A process-wide atomic flag and counter let a ThreadStartRefusal make every start through the
 * helpers fail as the system would, and count each refusal.
 */
#include "host/system/ThreadStart.h"

#include "host/system/Log.h"

namespace host {
namespace {

std::atomic<bool> s_refusing{false};
std::atomic<int> s_refused{0};

} // namespace

namespace detail {

void throwWhenStartsAreRefused()
{
    if (!s_refusing.load())
        return;
    s_refused.fetch_add(1);
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

void reportRefusedStart(const char* purpose, const char* instead, const char* reason)
{
    platformLog("[Threads] %s could not be started (%s): %s", purpose, reason, instead);
}

} // namespace detail

ThreadStartRefusal::ThreadStartRefusal()
{
    // The count is reset before the flag is raised, so it counts only this object's refusals.
    s_refused.store(0);
    s_refusing.store(true);
}

ThreadStartRefusal::~ThreadStartRefusal()
{
    s_refusing.store(false);
}

int ThreadStartRefusal::refusedStarts() const
{
    return s_refused.load();
}

} // namespace host
