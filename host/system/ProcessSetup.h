#pragma once
// What a program that must keep its progress does first, whatever started it: a launcher or a
// service manager may start it with standard input, output or error closed, with its output on a
// pipe whose reader goes away, under a limit on the size of the files it writes, or with
// descriptors of its own left open.
#include <span>

namespace host {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file the
// program opens later takes one of them (the log, which writes to 1 and 2, would write into it).
// Call before anything else opens a file. False when /dev/null could not be opened.
bool openClosedStandardDescriptors();

// Marks every descriptor above 2 that the process holds now (those it was started with) close-on-
// exec: they are its starter's, and no program it starts, itself or through a library, should
// get them.
void closeInheritedDescriptorsOnExec();

// A write to a pipe whose reader has gone (SIGPIPE), or past the file-size limit (SIGXFSZ),
// would end the program by default without saving. Both signals are caught by a handler that does
// nothing: such a write fails (EPIPE, EFBIG) as any failed write does, and the writer reports it.
// Caught, not ignored: an ignored signal stays ignored in the programs the process starts (a
// library's dialog helper too), a caught one has its default action again there.
void catchWriteFailureSignals();

// The signals catchWriteFailureSignals() catches: the programs the process starts itself get
// their default action back explicitly, whatever this process was given.
std::span<const int> writeFailureSignals();

} // namespace host
