#include "host/system/OutOfMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <unistd.h>

namespace host {
namespace {

const char* s_programName = "quorvel";
std::terminate_handler s_previousHandler = nullptr;
thread_local const char* t_purpose = nullptr;
// Set once an allocation of the thread has failed. An exception that reaches a noexcept frame with
// destructors to run can end in std::terminate with no exception active (GCC calls it straight
// from the frame's landing pad): then this tells what it was.
thread_local bool t_allocationFailed = false;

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

// Operator new's handler: notes the failure, then fails the allocation as it would without one.
void onAllocationFailure()
{
    t_allocationFailed = true;
    throw std::bad_alloc();
}

[[noreturn]] void onTerminate()
{
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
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
    } else if (t_allocationFailed) {
        endForLack(": out of memory: ", "memory");
    }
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

} // namespace host
