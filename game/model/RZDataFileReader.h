#pragma once
// One data file being read, a step at a time. The file is read twice in small pieces, never
// whole: first it is only checked (so that a malformed file builds nothing, as if it were
// missing), then its entries under "ROOT" are built one at a time on the main thread as the
// property list is parsed, each handed out as soon as it is complete. Memory stays near one entry
// and one piece of the file; each step's time is bounded by the caller's checks between entries.
// The check of a large file runs on a worker thread, which touches no engine object and no file
// utility (it gets a resolved path and reports a status), so the main thread's frames stay short;
// when no worker can be started, it is checked in slices on the calling thread as a small one is.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string>

namespace ge {
class GEDictionary;
}
namespace host {
class PlistReader;
}

class RZDataFileReader {
public:
    // Largest data file read. The game's files are a few MB at most; this bounds what a file can
    // cost before it is refused (its models take a few times its size in memory).
    static constexpr size_t kMaxDataFileSize = 64u * 1024 * 1024;

    // Files up to this size are checked by check() in slices on the calling thread; larger ones on
    // a worker when the caller allows it. Checking a file of this size takes a few milliseconds,
    // which the loading queue spends ahead, in the call before the file's own; a worker would
    // leave that call waiting for it, a frame spent without progress.
    static constexpr size_t kSynchronousCheckSize = 256 * 1024;
    // What is left of a file after its last entry: the closing tags, with room for blanks.
    static constexpr size_t kClosingTagsSize = 256;

    // Opens the file at the resolved path; nothing is parsed yet (unless a worker starts checking).
    RZDataFileReader(const std::string& fullPath, bool allowWorker);
    // Waits for the worker, if one is still checking.
    ~RZDataFileReader();
    RZDataFileReader(const RZDataFileReader&) = delete;
    RZDataFileReader& operator=(const RZDataFileReader&) = delete;

    // Checks a slice of the file (or looks whether the worker is done); true once the whole file
    // is checked (see succeeded()). Never blocks.
    bool check();
    // False when the file could not be read as a property list whose root is a dictionary.
    // Meaningful once check() returned true.
    bool succeeded() const { return m_bChecked && m_bValid; }
    // True while a worker checks the file (check() then only looks whether it is done).
    bool checkingOnWorker() const { return !m_bChecked && m_checking.valid(); }

    // The next dictionary entry of "ROOT", owned by the caller (count 1); null when none is left
    // (call only after the file is checked and valid). Entries that are not dictionaries are
    // skipped; a missing "ROOT", or one that is not an array, has no entries.
    ge::GEDictionary* nextEntry();
    // Parses the next entry ahead and keeps it for nextEntry (call only after the file is
    // checked and valid); false when the file has no entries left to parse.
    bool parseAhead();
    // True when no entry is waiting and what is left of the file is too short to hold more than
    // its closing tags: finishing it costs next to nothing.
    bool nearlyFinished() const;

    // Which read of a data file this reader is: a number of its own, counted from 1 across the
    // process (a file read again gets another).
    uint64_t readNumber() const { return m_uReadNumber; }

private:
    class Checker;
    class EntryBuilder;

    void startBuilding();
    // Reads on until one more entry is queued or the entries end; false once they have ended.
    bool parseOneEntry();
    // The whole check of a file, for the worker: host code only.
    static bool checkWholeFile(const std::string& path, size_t maxSize);

    std::string m_path;
    uint64_t m_uReadNumber;
    std::unique_ptr<Checker> m_pChecker;
    std::unique_ptr<host::PlistReader> m_pCheckReader;
    std::future<bool> m_checking;
    std::unique_ptr<EntryBuilder> m_pBuilder;
    std::unique_ptr<host::PlistReader> m_pEntryReader;
    std::deque<ge::GEDictionary*> m_entries;
    bool m_bChecked;
    bool m_bValid;
    bool m_bEntriesDone;
};
