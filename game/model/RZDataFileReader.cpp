#include "game/model/RZDataFileReader.h"

#include <chrono>
#include <sys/stat.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "host/storage/PropertyList.h"

using namespace ge;
using host::PlistNode;

namespace {

std::unique_ptr<PlistNode> readTree(const std::string& path)
{
    std::unique_ptr<PlistNode> tree = host::readPropertyListTreeFile(path);
    if (tree && !tree->isDictionary())
        tree.reset();
    return tree;
}

GEObject* convert(const PlistNode& node);

// Containers and texts as the engine's property-list reader makes them: strings, numbers and
// booleans become their text, dates and data are left out, keys keep the file's order.
GEDictionary* convertDictionary(const PlistNode& node)
{
    auto* dictionary = new GEDictionary();
    for (const host::PlistEntry& entry : node.entries) {
        if (GEObject* value = convert(entry.value)) {
            dictionary->setObject(value, entry.key);
            value->release();
        }
    }
    return dictionary;
}

GEObject* convert(const PlistNode& node)
{
    switch (node.kind) {
    case PlistNode::Kind::dictionary:
        return convertDictionary(node);
    case PlistNode::Kind::array: {
        auto* array = new GEArray();
        array->initWithCapacity(static_cast<unsigned int>(node.items.size()));
        for (const PlistNode& item : node.items) {
            if (GEObject* value = convert(item)) {
                array->addObject(value);
                value->release();
            }
        }
        return array;
    }
    case PlistNode::Kind::string:
        return new GEString(node.text);
    case PlistNode::Kind::other:
        break;
    }
    return nullptr;
}

} // namespace

RZDataFileReader::RZDataFileReader(const std::string& fullPath, bool allowWorker)
    : m_bRead(false), m_pEntries(nullptr), m_nextEntry(0)
{
    struct stat info;
    bool large = stat(fullPath.c_str(), &info) == 0 && static_cast<size_t>(info.st_size) > kSynchronousReadSize;
    if (allowWorker && large) {
        m_reading = std::async(std::launch::async, readTree, fullPath);
        return;
    }
    m_document = readTree(fullPath);
    takeDocument();
}

RZDataFileReader::~RZDataFileReader()
{
    if (m_reading.valid())
        m_reading.wait();
}

bool RZDataFileReader::isRead()
{
    if (!m_bRead && m_reading.valid() &&
        m_reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        m_document = m_reading.get();
        takeDocument();
    }
    return m_bRead;
}

void RZDataFileReader::takeDocument()
{
    m_bRead = true;
    if (!m_document)
        return;
    // The last "ROOT" counts, as in a dictionary built from the file.
    for (auto entry = m_document->entries.rbegin(); entry != m_document->entries.rend(); ++entry) {
        if (entry->key == "ROOT") {
            m_pEntries = entry->value.isArray() ? &entry->value : nullptr;
            break;
        }
    }
}

bool RZDataFileReader::succeeded()
{
    return isRead() && m_document != nullptr;
}

bool RZDataFileReader::hasMoreEntries()
{
    if (!isRead() || !m_pEntries)
        return false;
    while (m_nextEntry < m_pEntries->items.size() && !m_pEntries->items[m_nextEntry].isDictionary())
        m_nextEntry++;
    return m_nextEntry < m_pEntries->items.size();
}

GEDictionary* RZDataFileReader::nextEntry()
{
    if (!hasMoreEntries())
        return nullptr;
    PlistNode& node = m_pEntries->items[m_nextEntry++];
    GEDictionary* entry = convertDictionary(node);
    node = PlistNode();
    return entry;
}
