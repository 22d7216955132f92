#pragma once
// One data file being read. The property list is parsed into a plain tree, for a large file on a
// worker thread so that the main thread's frame stays short; the entries under "ROOT" are then
// turned into dictionaries one at a time, on the main thread, as the loader asks for them. The
// worker touches no engine object and no file utility: it gets a resolved path and returns the
// tree.
#include <cstddef>
#include <future>
#include <memory>
#include <string>

namespace ge {
class GEDictionary;
}
namespace host {
struct PlistNode;
}

class RZDataFileReader {
public:
    // Files up to this size are read at once, by the constructor; larger ones on a worker when
    // the caller allows it.
    static constexpr size_t kSynchronousReadSize = 64 * 1024;

    // Starts reading the file at the resolved path.
    RZDataFileReader(const std::string& fullPath, bool allowWorker);
    // Waits for the worker, if one is still reading.
    ~RZDataFileReader();
    RZDataFileReader(const RZDataFileReader&) = delete;
    RZDataFileReader& operator=(const RZDataFileReader&) = delete;

    // True once the file is parsed (never blocks).
    bool isRead();
    // False when the file could not be read as a property list whose root is a dictionary.
    // Only meaningful once isRead().
    bool succeeded();

    // The next dictionary entry of "ROOT", owned by the caller (count 1); null when none is left.
    // Entries that are not dictionaries are skipped; a missing "ROOT", or one that is not an
    // array, has no entries.
    ge::GEDictionary* nextEntry();
    bool hasMoreEntries();

private:
    void takeDocument();

    std::future<std::unique_ptr<host::PlistNode>> m_reading;
    std::unique_ptr<host::PlistNode> m_document;
    bool m_bRead;
    // Entries are released from the tree as they are handed out, so that no call pays for
    // freeing the whole document at once.
    host::PlistNode* m_pEntries;
    size_t m_nextEntry;
};
