#pragma once
// Writes small sprite-sheet property lists for the tests.
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One frame: its name and the XML of its frame dictionary's entries ("<key>..</key><string>..").
using SheetFrame = std::pair<std::string, std::string>;

// The whole property list: "frames" with the given frames and, when format >= 0, "metadata"
// with the format and (when not empty) the texture file name.
std::string spriteSheetXml(const std::vector<SheetFrame>& frames, int format, const std::string& textureFileName = "");

// "<key>name</key><string>value</string>"
std::string entry(const std::string& key, const std::string& value);

} // namespace testsupport
