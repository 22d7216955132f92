#pragma once
// What a program that must keep its progress does first, whatever started it: a launcher or a
// service manager may start it with standard input, output or error closed, with its output on a
// pipe whose reader goes away, or under a limit on the size of the files it writes.
#include <span>

namespace host {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the
// program opens later takes one of them (the log, which writes to 1 and 2, would write into it).
// Call before anything else opens a file. False when /dev/null could not be opened.
bool openClosedStandardDescriptors();

// A write to a pipe whose reader has gone (SIGPIPE), or past the file-size limit (SIGXFSZ),
// would end the program by default without saving. Both signals are ignored instead: such a
// write fails (EPIPE, EFBIG) as any failed write does, and the writer reports it. Programs the
// process starts get the default action back (see ignoredWriteFailureSignals()).
void ignoreWriteFailureSignals();

// The signals ignoreWriteFailureSignals() ignores: a child's start puts back their default action
// (an ignored signal stays ignored across exec).
std::span<const int> ignoredWriteFailureSignals();

} // namespace host
