/*
 * Builds a model out of an ordered list of typed attributes, reads that list from data
 * dictionaries and writes it back. Subclasses add their attributes through the add…Attribute
 * helpers, and each helper appends to the list that every later step walks. Data is read in two
 * passes: initWithDictionary reads values and initConnectionsWithDictionary reads connections.
 * Each pass matches an attribute to a sub-dictionary by the attribute's name. getDictionary and
 * getConnectionsDictionary write the same two shapes back. For models read from data files, the
 * unread…Keys methods and the number checks find entries the model ignores or misreads and report
 * them under the model's class, id and name.
 */
#include "game/model/RZModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GENumberParsing.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeAction.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

// The id comes from the controller's counter until initWithDictionary replaces it with the entry's
// "id".
RZModel::RZModel(const GEString& className, const GEString& name)
    : m_pNameAttribute(nullptr),
      m_sClassName(className),
      m_pAttributes(GERetained<GEArray>::adopt(new GEArray())),
      m_uId(RZModelController::nextId()),
      m_fTime(0.0f),
      m_bCleaningUp(false),
      m_bFromData(false)
{
    m_pAttributes->init();
    // The name attribute is always first in the list, and name() and setName reach it through this
    // pointer.
    m_pNameAttribute = addStringAttribute("Name", name);
}

RZModel::~RZModel() = default;

// When createAttribute gives null, nothing is added and null is returned. Otherwise the model's
// list owns the attribute, a group also lists it, and the returned pointer is borrowed.
RZPAttribute* RZModel::addAttribute(const GEString& name, RZPAttributeType type, RZPAttributeValueType valueType,
                                    RZPAttributeGroup* group, RZPAttributeDirection direction, bool connectable)
{
    RZPAttribute* attribute = RZPAttribute::createAttribute(this, type, valueType);
    if (!attribute)
        return nullptr;
    attribute->setConnectable(connectable);
    attribute->setName(name);
    attribute->setDirection(direction);
    m_pAttributes->addObject(attribute);
    if (group)
        group->addAttribute(attribute);
    // The list holds the attribute from here on; it lives as long as the model.
    attribute->release();
    return attribute;
}

template <typename Attribute>
Attribute* RZModel::addTypedAttribute(const GEString& name, RZPAttributeType type, const RZPAttributeOptions& options)
{
    // The options choose between a variated and a plain value; hiding is applied only after the
    // attribute is in the list.
    RZPAttribute* attribute =
        addAttribute(name, type, options.variated ? RZPAttributeValueTypeVariated : RZPAttributeValueTypePlain,
                     options.group, options.direction, options.connectable);
    if (options.hidden)
        attribute->hide();
    return static_cast<Attribute*>(attribute);
}

RZPAttributeFloat* RZModel::addFloatAttribute(const GEString& name, float defaultValue,
                                              const RZPAttributeOptions& options)
{
    // Default-constructed limits are passed on, so this overload applies whatever bounds
    // RZPFloatLimits starts with.
    return addFloatAttribute(name, defaultValue, RZPFloatLimits{}, options);
}

RZPAttributeFloat* RZModel::addFloatAttribute(const GEString& name, float defaultValue, RZPFloatLimits limits,
                                              const RZPAttributeOptions& options)
{
    auto* attribute = addTypedAttribute<RZPAttributeFloat>(name, RZPAttributeTypeFloat, options);
    // With appliesToDefault false, the default is stored before any limit exists, rather than
    // after the limits like later values.
    if (!limits.appliesToDefault)
        attribute->setDefaultValue(defaultValue);
    // Limits set first clamp the default like any later value.
    attribute->setMinValue(limits.min);
    attribute->setMaxValue(limits.max);
    if (limits.appliesToDefault)
        attribute->setDefaultValue(defaultValue);
    return attribute;
}

RZPAttributePoint* RZModel::addPointAttribute(const GEString& name, GEPoint defaultValue,
                                              const RZPAttributeOptions& options)
{
    auto* attribute = addTypedAttribute<RZPAttributePoint>(name, RZPAttributeTypePoint, options);
    attribute->setDefaultValue(defaultValue);
    return attribute;
}

RZPAttributeBoolean* RZModel::addBooleanAttribute(const GEString& name, bool defaultValue,
                                                  const RZPAttributeOptions& options)
{
    auto* attribute = addTypedAttribute<RZPAttributeBoolean>(name, RZPAttributeTypeBoolean, options);
    attribute->setDefaultValue(defaultValue);
    return attribute;
}

