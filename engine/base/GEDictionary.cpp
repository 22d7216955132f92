/*
 * Implements the dictionary so that each entry's hash links, element and key text share one
 * allocation, and moves between them by a fixed offset. Entries start in a doubly linked list
 * threaded through the uthash handle fields, then move into a uthash table once the list is full.
 * m_bHashed tells which mode the head pointer m_pElements is in, and both modes iterate by
 * following hh.next. The first set call fixes the key type, and later lookups or sets with the
 * other key type do nothing. Inserting retains the object, and removing releases it once the entry
 * has been freed.
 */
#include "engine/base/GEDictionary.h"

#include <cstring>
#include <new>

#include <uthash.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEDataVisitor.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"

// A dictionary of up to kListLimit entries keeps them in a plain list, linked through the same
// handle fields that the hash table uses for its insertion order, and is searched linearly: most
// dictionaries read from data files hold a handful of keys, and a hash table of their own would
// cost more memory than their entries. One that grows past the limit moves into a uthash table,
// starting with 8 buckets; the table doubles as it fills.
#undef HASH_INITIAL_NUM_BUCKETS
#undef HASH_INITIAL_NUM_BUCKETS_LOG2
#define HASH_INITIAL_NUM_BUCKETS 8U
// The log must match the count: 2^3 = 8 buckets.
#define HASH_INITIAL_NUM_BUCKETS_LOG2 3U

namespace {
// Eight entries fit in the list; adding a ninth moves all nine into a table.
constexpr unsigned int kListLimit = 8;
}

namespace ge {

// One allocation holds the element's links, the element right after them and the key text after
// that (the element finds its text at this + 1, its links just before itself).
struct GEDictNode {
    UT_hash_handle hh;
};
// If the links' size were not a multiple of the element's alignment, node + 1 would place the
// element misaligned.
static_assert(sizeof(GEDictNode) % alignof(GEDictElement) == 0, "the element follows its links unpadded");

namespace {

// The element is constructed directly after its node, so stepping back sizeof(GEDictNode) bytes
// recovers the node; null maps to null.
GEDictNode* nodeOf(const GEDictElement* element)
{
    if (!element)
        return nullptr;
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<GEDictElement*>(element));
    return reinterpret_cast<GEDictNode*>(bytes - sizeof(GEDictNode));
}

// The element after the given links (a node, or a uthash link that points at one); null for null.
GEDictElement* elementOf(void* node)
{
    if (!node)
        return nullptr;
    return reinterpret_cast<GEDictElement*>(static_cast<unsigned char*>(node) + sizeof(GEDictNode));
}

} // namespace

GEDictElement::GEDictElement(size_t keyLength, int key, GEObject* object)
    : m_pObject(object), m_keyLength(static_cast<unsigned int>(keyLength)), m_iKey(key)
{
}

GEDictElement* GEDictElement::create(const char* key, size_t length, GEObject* object)
{
    // Room for the node, the element, the key bytes and one NUL; for example, key "abc" adds 4
    // bytes.
    void* memory = ::operator new(sizeof(GEDictNode) + sizeof(GEDictElement) + length + 1);
    auto* node = new (memory) GEDictNode(); // links zeroed
    auto* element = new (node + 1) GEDictElement(length, 0, object);
    // A zero-length key may come with no text pointer, so the copy is skipped and only the NUL is
    // written.
    if (length > 0)
        std::memcpy(element->keyStorage(), key, length);
    element->keyStorage()[length] = '\0';
    return element;
}

GEDictElement* GEDictElement::create(int key, GEObject* object)
{
    // One extra byte holds the NUL, so getStrKey returns "" for integer keys.
    void* memory = ::operator new(sizeof(GEDictNode) + sizeof(GEDictElement) + 1);
    auto* node = new (memory) GEDictNode(); // links zeroed
    auto* element = new (node + 1) GEDictElement(0, key, object);
    element->keyStorage()[0] = '\0';
    return element;
}

// The element must be non-null. Destructors run in reverse order of construction, then the node
// address, which is the start of the allocation, is freed.
void GEDictElement::destroy(GEDictElement* element)
{
    GEDictNode* node = nodeOf(element);
    element->~GEDictElement();
    node->~GEDictNode();
    ::operator delete(node);
}

GEDictElement* GEDictElement::next() const
{
    // uthash sets hh.next to the enclosing structure, which here is the GEDictNode, and list mode
    // stores nodes there too, so one step works in both modes.
    return elementOf(nodeOf(this)->hh.next);
}

GEDictElement* GEDictionary::firstElement() const
{
    return elementOf(m_pElements);
}

GEDictionary::GEDictionary()
    : m_pElements(nullptr), m_eDictType(kGEDictUnknown), m_pListTail(nullptr), m_uListCount(0), m_bHashed(false)
{
}

GEDictionary::~GEDictionary()
{
    removeAllObjects();
}

GEDictionary* GEDictionary::create()
{
    auto* dictionary = new GEDictionary();
    dictionary->autorelease();
    return dictionary;
}

