/*
 * Keeps typed settings in a map guarded by one mutex and writes them to one XML property-list file
 * only when synchronize() is called. Loading reads the whole file, turns each entry into a variant
 * value through valueOf, and moves a file that does not parse aside; a file that cannot be read or
 * moved clears m_canWriteFile for good. Saving turns a snapshot back into nodes through nodeOf and
 * hands the text to the writer outside the value lock. A change counter compared with the last
 * written count decides whether a flush has anything to do. The process-wide store lives in a
 * static holder behind its own mutex.
 */
#include "host/storage/UserDefaultsStore.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "host/storage/AtomicFile.h"
#include "host/storage/FileReading.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "host/system/Log.h"
#include "host/system/WallClock.h"

namespace host {
namespace {

// Settings files are small: one over the property-list reader's limit is not one of ours.
constexpr size_t kMaxStoreFileSize = kMaxPlistFileSize;

// The sign is taken off first and applied after parsing, because from_chars does not accept a
// leading '+'. An out-of-range magnitude becomes the largest long long. For example,
// "-99999999999" parses to 99999999999, negates below INT_MIN, and returns INT_MIN.
int saturatedInteger(std::string_view text)
{
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    long long magnitude = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range)
        magnitude = std::numeric_limits<long long>::max();
    long long value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Clamps to the finite float range. For example, 1e39 and +inf give FLT_MAX, -inf gives -FLT_MAX,
// and NaN gives 0.
float saturatedFloat(double value)
{
    if (std::isnan(value))
        return 0.0f;
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::max();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

// Cuts a text at its first NUL, so "ab\0c" becomes "ab". Keys and texts go through this both when
// stored and when looked up, so the two sides always agree.
std::string upToFirstNul(std::string text)
{
    size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

bool isTextNode(const PlistNode& node)
{
    return node.kind == PlistNode::Kind::string && node.scalarType == PlistScalar::string;
}

// One value of the file, or nothing (with the reason in why) when it is not one the store holds.
std::optional<UserDefaultsValue> valueOf(const PlistNode& node, std::string& why)
{
    // A nested dictionary may hold only string values, and a key seen twice rejects the whole
    // value rather than keeping one of the two entries.
    if (node.isDictionary()) {
        UserDefaultsDictionary dictionary;
        for (const PlistEntry& entry : node.entries) {
            if (!isTextNode(entry.value)) {
                why = "dictionary entry '" + entry.key + "' is not a string";
                return std::nullopt;
            }
            if (!dictionary.emplace(entry.key, entry.value.text).second) {
                why = "dictionary key '" + entry.key + "' appears twice";
                return std::nullopt;
            }
        }
        return dictionary;
    }
    if (node.kind != PlistNode::Kind::string) {
        why = "holds an array, a date or data";
        return std::nullopt;
    }
    switch (node.scalarType) {
    case PlistScalar::string: return node.text;
    // Only the text "1" reads as true; any other boolean text reads as false.
    case PlistScalar::boolean: return node.text == "1";
    case PlistScalar::integer: return saturatedInteger(node.text);
    case PlistScalar::real: {
        // The reader hands reals over as the shortest text of a double ("inf" and "nan" too).
        // A value below the smallest double reports out of range and reads as 0.
        double value = 0;
        const char* end = node.text.data() + node.text.size();
        auto result = std::from_chars(node.text.data(), end, value);
        // Text left unparsed after the number rejects it, so "1.5x" is refused rather than read as
        // 1.5.
        if (result.ec == std::errc::invalid_argument || result.ptr != end) {
            why = "real '" + node.text + "' is not a number";
            return std::nullopt;
        }
        return saturatedFloat(value);
    }
    case PlistScalar::date:
    case PlistScalar::data: break;
    }
    why = "holds a date or data";
    return std::nullopt;
}

// Turns one stored value back into a property-list node by visiting the variant, the reverse of
// valueOf for every kind the store holds.
PlistNode nodeOf(const UserDefaultsValue& value)
{
    struct Maker {
        PlistNode operator()(bool value) const { return PlistNode::boolean(value); }
        PlistNode operator()(int value) const { return PlistNode::integer(value); }
        // The exact double of the float, so that it reads back as the same float.
        PlistNode operator()(float value) const { return PlistNode::real(static_cast<double>(value)); }
        PlistNode operator()(const std::string& value) const { return PlistNode::string(value); }
        PlistNode operator()(const UserDefaultsDictionary& value) const
        {
            PlistNode node = PlistNode::dictionary();
            for (const auto& [key, text] : value)
                node.add(key, PlistNode::string(text));
            return node;
        }
    };
    return std::visit(Maker(), value);
}

std::string timestampNow()
{
    // The wall clock is read in whole seconds and shown in UTC, so the name suffix has the fixed
    // "YYYYMMDDTHHMMSSZ" shape (16 characters), which fits the 32-byte buffer.
    const std::time_t now = static_cast<std::time_t>(wallClockSeconds());
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// rename() that never replaces an existing file.
bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    // Only EINVAL and ENOSYS mean the flag is unsupported and lead to the link fallback. Any other
    // errno, EEXIST above all, is left for moveAside to inspect.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link fails rather than replace.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

// Holds the process's store and the writer that the next standard() will give it, both guarded by
// mutex.
struct StandardStore {
    std::mutex mutex;
    std::shared_ptr<UserDefaultsStore> store;
    UserDefaultsStore::FileWriter writer;
};

StandardStore& standardStore()
{
    static StandardStore instance;
    return instance;
}

} // namespace

// Parsing rejects the whole file on the first bad entry or repeated top-level key, so a store
// never starts from a partial read of its file.
std::optional<UserDefaultsValues> parseUserDefaults(const char* bytes, size_t size, const std::string& sourceName)
{
    std::unique_ptr<PlistNode> root = readPropertyListTree(bytes, size, sourceName);
    if (!root)
        return std::nullopt; // the reader has logged why
    if (!root->isDictionary()) {
        platformLog("UserDefaults: '%s' is not a settings file: its value is not a dictionary", sourceName.c_str());
        return std::nullopt;
    }
    UserDefaultsValues values;
    for (const PlistEntry& entry : root->entries) {
        std::string why;
        std::optional<UserDefaultsValue> value = valueOf(entry.value, why);
        if (!value) {
            platformLog("UserDefaults: '%s' is not a settings file: key '%s' %s", sourceName.c_str(),
                        entry.key.c_str(), why.c_str());
            return std::nullopt;
        }
        if (!values.emplace(entry.key, std::move(*value)).second) {
            platformLog("UserDefaults: '%s' is not a settings file: key '%s' appears twice", sourceName.c_str(),
                        entry.key.c_str());
            return std::nullopt;
        }
    }
    return values;
}

std::string userDefaultsText(const UserDefaultsValues& values)
{
    // The values are a std::map, so keys come out in sorted order and equal values always give the
    // same text.
    PlistNode root = PlistNode::dictionary();
    for (const auto& [key, value] : values)
        root.add(key, nodeOf(value));
    return propertyListText(root);
}

UserDefaultsStore::UserDefaultsStore(std::string filePath, FileWriter writer)
    : m_filePath(std::move(filePath)), m_writer(writer ? std::move(writer) : FileWriter(writeFileAtomically))
{
    load();
}

std::shared_ptr<UserDefaultsStore> UserDefaultsStore::standard()
{
    StandardStore& standard = standardStore();
    std::lock_guard<std::mutex> lock(standard.mutex);
    if (!standard.store)
        standard.store = std::make_shared<UserDefaultsStore>(documentsFolder() + "/" + kFileName, standard.writer);
    return standard.store;
}

void UserDefaultsStore::resetStandard(FileWriter writer)
{
    StandardStore& standard = standardStore();
    std::lock_guard<std::mutex> lock(standard.mutex);
    // Callers that still hold the old shared_ptr keep a working store. It is simply no longer the
    // one that standard() returns.
    standard.store.reset();
    standard.writer = std::move(writer);
}

void UserDefaultsStore::load()
{
    // Saves cut short by a crash or a kill leave their temporary files: older ones are ours to
    // remove (a younger one may be another process's save in progress).
    removeStaleTemporaryFiles(m_filePath, kStaleTemporaryFileSeconds);
    std::string bytes;
    switch (readWholeFile(m_filePath, kMaxStoreFileSize, bytes, "UserDefaults")) {
    case FileReadStatus::missing: return;
    case FileReadStatus::unreadable:
    case FileReadStatus::noMemory:
        // Whatever the file holds, it was not read: it must not be replaced.
        m_canWriteFile = false;
        platformLog("UserDefaults: settings start empty and will not be saved over '%s'", m_filePath.c_str());
        return;
    // A file this large cannot be a settings file, so it is renamed aside like an unparsable one
    // rather than being protected like an unread one.
    case FileReadStatus::tooLarge:
        platformLog("UserDefaults: '%s' is not a settings file: larger than %zu bytes", m_filePath.c_str(),
                    kMaxStoreFileSize);
        moveAside();
        return;
    case FileReadStatus::ok: break;
    }
    std::optional<UserDefaultsValues> values = parseUserDefaults(bytes.data(), bytes.size(), m_filePath);
    if (!values) {
        moveAside();
        return;
    }
    m_values = std::move(*values);
}

bool UserDefaultsStore::moveAside()
{
    std::string base = m_filePath + ".corrupt-" + timestampNow();
    std::string target = base;
    // Tries the plain timestamp name, then "-2", "-3" and so on, for at most 99 names. Only EEXIST
    // moves on to the next name, and any other failure ends the attempts at once.
    for (int attempt = 2; attempt <= 100; attempt++) {
        if (renameWithoutReplacing(m_filePath, target)) {
            platformLog("UserDefaults: moved the damaged settings file '%s' to '%s'; settings start empty",
                        m_filePath.c_str(), target.c_str());
            return true;
        }
        if (errno != EEXIST)
            break;
        target = base + "-" + std::to_string(attempt);
    }
    m_canWriteFile = false;
    platformLog("UserDefaults: cannot move the damaged settings file '%s' aside (%s); settings start empty "
                "and will not be saved over it",
                m_filePath.c_str(), std::strerror(errno));
    return false;
}

std::optional<UserDefaultsValue> UserDefaultsStore::value(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Lookups cut the key at its NUL just as setValue does, so "a\0b" finds the value stored under
    // "a".
    auto found = m_values.find(upToFirstNul(key));
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

bool UserDefaultsStore::contains(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values.count(upToFirstNul(key)) != 0;
}

namespace {
template <typename T>
std::optional<T> typed(std::optional<UserDefaultsValue> value)
{
    if (!value)
        return std::nullopt;
    // get_if gives null when the variant holds another type, so a key holding an int asked for as
    // a float reads as nothing, with no conversion.
    if (T* held = std::get_if<T>(&*value))
        return std::move(*held);
    return std::nullopt;
}
} // namespace

std::optional<bool> UserDefaultsStore::boolForKey(const std::string& key) const
{
    return typed<bool>(value(key));
}

std::optional<int> UserDefaultsStore::integerForKey(const std::string& key) const
{
    return typed<int>(value(key));
}

std::optional<float> UserDefaultsStore::floatForKey(const std::string& key) const
{
    return typed<float>(value(key));
}

std::optional<std::string> UserDefaultsStore::stringForKey(const std::string& key) const
{
    return typed<std::string>(value(key));
}

std::optional<UserDefaultsDictionary> UserDefaultsStore::dictionaryForKey(const std::string& key) const
{
    return typed<UserDefaultsDictionary>(value(key));
}

void UserDefaultsStore::setValue(const std::string& key, UserDefaultsValue value)
{
    // Values are cleaned before the lock is taken, so the lock covers only the map update.
    if (float* number = std::get_if<float>(&value)) {
        if (!std::isfinite(*number)) {
            platformLog("UserDefaults: '%s' is not a finite number; stored as %g", key.c_str(),
                        static_cast<double>(saturatedFloat(*number)));
            *number = saturatedFloat(*number);
        }
    } else if (std::string* text = std::get_if<std::string>(&value)) {
        *text = upToFirstNul(std::move(*text));
    } else if (UserDefaultsDictionary* dictionary = std::get_if<UserDefaultsDictionary>(&value)) {
        // Two entries whose keys differ only after a NUL collapse into one key. The entry later in
        // map order wins, so "a\0x" and "a\0y" both become "a" holding the text of "a\0y".
        UserDefaultsDictionary clean;
        for (auto& [entryKey, entryText] : *dictionary)
            clean[upToFirstNul(entryKey)] = upToFirstNul(entryText);
        *dictionary = std::move(clean);
    }
    std::string cleanKey = upToFirstNul(key);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[std::move(cleanKey)] = std::move(value);
    // The counter rises on every set, even one that stores the value already held, so the next
    // synchronize writes the file again.
    m_changeCount++;
}

void UserDefaultsStore::removeValue(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removing a missing key leaves the counter alone, so it schedules no write.
    if (m_values.erase(upToFirstNul(key)) != 0)
        m_changeCount++;
}

bool UserDefaultsStore::synchronize()
{
    std::lock_guard<std::mutex> flushLock(m_flushMutex);
    UserDefaultsValues snapshot;
    uint64_t snapshotCount = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_changeCount == m_writtenChangeCount)
            return true;
        // The snapshot is a copy taken under the value lock, and the write below runs without that
        // lock.
        snapshot = m_values;
        snapshotCount = m_changeCount;
    }
    if (!m_canWriteFile) {
        platformLog("UserDefaults: settings not saved: '%s' could not be read and is kept as it is",
                    m_filePath.c_str());
        return false;
    }
    // The text is made and written outside the value lock: setters on other threads never wait
    // for the disk.
    if (!m_writer(m_filePath, userDefaultsText(snapshot))) {
        platformLog("UserDefaults: settings not saved to '%s'", m_filePath.c_str());
        return false;
    }
    // The count recorded is the snapshot's and not the current one. If a setter moved the counter
    // from 5 to 6 during the write, the written count stays at 5 and the next synchronize writes
    // again.
    m_writtenChangeCount = snapshotCount;
    return true;
}

} // namespace host
