/*
 * Reads, writes and copies the plain value attributes. Each initWithDictionary lets RZPAttribute
 * read the shared part first and then reads its own keys. Setters store the value and call
 * attributeDidChanged, while match and most reads copy without notifying. getDictionary starts
 * from the base dictionary, which may be null, and adds the value keys. match copies only from an
 * attribute of the same class and ignores any other. An Enum selection always goes through select,
 * which keeps the key text and caches its place among the offered keys for selectedKind.
 */
#include "game/model/attributes/RZPAttributeValues.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/GEDictionary.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModel.h"

using namespace ge;

// Boolean

RZPAttributeBoolean::RZPAttributeBoolean(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeBoolean, valueType), m_bValue(false), m_bDefaultValue(false)
{
}

void RZPAttributeBoolean::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    m_bValue = rzBoolForKey(dictionary, "value");
}

void RZPAttributeBoolean::setValue(bool value)
{
    m_bValue = value;
    attributeDidChanged();
}

// Setting both to one value keeps them equal, so getDictionary then leaves out "value" unless the
// sub-dictionary already holds other keys.
void RZPAttributeBoolean::setDefaultValue(bool value)
{
    setValue(value);
    m_bDefaultValue = value;
}

GEDictionary* RZPAttributeBoolean::getDictionary()
{
    // Example: value true with default false writes "value" 1. Value false with default false and
    // an empty base dictionary writes nothing, and a reader takes false anyway.
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    // A hidden attribute's sub-dictionary holds "value" as well: without it a reader takes false.
    if (dictionary && (m_bValue != m_bDefaultValue || dictionary->count() > 0))
        dictionary->setObject(GEString::createWithFormat("%d", m_bValue ? 1 : 0), "value");
    return dictionary;
}

void RZPAttributeBoolean::match(RZPAttribute* other)
{
    // A source of another attribute class is ignored entirely, base part included.
    auto* source = geDynamicCast<RZPAttributeBoolean>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    m_bValue = source->m_bValue;
}

// String

RZPAttributeString::RZPAttributeString(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeString, valueType)
{
}

void RZPAttributeString::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    // Assigns the text directly rather than through setValue, so reading does not notify.
    m_sValue.m_sString = rzTextForKey(dictionary, "value");
}

void RZPAttributeString::setValue(const GEString& value)
{
    m_sValue = value;
    attributeDidChanged();
}

GEDictionary* RZPAttributeString::getDictionary()
{
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    // An empty text is not written; the missing key then reads back as the empty text.
    if (dictionary && m_sValue.length() > 0)
        dictionary->setObject(GEString::create(m_sValue.m_sString), "value");
    return dictionary;
}

void RZPAttributeString::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeString>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    m_sValue = source->m_sValue;
}

// Enum

RZPAttributeEnum::RZPAttributeEnum(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeEnum, valueType)
{
}

void RZPAttributeEnum::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    // A missing key selects the empty text. Because the selection is then empty, a later addItem
    // treats nothing as selected and selects its own key.
    select(GEString(rzTextForKey(dictionary, "selectedStringValue")));
    attributeDidChanged();
}

void RZPAttributeEnum::select(const GEString& key)
{
    m_sSelectedKey = key;
    // Linear search: with offered keys "A", "B" and key "B" the index is 1. A key that is not
    // offered gets -1, but its text is still kept.
    const auto found = std::find(m_offeredKeys.begin(), m_offeredKeys.end(), key.m_sString);
    m_nSelectedIndex = found == m_offeredKeys.end() ? -1 : static_cast<int>(found - m_offeredKeys.begin());
}

void RZPAttributeEnum::setStringValue(const GEString& key)
{
    select(key);
    attributeDidChanged();
}

void RZPAttributeEnum::addItem(const GEString&, const GEString& key)
{
    // A duplicate key is not listed twice.
    if (std::find(m_offeredKeys.begin(), m_offeredKeys.end(), key.m_sString) == m_offeredKeys.end())
        m_offeredKeys.push_back(key.m_sString);
    // Only the first item added while the selection is empty is selected and notified. Later items
    // keep the selection and only recompute its index: "B" read with only "A" offered is -1, and
    // becomes 1 once "B" is added.
    if (m_sSelectedKey.length() != 0) {
        // A key offered after the data selected it.
        select(m_sSelectedKey);
        return;
    }
    select(key);
    attributeDidChanged();
}

std::vector<std::string> RZPAttributeEnum::readKeys() const
{
    std::vector<std::string> keys = m_offeredKeys;
    keys.insert(keys.end(), m_readKeys.begin(), m_readKeys.end());
    return keys;
}