RZPAttributeString* RZModel::addStringAttribute(const GEString& name, const GEString& defaultValue,
                                                const RZPAttributeOptions& options)
{
    auto* attribute = addTypedAttribute<RZPAttributeString>(name, RZPAttributeTypeString, options);
    attribute->setValue(defaultValue);
    return attribute;
}

RZPAttributeEnum* RZModel::addEnumAttribute(const GEString& name, std::initializer_list<RZPEnumItem> items,
                                            const char* defaultKey, const RZPAttributeOptions& options)
{
    auto* attribute = addTypedAttribute<RZPAttributeEnum>(name, RZPAttributeTypeEnum, options);
    // Items are offered in the given order, then the default key is selected; a null defaultKey
    // selects nothing here.
    for (const RZPEnumItem& item : items)
        offerEnumItem(attribute, item);
    if (defaultKey)
        selectEnumKey(attribute, defaultKey);
    return attribute;
}

void RZModel::offerEnumItem(RZPAttributeEnum* attribute, const RZPEnumItem& item)
{
    attribute->addItem(item.label, item.key);
}

void RZModel::selectEnumKey(RZPAttributeEnum* attribute, const char* key)
{
    attribute->setStringValue(key);
}

void RZModel::readOnlyOfferedKeys(RZPAttributeEnum* attribute)
{
    attribute->setReadsOnlyItsKeys(true);
}

RZPAttributeColor* RZModel::addColorAttribute(const GEString& name, _geColor4F defaultValue,
                                              const RZPAttributeOptions& options)
{
    auto* attribute = addTypedAttribute<RZPAttributeColor>(name, RZPAttributeTypeColor, options);
    attribute->setValue(defaultValue);
    return attribute;
}

RZPAttributeKey* RZModel::addKeyAttribute(const GEString& name, int32_t defaultValue,
                                          const RZPAttributeOptions& options)
{
    auto* attribute = addTypedAttribute<RZPAttributeKey>(name, RZPAttributeTypeKey, options);
    attribute->setValue(defaultValue);
    return attribute;
}

RZPAttributeGroup* RZModel::addGroupAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributeGroup>(name, RZPAttributeTypeGroup, options);
}

RZPAttributeAction* RZModel::addActionAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributeAction>(name, RZPAttributeTypeAction, options);
}

RZPAttributePath* RZModel::addPathAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributePath>(name, RZPAttributeTypePath, options);
}

RZPAttributeShape* RZModel::addShapeAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributeShape>(name, RZPAttributeTypeShape, options);
}

RZPAttributeSprite* RZModel::addSpriteAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributeSprite>(name, RZPAttributeTypeSprite, options);
}

RZPAttributeAnimation* RZModel::addAnimationAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributeAnimation>(name, RZPAttributeTypeAnimation, options);
}

RZPAttributeAsset* RZModel::addAssetAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributeAsset>(name, RZPAttributeTypeAsset, options);
}

RZPAttributeSound* RZModel::addSoundAttribute(const GEString& name, const RZPAttributeOptions& options)
{
    return addTypedAttribute<RZPAttributeSound>(name, RZPAttributeTypeSound, options);
}

void RZModel::initWithDictionary(GEDictionary* dictionary)
{
    if (!dictionary)
        return;
    // A missing "id", or one that is not text, reads as 0 and replaces the id taken from the
    // controller.
    m_uId = rzUIntForKey(dictionary, "id");
    // The name is read ahead as well, so that a mistake that the attributes' readings name is
    // said with the model's name (reading it twice gives the same).
    if (GEDictionary* nameDictionary = dictionary->dictionaryForKey(m_pNameAttribute->nameText()))
        m_pNameAttribute->initWithDictionary(nameDictionary);
    // The id's text is checked as an integer and named as "id" in a report; a report is made only
    // when the model is read from data.
    checkNumberText("\"id\"", rzTextObjectForKey(dictionary, "id"), true);
    // Last to first; two attributes may share a name, and each reads the same sub-dictionary.
    for (unsigned int i = m_pAttributes->count(); i > 0; i--) {
        auto* attribute = static_cast<RZPAttribute*>(m_pAttributes->objectAtIndex(i - 1));
        // An attribute with no sub-dictionary in the entry keeps its default. The name attribute,
        // at index 0, is read last, for the second time.
        if (GEDictionary* subDictionary = dictionary->dictionaryForKey(attribute->nameText()))
            attribute->initWithDictionary(subDictionary);
    }
}

