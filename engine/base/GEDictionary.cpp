#include "engine/base/GEDictionary.h"

#include <cstring>
#include <new>

#include "engine/base/GEArray.h"
#include "engine/base/GEDataVisitor.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"

// Data files hold thousands of small dictionaries (one per model and per attribute): start each
// hash table with 4 buckets instead of 32. The table still doubles as it fills.
#undef HASH_INITIAL_NUM_BUCKETS
#undef HASH_INITIAL_NUM_BUCKETS_LOG2
#define HASH_INITIAL_NUM_BUCKETS 4U
#define HASH_INITIAL_NUM_BUCKETS_LOG2 2U

namespace ge {

GEDictElement::GEDictElement(const char* key, size_t length, GEObject* object)
    : m_szKey(new char[length + 1]), m_keyLength(length), m_iKey(0), m_pObject(object)
{
    std::memcpy(m_szKey, key, length);
    m_szKey[length] = '\0';
    std::memset(&hh, 0, sizeof(hh));
}

GEDictElement::GEDictElement(int key, GEObject* object)
    : m_szKey(new char[1]), m_keyLength(0), m_iKey(key), m_pObject(object)
{
    m_szKey[0] = '\0';
    std::memset(&hh, 0, sizeof(hh));
}

GEDictElement::~GEDictElement()
{
    delete[] m_szKey;
}

GEDictElement* GEDictElement::next() const
{
    return static_cast<GEDictElement*>(hh.next);
}

GEDictionary::GEDictionary() : m_pElements(nullptr), m_eDictType(kGEDictUnknown)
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
    return m_pElements ? HASH_COUNT(m_pElements) : 0;
}

GEDictElement* GEDictionary::findElement(const std::string& key) const
{
    if (m_eDictType != kGEDictStr || !m_pElements)
        return nullptr;
    GEDictElement* element = nullptr;
    HASH_FIND(hh, m_pElements, key.data(), key.size(), element);
    return element;
}

GEDictElement* GEDictionary::findElement(int key) const
{
    if (m_eDictType != kGEDictInt || !m_pElements)
        return nullptr;
    GEDictElement* element = nullptr;
    HASH_FIND_INT(m_pElements, &key, element);
    return element;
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

void GEDictionary::addElement(GEDictElement* element)
{
    if (m_eDictType == kGEDictStr) {
        HASH_ADD_KEYPTR(hh, m_pElements, element->m_szKey, element->m_keyLength, element);
    } else {
        HASH_ADD_INT(m_pElements, m_iKey, element);
    }
}

void GEDictionary::setObjectUnSafe(GEObject* object, const std::string& key)
{
    object->retain();
    addElement(new GEDictElement(key.data(), key.size(), object));
}

void GEDictionary::setObjectUnSafe(GEObject* object, int key)
{
    object->retain();
    addElement(new GEDictElement(key, object));
}

template <typename Key>
void GEDictionary::setObjectForKey(GEObject* object, const Key& key, DictType keyType)
{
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
    HASH_DEL(m_pElements, element);
    GEObject* object = element->m_pObject;
    delete element;
    object->release();
}

void GEDictionary::removeAllObjects()
{
    while (m_pElements)
        removeObjectForElememt(m_pElements);
}

GEArray* GEDictionary::allKeys() const
{
    unsigned int total = count();
    if (total == 0)
        return nullptr;
    GEArray* keys = GEArray::createWithCapacity(total);
    for (GEDictElement* element = m_pElements; element; element = element->next()) {
        GEObject* key;
        if (m_eDictType == kGEDictStr)
            key = new GEString(std::string(element->m_szKey, element->m_keyLength));
        else
            key = new GEInteger(element->m_iKey);
        keys->addObject(key);
        key->release();
    }
    return keys;
}

GEObject* GEDictionary::copyWithZone(GEZone*)
{
    auto* copied = new GEDictionary();
    for (GEDictElement* element = m_pElements; element; element = element->next()) {
        GEObject* objectCopy = element->m_pObject->copy();
        if (!objectCopy)
            continue;
        if (m_eDictType == kGEDictStr)
            copied->setObject(objectCopy, std::string(element->m_szKey, element->m_keyLength));
        else
            copied->setObject(objectCopy, element->m_iKey);
        objectCopy->release();
    }
    return copied;
}

void GEDictionary::acceptVisitor(GEDataVisitor& visitor)
{
    visitor.visit(this);
}

} // namespace ge
