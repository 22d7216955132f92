#pragma once
// What the machine offers, asked of the system libraries directly and never of the code under
// test, for the tests that need it: a broken host/ or engine/ then fails its tests instead of
// skipping them. A test without what it needs skips, unless the environment variable
// QUORVEL_REQUIRE_MACHINE is 1 (./test sets it): then the missing piece is a failure, since the
// machines that run ./test have Mesa's surfaceless EGL, SDL's offscreen video driver, OpenAL
// Soft's null backend and the comma-decimal locale that ./test generates.
//
//     void SetUp() override
//     {
//         QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
//         surface = host::GLSurface::create(options);
//         ASSERT_TRUE(surface);   // the machine can: a failure here is the code's
//     }
#include <string>

namespace testsupport {

// Mesa's surfaceless EGL platform is here: its display initialises, can make contexts current
// without a surface and offers OpenGL ES 2 (asked once).
bool machineHasHeadlessGL();
// SDL's video driver opens OpenGL ES windows. SDL's video subsystem must be started by the
// caller (with the driver hint it wants); asked once.
bool machineHasWindowGL();
// OpenAL opens its default output device now (with the driver list the process has).
bool openALOpensADevice();
// A network namespace of the loopback alone can be made (tests/support/LoopbackOnlyNetwork.h:
// root here); tried once.
bool machineMakesLoopbackOnlyNetworks();
// A locale whose decimal separator is a comma, by name; null when none is installed.
const char* commaDecimalLocale();

// The kernel counts each thread's reads and writes: /proc/thread-self/io reads, with its rchar and
// wchar lines.
bool machineCountsThreadIo();

// An address-space limit (RLIMIT_AS) set in this process, or in a child forked from it, leaves it
// room to run: it has not reserved terabytes of address space up front, as the address and thread
// sanitizers' shadow memory does (asked of /proc/self/status). A property of the build, not of the
// machine: tests that need it skip without failing under QUORVEL_REQUIRE_MACHINE.
bool addressSpaceCanBeLimited();

// Whether a missing machine capability fails the test (QUORVEL_REQUIRE_MACHINE=1).
bool machineRequired();

// Sets an environment variable for the life of the scope (null: unsets it) and puts back what
// was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    bool m_hadValue;
    std::string m_previous;
};

} // namespace testsupport

// Skips the test (or fails it under QUORVEL_REQUIRE_MACHINE=1) when the probe says the machine
// lacks what it needs. Use in a test body or SetUp.
#define QUORVEL_REQUIRE_MACHINE(available, what)                                                   \
    do {                                                                                           \
        if (!(available)) {                                                                        \
            if (testsupport::machineRequired())                                                    \
                FAIL() << "this machine lacks " << (what) << " (QUORVEL_REQUIRE_MACHINE is 1)";    \
            else                                                                                   \
                GTEST_SKIP() << "this machine lacks " << (what);                                   \
        }                                                                                          \
    } while (false)
