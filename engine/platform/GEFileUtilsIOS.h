#pragma once
// The platform side of the file utilities, on the host layer: the resource root stands in for the
// main bundle, the XDG data folder for the documents folder, and the host property-list reader
// and writer for the platform's. Existence tests use stat and accept regular files only.
#include "engine/base/GEFileUtils.h"

namespace ge {

class GEFileUtilsIOS : public GEFileUtils {
public:
    // The documents folder followed by "/".
    std::string getWritablePath() override;
    // Absolute paths are tested as they are; relative ones inside the resource root.
    bool isFileExist(const std::string& filePath) override;
    bool isAbsolutePath(const std::string& path) override;

    GEDictionary* createGEDictionaryWithContentsOfFile(const std::string& fileName) override;
    GEDictionary* createGEDictionaryWithContentsOfData(const char* data, int size) override;
    bool writeToFile(GEDictionary* dict, const std::string& fullPath) override;
    GEArray* createGEArrayWithContentsOfFile(const std::string& fileName) override;
    GEArray* createGEArrayWithContentsOfData(const char* data, int size) override;

protected:
    friend class GEFileUtils;
    GEFileUtilsIOS() = default;

    std::string getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename) override;

private:
    // The resource-root lookup of a file inside a relative directory: its full path, or "".
    std::string pathForResource(const std::string& filename, const std::string& directory);
};

} // namespace ge
