#pragma once
// What the runtime does with each class, attribute and key of the data format, one line each, for
// the data-format reference (RZDataFormatReference): the units, the ranges and which screen or
// object reads it. Kept beside the model so that a test can hold every declared attribute and key
// to having its line.
#include <string>

// What a model of the class is for; empty for a class without a note.
std::string rzClassNote(const std::string& className);
// What the runtime does with the attribute of the class (the class's own line, else the line
// every class that has the attribute shares); empty when there is none.
std::string rzAttributeNote(const std::string& className, const std::string& attribute);
// The same for a key of the entry besides the attributes ("id", "children", "objectFrameRect").
std::string rzDataKeyNote(const std::string& className, const std::string& key);
// For an enumeration whose keys the class does not list (a button's "Action", "Powerup
// Selection", "Label Name", "Background Scene"): what to write instead; empty otherwise.
std::string rzEnumerationKeysNote(const std::string& className, const std::string& attribute);
