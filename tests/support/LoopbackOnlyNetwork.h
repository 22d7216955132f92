#pragma once
// A machine whose only network is the loopback, for tests of what a program does without any
// connection: work runs on a thread of its own in a new network namespace whose one interface,
// the loopback, is up (127.0.0.1 and ::1 answer, nothing else is reachable). Sockets made there
// belong to that network whichever thread uses them later, and programs started from that thread
// (posix_spawn, std::system) live in it too. Making the namespace needs root (CAP_SYS_ADMIN).
#include <functional>

namespace testsupport {

// Runs work in such a network and waits for it; false (work not run) when the machine cannot
// make one.
bool runInLoopbackOnlyNetwork(const std::function<void()>& work);

} // namespace testsupport
