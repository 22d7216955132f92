#pragma once
// The engine's one door to files: relative names become full paths through search paths,
// resolution directories, an optional file-name lookup dictionary and a cache of earlier answers;
// whole files and zip members are read into memory; property-list files become dictionaries,
// arrays and strings. GEFileUtils holds the logic, the platform class the platform operations.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ge {

class GEArray;
class GEDictionary;

class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    virtual long getClassTypeInfo() = 0;
};

class GEFileUtils : public TypeInfo {
public:
    static GEFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    ~GEFileUtils() override;

    long getClassTypeInfo() override;

    virtual void purgeCachedEntries();
    // The whole file; the caller frees the buffer with delete[]. Null (size 0) when the name does
    // not resolve to a readable regular file.
    virtual unsigned char* getFileData(const char* fileName, const char* mode, unsigned long* size);
    // One member of a zip archive; null (size 0) on any failure.
    virtual unsigned char* getFileDataFromZip(const char* zipFilePath, const char* fileName, unsigned long* size);
    virtual std::string fullPathForFilename(const char* fileName);
    virtual void loadFilenameLookupDictionaryFromFile(const char* fileName);
    virtual void setFilenameLookupDictionary(GEDictionary* filenameLookupDict);
    // Valid until the current autorelease pool is cleared.
    virtual const char* fullPathFromRelativeFile(const char* fileName, const char* relativeFile);
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths();
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& filePath) = 0;
    virtual bool isAbsolutePath(const std::string& path);
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify();

    // Property lists. The dictionary and array readers return objects owned by the caller.
    virtual GEDictionary* createGEDictionaryWithContentsOfFile(const std::string& fileName);
    virtual GEDictionary* createGEDictionaryWithContentsOfData(const char* data, int size);
    virtual bool writeToFile(GEDictionary* dict, const std::string& fullPath);
    virtual GEArray* createGEArrayWithContentsOfFile(const std::string& fileName);
    virtual GEArray* createGEArrayWithContentsOfData(const char* data, int size);

    // Prefix given to relative search paths. Empty: relative search paths are looked up inside
    // the resource root (the folder that holds data/) by the platform class.
    const std::string& getDefaultResRootPath() const { return m_strDefaultResRootPath; }

protected:
    GEFileUtils();

    virtual FILE* getFILE(const char* path, const char* mode);
    virtual bool init();
    virtual std::string getNewFilename(const char* fileName);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename);

    GEDictionary* m_pFilenameLookupDict;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    std::map<std::string, std::string> m_fullPathCache;

    static GEFileUtils* s_sharedFileUtils;
};

} // namespace ge
