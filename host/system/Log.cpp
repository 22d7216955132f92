#include "host/system/Log.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace host {
namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

// Streams whose reader has gone (a pipe closed at its other end): the log stops there quietly and
// the program goes on. Guarded by the sink's mutex.
bool s_readerGone[2] = {false, false};

} // namespace

LogSink setLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void logWrite(LogStream stream, const std::string& text)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(stream, text);
        return;
    }
    const int index = stream == LogStream::out ? 0 : 1;
    if (s_readerGone[index])
        return;
    FILE* file = stream == LogStream::out ? stdout : stderr;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        // The process ignores SIGPIPE, so a reader that has gone shows as EPIPE here. Any other
        // failure (a full disk under a redirected log) may pass: the next line tries again.
        if (errno == EPIPE)
            s_readerGone[index] = true;
        std::clearerr(file);
    }
}

std::string formatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0)
        return std::string();
    std::string text(static_cast<size_t>(needed), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void platformLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    if (text.empty() || text.back() != '\n')
        text.push_back('\n');
    logWrite(LogStream::err, text);
}

void consoleLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    logWrite(LogStream::out, text);
}

} // namespace host
