#pragma once
// How the program ends when the system cannot give it what it needs: memory (std::bad_alloc) or a
// thread (std::system_error "Resource temporarily unavailable") that nothing of it could do
// without. Such an exception, on any thread, is not caught on its way: the terminate handler
// installed here takes it before any stack is unwound (so nothing runs half-way, no exception
// crosses a C library's frames and nothing is saved), writes one line on standard error and ends
// the process with status 1. The files on disk stay as they were last written: every write of the
// progress and the leaderboards is whole (temporary file, sync, rename), and a temporary file
// left by a write cut short is removed by the next start.
//
// Any other exception that nothing catches ends the process as before (the previous handler), and
// so does a std::terminate with no exception at all (a joinable std::thread destroyed). The
// handler ends the process with the line when std::terminate is called with no exception active
// while an exception is on its way (one stopped by a noexcept frame) only if an allocation of the
// thread has failed and nothing has handled that failure.
namespace host {

// Installs the handler for the process; the line starts with the program's name (kept, not
// copied: a string literal).
void installOutOfMemoryExit(const char* programName);

// The name the line gives to the calling thread ("the leaderboards' worker"), for the threads the
// program starts (host::startThread names them); null: none. Kept, not copied.
void setThreadPurpose(const char* purpose);
const char* threadPurpose();

// Writes "<program>: out of memory: could not get <what>[ in <thread's purpose>]; the program
// ends, with the progress as it was last saved" (what null: "memory") and ends the process with
// status 1 at once. Allocates nothing.
[[noreturn]] void exitOutOfMemory(const char* what) noexcept;
// The same for something other than memory the program cannot do without (a resource of the GL
// driver): "<program>: could not get <what>...".
[[noreturn]] void exitForLackOf(const char* what) noexcept;

// Fails an allocation here as operator new fails one when the system has no memory left: the new
// handler is called (installOutOfMemoryExit's, which throws), else std::bad_alloc is thrown. For
// test runs that refuse memory at a chosen point.
[[noreturn]] void refuseAllocation();

} // namespace host
