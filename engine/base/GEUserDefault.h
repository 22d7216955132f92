#pragma once
// The engine's persistent settings: booleans, integers, floats and strings under string keys, kept
// in the platform's user-defaults store (host/storage/UserDefaultsStore). Setters change the store in
// memory; flush() writes it to disk in one file write.
//
// Settings of older versions may still sit in the legacy file "UserDefault.xml" in the caches
// folder. While it exists, every get or set first looks the key up there: a value found is moved
// into the store (which is written at once) and its entry is taken out of the file, so the file
// empties itself key by key and is removed once empty. A value the store already holds is newer
// than a legacy entry for the same key: such an entry is dropped, never read. Once saving or
// removing the legacy file fails (a read-only file), this process stops changing it and only
// reads it for keys the store does not hold yet. Temporary files that interrupted rewrites of the
// legacy file left behind are removed when its path is first built.
//
// Main thread only.
#include <string>

namespace ge {

class GEUserDefault {
public:
    ~GEUserDefault();

    // The defaults of the one-argument forms are false, 0, 0.0 and "".
    bool getBoolForKey(const char* pKey);
    bool getBoolForKey(const char* pKey, bool defaultValue);
    int getIntegerForKey(const char* pKey);
    int getIntegerForKey(const char* pKey, int defaultValue);
    float getFloatForKey(const char* pKey);
    float getFloatForKey(const char* pKey, float defaultValue);
    std::string getStringForKey(const char* pKey);
    std::string getStringForKey(const char* pKey, const std::string& defaultValue);

    // Change the store in memory only; flush() writes it. A null key is ignored.
    void setBoolForKey(const char* pKey, bool value);
    void setIntegerForKey(const char* pKey, int value);
    void setFloatForKey(const char* pKey, float value);
    void setStringForKey(const char* pKey, const std::string& value);

    // Writes the store to disk now. False (logged by the store) when it could not be written.
    bool flush();

    // Builds the legacy file path once, then gives the instance, made on first use.
    static GEUserDefault* sharedUserDefault();
    // Forgets the instance and the legacy file path (the next sharedUserDefault() builds both
    // again, for the folders of that moment) and the stop of legacy updates.
    static void purgeSharedUserDefault();
    static const std::string& getXMLFilePath();
    // Whether the legacy file can be opened for reading.
    static bool isXMLFileExist();
    // Builds the legacy file path (caches folder + "/UserDefault.xml") unless already built.
    static void initXMLFilePath();

private:
    GEUserDefault() = default;

    static GEUserDefault* m_spUserDefault;
    static std::string m_sFilePath;
    static bool m_sbIsFilePathInitialized;
};

} // namespace ge