void RZModel::appendDataKeys(std::vector<const char*>& keys) const
{
    // These are the top-level keys an entry holds that are not attribute names.
    keys.insert(keys.end(), {"className", "id"});
}

std::vector<std::string> RZModel::dataKeys() const
{
    // Attribute names in list order come first, then the plain keys, and each key is kept once at
    // its first place; attributes Name, Speed, Name give Name, Speed, className, id.
    std::vector<std::string> keys;
    const auto add = [&keys](const std::string& key) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    };
    for (GEObject* object : *m_pAttributes)
        add(static_cast<RZPAttribute*>(object)->nameText());
    std::vector<const char*> plain;
    appendDataKeys(plain);
    for (const char* key : plain)
        add(key);
    return keys;
}

std::vector<std::string> RZModel::unreadDataKeys(GEDictionary* entry) const
{
    std::vector<std::string> unread;
    if (!entry)
        return unread;
    const std::vector<std::string> known = dataKeys();
    // Keys come out in the entry's own order; any key that is neither an attribute name nor a
    // plain key is unread.
    for (GEDictElement* element = entry->firstElement(); element; element = element->next()) {
        const std::string key = element->getStrKey();
        if (std::find(known.begin(), known.end(), key) == known.end())
            unread.push_back(key);
    }
    return unread;
}

std::vector<RZModel::UnreadAttributeKey> RZModel::unreadAttributeKeys(GEDictionary* entry, bool attributesPass,
                                                                     bool connectionsPass) const
{
    std::vector<UnreadAttributeKey> unread;
    if (!entry)
        return unread;
    for (GEDictElement* element = entry->firstElement(); element; element = element->next()) {
        // Values that are not dictionaries, such as the "id" text, belong to unreadDataKeys and
        // are skipped here.
        GEDictionary* sub = geDynamicCast<GEDictionary>(element->getObject());
        if (!sub)
            continue;
        const std::string name = element->getStrKey();
        // Two attributes may share a name: each reads the same sub-dictionary.
        std::vector<const char*> read;
        const RZPAttribute* first = nullptr;
        for (GEObject* object : *m_pAttributes) {
            auto* attribute = static_cast<RZPAttribute*>(object);
            if (attribute->nameText() != name)
                continue;
            // An unread key is reported against the first attribute of that name, though every
            // attribute of the name adds the keys it reads.
            first = first ? first : attribute;
            if (attributesPass)
                attribute->appendReadKeys(read, false);
            if (connectionsPass)
                attribute->appendReadKeys(read, true);
        }
        // A name that no attribute has is left to unreadDataKeys, which reports it as a whole.
        if (!first)
            continue;
        for (GEDictElement* item = sub->firstElement(); item; item = item->next()) {
            const std::string key = item->getStrKey();
            // If neither pass is asked for, nothing counts as read and every key of the
            // sub-dictionary is reported.
            if (std::none_of(read.begin(), read.end(), [&key](const char* k) { return key == k; }))
                unread.push_back({first, key});
        }
    }
    return unread;
}

std::vector<const RZPAttributeEnum*> RZModel::unreadEnumerationKeys(GEDictionary* entry) const
{
    std::vector<const RZPAttributeEnum*> unread;
    if (!entry)
        return unread;
    for (GEObject* object : *m_pAttributes) {
        // Only enumerations that read only their own keys, and that the entry gave a
        // sub-dictionary, are checked.
        auto* attribute = geDynamicCast<RZPAttributeEnum>(object);
        // Only what the entry wrote: a selection it did not make is the class's own default.
        if (!attribute || !attribute->readsOnlyItsKeys() || !entry->dictionaryForKey(attribute->nameText()))
            continue;
        // A sub-dictionary without "selectedStringValue" is named with its unread keys.
        if (!attribute->stringValueText().empty() && !attribute->selectsAReadKey())
            unread.push_back(attribute);
    }
    return unread;
}

