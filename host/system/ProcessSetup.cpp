#include "host/system/ProcessSetup.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace host {
namespace {

const int kWriteFailureSignals[] = {SIGPIPE, SIGXFSZ};

extern "C" void noteNothing(int) {}

} // namespace

bool openClosedStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; descriptor++) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() gives the lowest free descriptor: this one, as the lower ones are open by now.
        if (::open("/dev/null", O_RDWR) < 0)
            return false;
    }
    return true;
}

void closeInheritedDescriptorsOnExec()
{
    if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // A kernel without close_range's flag (before 5.11): one descriptor at a time.
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    std::vector<int> descriptors;
    while (dirent* entry = ::readdir(folder)) {
        const int descriptor = std::atoi(entry->d_name);
        if (descriptor > 2 && descriptor != ::dirfd(folder))
            descriptors.push_back(descriptor);
    }
    ::closedir(folder);
    for (int descriptor : descriptors) {
        const int flags = ::fcntl(descriptor, F_GETFD);
        if (flags >= 0)
            ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
    }
}

void catchWriteFailureSignals()
{
    struct sigaction action = {};
    action.sa_handler = noteNothing;
    sigemptyset(&action.sa_mask);
    // Both come from the write that fails, which then returns its error; nothing else is cut short.
    action.sa_flags = SA_RESTART;
    for (int signal : kWriteFailureSignals)
        ::sigaction(signal, &action, nullptr);
}

std::span<const int> writeFailureSignals()
{
    return kWriteFailureSignals;
}

} // namespace host
