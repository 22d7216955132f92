/*
 * Reads one data file in two passes over a streaming property-list reader. A Checker pass
 * validates the whole file, either in slices through check() or in one call of checkWholeFile on a
 * worker. Only when that pass succeeds does startBuilding open the file again with an
 * EntryBuilder, which queues each finished dictionary entry of "ROOT" and pauses the reader.
 * parseOneEntry drives that reader until the queue grows or the reading ends; nextEntry and
 * parseAhead draw on it, and nearlyFinished judges what is left from the reader's position. Both
 * handlers pause the reader, so each read() call stays bounded.
 */
#include "game/model/RZDataFileReader.h"

#include <chrono>
#include <sys/stat.h>

#include "engine/base/GEDictionary.h"
#include "engine/platform/GEPropertyList.h"
#include "host/storage/PropertyList.h"
#include "host/system/Log.h"
#include "host/system/ThreadStart.h"

using namespace ge;

// Accepts every value: the reader itself checks the property-list rules. Only the root must be
// a dictionary. Pauses now and then so that one check() call stays short.
class RZDataFileReader::Checker : public host::PlistHandler {
public:
    // One check() call handles about this many events before the reader pauses and check() returns
    // false.
    static constexpr unsigned int kEventsPerSlice = 4096;

    void attach(host::PlistReader* reader) { m_pReader = reader; }

    bool beginDictionary() override { return event(true); }
    bool beginArray() override { return event(false); }
    bool key(std::string_view) override { return event(true); }
    bool endDictionary() override { return event(true); }
    bool endArray() override { return event(true); }
    // A scalar as the very first event means a scalar root, which is refused; any later scalar is
    // accepted.
    bool scalar(host::PlistScalar, std::string_view) override { return event(m_bRootSeen); }

private:
    // Only the first event decides the root's kind; after it, the argument is ignored.
    bool event(bool acceptableFirst)
    {
        if (!m_bRootSeen) {
            m_bRootSeen = true;
            if (!acceptableFirst)
                return false; // the root is not a dictionary
        }
        // The count starts at 1, so events 4096, 8192 and so on pause the reader.
        if (++m_events % kEventsPerSlice == 0)
            m_pReader->pause();
        return true;
    }

    host::PlistReader* m_pReader = nullptr;
    unsigned long m_events = 0;
    bool m_bRootSeen = false;
};

// The engine's container builder, streaming the entries of "ROOT": each one pauses the reading.
class RZDataFileReader::EntryBuilder : public GEPropertyListBuilder {
public:
    EntryBuilder(const std::string& path, std::deque<GEDictionary*>& entries)
        : GEPropertyListBuilder(Root::dictionary, path), m_entries(entries)
    {
        streamEntriesOf("ROOT");
    }

    void attach(host::PlistReader* reader) { m_pReader = reader; }

protected:
    void entryFinished(GEDictionary* entry) override
    {
        m_entries.push_back(entry);
        // Pausing after each entry makes one read() call in parseOneEntry return once per queued
        // entry.
        m_pReader->pause();
    }

private:
    std::deque<GEDictionary*>& m_entries;
    host::PlistReader* m_pReader = nullptr;
};

bool RZDataFileReader::checkWholeFile(const std::string& path, size_t maxSize)
{
    Checker checker;
    host::PlistReader reader(checker);
    checker.attach(&reader);
    if (reader.openFile(path, maxSize) != host::PlistStatus::ok)
        return false;
    host::PlistStatus status;
    // A worker has no frame to return to, so the pauses are simply read through until the file
    // ends.
    while ((status = reader.read()) == host::PlistStatus::paused) {
    }
    return status == host::PlistStatus::ok;
}

