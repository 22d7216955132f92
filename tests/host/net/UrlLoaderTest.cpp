#include "host/net/UrlLoader.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "host/system/MainThreadQueue.h"
#include "host/system/ThreadStart.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

using host::UrlRequestLimits;
using host::UrlResult;
using testsupport::HttpReply;

namespace {

class UrlLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(server.listening(), "a loopback interface to listen on");
        limits.connectTimeoutSeconds = 2;
        limits.totalTimeoutSeconds = 5;
        limits.maxBytes = 64 * 1024;
    }

    UrlResult load(const std::string& path) { return loader->load(server.url(path), limits); }

    testsupport::LoopbackHttpServer server;
    std::shared_ptr<host::UrlLoader> loader = host::makeCurlUrlLoader();
    UrlRequestLimits limits;
};

TEST(UrlLoaderUrls, OnlyAbsoluteHttpAndHttpsWithAHost)
{
    struct Case {
        const char* url;
        bool accepted;
    } cases[] = {
        {"http://example.com/a?b=c", true},
        {"https://example.com", true},
        {"HTTPS://Example.com/x", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"http:///path", false},
        {"http://exa mple.com", false},
        {"http://example.com/\n", false},
        {"http://example.com/\x7f", false},
        {"http://example.com/caf\xc3\xa9", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(host::isHttpUrl(c.url), c.accepted);
    }
    std::string longUrl = "http://example.com/" + std::string(host::kMaxUrlLength, 'a');
    EXPECT_FALSE(host::isHttpUrl(longUrl));
    EXPECT_TRUE(host::isHttpUrl(longUrl.substr(0, host::kMaxUrlLength)));
}

// The host part, as the loader reads the URL: ports, paths, credentials and an IPv6 address's
// brackets are not part of it.
TEST(UrlLoaderUrls, TheHostOfAUrl)
{
    struct Case {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://127.0.0.1:8080", "127.0.0.1"},
        {"HTTPS://promo.example/feed.xml?x=1", "promo.example"},
        {"http://user:secret@10.1.2.3:81/a", "10.1.2.3"},
        {"http://[::1]:8080/x", "::1"},
        {"http://[fe80::1%25eth0]/", "fe80::1"},
        {"ftp://127.0.0.1/x", ""},
        {"127.0.0.1:8080", ""},
        {"http://", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(host::urlHost(c.url), c.host);
    }
}

TEST_F(UrlLoaderTest, RepliesAndFailures)
{
    HttpReply good;
    good.body = "Id:1;Repeat:2;";
    server.route("/good", good);

    HttpReply slow;
    slow.body = std::string(300, 's');
    slow.chunkBytes = 30;
    slow.chunkPauseMilliseconds = 20;
    server.route("/slow", slow);

    HttpReply garbage;
    garbage.raw = true;
    garbage.body = "\x01\x02\x03 this is not HTTP\r\n\r\n";
    server.route("/garbage", garbage);

    HttpReply hugeDeclared;
    hugeDeclared.generatedBytes = size_t(100) << 20;
    server.route("/huge", hugeDeclared);

    HttpReply hugeUndeclared = hugeDeclared;
    hugeUndeclared.omitContentLength = true;
    server.route("/huge-undeclared", hugeUndeclared);

    HttpReply exactlyAtCap;
    exactlyAtCap.generatedBytes = limits.maxBytes;
    exactlyAtCap.omitContentLength = true;
    server.route("/at-cap", exactlyAtCap);

    HttpReply serverError;
    serverError.status = 500;
    serverError.body = "broken";
    server.route("/error", serverError);

    struct Case {
        const char* path;
        bool ok;
        long status;
        size_t bodySize;
        const char* errorPart;
    } cases[] = {
        {"/good", true, 200, 14, ""},
        {"/slow", true, 200, 300, ""},
        {"/missing", false, 404, 0, "404"},
        {"/error", false, 500, 0, "500"},
        {"/garbage", false, 0, 0, ""},
        {"/huge", false, 200, 0, "larger than"},
        {"/huge-undeclared", false, 200, 0, "larger than"},
        {"/at-cap", true, 200, 64 * 1024, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        UrlResult result = load(c.path);
        EXPECT_EQ(result.ok, c.ok) << result.error;
        EXPECT_EQ(result.body.size(), c.bodySize);
        if (c.status) {
            EXPECT_EQ(result.status, c.status);
        }
        EXPECT_EQ(result.error.empty(), c.ok);
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
    }
    EXPECT_EQ(load("/good").body, "Id:1;Repeat:2;");
}

TEST_F(UrlLoaderTest, RedirectsAreFollowedOnlyToHttpAndHttps)
{
    HttpReply target;
    target.body = "arrived";
    server.route("/target", target);
    auto redirect = [](const std::string& location) {
        HttpReply reply;
        reply.status = 302;
        reply.headers = {"Location: " + location};
        return reply;
    };
    server.route("/to-http", redirect(server.url("/target")));
    server.route("/to-ftp", redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/target"));
    server.route("/to-file", redirect("file:///etc/hostname"));
    server.route("/loop", redirect(server.url("/loop")));

    UrlResult followed = load("/to-http");
    EXPECT_TRUE(followed.ok) << followed.error;
    EXPECT_EQ(followed.body, "arrived");
    EXPECT_EQ(followed.finalUrl, server.url("/target"));

    for (const char* path : {"/to-ftp", "/to-file", "/loop"}) {
        SCOPED_TRACE(path);
        size_t before = server.requestCount();
        UrlResult refused = load(path);
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.body.empty());
        if (std::string(path) != "/loop") {
            EXPECT_EQ(server.requestCount(), before + 1) << "nothing but the first request may be made";
        }
    }
}

// Where a load may be redirected is decided by the scheme it starts on: a load that starts on
// https follows only https (the loopback server speaks no TLS, so the rule is checked where the
// loader hands it to libcurl); one that starts on http follows http and https, as above.
TEST(UrlLoaderRedirects, AnHttpsStartFollowsOnlyHttps)
{
    struct Case {
        const char* url;
        std::string protocols;
    };
    const Case cases[] = {
        {"https://cdn.example/feed.txt", "https"},
        {"HTTPS://cdn.example/feed.txt", "https"},
        {"HttpS://cdn.example:8443/x?y=1", "https"},
        {"http://cdn.example/feed.txt", "http,https"},
        {"HTTP://cdn.example/feed.txt", "http,https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(host::redirectProtocolsFor(c.url), c.protocols);
    }
}

TEST_F(UrlLoaderTest, TimeoutsEndAStalledReply)
{
    HttpReply stalled;
    stalled.delayMilliseconds = 60000;
    stalled.body = "too late";
    server.route("/stalled", stalled);
    HttpReply trickle;
    trickle.body = std::string(100, 't');
    trickle.chunkBytes = 1;
    trickle.chunkPauseMilliseconds = 1000;
    server.route("/trickle", trickle);

    limits.totalTimeoutSeconds = 0.3;
    for (const char* path : {"/stalled", "/trickle"}) {
        SCOPED_TRACE(path);
        UrlResult result = load(path);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.body.empty());
        EXPECT_FALSE(result.error.empty());
    }
}

// The connection to the server is close-on-exec while the reply is awaited: a program started
// meanwhile (the URL opener) does not inherit it.
TEST_F(UrlLoaderTest, TheConnectionIsCloseOnExec)
{
    HttpReply slow;
    slow.delayMilliseconds = 60000;
    server.route("/slow", slow);
    std::atomic<bool> cancelled{false};
    std::thread loading([&] { loader->load(server.url("/slow"), limits, &cancelled); });
    // The descriptor whose peer is the server's port, once the server has the request.
    int connection = -1;
    for (int i = 0; i < 500 && connection < 0; i++) {
        if (server.requestCount() > 0) {
            for (int fd : testsupport::openDescriptors()) {
                sockaddr_in peer{};
                socklen_t length = sizeof peer;
                if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
                    ntohs(peer.sin_port) == server.port())
                    connection = fd;
            }
        }
        if (connection < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool closeOnExec = connection >= 0 && testsupport::isCloseOnExec(connection);
    cancelled.store(true);
    loading.join();
    ASSERT_GE(connection, 0) << "no connection to the server was seen";
    EXPECT_TRUE(closeOnExec);
}

TEST_F(UrlLoaderTest, NonHttpUrlsAreRefusedWithoutAnyRequest)
{
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        UrlResult result = loader->load(url, limits);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.body.empty());
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UrlLoaderTest, AsyncLoadCompletesOnTheQueueOnce)
{
    HttpReply good;
    good.body = "posted";
    server.route("/good", good);
    host::MainThreadQueue queue;
    int completions = 0;
    UrlResult received;
    auto task = host::UrlLoadTask::start(loader, server.url("/good"), limits, [&](UrlResult result) {
        completions++;
        received = std::move(result);
    }, &queue);
    // The completion runs only when the main thread drains the queue.
    for (int i = 0; i < 500 && queue.pendingCount() == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(completions, 0);
    queue.drain(INT64_MAX);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(received.ok);
    EXPECT_EQ(received.body, "posted");
    task.reset();
    queue.drain(INT64_MAX);
    EXPECT_EQ(completions, 1);
}

// When the system refuses the task's worker the load fails, and is told so as any failed load is:
// once, on the main thread at a drain of the queue (never during start), and not after a cancel.
TEST_F(UrlLoaderTest, WithoutAWorkerTheLoadFailsOnTheQueueOnce)
{
    HttpReply good;
    good.body = "posted";
    server.route("/good", good);
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled before the drain" : "drained");
        host::MainThreadQueue queue;
        testsupport::LogCapture log;
        host::ThreadStartRefusal refusal;
        int completions = 0;
        UrlResult received;
        received.ok = true;
        auto task = host::UrlLoadTask::start(loader, server.url("/good"), limits, [&](UrlResult result) {
            completions++;
            received = std::move(result);
        }, &queue);
        EXPECT_EQ(refusal.refusedStarts(), 1);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(queue.pendingCount(), 1u);
        if (cancelled)
            task->cancel();
        queue.drain(INT64_MAX);
        EXPECT_EQ(completions, cancelled ? 0 : 1);
        if (!cancelled) {
            EXPECT_FALSE(received.ok);
            EXPECT_EQ(received.error, "no thread could be started for the load");
            EXPECT_TRUE(received.body.empty());
        }
        task.reset();
        queue.drain(INT64_MAX);
        EXPECT_EQ(completions, cancelled ? 0 : 1);
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_NE(log.err().find("[Threads] a URL load's worker could not be started (Resource temporarily "
                                 "unavailable): the load fails\n"),
                  std::string::npos);
    }
}

// Memory that runs out while the reply grows is not thrown through libcurl's frames: the transfer
// is stopped and its handle and connection let go first, then the caller gets the std::bad_alloc.
TEST_F(UrlLoaderTest, MemoryThatRunsOutDuringAReplyIsThrownOnceLibcurlIsDone)
{
    if (!testsupport::addressSpaceCanBeLimited())
        GTEST_SKIP() << "this build reserves its address space up front (a sanitizer): no limit can be set";
    HttpReply large;
    large.generatedBytes = size_t(48) << 20;
    server.route("/large", large);
    limits.maxBytes = size_t(64) << 20;
    limits.totalTimeoutSeconds = 60;
    const std::string url = server.url("/large");
    EXPECT_EXIT(
        {
            const std::vector<int> before = testsupport::openDescriptors();
            if (!testsupport::limitAddressSpaceGrowth(size_t(16) << 20))
                std::_Exit(3);
            bool thrown = false;
            try {
                loader->load(url, limits);
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
            const std::vector<int> opened = testsupport::descriptorsOpenedSince(before, testsupport::openDescriptors());
            if (!opened.empty())
                std::fprintf(stderr, "%zu descriptors left open\n", opened.size());
            std::_Exit(!thrown ? 1 : !opened.empty() ? 2 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(UrlLoaderTest, DestroyingATaskStopsTheTransferAndDropsTheCompletion)
{
    HttpReply stalled;
    stalled.delayMilliseconds = 60000;
    server.route("/stalled", stalled);
    HttpReply good;
    good.body = "done";
    server.route("/good", good);
    host::MainThreadQueue queue;
    bool completed = false;

    limits.totalTimeoutSeconds = 120;
    auto pending = host::UrlLoadTask::start(loader, server.url("/stalled"), limits,
                                            [&](UrlResult) { completed = true; }, &queue);
    for (int i = 0; i < 500 && server.requestCount() == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pending.reset(); // returns once the worker has stopped; a stalled transfer would hang here

    // A finished load whose task is cancelled before the drain does not complete either.
    auto finished = host::UrlLoadTask::start(loader, server.url("/good"), limits,
                                             [&](UrlResult) { completed = true; }, &queue);
    for (int i = 0; i < 500 && queue.pendingCount() == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    finished->cancel();
    queue.drain(INT64_MAX);
    EXPECT_FALSE(completed);
}

} // namespace