GEDictionary* GEDictionary::createWithContentsOfFileThreadSafe(const char* fileName)
{
    return GEFileUtils::sharedFileUtils()->createGEDictionaryWithContentsOfFile(fileName ? fileName : "");
}

GEDictionary* GEDictionary::createWithContentsOfFile(const char* fileName)
{
    GEDictionary* dictionary = createWithContentsOfFileThreadSafe(fileName);
    if (dictionary)
        dictionary->autorelease();
    return dictionary;
}

unsigned int GEDictionary::count() const
{
    if (!m_pElements)
        return 0;
    // m_uListCount counts only list entries; it is reset to 0 when the entries move into the
    // table.
    return m_bHashed ? HASH_COUNT(m_pElements) : m_uListCount;
}

GEDictElement* GEDictionary::findElement(const std::string& key) const
{
    // An int-keyed or still untyped dictionary has no string keys to find.
    if (m_eDictType != kGEDictStr || !m_pElements)
        return nullptr;
    GEDictElement* element = nullptr;
    if (m_bHashed) {
        GEDictNode* node = nullptr;
        HASH_FIND(hh, m_pElements, key.data(), key.size(), node);
        return elementOf(node);
    }
    for (element = firstElement(); element; element = element->next()) {
        // The lengths are compared first, so memcmp never reads past a shorter stored key.
        if (element->m_keyLength == key.size() && std::memcmp(element->getStrKey(), key.data(), key.size()) == 0)
            return element;
    }
    return nullptr;
}

GEDictElement* GEDictionary::findElement(int key) const
{
    if (m_eDictType != kGEDictInt || !m_pElements)
        return nullptr;
    GEDictElement* element = nullptr;
    if (m_bHashed) {
        GEDictNode* node = nullptr;
        // The int's raw bytes are the hash key, matching how hashElement adds it.
        HASH_FIND(hh, m_pElements, &key, sizeof(int), node);
        return elementOf(node);
    }
    for (element = firstElement(); element; element = element->next()) {
        if (element->m_iKey == key)
            return element;
    }
    return nullptr;
}

void GEDictionary::hashElement(GEDictElement* element)
{
    GEDictNode* node = nodeOf(element);
    if (m_eDictType == kGEDictStr) {
        // HASH_ADD_KEYPTR stores a pointer to the key rather than a copy; the text and m_iKey live
        // in the entry's own allocation, so the pointer stays valid as long as the entry does.
        HASH_ADD_KEYPTR(hh, m_pElements, element->getStrKey(), element->m_keyLength, node);
    } else {
        HASH_ADD_KEYPTR(hh, m_pElements, &element->m_iKey, sizeof(int), node);
    }
}

void GEDictionary::addElement(GEDictElement* element)
{
    if (m_bHashed) {
        hashElement(element);
        return;
    }
    if (m_uListCount >= kListLimit) {
        // Into a hash table, keeping the insertion order.
        GEDictElement* list = firstElement();
        // A null head makes the first HASH_ADD create a new table.
        m_pElements = nullptr;
        m_pListTail = nullptr;
        m_uListCount = 0;
        m_bHashed = true;
        while (list) {
            // Taken before hashing, which overwrites hh.next.
            GEDictElement* next = list->next();
            // The handle still holds the list's prev and next pointers; it is cleared so that each
            // entry is added as a fresh node.
            std::memset(&nodeOf(list)->hh, 0, sizeof(UT_hash_handle));
            hashElement(list);
            list = next;
        }
        // Added last, so the new entry keeps its place at the end of the insertion order.
        hashElement(element);
        return;
    }
    GEDictNode* node = nodeOf(element);
    // Appending at the tail keeps the insertion order that next() walks.
    node->hh.prev = m_pListTail;
    node->hh.next = nullptr;
    if (m_pListTail)
        m_pListTail->hh.next = node;
    else
        m_pElements = node;
    m_pListTail = node;
    m_uListCount++;
}

void GEDictionary::unlinkElement(GEDictElement* element)
{
    if (m_bHashed) {
        GEDictNode* node = nodeOf(element);
        HASH_DEL(m_pElements, node);
        if (!m_pElements)
            m_bHashed = false; // the table is gone with its last entry
        return;
    }
    auto* previous = static_cast<GEDictNode*>(nodeOf(element)->hh.prev);
    auto* next = static_cast<GEDictNode*>(nodeOf(element)->hh.next);
    if (previous)
        previous->hh.next = next;
    else
        m_pElements = next;
    if (next)
        next->hh.prev = previous;
    else
        m_pListTail = previous;
    // Only list mode counts; the table keeps its own count.
    m_uListCount--;
}

GEObject* GEDictionary::objectForKey(const std::string& key) const
{
    GEDictElement* element = findElement(key);
    return element ? element->m_pObject : nullptr;
}

GEObject* GEDictionary::objectForKey(int key) const
{
    GEDictElement* element = findElement(key);
    return element ? element->m_pObject : nullptr;
}

