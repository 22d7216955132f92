/*
 * Locates and reads resource files. A relative name is first mapped through the optional lookup
 * dictionary, then tried under each search path combined with each resolution directory; the first
 * file that exists wins and is cached under the requested name. getFileData reads a whole file
 * through the host helper, and getFileDataFromZip inflates one archive member with minizip. Both
 * return a new[] buffer that the caller frees with delete[], or null with a size of 0.
 */
#include "engine/base/GEFileUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <typeinfo>

#include <minizip/ioapi.h>
#include <minizip/unzip.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "host/storage/FileReading.h"
#include "host/storage/Folders.h"
#include "host/system/Log.h"

namespace ge {
namespace {

// Zip members are inflated into one buffer of their declared size: refuse absurd declarations
// before allocating.
constexpr uint64_t kMaxZipMemberSize = 256ull * 1024 * 1024;

// Shared by every instance; only setPopupNotify and isPopupNotify touch it.
bool s_bPopupNotify = true;

// minizip's own stdio functions, but the archive is opened close-on-exec (minizip opens it
// without): no program started meanwhile inherits it.
voidpf ZCALLBACK openArchiveCloseOnExec(voidpf, const void* path, int mode)
{
    // Any mode other than plain read returns null, so minizip fails to open the archive.
    if (!path || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    return std::fopen(static_cast<const char*>(path), "rbe");
}

} // namespace

GEFileUtils* GEFileUtils::s_sharedFileUtils = nullptr;

// sharedFileUtils() is defined with the platform's subclass (GEFileUtilsIOS.cpp), which it makes.

void GEFileUtils::purgeFileUtils()
{
    GE_SAFE_DELETE(s_sharedFileUtils);
}

GEFileUtils::GEFileUtils() : m_pFilenameLookupDict(nullptr)
{
}

GEFileUtils::~GEFileUtils()
{
    GE_SAFE_RELEASE(m_pFilenameLookupDict);
}

bool GEFileUtils::init()
{
    // Copies the root's current value, so m_strDefaultResRootPath must be set before init; the
    // empty resolution tries names directly under each path.
    m_searchPathArray.push_back(m_strDefaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

long GEFileUtils::getClassTypeInfo()
{
    // Computed once: the hash starts at 0, and for each upper-cased character of typeid's name it
    // is multiplied by the constant and XORed with that character. The name is
    // implementation-defined, so the value depends on the compiler.
    static const long id = [] {
        unsigned long hash = 0;
        for (const char* c = typeid(GEFileUtils).name(); *c; c++)
            hash = (hash * 16777619ul) ^ static_cast<unsigned long>(std::toupper(static_cast<unsigned char>(*c)));
        return static_cast<long>(hash);
    }();
    return id;
}

void GEFileUtils::purgeCachedEntries()
{
    m_fullPathCache.clear();
}

FILE* GEFileUtils::getFILE(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    // Close-on-exec ("e"), as every file the program opens: no program it starts inherits it.
    std::string closeOnExec(mode);
    // A mode that already contains 'e' is kept as it is; "rb" becomes "rbe".
    if (closeOnExec.find('e') == std::string::npos)
        closeOnExec += 'e';
    return std::fopen(path, closeOnExec.c_str());
}

unsigned char* GEFileUtils::getFileData(const char* fileName, const char* mode, unsigned long* size)
{
    unsigned long ignored = 0;
    // The size pointer is optional, and any failure reports a size of 0.
    if (!size)
        size = &ignored;
    *size = 0;
    if (!fileName || !mode)
        return nullptr;
    // Files are only ever read here, whatever the mode says (a write mode must not truncate).
    std::string path = fullPathForFilename(fileName);
    unsigned char* buffer = nullptr;
    size_t length = 0;
    host::FileReadStatus status = host::readWholeFileInto(
        path, host::kMaxWholeFileSize,
        [&buffer](size_t bytes) {
            // Called by the reader with the file's byte count; nothrow turns an allocation failure
            // into null instead of an exception.
            buffer = new (std::nothrow) unsigned char[bytes];
            return reinterpret_cast<char*>(buffer);
        },
        length, "GEFileUtils");
    if (status != host::FileReadStatus::ok) {
        // Frees any partial buffer; delete[] on null does nothing.
        delete[] buffer;
        return nullptr;
    }
    *size = static_cast<unsigned long>(length);
    return buffer;
}

unsigned char* GEFileUtils::getFileDataFromZip(const char* zipFilePath, const char* fileName, unsigned long* size)
{
    unsigned long ignored = 0;
    if (!size)
        size = &ignored;
    *size = 0;
    // Empty paths and anything that is not a regular file are refused before minizip sees them.
    if (!zipFilePath || !fileName || !*zipFilePath || !host::isRegularFile(zipFilePath))
        return nullptr;
    zlib_filefunc64_def files;
    // Keeps minizip's stdio callbacks and replaces only the open function.
    fill_fopen64_filefunc(&files);
    files.zopen64_file = openArchiveCloseOnExec;
    unzFile zip = unzOpen2_64(zipFilePath, &files);
    if (!zip) {
        host::platformLog("GEFileUtils: '%s' is not a readable zip archive", zipFilePath);
        return nullptr;
    }
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    const char* failure = nullptr;
    unz_file_info64 info;
    // A case-sensitivity argument of 1 makes the member name match exactly.
    if (unzLocateFile(zip, fileName, 1) != UNZ_OK) {
        // A member that is not there is an answer, not an error.
    } else if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        failure = "its directory entry is damaged";
    } else if (info.uncompressed_size > kMaxZipMemberSize) {
        failure = "it is larger than the limit of 256 MiB";
    } else if (unzOpenCurrentFile(zip) != UNZ_OK) {
        failure = "it cannot be opened";
    } else {
        length = static_cast<unsigned long>(info.uncompressed_size);
        // A zero-length member still gets a non-null buffer; the read loop is then skipped and it
        // returns with a size of 0.
        buffer = new (std::nothrow) unsigned char[length];
        unsigned long done = 0;
        if (!buffer) {
            failure = "no memory";
        } else {
            while (done < length) {
                // Reads are capped at 1 << 30 because minizip takes an unsigned length and returns
                // an int; under the 256 MiB limit one chunk suffices.
                unsigned int chunk = static_cast<unsigned int>(std::min<unsigned long>(length - done, 1u << 30));
                int got = unzReadCurrentFile(zip, buffer + done, chunk);
                // 0 means the data ended and a negative value means an error; both stop the loop,
                // and the short count is reported as a failure.
                if (got <= 0)
                    break;
                done += static_cast<unsigned long>(got);
            }
            if (done != length)
                failure = "its data is damaged or shorter than its declared size";
        }
        // Closing checks the CRC, but only once the whole member was read.
        int closed = unzCloseCurrentFile(zip);
        // A failure found while reading takes precedence over the close result.
        if (!failure && closed == UNZ_CRCERROR)
            failure = "its CRC does not match";
        else if (!failure && closed != UNZ_OK)
            failure = "it cannot be closed";
    }
    unzClose(zip);
    if (failure) {
        host::platformLog("GEFileUtils: cannot read '%s' from '%s': %s", fileName, zipFilePath, failure);
        delete[] buffer;
        return nullptr;
    }
    // The buffer is null here only when the member was absent, and the size then stays 0.
    if (buffer)
        *size = length;
    return buffer;
}

std::string GEFileUtils::getNewFilename(const char* fileName)
{
    // fileName must be non-null. Only a non-empty GEString value replaces the name; other value
    // types and empty strings keep the original.
    std::string newFileName = fileName;
    if (m_pFilenameLookupDict) {
        GEString* mapped = m_pFilenameLookupDict->stringForKey(newFileName);
        if (mapped && mapped->length() > 0)
            newFileName = mapped->getCString();
    }
    return newFileName;
}

std::string GEFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string file = filename;
    std::string directoryPart;
    // The resolution directory goes between the name's own directory and its file: "ui/icon.png"
    // with resolution "hd/" under "/res/" becomes "/res/ui/hd/icon.png".
    size_t slash = filename.find_last_of('/');
    if (slash != std::string::npos) {
        directoryPart = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + directoryPart + resolutionDirectory, file);
}

std::string GEFileUtils::getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename)
{
    std::string path = directory + filename;
    // An empty result means the file is absent, and the caller then tries the next combination.
    return isFileExist(path) ? path : std::string();
}

std::string GEFileUtils::fullPathForFilename(const char* fileName)
{
    if (!fileName)
        return std::string();
    std::string requested = fileName;
    // Absolute paths skip the lookup dictionary and the cache.
    if (isAbsolutePath(requested))
        return requested;
    auto cached = m_fullPathCache.find(requested);
    if (cached != m_fullPathCache.end())
        return cached->second;
    std::string newFileName = getNewFilename(fileName);
    // Every resolution under the first search path is tried before the second path: with paths A
    // and B and resolutions "hd/" and "", the order is A+hd, A, B+hd, B.
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFileName, resolution, searchPath);
            if (!fullPath.empty()) {
                // Cached under the name as requested, so the lookup dictionary is consulted once.
                m_fullPathCache.emplace(requested, fullPath);
                return fullPath;
            }
        }
    }
    // Not found: the name itself, uncached, so a file that appears later is found.
    return requested;
}

