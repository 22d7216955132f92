#pragma once
// The platform's user-defaults store on Linux: typed settings under string keys (booleans,
// 32-bit integers, floats, strings and dictionaries of strings), kept in memory and written to
// one file only when synchronize() is called.
//
// The file, "<documents folder>/UserDefaults.plist", is an XML property list: a <dict> whose
// values are <true/> or <false/>, <integer>, <real>, <string>, or a <dict> of <string>s. Every
// write replaces it atomically (temporary file, fsync, rename), so after a crash it holds one
// complete flush, never a mix. A file that is not a settings file is renamed to
// "UserDefaults.plist.corrupt-<timestamp>" (logged) and the store starts empty; a file that
// cannot be read at all, or cannot be moved aside, is never overwritten: the store then keeps
// its values in memory only and says so when asked to write.
//
// Thread-safe: any thread may read, set and synchronize.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/storage/AtomicFile.h"

namespace host {

using UserDefaultsDictionary = std::map<std::string, std::string>;
using UserDefaultsValue = std::variant<bool, int, float, std::string, UserDefaultsDictionary>;
using UserDefaultsValues = std::map<std::string, UserDefaultsValue>;

// The values held by the bytes of a store file, or nothing when the bytes are not a store file
// (logged, naming sourceName). Numbers out of range saturate.
std::optional<UserDefaultsValues> parseUserDefaults(const char* bytes, size_t size, const std::string& sourceName);

// The text of a store file holding values.
std::string userDefaultsText(const UserDefaultsValues& values);

class UserDefaultsStore {
public:
    // Writes a whole file; the store's default is writeFileAtomically. Tests pass a hook that
    // counts writes or fails.
    using FileWriter = std::function<bool(const std::string& path, std::string_view bytes)>;

    static constexpr const char* kFileName = "UserDefaults.plist";
    // Temporary files of interrupted saves at least this old are removed when a store opens.
    static constexpr int kStaleTemporaryFileSeconds = host::kStaleTemporaryFileSeconds;

    // Reads the file at filePath now (a missing file is an empty store).
    explicit UserDefaultsStore(std::string filePath, FileWriter writer = {});
    // Unsynchronized changes are dropped: the file is written by synchronize() only.
    ~UserDefaultsStore() = default;
    UserDefaultsStore(const UserDefaultsStore&) = delete;
    UserDefaultsStore& operator=(const UserDefaultsStore&) = delete;

    // The process's store, on kFileName in the documents folder; made on first use.
    static std::shared_ptr<UserDefaultsStore> standard();
    // Forgets the process's store without writing it; the next standard() reads the file again
    // from the documents folder of that moment and writes through writer. For tests.
    static void resetStandard(FileWriter writer = {});

    std::optional<UserDefaultsValue> value(const std::string& key) const;
    bool contains(const std::string& key) const;
    // Typed reads: nothing when the key is missing or holds a value of another type.
    std::optional<bool> boolForKey(const std::string& key) const;
    std::optional<int> integerForKey(const std::string& key) const;
    std::optional<float> floatForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<UserDefaultsDictionary> dictionaryForKey(const std::string& key) const;

    // Texts (keys included) end at their first NUL byte, as the file cannot hold one. A float
    // that is not finite is stored saturated (NaN as 0, infinities as the largest float).
    void setValue(const std::string& key, UserDefaultsValue value);
    void setBool(const std::string& key, bool value) { setValue(key, value); }
    void setInteger(const std::string& key, int value) { setValue(key, value); }
    void setFloat(const std::string& key, float value) { setValue(key, value); }
    void setString(const std::string& key, std::string value) { setValue(key, std::move(value)); }
    void setDictionary(const std::string& key, UserDefaultsDictionary value) { setValue(key, std::move(value)); }
    void removeValue(const std::string& key);

    // Writes every value to the file now: one file write, skipped when nothing changed since
    // the last successful one. False (logged) when the write fails or the file is kept from
    // being overwritten.
    bool synchronize();

    const std::string& filePath() const { return m_filePath; }
    // False when the file could not be read or moved aside: synchronize then never writes it.
    bool canWriteFile() const { return m_canWriteFile; }

private:
    void load();
    bool moveAside();

    const std::string m_filePath;
    const FileWriter m_writer;
    bool m_canWriteFile = true; // decided while loading, constant afterwards

    // Guards the values and the change counter. Held only for map work, never during file I/O.
    mutable std::mutex m_mutex;
    UserDefaultsValues m_values;
    uint64_t m_changeCount = 0;

    // One flush at a time, so that files are written in the order their snapshots were taken and
    // an older snapshot never replaces a newer one. Guards m_writtenChangeCount.
    std::mutex m_flushMutex;
    uint64_t m_writtenChangeCount = 0;
};

} // namespace host
