#pragma once
// Property lists as engine containers: a dictionary becomes a GEDictionary (keys in file order),
// an array a GEArray, every string, integer, real and boolean a GEString of its text (booleans
// "1" and "0"); dates and data are left out, in dictionaries and arrays alike. The readers return
// objects owned by the caller (count 1), or null for input that is missing or refused (the host
// reader logs refusals; a root of the other kind is logged here).
//
// GEPropertyListBuilder is the one conversion from the host reader's events to containers, used by
// the file utilities and by the game's data-file reader alike: it builds the containers as the
// file is read, so no intermediate tree exists.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/storage/PropertyList.h"

namespace ge {

class GEArray;
class GEDictionary;
class GEObject;

class GEPropertyListBuilder : public host::PlistHandler {
public:
    enum class Root { dictionary, array };

    // sourceName names the input in log lines.
    GEPropertyListBuilder(Root wanted, std::string sourceName);
    ~GEPropertyListBuilder() override;
    GEPropertyListBuilder(const GEPropertyListBuilder&) = delete;
    GEPropertyListBuilder& operator=(const GEPropertyListBuilder&) = delete;

    // The entries of the array under `key` in the root dictionary are not kept in that array: each
    // dictionary among them is handed to entryFinished() as soon as it is complete, and items of
    // other kinds are dropped. Lets a reader of large files hold one entry at a time.
    void streamEntriesOf(std::string key) { m_streamKey = std::move(key); }

    // The finished root, owned by the caller; null before the reading has ended well.
    GEObject* takeRoot();

    bool beginDictionary() override;
    bool key(std::string_view key) override;
    bool endDictionary() override;
    bool beginArray() override;
    bool endArray() override;
    bool scalar(host::PlistScalar type, std::string_view text) override;

protected:
    // Receives a streamed entry with its reference.
    virtual void entryFinished(GEDictionary* entry);

private:
    struct OpenContainer {
        GEDictionary* dictionary;
        GEArray* array;
        // An array whose entries are streamed, or an entry of one (or something inside an item
        // that is dropped): not placed in a parent.
        bool streams;
        bool detached;
    };

    bool wrongRoot(const char* found);
    // Puts the new object (whose reference it takes over) into the innermost open container.
    bool place(GEObject* object, Root kind);
    bool open(GEObject* object, GEDictionary* dictionary, GEArray* array, Root kind);
    bool close();

    Root m_wanted;
    std::string m_sourceName;
    std::string m_streamKey;
    GEObject* m_root = nullptr;
    std::vector<OpenContainer> m_open;
    std::string m_key;
};

GEDictionary* createGEDictionaryFromPropertyList(const char* bytes, size_t size, const std::string& sourceName);
GEDictionary* createGEDictionaryFromPropertyListFile(const std::string& path);
GEArray* createGEArrayFromPropertyList(const char* bytes, size_t size, const std::string& sourceName);
GEArray* createGEArrayFromPropertyListFile(const std::string& path);

// Writes the dictionary as a property list, atomically. Only dictionaries, arrays and strings are
// written; entries of other classes are left out, and an integer-keyed dictionary's entries all
// share the empty key, so the last one written stays. False (logged) when the write fails.
bool writeGEDictionaryAsPropertyList(GEDictionary* dictionary, const std::string& path);

} // namespace ge