namespace {

// A number as the log shows what was read: "0", "2304", "0.05".
std::string shownNumber(double value)
{
    char text[32];
    // %g keeps six significant digits, so 1234567 shows as "1.23457e+06".
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// The text without white space around it.
std::string trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    // The cast to unsigned char keeps isspace defined for characters above 127.
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        first++;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        last--;
    return text.substr(first, last - first);
}

// How much of the text the number reader of the kind reads; 0 for no number.
size_t readLength(const std::string& text, bool integer)
{
    return integer ? geParsedIntLength(text.c_str()) : geParsedDoubleLength(text.c_str());
}

// Whether the reader of the kind reads the whole text (white space around the number aside).
bool readWhole(const std::string& text, bool integer)
{
    const size_t used = readLength(text, integer);
    // "12 " is read whole; "12a" is not, and neither is "abc", where nothing is read.
    return used > 0 && trimmed(text.substr(used)).empty();
}

} // namespace

void RZModel::checkNumberText(const std::string& where, const GEString* text, bool integer) const
{
    // Missing or empty text, or a model not read from data, is never checked.
    if (!text || text->length() == 0 || !isFromData())
        return;
    const std::string& written = text->m_sString;
    // Texts spelling a non-finite number are skipped here; rzNamesNonFiniteNumber exists because
    // the parsers turn them into ordinary values.
    if (readWhole(written, integer) || rzNamesNonFiniteNumber(written))
        return;
    // The value is shown as the matching parser gives it, so the report says what the game
    // actually used.
    const std::string read = integer ? std::to_string(geParseInt(written.c_str())) : shownNumber(geParseDouble(written.c_str()));
    const size_t used = readLength(written, integer);
    if (used == 0) {
        reportDataMistake(where + " \"" + written + "\" is no number: read as " + read + "; write a number in " +
                          dataFile());
        return;
    }
    // The number as read; where a decimal comma cut it ("0,05"), the number with a decimal point.
    std::string instead = trimmed(written.substr(0, used));
    std::string pointed = written;
    const size_t comma = pointed.find(',');
    if (comma != std::string::npos) {
        pointed[comma] = '.';
        const size_t usedPointed = readLength(pointed, integer);
        if (usedPointed > used)
            instead = trimmed(pointed.substr(0, usedPointed));
    }
    reportDataMistake(where + " \"" + written + "\" has text after its number: read as " + read + "; write \"" +
                      instead + "\" in " + dataFile());
}

void RZModel::reportDataMistake(const std::string& mistake) const
{
    // The text carries the controller's tag, then the model's class, id and quoted name, for
    // example "[RZModelController] <class> 12 \"Play\": …".
    RZModelController::shared()->reportOnce("[RZModelController] " + logNameWithName() + ": " + mistake);
}

int RZModel::dataInt(GEDictionary* dictionary, const std::string& key) const
{
    // The check only reports; the value returned is what the plain reader gives, so missing text
    // is still 0.
    checkNumberText("\"" + key + "\"", rzTextObjectForKey(dictionary, key), true);
    return rzIntForKey(dictionary, key);
}

unsigned int RZModel::dataUInt(GEDictionary* dictionary, const std::string& key) const
{
    checkNumberText("\"" + key + "\"", rzTextObjectForKey(dictionary, key), true);
    return rzUIntForKey(dictionary, key);
}

float RZModel::dataFloat(GEDictionary* dictionary, const std::string& key) const
{
    checkNumberText("\"" + key + "\"", rzTextObjectForKey(dictionary, key), false);
    return rzFloatForKey(dictionary, key);
}

void RZModel::reportOnce(const char* tag, const std::string& fault) const
{
    // Each model keeps its own set of reported texts, so a repeated fault is logged once per model
    // and again by another model. RZLog cuts the line to 254 characters.
    if (!m_reportedFaults.insert(fault).second)
        return;
    RZLog("[%s] %s: %s", tag, logNameWithName().c_str(), fault.c_str());
}

const std::string& RZModel::dataFile() const
{
    // The static empty text lets the reference stay valid when no data file is set.
    static const std::string none;
    return m_pDataFile ? *m_pDataFile : none;
}

std::string RZModel::logName() const
{
    // The result is "<class> <id>", for example "Door 7"; logNameWithName adds the quoted name
    // when it is not empty, giving Door 7 "Main".
    return m_sClassName.m_sString + " " + std::to_string(m_uId);
}

std::string RZModel::logNameWithName() const
{
    return logName() + (m_pNameAttribute && name().length() > 0 ? " \"" + name().m_sString + "\"" : "");
}

