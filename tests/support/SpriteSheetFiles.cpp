/*
 * Builds sprite-sheet property-list text from frame names and their raw dictionary entries.
 */
#include "tests/support/SpriteSheetFiles.h"

namespace testsupport {

std::string entry(const std::string& key, const std::string& value)
{
    // Key and value go in as given, so they must already be valid XML text.
    return "<key>" + key + "</key><string>" + value + "</string>";
}

std::string spriteSheetXml(const std::vector<SheetFrame>& frames, int format, const std::string& textureFileName)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (const SheetFrame& frame : frames)
        xml += "<key>" + frame.first + "</key><dict>" + frame.second + "</dict>\n";
    xml += "</dict>";
    // A negative format leaves out metadata entirely; 0 still writes <integer>0</integer>.
    if (format >= 0) {
        xml += "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) + "</integer>";
        if (!textureFileName.empty())
            xml += entry("textureFileName", textureFileName);
        xml += "</dict>";
    }
    xml += "</dict></plist>\n";
    return xml;
}

} // namespace testsupport
