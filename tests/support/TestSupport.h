#pragma once
// Helpers shared by the test programs: temporary folders and captured log output.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/system/Log.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    // Writes a file below the folder (creating sub-folders) and returns its full path.
    std::string write(const std::string& relativePath, const std::string& contents) const;

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::string& path);
// What a shell command printed on its standard output (empty when it could not be run).
std::string commandOutput(const std::string& command);

// The descriptors this process has open now, in increasing order (read from /proc/self/fd).
std::vector<int> openDescriptors();
// Those of after that are not in before: what was opened in between.
std::vector<int> descriptorsOpenedSince(const std::vector<int>& before, const std::vector<int>& after);
// Whether the descriptor is closed when the process starts another program (FD_CLOEXEC).
bool isCloseOnExec(int fd);
// The descriptor numbers of a listing of the descriptor lister ("<number> <target>" lines; see
// tests/support/DescriptorLister.cpp).
std::vector<int> listedDescriptors(const std::string& listing);

// Runs the shell command with its standard output and error written to outputBase + ".out" and
// ".err"; the command's exit status, or -1 when it did not exit normally.
int runCommand(const std::string& command, const std::string& outputBase);

// Makes the system refuse, for real, every thread this process starts from now on: new threads ask
// for stacks of a gigabyte (the process's default from now on), and the address space may grow by
// roomBytes at most (RLIMIT_AS), so that pthread_create fails with EAGAIN while smaller allocations
// still succeed. Cannot be undone: for a child forked for the purpose (a death test's). False when
// the limit could not be set. Needs addressSpaceCanBeLimited() (tests/support/MachineProbes.h).
bool refuseNewThreadsForReal(size_t roomBytes);
// Lets this process's address space grow by roomBytes at most from now on (RLIMIT_AS): an
// allocation past that fails as memory that cannot be had does. For a forked child, as above.
bool limitAddressSpaceGrowth(size_t roomBytes);

// How often the text occurs in the haystack (occurrences may overlap).
size_t occurrences(const std::string& haystack, const std::string& text);

// Sets or clears the file system's immutable attribute of a file or folder (what keeps root, whom
// modes do not stop, from changing it); false where the file system refuses.
bool setImmutable(const std::string& path, bool on);

// Captures everything written through the log sink while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string out() const;
    std::string err() const;
    std::string all() const;
    void clear();

private:
    struct State;
    State* m_state;
    host::LogSink m_previous;
};

} // namespace testsupport
