#pragma once
// What a misspelt text of the data most likely meant, for the log lines that name a mistake with
// what to write instead.
#include <string>
#include <vector>

// The place among the keys of the one closest to the written text, when one is close: at most
// max(2, a quarter of the longer text) edits apart, an edit being a letter added, dropped or
// changed or two neighbours swapped, letters compared without regard to case. -1 when none is
// close; the first of equally close keys wins.
int rzNearestKey(const std::string& written, const std::vector<std::string>& keys);

// The places among the keys of all those close to the written text (as rzNearestKey judges),
// the closest first and equally close ones in the keys' order; empty when none is close.
std::vector<int> rzNearKeys(const std::string& written, const std::vector<std::string>& keys);

// The keys in quotes, separated by ", " ("\"a\", \"b\""), the one at `first` (when it is a place
// among them) moved to the front.
std::string rzQuotedKeys(const std::vector<std::string>& keys, int first = -1);

// The keys to write instead of the written text, quoted: the nearest (rzNearestKey), when one is
// close, first and marked ("\"b\" (the nearest), \"a\"").
std::string rzChoicesFor(const std::string& written, const std::vector<std::string>& keys);
