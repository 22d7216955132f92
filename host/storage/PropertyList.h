#pragma once
// XML property lists (the dict, key, array, string, integer, real, true, false, date and data
// elements), read strictly and written atomically.
//
// The reader is a streaming one: it hands each value to a handler as the bytes are parsed, so a
// caller builds its own result directly and memory stays near the size of that result. It
// refuses anything that is not a well-formed property list: malformed XML (an entity reference
// without its semicolon, an unclosed quote in the DOCTYPE, mismatched tags, text outside the root),
// entity declarations and unknown entities, a root other than <plist> holding exactly one value,
// unknown elements, a <key> without a value, text inside <dict> or <array>, an integer or real
// that is not a number, nesting deeper than kMaxPlistDepth containers, files over
// kMaxPlistFileSize, and binary property lists. A refusal is logged (naming the file) and gives no
// result. A missing file gives no result and no log: callers probe optional files.
//
// Dictionaries keep their keys in file order. Scalars arrive as text: <string> its text,
// <integer> its decimal text as written, <real> the shortest text that reads back (atof, C locale)
// to the same double, <true/> "1" and <false/> "0"; <date> and <data> their text, unchecked.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Deepest nesting of dictionaries and arrays that is read or written (the root counts as 1).
constexpr int kMaxPlistDepth = 64;
// Largest property-list file that is read.
constexpr size_t kMaxPlistFileSize = 256u * 1024 * 1024;

// The element a scalar was written as.
enum class PlistScalar { string, integer, real, boolean, date, data };

// Receives a property list as it is read, depth first in file order. Every dictionary value is
// announced by key() first. A handler method returning false stops the reading (the handler has
// logged why). After a failed reading the handler discards what it built.
class PlistHandler {
public:
    virtual ~PlistHandler() = default;
    virtual bool beginDictionary() = 0;
    virtual bool key(std::string_view key) = 0;
    virtual bool endDictionary() = 0;
    virtual bool beginArray() = 0;
    virtual bool endArray() = 0;
    virtual bool scalar(PlistScalar type, std::string_view text) = 0;
};

enum class PlistStatus {
    ok,
    missing,    // no such file (not logged)
    unreadable, // exists but cannot be read: a folder, no permission, too large (logged)
    malformed,  // not a property list (logged)
    rejected,   // the handler stopped the reading (the handler logged)
    paused,     // PlistReader only: the handler asked for a pause; read() goes on from there
};

// Reads a property list a piece at a time. A handler method may call pause(): read() then
// returns PlistStatus::paused right after that method, and the next read() goes on from there.
// Files are read in small pieces, never whole.
class PlistReader {
public:
    explicit PlistReader(PlistHandler& handler);
    ~PlistReader();
    PlistReader(const PlistReader&) = delete;
    PlistReader& operator=(const PlistReader&) = delete;

    // Reads from memory: the bytes must stay valid until the reading has ended.
    void setBytes(const char* bytes, size_t size, const std::string& sourceName);
    // Reads the file at path (ok, missing or unreadable; the file is read by read()).
    PlistStatus openFile(const std::string& path, size_t maxSize = kMaxPlistFileSize);

    // Reads on until the end (ok), a pause (paused) or a failure; after the end or a failure every
    // later call gives the same answer.
    PlistStatus read();
    // For the handler's methods only.
    void pause();
    // Bytes of the input handed to the parser so far, the position of the parse in the input
    // (the end of the last value handed over, once paused), and the input's whole size.
    size_t bytesRead() const;
    size_t position() const;
    size_t size() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Reads from memory; sourceName names the input in log lines.
PlistStatus readPropertyList(const char* bytes, size_t size, const std::string& sourceName,
                             PlistHandler& handler);
PlistStatus readPropertyListFile(const std::string& path, PlistHandler& handler);

struct PlistEntry;

// A property list as a tree, for callers that want the whole value (settings, tools, tests).
struct PlistNode {
    enum class Kind { dictionary, array, string, other };

    Kind kind = Kind::string;
    // The element of a scalar (string for dictionaries and arrays).
    PlistScalar scalarType = PlistScalar::string;
    // A scalar's text, as described above.
    std::string text;
    // A dictionary's entries in file order. A key written twice appears twice; find() gives the
    // later one, as a reader building a map would keep.
    std::vector<PlistEntry> entries;
    std::vector<PlistNode> items;

    static PlistNode dictionary();
    static PlistNode array();
    static PlistNode string(std::string text);
    static PlistNode integer(long long value);
    static PlistNode real(double value);
    static PlistNode boolean(bool value);

    bool isDictionary() const { return kind == Kind::dictionary; }
    bool isArray() const { return kind == Kind::array; }
    // Strings, integers, reals and booleans: values that carry a text.
    bool isString() const { return kind == Kind::string; }

    // The value of the last entry with the key, or null (also for non-dictionaries).
    const PlistNode* find(std::string_view key) const;
    PlistNode& add(std::string key, PlistNode value);
    PlistNode& append(PlistNode value);
};

struct PlistEntry {
    std::string key;
    PlistNode value;
};

// The tree of a property list, or null (status tells why; see above for logging).
std::unique_ptr<PlistNode> readPropertyListTree(const char* bytes, size_t size, const std::string& sourceName,
                                                PlistStatus* status = nullptr);
std::unique_ptr<PlistNode> readPropertyListTreeFile(const std::string& path, PlistStatus* status = nullptr);

// The XML text of a property list (with the standard header), or an empty text when the tree is
// deeper than kMaxPlistDepth (logged).
std::string propertyListText(const PlistNode& root);
// Writes propertyListText(root) to path with writeFileAtomically. False (logged) on failure.
bool writePropertyListFile(const std::string& path, const PlistNode& root);

} // namespace host
