// Starting threads where the system may refuse them (host/system/ThreadStart.h), and how the
// program ends when memory or a thread it cannot do without is refused (host/system/OutOfMemory.h).
#include "host/system/ThreadStart.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/system/OutOfMemory.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kPurpose = "the test's worker";
constexpr const char* kInstead = "the test does the work itself";
const std::string kRefusedLine =
    "[Threads] the test's worker could not be started (Resource temporarily unavailable): the test does the work "
    "itself\n";

TEST(ThreadStartTest, AStartedThreadRunsItsBodyUnderItsPurpose)
{
    EXPECT_EQ(host::threadPurpose(), nullptr);
    std::thread thread;
    const char* seen = nullptr;
    ASSERT_TRUE(host::startThread(thread, kPurpose, kInstead, [&seen] { seen = host::threadPurpose(); }));
    ASSERT_TRUE(thread.joinable());
    thread.join();
    EXPECT_STREQ(seen, kPurpose);

    std::future<std::string> result =
        host::startAsync(kPurpose, kInstead, [] { return std::string(host::threadPurpose()) + " answered"; });
    ASSERT_TRUE(result.valid());
    EXPECT_EQ(result.get(), "the test's worker answered");
    EXPECT_EQ(host::threadPurpose(), nullptr);
}

// Whatever refuses the thread (the test's refusal, or the system under an address-space limit),
// the caller gets no thread, the body does not run and the log says what happens instead.
TEST(ThreadStartTest, ARefusedStartLeavesNoThreadAndSaysWhatHappensInstead)
{
    {
        SCOPED_TRACE("refused by the test");
        testsupport::LogCapture log;
        host::ThreadStartRefusal refusal;
        std::thread thread;
        bool ran = false;
        EXPECT_FALSE(host::startThread(thread, kPurpose, kInstead, [&ran] { ran = true; }));
        EXPECT_FALSE(thread.joinable());
        std::future<int> result = host::startAsync(kPurpose, kInstead, [&ran] {
            ran = true;
            return 1;
        });
        EXPECT_FALSE(result.valid());
        EXPECT_FALSE(ran);
        EXPECT_EQ(refusal.refusedStarts(), 2);
        EXPECT_EQ(log.err(), kRefusedLine + kRefusedLine);
    }
    // Once the refusal is gone, threads start again.
    std::thread thread;
    EXPECT_TRUE(host::startThread(thread, kPurpose, kInstead, [] {}));
    thread.join();

    if (!testsupport::addressSpaceCanBeLimited())
        GTEST_SKIP() << "this build reserves its address space up front (a sanitizer): no limit can be set";
    SCOPED_TRACE("refused by the system");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!testsupport::refuseNewThreadsForReal(32u << 20))
                std::_Exit(3);
            std::thread refused;
            bool ran = false;
            const bool started = host::startThread(refused, kPurpose, kInstead, [&ran] { ran = true; });
            std::future<int> result = host::startAsync(kPurpose, kInstead, [&ran] {
                ran = true;
                return 1;
            });
            std::_Exit(started || refused.joinable() || result.valid() || ran ? 1 : 0);
        },
        testing::ExitedWithCode(0), HasSubstr(kRefusedLine + kRefusedLine));
}

void atExit()
{
    std::fputs("the program's exit handlers ran\n", stderr);
}

// Runs work as the program runs everything: nothing catches what it throws (GoogleTest's death
// tests catch what their statement throws; a noexcept frame hands it to std::terminate instead).
__attribute__((noinline)) void uncaught(void (*work)()) noexcept
{
    work();
}

__attribute__((noinline)) void throwLogicFault()
{
    throw std::logic_error("not a lack of anything");
}

