#include "host/net/UrlLoader.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <mutex>
#include <utility>

#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"
#include "host/system/ThreadStart.h"

namespace host {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); i++) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

long milliseconds(double seconds)
{
    if (!(seconds > 0.0))
        return 1;
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 3.6e9));
}

struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
    // What growing the body threw: no exception may cross libcurl's C frames, so it stops the
    // transfer and is thrown again once curl_easy_perform has returned.
    std::exception_ptr failure;
};

size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (bytes > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    try {
        transfer->body.append(data, bytes);
    } catch (...) {
        transfer->failure = std::current_exception();
        return 0;
    }
    return bytes;
}

// The connection's socket, made close-on-exec from the start: libcurl makes its sockets without,
// and a program started meanwhile (the URL opener) would inherit them.
curl_socket_t openSocket(void*, curlsocktype, curl_sockaddr* address)
{
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancelled && transfer->cancelled->load() ? 1 : 0;
}

class CurlUrlLoader : public UrlLoader {
public:
    CurlUrlLoader()
    {
        // curl_global_init is not thread-safe itself: once per process, before any handle.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    UrlResult load(const std::string& url, const UrlRequestLimits& limits,
                   const std::atomic<bool>* cancelled) override
    {
        UrlResult result;
        if (!isHttpUrl(url)) {
            result.error = "not an http or https URL";
            platformLog("[UrlLoader] refused to load a URL that is not http or https");
            return result;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            result.error = "no transfer handle";
            return result;
        }
        Transfer transfer;
        transfer.maxBytes = limits.maxBytes;
        transfer.cancelled = cancelled;
        char errorText[CURL_ERROR_SIZE] = {};

        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Only http and https, for the first request and for every redirect; what starts
        // encrypted stays encrypted.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocolsFor(url));
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects < 0 ? 0L : limits.maxRedirects);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connectTimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(limits.totalTimeoutSeconds));
        // Timeouts without signals: loads run on worker threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A declared length over the cap fails before any byte arrives; the write callback
        // enforces the cap on replies that declare none.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quorvel/1.0");

        CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        char* effective = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            result.finalUrl = effective;
        curl_easy_cleanup(curl);
        if (transfer.failure)
            std::rethrow_exception(transfer.failure);

        if (code == CURLE_OK && result.status >= 400) {
            result.error = "HTTP status " + std::to_string(result.status);
        } else if (code == CURLE_OK && result.status == 0) {
            result.error = "no HTTP reply";
        } else if (code != CURLE_OK) {
            if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
                result.error = "reply larger than " + std::to_string(limits.maxBytes) + " bytes";
            else if (code == CURLE_ABORTED_BY_CALLBACK)
                result.error = "cancelled";
            else
                result.error = errorText[0] ? errorText : curl_easy_strerror(code);
        } else {
            result.ok = true;
            result.body = std::move(transfer.body);
        }
        if (!result.ok && code != CURLE_ABORTED_BY_CALLBACK)
            platformLog("[UrlLoader] load failed: %s", result.error.c_str());
        return result;
    }
};

std::mutex& standardMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<UrlLoader>& standardLoader()
{
    static std::shared_ptr<UrlLoader> loader;
    return loader;
}

} // namespace

std::string urlHost(std::string_view url)
{
    if (!isHttpUrl(url))
        return {};
    CURLU* parsed = curl_url();
    if (!parsed)
        return {};
    std::string host;
    char* part = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
        host = part;
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
    }
    curl_free(part);
    curl_url_cleanup(parsed);
    return host;
}

bool isHttpUrl(std::string_view url, size_t maxLength)
{
    if (url.size() > maxLength)
        return false;
    size_t hostStart;
    if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    for (char c : url) {
        if (c <= 0x20 || c >= 0x7f)
            return false;
    }
    // A host must follow the scheme.
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

const char* redirectProtocolsFor(std::string_view url)
{
    return startsWithNoCase(url, "https://") ? "https" : "http,https";
}

std::shared_ptr<UrlLoader> makeCurlUrlLoader()
{
    return std::make_shared<CurlUrlLoader>();
}

std::shared_ptr<UrlLoader> UrlLoader::standard()
{
    std::lock_guard<std::mutex> lock(standardMutex());
    if (!standardLoader())
        standardLoader() = makeCurlUrlLoader();
    return standardLoader();
}

void UrlLoader::setStandard(std::shared_ptr<UrlLoader> loader)
{
    std::lock_guard<std::mutex> lock(standardMutex());
    standardLoader() = std::move(loader);
}

struct UrlLoadTask::State {
    std::atomic<bool> cancelled{false};
    // Main thread only.
    Completion completion;
};

std::unique_ptr<UrlLoadTask> UrlLoadTask::start(std::shared_ptr<UrlLoader> loader, std::string url,
                                                UrlRequestLimits limits, Completion completion,
                                                MainThreadQueue* queue)
{
    std::unique_ptr<UrlLoadTask> task(new UrlLoadTask());
    task->m_state = std::make_shared<State>();
    task->m_state->completion = std::move(completion);
    if (!loader)
        loader = UrlLoader::standard();
    MainThreadQueue* target = queue ? queue : &MainThreadQueue::shared();
    std::shared_ptr<State> state = task->m_state;
    // The result reaches the main thread through the queue, as the completion's contract says.
    auto deliver = [state, target](UrlResult result) {
        target->post([state, result = std::move(result)]() mutable {
            // Checked on the main thread, where cancel() runs: no completion after a cancel.
            if (state->cancelled.load() || !state->completion)
                return;
            Completion completion = std::move(state->completion);
            state->completion = nullptr;
            completion(std::move(result));
        });
    };
    if (!startThread(task->m_worker, "a URL load's worker", "the load fails",
                     [state, deliver, loader = std::move(loader), url = std::move(url), limits] {
                         UrlResult result = loader->load(url, limits, &state->cancelled);
                         if (state->cancelled.load())
                             return;
                         deliver(std::move(result));
                     })) {
        // Without a worker the load fails as a load that could not connect does, and is told so
        // the same way: never at once, on the main thread at a drain of the queue.
        UrlResult failed;
        failed.error = "no thread could be started for the load";
        deliver(std::move(failed));
    }
    return task;
}

void UrlLoadTask::cancel()
{
    if (m_state) {
        m_state->cancelled.store(true);
        m_state->completion = nullptr;
    }
}

UrlLoadTask::~UrlLoadTask()
{
    cancel();
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace host
