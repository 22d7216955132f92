#pragma once
// The game runtime's log: a printf-style message, cut to 254 characters, printed on standard
// output as "[Quorvel] - <message>" and a line feed. Messages name their class in brackets
// ("[RZModelController] load data - fail").
#include <string>

void RZLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same line, whole: "[Quorvel] - <message>" and a line feed, not cut. For the lines that name
// a mistake of the data together with what to write instead (the keys an attribute may take, the
// actions a screen binds), which run longer than RZLog keeps.
void RZLogLine(const std::string& message);