// What nothing catches ends the process with status 1 and one line when it says that memory or a
// thread could not be had, at once: no exit handler runs (nothing is saved on the way out). Any
// other exception ends the process as it did before.
TEST(OutOfMemoryTest, WhatTheSystemCannotGiveEndsTheProgramWithALineAndStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string kEnd = "; the program ends, with the progress as it was last saved\n";
    struct Case {
        const char* name;
        void (*run)();
        std::string line;
    };
    const Case cases[] = {
        {"an allocation on the main thread", [] { throw std::bad_alloc(); },
         "quorvel: out of memory: could not get memory" + kEnd},
        {"an allocation on a thread started for a purpose",
         [] {
             std::thread thread;
             host::startThread(thread, kPurpose, kInstead, [] { throw std::bad_alloc(); });
             thread.join();
         },
         "quorvel: out of memory: could not get memory in the test's worker" + kEnd},
        {"an allocation stopped by a frame that may not throw",
         [] {
             const std::string kept = "a local with a destructor";
             // What operator new does when the system has no memory for it.
             [&kept]() noexcept {
                 std::string copy = kept;
                 std::get_new_handler()();
             }();
         },
         "quorvel: out of memory: could not get memory" + kEnd},
        {"a thread nobody could do without",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         "quorvel: out of memory: could not get a thread (Resource temporarily unavailable)" + kEnd},
        {"the engine's own allocation", [] { host::exitOutOfMemory("memory for an array"); },
         "quorvel: out of memory: could not get memory for an array" + kEnd},
        {"what the GL driver would not give", [] { host::exitForLackOf("a built-in GL program from the GL driver"); },
         "quorvel: could not get a built-in GL program from the GL driver" + kEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                host::installOutOfMemoryExit("quorvel");
                std::atexit(atExit);
                uncaught(c.run);
                std::exit(0);
            },
            testing::ExitedWithCode(1), AllOf(HasSubstr(c.line), Not(HasSubstr("exit handlers ran"))));
    }
    EXPECT_EXIT(
        {
            host::installOutOfMemoryExit("quorvel");
            uncaught([] { throw std::runtime_error("not a lack of anything"); });
        },
        testing::KilledBySignal(SIGABRT), AllOf(HasSubstr("not a lack of anything"), Not(HasSubstr("quorvel:"))));

    // An allocation failure that was handled (caught, or turned into a null pointer by nothrow new)
    // is over: a later end without an exception, or with another one, is a logic fault and gets
    // the abort (and core), not the out-of-memory line.
    const struct {
        const char* name;
        void (*run)();
    } logicFaults[] = {
        {"a joinable thread destroyed",
         [] {
             std::thread joinable([] {});
         }},
        {"another exception stopped by a frame that may not throw",
         [] {
             const std::string kept = "a local with a destructor";
             [&kept]() noexcept {
                 std::string copy = kept;
                 throwLogicFault();
             }();
         }},
    };
    struct Handling {
        const char* name;
        void (*handle)();
    };
    std::vector<Handling> handlings = {{"caught", [] {
                                            try {
                                                host::refuseAllocation();
                                            } catch (const std::bad_alloc&) {
                                            }
                                        }}};
    // A sanitizer's allocator ends the process on a size no system could give, nothrow or not.
    if (testsupport::addressSpaceCanBeLimited()) {
        handlings.push_back({"by nothrow new", [] {
                                 if (::operator new(size_t(1) << 62, std::nothrow))
                                     std::_Exit(3);
                             }});
    }
    for (const auto& handling : handlings) {
        for (const auto& fault : logicFaults) {
            SCOPED_TRACE(std::string("handled ") + handling.name + ", then " + fault.name);
            EXPECT_EXIT(
                {
                    host::installOutOfMemoryExit("quorvel");
                    handling.handle();
                    uncaught(fault.run);
                    std::exit(0);
                },
                testing::KilledBySignal(SIGABRT), Not(HasSubstr("quorvel:")));
        }
    }

    if (!testsupport::addressSpaceCanBeLimited())
        GTEST_SKIP() << "this build reserves its address space up front (a sanitizer): no limit can be set";
    SCOPED_TRACE("refused by the system");
    EXPECT_EXIT(
        {
            host::installOutOfMemoryExit("quorvel");
            if (!testsupport::limitAddressSpaceGrowth(16u << 20))
                std::_Exit(3);
            uncaught([] {
                std::vector<char> large(size_t(256) << 20, 'x');
                std::exit(large.back() == 'x' ? 0 : 2);
            });
        },
        testing::ExitedWithCode(1), HasSubstr("quorvel: out of memory: could not get memory" + kEnd));
    EXPECT_EXIT(
        {
            host::installOutOfMemoryExit("quorvel");
            if (!testsupport::refuseNewThreadsForReal(32u << 20))
                std::_Exit(3);
            uncaught([] {
                std::thread unguarded([] {});
                unguarded.join();
            });
            std::exit(0);
        },
        testing::ExitedWithCode(1),
        HasSubstr("quorvel: out of memory: could not get a thread (Resource temporarily unavailable)" + kEnd));
}

} // namespace