float RZModel::checkedNumber(const char* tag, const std::string& key, const GEString* text, float fallback,
                             float min, float max) const
{
    // Missing or empty text gives 0, not the fallback.
    if (!text || text->length() == 0)
        return 0.0f;
    if (rzNamesNonFiniteNumber(text->m_sString)) {
        RZLog("[%s] %s: %s %s is not a finite number: %g used", tag, logName().c_str(), key.c_str(),
              text->m_sString.c_str(), fallback);
        return fallback;
    }
    const float value = text->floatValue();
    // With limits [0, 1], the text "1.5" is logged and 1 is returned; "-2" gives 0.
    if (value < min || value > max) {
        const float limit = value < min ? min : max;
        RZLog("[%s] %s: %s %s is outside [%g, %g]: %g used", tag, logName().c_str(), key.c_str(),
              text->m_sString.c_str(), min, max, limit);
        return limit;
    }
    return value;
}

void RZModel::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    if (!dictionary)
        return;
    // This is the second pass, with the same last-to-first walk and name matching as
    // initWithDictionary, but it calls each attribute's connection reader.
    for (unsigned int i = m_pAttributes->count(); i > 0; i--) {
        auto* attribute = static_cast<RZPAttribute*>(m_pAttributes->objectAtIndex(i - 1));
        if (GEDictionary* subDictionary = dictionary->dictionaryForKey(attribute->nameText()))
            attribute->initConnectionsWithDictionary(subDictionary);
    }
}

GEDictionary* RZModel::getDictionary()
{
    GEDictionary* dictionary = GEDictionary::create();
    // The id is written as text, so initWithDictionary reads it back unchanged; an attribute whose
    // dictionary is null or empty leaves no key at all.
    dictionary->setObject(GEString::createWithFormat("%u", m_uId), "id");
    dictionary->setObject(GEString::create(m_sClassName.m_sString), "className");
    for (GEObject* object : *m_pAttributes) {
        auto* attribute = static_cast<RZPAttribute*>(object);
        GEDictionary* attributeDictionary = attribute->getDictionary();
        if (attributeDictionary && attributeDictionary->count() > 0)
            dictionary->setObject(attributeDictionary, attribute->nameText());
    }
    return dictionary;
}

GEDictionary* RZModel::getConnectionsDictionary()
{
    GEDictionary* dictionary = GEDictionary::create();
    // The connections dictionary carries the id but no className, and only attributes with
    // connections appear in it.
    dictionary->setObject(GEString::createWithFormat("%u", m_uId), "id");
    for (GEObject* object : *m_pAttributes) {
        auto* attribute = static_cast<RZPAttribute*>(object);
        GEDictionary* attributeDictionary = attribute->getConnectionDictionary();
        if (attributeDictionary && attributeDictionary->count() > 0)
            dictionary->setObject(attributeDictionary, attribute->nameText());
    }
    return dictionary;
}

void RZModel::cleanup()
{
    // The flag makes a nested call, made while the model leaves the controller or its attributes
    // clean up, return at once. Clearing it at the end lets a later call run again.
    if (m_bCleaningUp)
        return;
    m_bCleaningUp = true;
    // Keep the model alive while it leaves the controller, which may hold its last reference.
    retain();
    RZModelController::shared()->removeModel(this);
    for (GEObject* object : *m_pAttributes)
        static_cast<RZPAttribute*>(object)->cleanup();
    m_bCleaningUp = false;
    release();
}

void RZModel::match(RZModel* other)
{
    if (!other || other == this)
        return;
    unsigned int count = m_pAttributes->count();
    GEArray* otherAttributes = other->m_pAttributes;
    // Attributes are paired by position, up to the shorter list, so both models must add their
    // attributes in the same order for the pairs to mean anything.
    for (unsigned int i = 0; i < count && i < otherAttributes->count(); i++) {
        static_cast<RZPAttribute*>(m_pAttributes->objectAtIndex(i))
            ->match(static_cast<RZPAttribute*>(otherAttributes->objectAtIndex(i)));
    }
}

void RZModel::update(float dt)
{
    // The time step goes to each attribute; m_fTime is not changed here.
    for (GEObject* object : *m_pAttributes)
        object->update(dt);
}

// Empty here: a model does nothing when one of its attributes updates, connects or is about to
// disconnect.
void RZModel::attributeDidUpdated(RZPAttribute*)
{
}

void RZModel::attributeDidConnected(RZPAttribute*)
{
}

void RZModel::attributeWillDisconnected(RZPAttribute*)
{
}

GEString RZModel::name() const
{
    return m_pNameAttribute->value();
}

void RZModel::setName(const GEString& name)
{
    m_pNameAttribute->setValue(name);
}
