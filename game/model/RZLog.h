#pragma once
// The game runtime's log: a printf-style message, cut to 254 characters, printed on standard
// output as "[Quorvel] - <message>" and a line feed. Messages name their class in brackets
// ("[RZModelController] load data - fail").

void RZLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
