#include "engine/platform/GEPropertyList.h"

#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "host/storage/PropertyList.h"
#include "host/system/Log.h"

namespace ge {
namespace {

// Builds engine containers straight from the reader's events, so that no intermediate tree is
// kept. Each new container or string is put into its parent, which retains it, and released at
// once: the parent holds the only reference and releasing the root frees everything.
class ContainerBuilder : public host::PlistHandler {
public:
    enum class Root { dictionary, array };

    ContainerBuilder(Root wanted, const std::string& sourceName) : m_wanted(wanted), m_sourceName(sourceName) {}
    ~ContainerBuilder() override { GE_SAFE_RELEASE(m_root); }

    bool beginDictionary() override
    {
        auto* dictionary = new GEDictionary();
        if (!place(dictionary, Root::dictionary))
            return false;
        m_open.push_back({dictionary, nullptr});
        return true;
    }

    bool beginArray() override
    {
        auto* array = new GEArray();
        if (!place(array, Root::array))
            return false;
        m_open.push_back({nullptr, array});
        return true;
    }

    bool endDictionary() override
    {
        m_open.pop_back();
        return true;
    }

    bool endArray() override
    {
        m_open.pop_back();
        return true;
    }

    bool key(std::string_view key) override
    {
        m_key.assign(key.data(), key.size());
        return true;
    }

    bool scalar(host::PlistScalar type, std::string_view text) override
    {
        if (m_open.empty())
            return wrongRoot("a single value");
        if (type == host::PlistScalar::date || type == host::PlistScalar::data)
            return true; // not representable in the engine's containers: left out
        return place(new GEString(std::string(text)), m_wanted);
    }

    // The finished root, handed to the caller.
    GEObject* takeRoot()
    {
        GEObject* root = m_root;
        m_root = nullptr;
        return root;
    }

private:
    struct OpenContainer {
        GEDictionary* dictionary;
        GEArray* array;
    };

    bool wrongRoot(const char* found)
    {
        host::platformLog("PropertyList: '%s' holds %s, not %s", m_sourceName.c_str(), found,
                          m_wanted == Root::dictionary ? "a dictionary" : "an array");
        return false;
    }

    // Takes over the new object's reference.
    bool place(GEObject* object, Root kind)
    {
        if (m_open.empty()) {
            if (kind != m_wanted) {
                object->release();
                return wrongRoot(kind == Root::dictionary ? "a dictionary" : "an array");
            }
            m_root = object;
            return true;
        }
        const OpenContainer& parent = m_open.back();
        if (parent.dictionary)
            parent.dictionary->setObject(object, m_key);
        else
            parent.array->addObject(object);
        object->release();
        return true;
    }

    Root m_wanted;
    const std::string& m_sourceName;
    GEObject* m_root = nullptr;
    std::vector<OpenContainer> m_open;
    std::string m_key;
};

template <typename Result>
Result* finish(ContainerBuilder& builder, host::PlistStatus status)
{
    if (status != host::PlistStatus::ok)
        return nullptr;
    return static_cast<Result*>(builder.takeRoot());
}

bool convertValue(GEObject* object, host::PlistNode& out, int depth);

bool convertDictionary(GEDictionary* dictionary, host::PlistNode& out, int depth)
{
    out = host::PlistNode::dictionary();
    if (depth > host::kMaxPlistDepth)
        return false;
    // Integer keys have no text: their entries all land on the empty key, the last one staying.
    long emptyKeyEntry = -1;
    for (GEDictElement* element = dictionary->firstElement(); element; element = element->next()) {
        host::PlistNode value;
        GEObject* object = element->getObject();
        if (!object || !(geDynamicCast<GEDictionary>(object) || geDynamicCast<GEString>(object) ||
                         geDynamicCast<GEArray>(object)))
            continue;
        if (!convertValue(object, value, depth + 1))
            return false;
        std::string key = element->getStrKey();
        if (key.empty() && emptyKeyEntry >= 0) {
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
    out = host::PlistNode::string(geDynamicCast<GEString>(object)->m_sString);
    return true;
}

} // namespace

GEDictionary* createGEDictionaryFromPropertyList(const char* bytes, size_t size, const std::string& sourceName)
{
    ContainerBuilder builder(ContainerBuilder::Root::dictionary, sourceName);
    return finish<GEDictionary>(builder, host::readPropertyList(bytes, size, sourceName, builder));
}

GEDictionary* createGEDictionaryFromPropertyListFile(const std::string& path)
{
    ContainerBuilder builder(ContainerBuilder::Root::dictionary, path);
    return finish<GEDictionary>(builder, host::readPropertyListFile(path, builder));
}

GEArray* createGEArrayFromPropertyList(const char* bytes, size_t size, const std::string& sourceName)
{
    ContainerBuilder builder(ContainerBuilder::Root::array, sourceName);
    return finish<GEArray>(builder, host::readPropertyList(bytes, size, sourceName, builder));
}

GEArray* createGEArrayFromPropertyListFile(const std::string& path)
{
    ContainerBuilder builder(ContainerBuilder::Root::array, path);
    return finish<GEArray>(builder, host::readPropertyListFile(path, builder));
}

bool writeGEDictionaryAsPropertyList(GEDictionary* dictionary, const std::string& path)
{
    host::PlistNode root;
    if (!dictionary || !convertDictionary(dictionary, root, 1)) {
        host::platformLog("PropertyList: cannot write '%s': %s", path.c_str(),
                          dictionary ? "nested deeper than the property-list limit" : "no dictionary");
        return false;
    }
    return host::writePropertyListFile(path, root);
}

} // namespace ge
