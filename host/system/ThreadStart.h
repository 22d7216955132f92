#pragma once
// Starting the program's own threads where the system may refuse one. Under a tight memory limit
// or a cap on the number of threads, std::thread and std::async throw std::system_error
// ("Resource temporarily unavailable"); these helpers turn that into a result and one log line,
// "[Threads] <purpose> could not be started (<reason>): <instead>", so that the caller does the
// work on its own thread instead, or fails the one feature that needed the thread.
//
// A thread started here carries its purpose (host::setThreadPurpose): should memory run out on it,
// the line that ends the program names it (host/system/OutOfMemory.h).
#include <atomic>
#include <future>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "host/system/OutOfMemory.h"

namespace host {

namespace detail {
// Throws what std::thread throws when the system refuses a thread, while a ThreadStartRefusal
// lives.
void throwWhenStartsAreRefused();
void reportRefusedStart(const char* purpose, const char* instead, const char* reason);
} // namespace detail

// Starts body on a new thread held by thread, which must hold none. False when no thread could be
// started: thread still holds none, body has not run (and is gone: the caller's fallback works
// from what it kept), and the log has the line. purpose names the thread ("the leaderboards'
// worker"); instead says what happens without it. Both are kept, not copied: string literals.
template <class Body>
bool startThread(std::thread& thread, const char* purpose, const char* instead, Body&& body)
{
    try {
        detail::throwWhenStartsAreRefused();
        thread = std::thread([purpose, body = std::forward<Body>(body)]() mutable {
            setThreadPurpose(purpose);
            body();
        });
        return true;
    } catch (const std::system_error& error) {
        detail::reportRefusedStart(purpose, instead, error.what());
    } catch (const std::bad_alloc&) {
        detail::reportRefusedStart(purpose, instead, "out of memory");
    }
    return false;
}

// Runs task on a new thread as std::async(std::launch::async, ...) does: the future gives its
// result, or rethrows what it threw. An invalid future (valid() false) when no thread could be
// started: task has not run, and the log has the line.
template <class Task>
std::future<std::invoke_result_t<std::decay_t<Task>&>> startAsync(const char* purpose, const char* instead,
                                                                    Task&& task)
{
    try {
        detail::throwWhenStartsAreRefused();
        return std::async(std::launch::async, [purpose, task = std::forward<Task>(task)]() mutable {
            setThreadPurpose(purpose);
            return task();
        });
    } catch (const std::system_error& error) {
        detail::reportRefusedStart(purpose, instead, error.what());
    } catch (const std::bad_alloc&) {
        detail::reportRefusedStart(purpose, instead, "out of memory");
    }
    return {};
}

// For tests: while one lives, every start through the helpers above, on any thread, is refused
// as the system refuses one (std::errc::resource_unavailable_try_again). Only one at a time.
class ThreadStartRefusal {
public:
    ThreadStartRefusal();
    ~ThreadStartRefusal();
    ThreadStartRefusal(const ThreadStartRefusal&) = delete;
    ThreadStartRefusal& operator=(const ThreadStartRefusal&) = delete;

    // How many starts were refused since it was made.
    int refusedStarts() const;
};

} // namespace host
