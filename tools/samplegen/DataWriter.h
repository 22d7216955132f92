#pragma once
// Turns entries into the game's data files: for every model class, "data/<class>.0.attributes.xml"
// with one dictionary per model ("className", "id", the "Name", one sub-dictionary per attribute,
// the class's plain keys) and, when any of them refers to other models,
// "data/<class>.0.connections.xml" ("id" and the references). Numbers are written as the data
// files hold them: floats "%f", points "{%.3f,%.3f}", polygon corners "{%f,%f}", booleans "0"/"1".
#include <string>
#include <vector>

#include "host/storage/PropertyList.h"
#include "tools/samplegen/AtlasPacker.h"
#include "tools/samplegen/GameData.h"

namespace samplegen {

std::string formatFloat(double value);
std::string formatPoint(Vec2 p);
// Sprite geometry: "{%.2f,%.2f}".
std::string formatSize(double width, double height);
std::string formatRect(double x, double y, double width, double height);

// The attributes and connections dictionaries of one entry (the connections one is empty, apart
// from "id", when the entry refers to nothing).
host::PlistNode attributesEntry(const Entry& entry);
host::PlistNode connectionsEntry(const Entry& entry);
bool hasConnections(const Entry& entry);

// Writes every data file into <folder>/data/; false with error set on a failed write.
bool writeDataFiles(const std::string& folder, const EntryList& entries, std::string& error);

// The sprite sheet's property list (format 2) naming the frames "RZModelSprite_ID%d".
host::PlistNode atlasSheet(const AtlasLayout& layout, const std::string& textureFileName);

} // namespace samplegen
