#include "host/system/ProcessSetup.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {
namespace {

const int kWriteFailureSignals[] = {SIGPIPE, SIGXFSZ};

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

void ignoreWriteFailureSignals()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : kWriteFailureSignals)
        ::sigaction(signal, &ignore, nullptr);
}

std::span<const int> ignoredWriteFailureSignals()
{
    return kWriteFailureSignals;
}

} // namespace host
