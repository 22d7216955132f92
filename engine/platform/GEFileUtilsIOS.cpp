/*
 * Maps engine file names to host paths and loads or stores property-list containers. Relative
 * names are looked up under the host resource root by pathForResource, which joins root, directory
 * and file name and returns the result only when a regular file is there, or "" otherwise.
 * isFileExist and getFullPathForDirectoryAndFilename both rely on it, while absolute paths are
 * tested as given. Dictionary and array loading first resolve the name with the base class's
 * fullPathForFilename, then hand the path to the property-list builder functions.
 */
#include "engine/platform/GEFileUtilsIOS.h"

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/platform/GEPropertyList.h"
#include "host/storage/Folders.h"

namespace ge {

// The shared instance is the platform's subclass; defined here so that the file utilities in
// base/ need not know the platform code.
GEFileUtils* GEFileUtils::sharedFileUtils()
{
    // The instance is built and initialised on the first call only, and later calls return the
    // same object.
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new GEFileUtilsIOS();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

std::string GEFileUtilsIOS::getWritablePath()
{
    return host::documentsFolder() + "/";
}

bool GEFileUtilsIOS::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string GEFileUtilsIOS::pathForResource(const std::string& filename, const std::string& directory)
{
    if (filename.empty())
        return std::string();
    std::string path = host::resourceRoot();
    // Exactly one slash goes between parts. Root "/res" with directory "img" or "img/" and file
    // "a.png" both give "/res/img/a.png", and an empty directory gives "/res/a.png".
    if (path.back() != '/')
        path += '/';
    path += directory;
    if (!directory.empty() && directory.back() != '/')
        path += '/';
    path += filename;
    return host::isRegularFile(path) ? path : std::string();
}

bool GEFileUtilsIOS::isFileExist(const std::string& filePath)
{
    if (filePath.empty())
        return false;
    if (isAbsolutePath(filePath))
        return host::isRegularFile(filePath);
    size_t slash = filePath.find_last_of('/');
    if (slash == std::string::npos)
        return !pathForResource(filePath, "").empty();
    // The directory keeps its trailing slash: "fonts/a.fnt" becomes directory "fonts/" and file
    // "a.fnt", so pathForResource adds no second slash.
    return !pathForResource(filePath.substr(slash + 1), filePath.substr(0, slash + 1)).empty();
}

std::string GEFileUtilsIOS::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                              const std::string& filename)
{
    if (isAbsolutePath(directory)) {
        // No separator is added here, so an absolute directory must already end in '/'.
        std::string path = directory + filename;
        return host::isRegularFile(path) ? path : std::string();
    }
    return pathForResource(filename, directory);
}

GEDictionary* GEFileUtilsIOS::createGEDictionaryWithContentsOfFile(const std::string& fileName)
{
    std::string path = fullPathForFilename(fileName.c_str());
    return createGEDictionaryFromPropertyListFile(path);
}

GEDictionary* GEFileUtilsIOS::createGEDictionaryWithContentsOfData(const char*, int)
{
    // Property lists are only read from files.
    return nullptr;
}

bool GEFileUtilsIOS::writeToFile(GEDictionary* dict, const std::string& fullPath)
{
    return writeGEDictionaryAsPropertyList(dict, fullPath);
}

GEArray* GEFileUtilsIOS::createGEArrayWithContentsOfFile(const std::string& fileName)
{
    std::string path = fullPathForFilename(fileName.c_str());
    GEArray* array = createGEArrayFromPropertyListFile(path);
    // A missing or unreadable file gives an empty array, not null, unlike the dictionary loader.
    return array ? array : new GEArray();
}

GEArray* GEFileUtilsIOS::createGEArrayWithContentsOfData(const char*, int)
{
    return nullptr;
}

} // namespace ge