const char* GEFileUtils::fullPathFromRelativeFile(const char* fileName, const char* relativeFile)
{
    std::string relative = relativeFile ? relativeFile : "";
    // With no slash, find_last_of yields npos and npos + 1 wraps to 0, so the prefix is empty and
    // only the mapped name is returned.
    std::string path = relative.substr(0, relative.find_last_of('/') + 1) + getNewFilename(fileName ? fileName : "");
    // The text belongs to an autoreleased GEString, so callers that keep it must copy it.
    return GEString::create(path)->getCString();
}

void GEFileUtils::setFilenameLookupDictionary(GEDictionary* filenameLookupDict)
{
    // Retaining before releasing keeps a dictionary alive when it is set again; null clears the
    // lookup.
    GE_SAFE_RETAIN(filenameLookupDict);
    GE_SAFE_RELEASE(m_pFilenameLookupDict);
    m_pFilenameLookupDict = filenameLookupDict;
}

void GEFileUtils::loadFilenameLookupDictionaryFromFile(const char* fileName)
{
    if (!fileName)
        return;
    std::string fullPath = fullPathForFilename(fileName);
    if (fullPath.empty())
        return;
    // The file's dictionary is autoreleased; the "filenames" dictionary survives because
    // setFilenameLookupDictionary retains it.
    GEDictionary* dict = GEDictionary::createWithContentsOfFile(fullPath.c_str());
    if (!dict)
        return;
    // A file from outside: every value is checked for its type before it is used.
    GEDictionary* metadata = dict->dictionaryForKey("metadata");
    GEString* version = metadata ? metadata->stringForKey("version") : nullptr;
    int versionNumber = version ? version->intValue() : 0;
    // A missing "metadata" or "version", or a version that is not a string, gives 0 and the file
    // is ignored.
    if (versionNumber != 1) {
        host::platformLog("GEFileUtils: file-name lookup '%s' has version %d, not 1: ignored", fullPath.c_str(),
                          versionNumber);
        return;
    }
    GEObject* filenames = dict->objectForKey("filenames");
    // A missing "filenames" entry passes this check and clears the current lookup dictionary.
    if (filenames && !geDynamicCast<GEDictionary>(filenames)) {
        host::platformLog("GEFileUtils: file-name lookup '%s' has no dictionary under \"filenames\": ignored",
                          fullPath.c_str());
        return;
    }
    setFilenameLookupDictionary(geDynamicCast<GEDictionary>(filenames));
}

void GEFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    bool hasEmpty = false;
    m_searchResolutionsOrderArray.clear();
    // Taken by value, so appending '/' leaves the caller's vector alone: "hd" becomes "hd/".
    for (std::string resolution : searchResolutionsOrder) {
        if (resolution.empty())
            hasEmpty = true;
        else if (resolution.back() != '/')
            resolution += '/';
        m_searchResolutionsOrderArray.push_back(resolution);
    }
    // The plain directory is tried last when the caller did not list it.
    if (!hasEmpty)
        m_searchResolutionsOrderArray.push_back("");
}

void GEFileUtils::addSearchResolutionsOrder(const char* order)
{
    // Appended exactly as given, with no trailing '/' added and no duplicate check.
    if (order)
        m_searchResolutionsOrderArray.push_back(order);
}

const std::vector<std::string>& GEFileUtils::getSearchResolutionsOrder()
{
    return m_searchResolutionsOrderArray;
}

void GEFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    bool hasDefaultRoot = false;
    m_searchPathArray.clear();
    for (const std::string& entry : searchPaths) {
        // Relative entries are placed under the root, so "" becomes the root itself and counts as
        // listing it.
        std::string path = isAbsolutePath(entry) ? entry : m_strDefaultResRootPath + entry;
        if (!path.empty() && path.back() != '/')
            path += '/';
        if (path == m_strDefaultResRootPath)
            hasDefaultRoot = true;
        m_searchPathArray.push_back(path);
    }
    // The root is searched last when the caller did not list it.
    if (!hasDefaultRoot)
        m_searchPathArray.push_back(m_strDefaultResRootPath);
}

const std::vector<std::string>& GEFileUtils::getSearchPaths()
{
    return m_searchPathArray;
}

bool GEFileUtils::isAbsolutePath(const std::string& path)
{
    // Only a leading '/' counts as absolute.
    return !path.empty() && path[0] == '/';
}

void GEFileUtils::setPopupNotify(bool notify)
{
    s_bPopupNotify = notify;
}

bool GEFileUtils::isPopupNotify()
{
    return s_bPopupNotify;
}

GEDictionary* GEFileUtils::createGEDictionaryWithContentsOfFile(const std::string&)
{
    // Returns null for any file name.
    return nullptr;
}

GEDictionary* GEFileUtils::createGEDictionaryWithContentsOfData(const char*, int)
{
    return nullptr;
}

bool GEFileUtils::writeToFile(GEDictionary*, const std::string&)
{
    // Writes nothing and reports failure.
    return false;
}

GEArray* GEFileUtils::createGEArrayWithContentsOfFile(const std::string&)
{
    return nullptr;
}

GEArray* GEFileUtils::createGEArrayWithContentsOfData(const char*, int)
{
    return nullptr;
}

} // namespace ge
