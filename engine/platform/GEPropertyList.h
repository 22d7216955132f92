#pragma once
// Property lists as engine containers: a dictionary becomes a GEDictionary (keys in file order),
// an array a GEArray, every string, integer, real and boolean a GEString of its text (booleans
// "1" and "0"); dates and data are left out, in dictionaries and arrays alike. The readers return
// objects owned by the caller (count 1), or null for input that is missing or refused (the host
// reader logs refusals; a root of the other kind is logged here).
#include <cstddef>
#include <string>

namespace ge {

class GEArray;
class GEDictionary;

GEDictionary* createGEDictionaryFromPropertyList(const char* bytes, size_t size, const std::string& sourceName);
GEDictionary* createGEDictionaryFromPropertyListFile(const std::string& path);
GEArray* createGEArrayFromPropertyList(const char* bytes, size_t size, const std::string& sourceName);
GEArray* createGEArrayFromPropertyListFile(const std::string& path);

// Writes the dictionary as a property list, atomically. Only dictionaries, arrays and strings are
// written; entries of other classes are left out, and an integer-keyed dictionary's entries all
// share the empty key, so the last one written stays. False (logged) when the write fails.
bool writeGEDictionaryAsPropertyList(GEDictionary* dictionary, const std::string& path);

} // namespace ge
