#pragma once
// Log sinks of the whole system. The game runtime's RZLog writes to standard output, the
// platform side (engine and host messages) to standard error. Both go through one replaceable
// sink so that tests can capture what would have been printed.
#include <cstdarg>
#include <functional>
#include <string>

namespace host {

enum class LogStream { out, err };

// Receives every finished log text (already formatted, line breaks included).
using LogSink = std::function<void(LogStream, const std::string&)>;

// Replaces the sink; an empty function restores printing to stdout/stderr. Returns the old sink.
LogSink setLogSink(LogSink sink);

// Writes text as it is (no formatting, no added line break).
void logWrite(LogStream stream, const std::string& text);

// printf-style message on standard error; a line break is added when the text has none.
void platformLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf-style text on standard output, written exactly as formatted (console lines of the engine).
void consoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string formatV(const char* format, va_list args);

} // namespace host
