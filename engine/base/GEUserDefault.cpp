#include "engine/base/GEUserDefault.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unistd.h>

#include "engine/base/GEFileUtils.h"
#include "engine/base/GENumberParsing.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/storage/LegacyUserDefaultFile.h"
#include "host/storage/UserDefaultsStore.h"
#include "host/system/Log.h"

namespace ge {

GEUserDefault* GEUserDefault::m_spUserDefault = nullptr;
std::string GEUserDefault::m_sFilePath;
bool GEUserDefault::m_sbIsFilePathInitialized = false;

namespace {

const char* const kLegacyFileName = "UserDefault.xml";

// Set once saving or removing the legacy file has failed. From then on the file is left as it
// is: retrying would fail on every call, and a legacy entry that cannot be removed must not be
// read back over a newer value (the store's value wins, see getValue).
bool s_legacyUpdatesStopped = false;

void stopLegacyUpdates(const char* failedStep)
{
    s_legacyUpdatesStopped = true;
    host::platformLog("GEUserDefault: cannot %s the legacy settings file '%s'; it is no longer changed", failedStep,
                      GEUserDefault::getXMLFilePath().c_str());
}

void removeLegacyFile()
{
    if (s_legacyUpdatesStopped)
        return;
    if (::unlink(GEUserDefault::getXMLFilePath().c_str()) != 0 && errno != ENOENT)
        stopLegacyUpdates("remove");
}

// The legacy entry of the key, when the legacy file has one. An empty legacy file is removed.
std::optional<host::LegacyUserDefaultEntry> getXMLNodeForKey(const char* pKey)
{
    if (!pKey || !GEUserDefault::isXMLFileExist())
        return std::nullopt;
    unsigned long size = 0;
    unsigned char* data =
        GEFileUtils::sharedFileUtils()->getFileData(GEUserDefault::getXMLFilePath().c_str(), "rb", &size);
    if (!data) {
        host::platformLog("can not read xml file");
        return std::nullopt;
    }
    host::LegacyUserDefaultEntry entry =
        host::findLegacyUserDefault(reinterpret_cast<const char*>(data), static_cast<size_t>(size), pKey);
    delete[] data;
    switch (entry.result) {
    case host::LegacyUserDefaultEntry::Result::noRoot: host::platformLog("read root node error"); return std::nullopt;
    case host::LegacyUserDefaultEntry::Result::empty: removeLegacyFile(); return std::nullopt;
    case host::LegacyUserDefaultEntry::Result::notFound: return std::nullopt;
    case host::LegacyUserDefaultEntry::Result::found: break;
    }
    return entry;
}

// Takes the entry out of the legacy file: the file is saved without it.
void deleteNode(const host::LegacyUserDefaultEntry& entry)
{
    if (s_legacyUpdatesStopped)
        return;
    if (!entry.removable) {
        // Saved, the damaged file would no longer read at all: keep it as it is.
        stopLegacyUpdates("rewrite");
        return;
    }
    if (!host::writeFileAtomically(GEUserDefault::getXMLFilePath(), entry.documentWithoutEntry))
        stopLegacyUpdates("save");
}

// The store's value read as the requested type, as the platform's store reads a stored number
// or text: numbers convert between boolean, integer and float; a string reads as itself and a
// number as its decimal text; any other combination gives the default.
struct AsBool {
    bool fallback;
    bool operator()(bool value) const { return value; }
    bool operator()(int value) const { return value != 0; }
    bool operator()(float value) const { return value != 0.0f; }
    bool operator()(const std::string&) const { return fallback; }
    bool operator()(const host::UserDefaultsDictionary&) const { return fallback; }
};

struct AsInteger {
    int fallback;
    int operator()(bool value) const { return value ? 1 : 0; }
    int operator()(int value) const { return value; }
    // Truncation toward zero, saturating where the float is beyond the integer range.
    int operator()(float value) const
    {
        if (std::isnan(value))
            return 0;
        if (value >= 2147483648.0f)
            return std::numeric_limits<int>::max();
        if (value <= -2147483648.0f)
            return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    int operator()(const std::string&) const { return fallback; }
    int operator()(const host::UserDefaultsDictionary&) const { return fallback; }
};

struct AsFloat {
    float fallback;
    float operator()(bool value) const { return value ? 1.0f : 0.0f; }
    float operator()(int value) const { return static_cast<float>(value); }
    float operator()(float value) const { return value; }
    float operator()(const std::string&) const { return fallback; }
    float operator()(const host::UserDefaultsDictionary&) const { return fallback; }
};

struct AsString {
    const std::string& fallback;
    std::string operator()(bool value) const { return value ? "1" : "0"; }
    std::string operator()(int value) const { return std::to_string(value); }
    std::string operator()(float value) const
    {
        char text[32];
        auto result = std::to_chars(text, text + sizeof(text), value);
        return std::string(text, result.ptr);
    }
    std::string operator()(const std::string& value) const { return value; }
    std::string operator()(const host::UserDefaultsDictionary&) const { return fallback; }
};

template <typename T, typename Reader, typename FromLegacyText>
T getValue(const char* pKey, T defaultValue, Reader reader, FromLegacyText fromLegacyText)
{
    if (!pKey)
        return defaultValue;
    std::shared_ptr<host::UserDefaultsStore> store = host::UserDefaultsStore::standard();
    if (std::optional<host::LegacyUserDefaultEntry> entry = getXMLNodeForKey(pKey)) {
        if (store->contains(pKey)) {
            // The store's value was set after this entry should have gone (an earlier removal
            // failed): the entry is stale and must not bring an old value back.
            deleteNode(*entry);
        } else if (entry->hasValue) {
            T value = fromLegacyText(entry->value);
            store->setValue(pKey, value);
            // The entry leaves the legacy file only once the value is safely on disk.
            if (store->synchronize())
                deleteNode(*entry);
            return value;
        } else {
            deleteNode(*entry);
        }
    }
    std::optional<host::UserDefaultsValue> stored = store->value(pKey);
    return stored ? std::visit(reader, *stored) : defaultValue;
}

void setValue(const char* pKey, host::UserDefaultsValue value)
{
    if (!pKey) {
        host::platformLog("GEUserDefault: a setting without a key is not stored");
        return;
    }
    // A legacy entry left behind would be read back over the new value.
    if (std::optional<host::LegacyUserDefaultEntry> entry = getXMLNodeForKey(pKey))
        deleteNode(*entry);
    host::UserDefaultsStore::standard()->setValue(pKey, std::move(value));
}

} // namespace

GEUserDefault::~GEUserDefault() = default;

bool GEUserDefault::getBoolForKey(const char* pKey)
{
    return getBoolForKey(pKey, false);
}

bool GEUserDefault::getBoolForKey(const char* pKey, bool defaultValue)
{
    return getValue<bool>(pKey, defaultValue, AsBool{defaultValue},
                          [](const std::string& text) { return text == "true"; });
}

int GEUserDefault::getIntegerForKey(const char* pKey)
{
    return getIntegerForKey(pKey, 0);
}

int GEUserDefault::getIntegerForKey(const char* pKey, int defaultValue)
{
    return getValue<int>(pKey, defaultValue, AsInteger{defaultValue},
                         [](const std::string& text) { return geParseInt(text.c_str()); });
}

float GEUserDefault::getFloatForKey(const char* pKey)
{
    return getFloatForKey(pKey, 0.0f);
}

float GEUserDefault::getFloatForKey(const char* pKey, float defaultValue)
{
    return getValue<float>(pKey, defaultValue, AsFloat{defaultValue},
                           [](const std::string& text) { return geParseFloat(text.c_str()); });
}

std::string GEUserDefault::getStringForKey(const char* pKey)
{
    return getStringForKey(pKey, std::string());
}

std::string GEUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue)
{
    return getValue<std::string>(pKey, defaultValue, AsString{defaultValue},
                                 [](const std::string& text) { return text; });
}

void GEUserDefault::setBoolForKey(const char* pKey, bool value)
{
    setValue(pKey, value);
}

void GEUserDefault::setIntegerForKey(const char* pKey, int value)
{
    setValue(pKey, value);
}

void GEUserDefault::setFloatForKey(const char* pKey, float value)
{
    setValue(pKey, value);
}

void GEUserDefault::setStringForKey(const char* pKey, const std::string& value)
{
    setValue(pKey, value);
}

bool GEUserDefault::flush()
{
    return host::UserDefaultsStore::standard()->synchronize();
}

GEUserDefault* GEUserDefault::sharedUserDefault()
{
    initXMLFilePath();
    if (!m_spUserDefault)
        m_spUserDefault = new GEUserDefault();
    return m_spUserDefault;
}

void GEUserDefault::purgeSharedUserDefault()
{
    delete m_spUserDefault;
    m_spUserDefault = nullptr;
    m_sFilePath.clear();
    m_sbIsFilePathInitialized = false;
    s_legacyUpdatesStopped = false;
}

const std::string& GEUserDefault::getXMLFilePath()
{
    initXMLFilePath();
    return m_sFilePath;
}

bool GEUserDefault::isXMLFileExist()
{
    const std::string& path = getXMLFilePath();
    if (!host::isRegularFile(path))
        return false;
    FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

void GEUserDefault::initXMLFilePath()
{
    if (m_sbIsFilePathInitialized)
        return;
    m_sFilePath = host::cachesFolder() + "/" + kLegacyFileName;
    m_sbIsFilePathInitialized = true;
    // Rewrites cut short by a crash or a kill leave their temporary files beside the file.
    host::removeStaleTemporaryFiles(m_sFilePath, host::kStaleTemporaryFileSeconds);
}

} // namespace ge
