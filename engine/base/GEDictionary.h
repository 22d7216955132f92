#pragma once
// The engine's hash dictionary, keyed either by strings or by integers (the first insertion
// decides, for the dictionary's whole life). It retains what it holds and iterates in insertion
// order; setting a key again moves it to the end of that order.
#include <string>

#include "engine/base/GEObject.h"

namespace ge {

class GEArray;
class GEString;
// The hash table's links of one element (its chain and insertion-order list), kept in the same
// allocation just before the element; defined with the table in the source.
struct GEDictNode;

class GEDictElement {
public:
    // The whole key text, NUL-terminated; "" for integer keys. Keys of any length are kept whole.
    const char* getStrKey() const { return reinterpret_cast<const char*>(this + 1); }
    int getIntKey() const { return m_iKey; }
    GEObject* getObject() const { return m_pObject; }
    // The next entry in insertion order, or null after the last.
    GEDictElement* next() const;

    // An element lives only where the dictionary made it: its links and key text sit around it.
    GEDictElement(const GEDictElement&) = delete;
    GEDictElement& operator=(const GEDictElement&) = delete;

private:
    friend class GEDictionary;
    // An element, its links and its key text are one allocation (links, element, text): data files
    // hold hundreds of thousands of entries, most with short keys.
    static GEDictElement* create(const char* key, size_t length, GEObject* object);
    static GEDictElement* create(int key, GEObject* object);
    static void destroy(GEDictElement* element);
    GEDictElement(size_t keyLength, int key, GEObject* object);
    char* keyStorage() { return reinterpret_cast<char*>(this + 1); }

    GEObject* m_pObject;
    unsigned int m_keyLength;
    int m_iKey;
};

class GEDictionary : public GEObject {
public:
    enum DictType { kGEDictUnknown = 0, kGEDictStr, kGEDictInt };

    GEDictionary();
    ~GEDictionary() override;

    static GEDictionary* create();
    // A dictionary read from a property-list file: owned by the caller (count 1), or null.
    static GEDictionary* createWithContentsOfFileThreadSafe(const char* fileName);
    // The same, autoreleased.
    static GEDictionary* createWithContentsOfFile(const char* fileName);

    unsigned int count() const;
    DictType getType() const { return m_eDictType; }

    GEObject* objectForKey(const std::string& key) const;
    GEObject* objectForKey(int key) const;
    // The key's object when it is a GEString; otherwise a new autoreleased empty string.
    const GEString* valueForKey(const std::string& key) const;
    const GEString* valueForKey(int key) const;

    // Typed reads: null when the key is missing or holds an object of another class. Values read
    // from files must be read this way.
    GEDictionary* dictionaryForKey(const std::string& key) const;
    GEArray* arrayForKey(const std::string& key) const;
    GEString* stringForKey(const std::string& key) const;

    void setObject(GEObject* object, const std::string& key);
    void setObject(GEObject* object, int key);
    // Appends an entry without looking for an existing one (the caller knows the key is new).
    void setObjectUnSafe(GEObject* object, const std::string& key);
    void setObjectUnSafe(GEObject* object, int key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    void removeObjectForElememt(GEDictElement* element);
    void removeAllObjects();

    // Keys in insertion order as new GEString or GEInteger objects; null when empty.
    GEArray* allKeys() const;

    GEDictElement* firstElement() const;

    GEObject* copyWithZone(GEZone* zone) override;
    void acceptVisitor(GEDataVisitor& visitor) override;

private:
    GEDictElement* findElement(const std::string& key) const;
    GEDictElement* findElement(int key) const;
    void addElement(GEDictElement* element);
    void hashElement(GEDictElement* element);
    void unlinkElement(GEDictElement* element);
    template <typename Key>
    void setObjectForKey(GEObject* object, const Key& key, DictType keyType);

    // The first entry in insertion order; the entries are linked in that order.
    GEDictNode* m_pElements;
    DictType m_eDictType;
    // Up to a few entries the dictionary is a plain list (see the source); past that a hash table.
    GEDictNode* m_pListTail;
    unsigned int m_uListCount;
    bool m_bHashed;
};

} // namespace ge