RZDataFileReader::RZDataFileReader(const std::string& fullPath, bool allowWorker)
    : m_path(fullPath), m_uReadNumber(0), m_bChecked(false), m_bValid(false), m_bEntriesDone(false)
{
    // Readers are made on the main thread only (the model controller's).
    static uint64_t s_reads = 0;
    // s_reads is a plain static, which is why readers must be made on one thread only.
    m_uReadNumber = ++s_reads;
    struct stat info;
    // A file that stat cannot read counts as small; the synchronous open below then settles it.
    bool large = ::stat(fullPath.c_str(), &info) == 0 && static_cast<size_t>(info.st_size) > kSynchronousCheckSize;
    if (allowWorker && large) {
        m_checking = host::startAsync("a data file's checking worker", "the file is checked on the main thread",
                                      [fullPath] { return checkWholeFile(fullPath, kMaxDataFileSize); });
        // When no worker could be started, the future is invalid and the file is checked in slices
        // instead.
        if (m_checking.valid())
            return;
    }
    m_pChecker = std::make_unique<Checker>();
    m_pCheckReader = std::make_unique<host::PlistReader>(*m_pChecker);
    m_pChecker->attach(m_pCheckReader.get());
    // A file that fails to open is marked checked but not valid, so check() returns true at once
    // and succeeded() is false.
    if (m_pCheckReader->openFile(m_path, kMaxDataFileSize) != host::PlistStatus::ok) {
        m_bChecked = true;
        m_pCheckReader.reset();
    }
}

RZDataFileReader::~RZDataFileReader()
{
    if (m_checking.valid())
        m_checking.wait();
    // Entries still queued belong to the reader and are released here.
    for (GEDictionary* entry : m_entries)
        entry->release();
}

bool RZDataFileReader::check()
{
    if (m_bChecked)
        return true;
    if (m_checking.valid()) {
        // A zero wait only polls the worker, so check() never blocks.
        if (m_checking.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        m_bValid = m_checking.get();
    } else {
        host::PlistStatus status = m_pCheckReader->read();
        if (status == host::PlistStatus::paused)
            return false;
        m_bValid = status == host::PlistStatus::ok;
        // The check's reader and handler are freed before startBuilding opens the file again.
        m_pCheckReader.reset();
        m_pChecker.reset();
    }
    m_bChecked = true;
    if (m_bValid)
        startBuilding();
    return true;
}

void RZDataFileReader::startBuilding()
{
    m_pBuilder = std::make_unique<EntryBuilder>(m_path, m_entries);
    m_pEntryReader = std::make_unique<host::PlistReader>(*m_pBuilder);
    m_pBuilder->attach(m_pEntryReader.get());
    // The file was there a moment ago; should it be gone or changed now, the entries end where
    // the reading fails.
    if (m_pEntryReader->openFile(m_path, kMaxDataFileSize) != host::PlistStatus::ok)
        m_bEntriesDone = true;
}

bool RZDataFileReader::parseOneEntry()
{
    const size_t queued = m_entries.size();
    // Stops once one entry is queued, the entries end, or there is no entry reader because the
    // file was invalid.
    while (m_entries.size() == queued && !m_bEntriesDone && m_pEntryReader) {
        host::PlistStatus status = m_pEntryReader->read();
        if (status == host::PlistStatus::paused)
            continue;
        m_bEntriesDone = true;
        if (status != host::PlistStatus::ok)
            host::platformLog("RZDataFileReader: '%s' changed while it was read; its later entries are left out",
                              m_path.c_str());
    }
    // It can return false even when this call queued the last entry.
    return !m_bEntriesDone && m_pEntryReader;
}

bool RZDataFileReader::parseAhead()
{
    if (!succeeded())
        return false;
    return parseOneEntry();
}

GEDictionary* RZDataFileReader::nextEntry()
{
    if (m_entries.empty())
        parseOneEntry();
    if (m_entries.empty())
        return nullptr;
    GEDictionary* entry = m_entries.front();
    m_entries.pop_front();
    return entry;
}

bool RZDataFileReader::nearlyFinished() const
{
    if (!m_entries.empty())
        return false;
    if (m_bEntriesDone || !m_pEntryReader)
        return true;
    size_t position = m_pEntryReader->position();
    // For example, with size 10000 and position 9800, 200 bytes are left, which is under 256, so
    // the file counts as nearly finished; a position past the size gives false.
    return position <= m_pEntryReader->size() && m_pEntryReader->size() - position < kClosingTagsSize;
}