const GEString* GEDictionary::valueForKey(const std::string& key) const
{
    if (auto* string = geDynamicCast<GEString>(objectForKey(key)))
        return string;
    // Missing keys and values of other classes both yield an autoreleased empty string.
    return GEString::create("");
}

const GEString* GEDictionary::valueForKey(int key) const
{
    if (auto* string = geDynamicCast<GEString>(objectForKey(key)))
        return string;
    return GEString::create("");
}

GEDictionary* GEDictionary::dictionaryForKey(const std::string& key) const
{
    return geDynamicCast<GEDictionary>(objectForKey(key));
}

GEArray* GEDictionary::arrayForKey(const std::string& key) const
{
    return geDynamicCast<GEArray>(objectForKey(key));
}

GEString* GEDictionary::stringForKey(const std::string& key) const
{
    return geDynamicCast<GEString>(objectForKey(key));
}

void GEDictionary::setObjectUnSafe(GEObject* object, const std::string& key)
{
    // An untyped dictionary takes the string type here as well, because this path skips
    // setObjectForKey.
    if (m_eDictType == kGEDictUnknown)
        m_eDictType = kGEDictStr;
    // The dictionary holds this reference until the entry is removed.
    object->retain();
    addElement(GEDictElement::create(key.data(), key.size(), object));
}

void GEDictionary::setObjectUnSafe(GEObject* object, int key)
{
    if (m_eDictType == kGEDictUnknown)
        m_eDictType = kGEDictInt;
    object->retain();
    addElement(GEDictElement::create(key, object));
}

template <typename Key>
void GEDictionary::setObjectForKey(GEObject* object, const Key& key, DictType keyType)
{
    // Null objects are ignored, and so is a key whose type differs from the dictionary's.
    if (!object)
        return;
    if (m_eDictType == kGEDictUnknown)
        m_eDictType = keyType;
    if (m_eDictType != keyType)
        return;
    GEDictElement* element = findElement(key);
    if (!element) {
        setObjectUnSafe(object, key);
        return;
    }
    // Setting the same object again leaves its position unchanged; any other object goes through
    // remove-then-append, which moves the key to the end.
    if (element->m_pObject == object)
        return;
    // The old object may hold the only reference to the new object or to the key's text: keep it
    // alive until the new entry is in.
    GEObject* old = element->m_pObject;
    old->retain();
    removeObjectForElememt(element);
    setObjectUnSafe(object, key);
    old->release();
}

void GEDictionary::setObject(GEObject* object, const std::string& key)
{
    setObjectForKey(object, key, kGEDictStr);
}

void GEDictionary::setObject(GEObject* object, int key)
{
    setObjectForKey(object, key, kGEDictInt);
}

void GEDictionary::removeObjectForKey(const std::string& key)
{
    removeObjectForElememt(findElement(key));
}

void GEDictionary::removeObjectForKey(int key)
{
    removeObjectForElememt(findElement(key));
}

void GEDictionary::removeObjectForElememt(GEDictElement* element)
{
    if (!element)
        return;
    // The entry is unlinked before it is freed, so no list or table link points into freed memory.
    unlinkElement(element);
    // Saved first because destroy frees the element that holds it; the release happens after the
    // entry is gone.
    GEObject* object = element->m_pObject;
    GEDictElement::destroy(element);
    object->release();
}

void GEDictionary::removeAllObjects()
{
    // Removing the first entry each time advances the head; in table mode the last removal also
    // clears m_bHashed.
    while (m_pElements)
        removeObjectForElememt(firstElement());
}

GEArray* GEDictionary::allKeys() const
{
    unsigned int total = count();
    if (total == 0)
        return nullptr;
    GEArray* keys = GEArray::createWithCapacity(total);
    for (GEDictElement* element = firstElement(); element; element = element->next()) {
        GEObject* key;
        if (m_eDictType == kGEDictStr)
            key = new GEString(std::string(element->getStrKey(), element->m_keyLength));
        else
            key = new GEInteger(element->m_iKey);
        // The array takes its own reference, so the creation reference is dropped at once.
        keys->addObject(key);
        key->release();
    }
    return keys;
}

GEObject* GEDictionary::copyWithZone(GEZone*)
{
    // Returned with its creation reference, which the caller owns.
    auto* copied = new GEDictionary();
    for (GEDictElement* element = firstElement(); element; element = element->next()) {
        // Values are copied deeply, and an object that yields no copy is left out of the result.
        GEObject* objectCopy = element->m_pObject->copy();
        if (!objectCopy)
            continue;
        if (m_eDictType == kGEDictStr)
            copied->setObject(objectCopy, std::string(element->getStrKey(), element->m_keyLength));
        else
            copied->setObject(objectCopy, element->m_iKey);
        objectCopy->release();
    }
    return copied;
}

void GEDictionary::acceptVisitor(GEDataVisitor& visitor)
{
    // Overload resolution on this type selects visit(const GEDictionary*).
    visitor.visit(this);
}

} // namespace ge
