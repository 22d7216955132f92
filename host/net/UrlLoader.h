#pragma once
// Loading a URL with HTTP GET, the stand-in for the phone's URL loading. Only http and https are
// ever fetched, redirects included (a redirect to any other scheme fails the load), and a load
// that starts on https follows https redirects only (never down to plain http); every load has
// a connect timeout, a total timeout and a cap on the reply's size, and a reply with a status of
// 400 or more is an error. The real loader is libcurl's; tests point it at a server on 127.0.0.1.
//
// Two forms:
//  - UrlLoader::load blocks the calling thread: for work that already runs on a background thread.
//  - UrlLoadTask runs one load on a worker thread of its own and posts the result to the
//    main-thread queue, so the main thread never waits on the network.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace host {

class MainThreadQueue;

struct UrlRequestLimits {
    double connectTimeoutSeconds = 10.0;
    // The whole transfer, redirects included.
    double totalTimeoutSeconds = 30.0;
    // Largest reply body accepted; a larger one fails the load (nothing of it is returned).
    size_t maxBytes = size_t(4) << 20;
    long maxRedirects = 5;
};

struct UrlResult {
    bool ok = false;
    // The last HTTP status received; 0 when no reply came.
    long status = 0;
    // The reply body (bytes, not necessarily text); empty unless ok.
    std::string body;
    // Why the load failed; empty when ok.
    std::string error;
    // Where the body came from after redirects.
    std::string finalUrl;
};

// Longest URL anything in the system loads or opens.
constexpr size_t kMaxUrlLength = 2048;

// Whether text is an absolute http or https URL (scheme case-insensitive) with a host, made only
// of printable ASCII without spaces, at most maxLength bytes long.
bool isHttpUrl(std::string_view url, size_t maxLength = kMaxUrlLength);

// The host of an http or https URL as the loader reads it: a name, an IPv4 address or an IPv6
// address (without its brackets); empty when the text is no such URL.
std::string urlHost(std::string_view url);

// The schemes a load of url may be redirected to, as libcurl's protocol list: "https" for a URL
// that starts on https, "http,https" for any other.
const char* redirectProtocolsFor(std::string_view url);

class UrlLoader {
public:
    virtual ~UrlLoader() = default;

    // Blocks until the reply is complete, the load fails or *cancelled (when given) turns true.
    // Any thread; one loader may run several loads at once.
    virtual UrlResult load(const std::string& url, const UrlRequestLimits& limits,
                           const std::atomic<bool>* cancelled = nullptr) = 0;

    // The process's loader (libcurl), unless replaced.
    static std::shared_ptr<UrlLoader> standard();
    // Replaces the process's loader; null returns to libcurl's.
    static void setStandard(std::shared_ptr<UrlLoader> loader);
};

// The libcurl loader.
std::shared_ptr<UrlLoader> makeCurlUrlLoader();

// One load on a worker thread. The completion runs on the main thread (at a drain of the queue)
// with the result, exactly once, unless the task is cancelled or destroyed first: destroying the
// task cancels the transfer, waits for the worker and guarantees that the completion never runs.
// When the system refuses the worker thread, the completion gets a failed result all the same
// (at a drain of the queue, never during start). Create, cancel and destroy on the main thread.
class UrlLoadTask {
public:
    using Completion = std::function<void(UrlResult)>;

    // Null queue: the shared main-thread queue.
    static std::unique_ptr<UrlLoadTask> start(std::shared_ptr<UrlLoader> loader, std::string url,
                                              UrlRequestLimits limits, Completion completion,
                                              MainThreadQueue* queue = nullptr);
    ~UrlLoadTask();
    UrlLoadTask(const UrlLoadTask&) = delete;
    UrlLoadTask& operator=(const UrlLoadTask&) = delete;

    // Stops the transfer soon; the completion will not run.
    void cancel();

private:
    struct State;
    UrlLoadTask() = default;

    std::shared_ptr<State> m_state;
    std::thread m_worker;
};

} // namespace host
