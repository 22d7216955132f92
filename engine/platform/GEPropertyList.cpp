/*
 * Converts between property-list data and engine containers. Reading runs through
 * GEPropertyListBuilder, whose begin, end, key and scalar callbacks the host reader calls in
 * document order. A stack of open containers tracks where each new object goes, each object is
 * placed into its parent, and the root is kept only if it is the wanted kind. Scalars become
 * GEString, while date and data values are left out. When m_streamKey is set, the array under that
 * key in the root dictionary streams: its dictionary items are built apart from the tree and each
 * is handed to entryFinished as it closes. Writing walks the containers into a host PlistNode tree
 * and writes that.
 */
#include "engine/platform/GEPropertyList.h"

#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "host/system/Log.h"

namespace ge {

// Each new container or string is put into its parent, which retains it, and released at once:
// the parent holds the only reference and releasing the root frees everything.
GEPropertyListBuilder::GEPropertyListBuilder(Root wanted, std::string sourceName)
    : m_wanted(wanted), m_sourceName(std::move(sourceName))
{
}

GEPropertyListBuilder::~GEPropertyListBuilder()
{
    // A reading that stopped half-way leaves detached entries open: they are nobody else's.
    for (const OpenContainer& container : m_open) {
        if (container.detached) {
            if (container.dictionary)
                container.dictionary->release();
            else
                container.array->release();
        }
    }
    GE_SAFE_RELEASE(m_root);
}

GEObject* GEPropertyListBuilder::takeRoot()
{
    GEObject* root = m_root;
    m_root = nullptr;
    // Ownership passes to the caller, and the destructor then leaves the root alone.
    return root;
}

void GEPropertyListBuilder::entryFinished(GEDictionary* entry)
{
    // This releases the detached entry, whose only reference the builder held.
    entry->release();
}

bool GEPropertyListBuilder::wrongRoot(const char* found)
{
    host::platformLog("PropertyList: '%s' holds %s, not %s", m_sourceName.c_str(), found,
                      m_wanted == Root::dictionary ? "a dictionary" : "an array");
    // It always returns false, so callers can return its result to fail in one step.
    return false;
}

bool GEPropertyListBuilder::place(GEObject* object, Root kind)
{
    if (m_open.empty()) {
        // At the root only the wanted kind is kept, so an array where a dictionary is wanted is
        // released and refused.
        if (kind != m_wanted) {
            object->release();
            return wrongRoot(kind == Root::dictionary ? "a dictionary" : "an array");
        }
        m_root = object;
        return true;
    }
    const OpenContainer& parent = m_open.back();
    if (parent.streams) {
        // An item of a streamed array that is not a container: dropped.
        object->release();
        return true;
    }
    if (parent.dictionary)
        parent.dictionary->setObject(object, m_key);
    else
        parent.array->addObject(object);
    object->release();
    return true;
}

bool GEPropertyListBuilder::open(GEObject* object, GEDictionary* dictionary, GEArray* array, Root kind)
{
    if (!m_open.empty() && m_open.back().streams) {
        // An item of a streamed array, or something inside an item that is dropped: kept apart
        // from the tree until it ends.
        bool entry = dictionary && !m_open.back().detached;
        m_open.push_back({dictionary, array, !entry, true});
        return true;
    }
    // Streaming starts for an array opened directly in the root dictionary under the stream key.
    // With key "frames", the root {frames: [{...}, {...}]} keeps an empty frames array while each
    // item dictionary goes to entryFinished.
    bool streams = array && m_open.size() == 1 && m_open.back().dictionary && !m_streamKey.empty() &&
                   m_key == m_streamKey;
    if (!place(object, kind))
        return false;
    m_open.push_back({dictionary, array, streams, false});
    return true;
}

bool GEPropertyListBuilder::close()
{
    OpenContainer closed = m_open.back();
    m_open.pop_back();
    // A container placed in the tree is owned by its parent and needs nothing on close.
    if (!closed.detached)
        return true;
    // A detached dictionary with streams false is a finished entry; other detached containers were
    // dropped items and are only released.
    if (closed.dictionary && !closed.streams)
        entryFinished(closed.dictionary);
    else if (closed.dictionary)
        closed.dictionary->release();
    else
        closed.array->release();
    return true;
}

bool GEPropertyListBuilder::beginDictionary()
{
    auto* dictionary = new GEDictionary();
    return open(dictionary, dictionary, nullptr, Root::dictionary);
}

bool GEPropertyListBuilder::beginArray()
{
    auto* array = new GEArray();
    return open(array, nullptr, array, Root::array);
}

bool GEPropertyListBuilder::endDictionary()
{
    return close();
}

bool GEPropertyListBuilder::endArray()
{
    return close();
}

bool GEPropertyListBuilder::key(std::string_view key)
{
    m_key.assign(key.data(), key.size());
    return true;
}

bool GEPropertyListBuilder::scalar(host::PlistScalar type, std::string_view text)
{
    if (m_open.empty())
        return wrongRoot("a single value");
    if (type == host::PlistScalar::date || type == host::PlistScalar::data)
        return true; // not representable in the engine's containers: left out
    const OpenContainer& parent = m_open.back();
    // Scalars inside the streamed array or inside a dropped item are ignored, while scalars inside
    // an entry are kept.
    if (parent.streams)
        return true;
    auto* string = new GEString();
    string->m_sString.assign(text.data(), text.size());
    if (parent.dictionary)
        parent.dictionary->setObject(string, m_key);
    else
        parent.array->addObject(string);
    string->release();
    return true;
}

namespace {

template <typename Result>
Result* finish(GEPropertyListBuilder& builder, host::PlistStatus status)
{
    if (status != host::PlistStatus::ok)
        return nullptr;
    // The cast matches because place sets m_root only when the kind equals the wanted one. On a
    // failed read, the builder's destructor releases any partial root.
    return static_cast<Result*>(builder.takeRoot());
}

bool convertValue(GEObject* object, host::PlistNode& out, int depth);

bool convertDictionary(GEDictionary* dictionary, host::PlistNode& out, int depth)
{
    out = host::PlistNode::dictionary();
    // The check follows the assignment, so a dictionary nested too deep comes back empty with
    // false. Writing starts at depth 1 and each nested container adds 1, and strings are not
    // depth-checked.
    if (depth > host::kMaxPlistDepth)
        return false;
    // Integer keys have no text: their entries all land on the empty key, the last one staying.
    long emptyKeyEntry = -1;
    for (GEDictElement* element = dictionary->firstElement(); element; element = element->next()) {
        host::PlistNode value;
        GEObject* object = element->getObject();
        // Only dictionaries, strings and arrays are written; null entries and objects of other
        // kinds are skipped.
        if (!object || !(geDynamicCast<GEDictionary>(object) || geDynamicCast<GEString>(object) ||
                         geDynamicCast<GEArray>(object)))
            continue;
        if (!convertValue(object, value, depth + 1))
            return false;
        std::string key = element->getStrKey();
        if (key.empty() && emptyKeyEntry >= 0) {
            // For example, two integer-keyed entries visited in the order "a" then "b" give a
            // single "" entry holding "b".
            out.entries[static_cast<size_t>(emptyKeyEntry)].value = std::move(value);
            continue;
        }
        if (key.empty())
            emptyKeyEntry = static_cast<long>(out.entries.size());
        out.add(std::move(key), std::move(value));
    }
    return true;
}

bool convertArray(GEArray* array, host::PlistNode& out, int depth)
{
    out = host::PlistNode::array();
    if (depth > host::kMaxPlistDepth)
        return false;
    for (GEObject* object : *array) {
        // A null entry ends this array, so later entries are not written.
        if (!object)
            break;
        if (!(geDynamicCast<GEDictionary>(object) || geDynamicCast<GEString>(object) || geDynamicCast<GEArray>(object)))
            continue;
        host::PlistNode item;
        if (!convertValue(object, item, depth + 1))
            return false;
        out.append(std::move(item));
    }
    return true;
}

bool convertValue(GEObject* object, host::PlistNode& out, int depth)
{
    if (auto* dictionary = geDynamicCast<GEDictionary>(object))
        return convertDictionary(dictionary, out, depth);
    if (auto* array = geDynamicCast<GEArray>(object))
        return convertArray(array, out, depth);
    // This is reached only for GEString, since both container converters filter to the three kinds
    // first.
    out = host::PlistNode::string(geDynamicCast<GEString>(object)->m_sString);
    return true;
}

} // namespace

GEDictionary* createGEDictionaryFromPropertyList(const char* bytes, size_t size, const std::string& sourceName)
{
    GEPropertyListBuilder builder(GEPropertyListBuilder::Root::dictionary, sourceName);
    return finish<GEDictionary>(builder, host::readPropertyList(bytes, size, sourceName, builder));
}

GEDictionary* createGEDictionaryFromPropertyListFile(const std::string& path)
{
    GEPropertyListBuilder builder(GEPropertyListBuilder::Root::dictionary, path);
    return finish<GEDictionary>(builder, host::readPropertyListFile(path, builder));
}

GEArray* createGEArrayFromPropertyList(const char* bytes, size_t size, const std::string& sourceName)
{
    GEPropertyListBuilder builder(GEPropertyListBuilder::Root::array, sourceName);
    return finish<GEArray>(builder, host::readPropertyList(bytes, size, sourceName, builder));
}

GEArray* createGEArrayFromPropertyListFile(const std::string& path)
{
    GEPropertyListBuilder builder(GEPropertyListBuilder::Root::array, path);
    return finish<GEArray>(builder, host::readPropertyListFile(path, builder));
}

bool writeGEDictionaryAsPropertyList(GEDictionary* dictionary, const std::string& path)
{
    host::PlistNode root;
    // convertDictionary fails only on depth, so a non-null dictionary that fails here was nested
    // too deep.
    if (!dictionary || !convertDictionary(dictionary, root, 1)) {
        host::platformLog("PropertyList: cannot write '%s': %s", path.c_str(),
                          dictionary ? "nested deeper than the property-list limit" : "no dictionary");
        return false;
    }
    return host::writePropertyListFile(path, root);
}

} // namespace ge
