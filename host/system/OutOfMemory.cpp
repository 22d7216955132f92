#include "host/system/OutOfMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace host {
namespace {

const char* s_programName = "quorvel";
std::terminate_handler s_previousHandler = nullptr;
thread_local const char* t_purpose = nullptr;
// How many allocation failures of this thread are still unhandled: thrown and not yet ended by a
// catch (or by nothrow new, which returns null instead). An exception that reaches a noexcept
// frame with destructors to run can end in std::terminate with no exception active (GCC calls it
// straight from the frame's landing pad); then this tells whether it was a failed allocation.
thread_local int t_unhandledAllocationFailures = 0;
// Set by this thread's first terminate: a second one (the first one's work failed) aborts.
thread_local bool t_terminating = false;

// What operator new's handler throws: a std::bad_alloc that counts itself among its thread's
// unhandled failures for as long as it lives. Handling it ends its life; one that nothing caught
// is still alive when std::terminate comes. (One carried to another thread in an exception_ptr
// ends its life there, and is no longer counted anywhere.)
class RefusedAllocation : public std::bad_alloc {
public:
    RefusedAllocation() : m_thread(std::this_thread::get_id()) { t_unhandledAllocationFailures++; }
    RefusedAllocation(const RefusedAllocation& other) : std::bad_alloc(other), m_thread(std::this_thread::get_id())
    {
        t_unhandledAllocationFailures++;
    }
    RefusedAllocation& operator=(const RefusedAllocation&) = delete;
    ~RefusedAllocation() override
    {
        if (std::this_thread::get_id() == m_thread && t_unhandledAllocationFailures > 0)
            t_unhandledAllocationFailures--;
    }

private:
    std::thread::id m_thread;
};

// The line, made in place: nothing may be allocated on the way out.
class Line {
public:
    void add(const char* text)
    {
        for (; text && *text && m_length < sizeof(m_text) - 1; ++text)
            m_text[m_length++] = *text;
    }
    void write()
    {
        m_text[m_length++] = '\n';
        size_t done = 0;
        while (done < m_length) {
            const ssize_t written = ::write(STDERR_FILENO, m_text + done, m_length - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            done += static_cast<size_t>(written);
        }
    }

private:
    char m_text[512];
    size_t m_length = 0;
};

[[noreturn]] void endForLack(const char* kind, const char* what) noexcept
{
    Line line;
    line.add(s_programName);
    line.add(kind);
    line.add("could not get ");
    line.add(what);
    if (t_purpose) {
        line.add(" in ");
        line.add(t_purpose);
    }
    line.add("; the program ends, with the progress as it was last saved");
    line.write();
    ::_exit(1);
}

bool isLackOfThreads(const std::system_error& error)
{
    return error.code() == std::errc::resource_unavailable_try_again ||
           error.code() == std::errc::not_enough_memory;
}

// Operator new's handler: fails the allocation as it would fail without one, with an exception
// that says while it lives that nobody has handled the failure yet.
void onAllocationFailure()
{
    throw RefusedAllocation();
}

[[noreturn]] void onTerminate()
{
    if (t_terminating)
        std::abort();
    t_terminating = true;
    if (abi::__cxa_current_exception_type()) {
        // The exception being handled, thrown again as it is: std::rethrow_exception would
        // allocate a new exception record, with no memory left to do it.
        try {
            throw;
        } catch (const std::bad_alloc&) {
            endForLack(": out of memory: ", "memory");
        } catch (const std::system_error& error) {
            if (isLackOfThreads(error)) {
                char text[256];
                std::snprintf(text, sizeof(text), "a thread (%s)", error.what());
                endForLack(": out of memory: ", text);
            }
        } catch (...) {
        }
    } else if (t_unhandledAllocationFailures > 0 && std::uncaught_exceptions() > 0) {
        // An exception on its way that a noexcept frame stopped, and a failed allocation of this
        // thread that nothing has handled: that one.
        endForLack(": out of memory: ", "memory");
    }
    // Any other end (a logic fault: a joinable std::thread destroyed, another exception) gets
    // the abort, and the core, it would get without this handler.
    if (s_previousHandler)
        s_previousHandler();
    std::abort();
}

} // namespace

void installOutOfMemoryExit(const char* programName)
{
    if (programName)
        s_programName = programName;
    std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        s_previousHandler = previous;
    std::set_new_handler(onAllocationFailure);
}

void setThreadPurpose(const char* purpose)
{
    t_purpose = purpose;
}

const char* threadPurpose()
{
    return t_purpose;
}

void exitOutOfMemory(const char* what) noexcept
{
    endForLack(": out of memory: ", what ? what : "memory");
}

void exitForLackOf(const char* what) noexcept
{
    endForLack(": ", what);
}

void refuseAllocation()
{
    if (std::new_handler handler = std::get_new_handler())
        handler();
    throw std::bad_alloc();
}

} // namespace host