// True for an offered key (found through the cached index) or for one of the extra read keys,
// compared by text.
bool RZPAttributeEnum::selectsAReadKey() const
{
    return m_nSelectedIndex >= 0 ||
           std::find(m_readKeys.begin(), m_readKeys.end(), m_sSelectedKey.m_sString) != m_readKeys.end();
}

std::string RZPAttributeEnum::otherKeyReading() const
{
    if (!m_sOtherKeyReading.empty())
        return m_sOtherKeyReading;
    // Example: offered "kA" and "kB" with no reading set gives "kA" in quotes; no offered keys
    // gives nothing, unquoted.
    return m_offeredKeys.empty() ? std::string("nothing") : "\"" + m_offeredKeys.front() + "\"";
}

GEDictionary* RZPAttributeEnum::getDictionary()
{
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    // The selection is written whenever there is a dictionary, even when it is empty, unlike the
    // string value.
    if (dictionary)
        dictionary->setObject(GEString::create(m_sSelectedKey.m_sString), "selectedStringValue");
    return dictionary;
}

void RZPAttributeEnum::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeEnum>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    // Reselects by text, so the index is recomputed against this attribute's own offered keys
    // rather than copied from the source; no notification.
    select(source->m_sSelectedKey);
}

// Color

RZPAttributeColor::RZPAttributeColor(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeColor, valueType), m_value{0.0f, 0.0f, 0.0f, 1.0f}
{
}

void RZPAttributeColor::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    m_value.r = component(dictionary, "r");
    m_value.g = component(dictionary, "g");
    m_value.b = component(dictionary, "b");
    m_value.a = component(dictionary, "a");
}

float RZPAttributeColor::component(GEDictionary* dictionary, const char* key) const
{
    // A missing key reads 0, alpha included, so the constructor's alpha of 1 does not survive a
    // read.
    const GEString* text = numberText(dictionary, key, false);
    const float value = text ? text->floatValue() : 0.0f;
    // Kept as written; where it is drawn, a component counts for no more than 255 and no less than 0.
    RZModel* model = ownerModel();
    // Only models loaded from data report, and the value is returned unchanged either way.
    // Example: "r" 300 is reported as read as 300, which counts as 255.
    if (model && model->isFromData() && (value < 0.0f || value > 255.0f)) {
        char read[32];
        std::snprintf(read, sizeof(read), "%g", static_cast<double>(value));
        model->reportDataMistake("\"" + m_sName + "\" \"" + key + "\" " + read +
                                 " is outside 0 to 255, the range of a colour's components: read as " + read +
                                 ", which counts as " + (value < 0.0f ? "0" : "255") +
                                 "; write a number from 0 to 255 in " + model->dataFile());
    }
    return value;
}

void RZPAttributeColor::setValue(const _geColor4F& value)
{
    m_value = value;
    attributeDidChanged();
}

GEDictionary* RZPAttributeColor::getDictionary()
{
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    if (!dictionary)
        return nullptr;
    // All four components are written every time, with six decimals (%f).
    dictionary->setObject(GEString::createWithFormat("%f", m_value.r), "r");
    dictionary->setObject(GEString::createWithFormat("%f", m_value.g), "g");
    dictionary->setObject(GEString::createWithFormat("%f", m_value.b), "b");
    dictionary->setObject(GEString::createWithFormat("%f", m_value.a), "a");
    return dictionary;
}

void RZPAttributeColor::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeColor>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    m_value = source->m_value;
}

// Key

RZPAttributeKey::RZPAttributeKey(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeKey, valueType), m_nValue(-1)
{
}

void RZPAttributeKey::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    const GEString* text = numberText(dictionary, "value", true);
    m_nValue = text ? text->intValue() : 0;
}

GEDictionary* RZPAttributeKey::getDictionary()
{
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    // Written whenever there is a dictionary, so the constructor's -1 is written too.
    if (dictionary)
        dictionary->setObject(GEString::createWithFormat("%d", m_nValue), "value");
    return dictionary;
}

void RZPAttributeKey::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeKey>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    m_nValue = source->m_nValue;
}

// Each list names the keys that the class's initWithDictionary reads.
void RZPAttributeBoolean::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, false, {"value"});
}

void RZPAttributeString::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, false, {"value"});
}

void RZPAttributeEnum::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, false, {"selectedStringValue"});
}

void RZPAttributeColor::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, false, {"r", "g", "b", "a"});
}

void RZPAttributeKey::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, false, {"value"});
}
