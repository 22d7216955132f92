#include "host/services/UrlOpener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/system/ProcessSetup.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

// A stand-in for xdg-open that writes how many arguments it got and each one in brackets.
std::string recordingOpener(const testsupport::TempDir& dir)
{
    std::string script = dir.write("opener.sh", "#!/bin/sh\n"
                                                "out=\"" + dir.str() + "/arguments\"\n"
                                                "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                                                "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                                "mv \"$out.tmp\" \"$out\"\n");
    chmod(script.c_str(), 0700);
    return script;
}

std::string waitForFile(const std::string& path)
{
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path) ? testsupport::readFile(path) : std::string();
}

TEST(UrlOpenerTest, SchemesOfUrls)
{
    struct Case {
        const char* url;
        const char* scheme;
    } cases[] = {
        {"https://x", "https"}, {"FB://profile/1", "fb"}, {"my-app+v2.beta://", "my-app+v2.beta"},
        {"noscheme", ""},       {"://x", ""},             {"1abc://x", ""},
        {"a b://x", ""},        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(host::urlScheme(c.url), c.scheme);
    }
}

TEST(UrlOpenerTest, CanOpenAnswersFromTheConfiguredSchemes)
{
    host::SystemUrlOpener defaults;
    host::SystemUrlOpenerOptions withApp;
    withApp.openableSchemes = {"http", "https", "Fb"};
    host::SystemUrlOpener configured(withApp);
    struct Case {
        const char* url;
        bool byDefault;
        bool withApp;
    } cases[] = {
        {"http://example.com", true, true},
        {"https://example.com", true, true},
        {"fb://profile/1", false, true},
        {"FB://", false, true},
        {"mygame://", false, false},
        {"noscheme", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(defaults.canOpenUrl(c.url), c.byDefault);
        EXPECT_EQ(configured.canOpenUrl(c.url), c.withApp);
    }
}

TEST(UrlOpenerTest, TheUrlReachesTheOpenerAsOneUntouchedArgument)
{
    testsupport::TempDir dir;
    host::SystemUrlOpenerOptions options;
    options.command = recordingOpener(dir);
    options.displayAvailable = true;
    host::SystemUrlOpener opener(options);

    const std::string url = "http://example.com/a;touch${IFS}" + dir.str() + "/pwned?x=$(id)&y=`id`|z'\"*";
    ASSERT_TRUE(opener.openUrl(url));
    EXPECT_EQ(waitForFile(dir.str() + "/arguments"), "1\n[" + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/pwned"));
}

// The program the opener starts gets standard input, output and error and nothing else: not a
// file this process opened without close-on-exec (as libraries open theirs), not a pipe, not a
// descriptor far up the table, not one this process inherited.
TEST(UrlOpenerTest, TheOpenedProgramGetsOnlyStandardInputOutputAndError)
{
    testsupport::TempDir dir;
    const std::string listing = dir.str() + "/descriptors";
    testsupport::ScopedEnvironment variable("QUORVEL_DESCRIPTOR_LISTING", listing.c_str());
    const std::string kept = dir.write("kept.txt", "a file a library holds open");
    const int file = ::open(kept.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::dup2(file, 200), 200);

    host::SystemUrlOpenerOptions options;
    options.command = QUORVEL_DESCRIPTOR_LISTER;
    options.displayAvailable = true;
    host::SystemUrlOpener opener(options);
    const bool opened = opener.openUrl("https://example.com/page");
    const std::string text = waitForFile(listing);
    for (int fd : {file, ends[0], ends[1], 200})
        ::close(fd);
    ASSERT_TRUE(opened);
    EXPECT_EQ(testsupport::listedDescriptors(text), (std::vector<int>{0, 1, 2})) << text;
    EXPECT_NE(text.find("url https://example.com/page\n"), std::string::npos) << text;
}

// The signals of failed writes (a reader gone, a file-size limit) may reach the program ignored
// (by whatever started it); the program it opens gets their default action back, as any program
// expects. The test process ignores them only for the time of the test.
TEST(UrlOpenerTest, TheOpenedProgramDoesNotInheritIgnoredWriteFailureSignals)
{
    const std::span<const int> signals = host::writeFailureSignals();
    std::vector<struct sigaction> before(signals.size());
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < signals.size(); i++)
        ASSERT_EQ(::sigaction(signals[i], &ignore, &before[i]), 0);
    struct Restore {
        std::span<const int> signals;
        std::vector<struct sigaction>& before;
        ~Restore()
        {
            for (size_t i = 0; i < signals.size(); i++)
                ::sigaction(signals[i], &before[i], nullptr);
        }
    } restore{signals, before};

    testsupport::TempDir dir;
    const std::string ignored = dir.str() + "/ignored";
    host::SystemUrlOpenerOptions options;
    // The ignored signals' mask of the started program, as the kernel reports it.
    options.command = dir.write("opener.sh", "#!/bin/sh\n"
                                             "grep '^SigIgn:' /proc/$$/status > \"" + ignored + ".tmp\"\n"
                                             "mv \"" + ignored + ".tmp\" \"" + ignored + "\"\n");
    chmod(options.command.c_str(), 0700);
    options.displayAvailable = true;
    host::SystemUrlOpener opener(options);
    ASSERT_TRUE(opener.openUrl("https://example.com/page"));
    const std::string line = waitForFile(ignored);
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
    for (int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EQ(mask & (1ull << (signal - 1)), 0u) << line;
    }
}

TEST(UrlOpenerTest, NothingButHttpIsOpenedAndHeadlessOnlyLogs)
{
    testsupport::TempDir dir;
    host::SystemUrlOpenerOptions options;
    // Each start of the program appends its URL to one record, so that none is overwritten.
    options.command = dir.write("appending.sh", "#!/bin/sh\nprintf '[%s]\\n' \"$1\" >> \"" + dir.str() + "/calls\"\n");
    chmod(options.command.c_str(), 0700);
    options.displayAvailable = true;
    host::SystemUrlOpener opener(options);
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-h", "fb://profile/1", "mygame://",
                            "http://exa mple.com", ""}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(opener.openUrl(url));
    }

    options.displayAvailable = false;
    host::SystemUrlOpener headless(options);
    testsupport::LogCapture log;
    EXPECT_TRUE(headless.openUrl("https://example.com/page"));
    EXPECT_NE(log.err().find("no display: not opening https://example.com/page"), std::string::npos);

    // Nothing above may have started the program: a URL opened now is the first and only one
    // it records (a program started earlier would have recorded its URL before this one's).
    options.displayAvailable = true;
    host::SystemUrlOpener marker(options);
    ASSERT_TRUE(marker.openUrl("https://example.com/marker"));
    const std::string calls = dir.str() + "/calls";
    for (int i = 0; i < 1000 && (!std::filesystem::exists(calls) || testsupport::readFile(calls).empty()); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testsupport::readFile(calls), "[https://example.com/marker]\n");

    options.displayAvailable = true;
    options.command = dir.str() + "/missing-opener";
    host::SystemUrlOpener missing(options);
    EXPECT_FALSE(missing.openUrl("https://example.com"));
}

} // namespace
