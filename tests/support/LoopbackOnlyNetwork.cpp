#include "tests/support/LoopbackOnlyNetwork.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace testsupport {

namespace {

// A new network namespace starts with its loopback down.
bool bringLoopbackUp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(fd);
    return up;
}

} // namespace

bool runInLoopbackOnlyNetwork(const std::function<void()>& work)
{
    bool made = false;
    // The network namespace is the calling thread's own: the rest of the test program keeps its
    // network, and the thread's namespace goes with the thread.
    std::thread thread([&] {
        if (::unshare(CLONE_NEWNET) != 0 || !bringLoopbackUp())
            return;
        made = true;
        work();
    });
    thread.join();
    return made;
}

} // namespace testsupport
