/*
 * Formats printf-style messages into a fixed stack buffer, prefixes each one and ends it with a
 * line feed, then writes the finished line to the host log's standard output stream.
 */
#include "game/model/RZLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/system/Log.h"

namespace {
// The message buffer: 254 characters and the terminating zero; longer messages are cut.
constexpr size_t kMessageBufferSize = 255;
} // namespace

void RZLog(const char* format, ...)
{
    char message[kMessageBufferSize] = "";
    // A null format, or a negative result from vsnprintf on a formatting error, leaves the message
    // empty, so only the prefix is logged.
    if (format) {
        va_list args;
        va_start(args, format);
        int written = std::vsnprintf(message, sizeof(message), format, args);
        va_end(args);
        if (written < 0)
            message[0] = '\0';
    }

    std::string line = "[Quorvel] - ";
    line += message;
    line += '\n';
    host::logWrite(host::LogStream::out, line);
}

void RZLogLine(const std::string& message)
{
    host::logWrite(host::LogStream::out, "[Quorvel] - " + message + "\n");
}
