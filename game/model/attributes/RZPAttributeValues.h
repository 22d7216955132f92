#pragma once
// The plain value attributes: Boolean, String, Enum, Color and Key. Each reads its keys from a
// present sub-dictionary; a key missing there reads as the type's zero (false, the empty text,
// 0), not as the default.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GETypes.h"
#include "game/model/attributes/RZPAttribute.h"
#include "game/model/attributes/RZPEnumKeys.h"

class RZPAttributeBoolean : public RZPAttribute {
public:
    RZPAttributeBoolean(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    // "value" (boolean text; missing reads false). Reading does not notify.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;
    void match(RZPAttribute* other) override;

    bool value() const { return m_bValue; }
    void setValue(bool value);
    // Sets the value (notifying), then the default.
    void setDefaultValue(bool value);
    bool defaultValue() const { return m_bDefaultValue; }

private:
    bool m_bValue;
    bool m_bDefaultValue;
};

class RZPAttributeString : public RZPAttribute {
public:
    RZPAttributeString(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    // "value" (missing reads the empty text).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;
    void match(RZPAttribute* other) override;

    ge::GEString value() const { return m_sValue; }
    // The text without a copy; valid until the value changes.
    const std::string& valueText() const { return m_sValue.m_sString; }
    void setValue(const ge::GEString& value);

private:
    ge::GEString m_sValue;
};

// An enumeration keeps only the selected key text: the first item a constructor offers is the
// default selection, and any text read from a data file is accepted as the selection. Classes read
// the selection as a kind through the table they offered the keys from (RZPEnumKeys.h): its place
// among the offered keys is found once when it is selected, rather than comparing its text.
class RZPAttributeEnum : public RZPAttribute {
public:
    RZPAttributeEnum(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    // "selectedStringValue" (missing reads the empty text); notifies.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;
    void match(RZPAttribute* other) override;

    ge::GEString stringValue() const { return m_sSelectedKey; }
    const std::string& stringValueText() const { return m_sSelectedKey.m_sString; }
    void setStringValue(const ge::GEString& key);
    // Selects the key when nothing is selected yet and lists it among the offered keys; the label
    // is not kept.
    void addItem(const ge::GEString& label, const ge::GEString& key);
    // The keys the class offers, in the order they were added (the data-format reference lists
    // them; a data file may still select any text).
    const std::vector<std::string>& offeredKeys() const { return m_offeredKeys; }

    // Whether the runtime reads no other key than the offered ones and those added with
    // addReadKey: then a data file that selects another text has made a mistake, which the model
    // controller names. True for an enumeration declared from a key table (RZModel's table-driven
    // addEnumAttribute); false where the data may name something else (a model's id, an action
    // key of the screen that holds a button).
    bool readsOnlyItsKeys() const { return m_bReadsOnlyItsKeys; }
    void setReadsOnlyItsKeys(bool only) { m_bReadsOnlyItsKeys = only; }
    // A key the runtime reads besides the offered ones (a label's "kLoadingCounter"); not offered,
    // so not a default.
    void addReadKey(const char* key) { m_readKeys.emplace_back(key); }
    // The offered keys and then the other keys read.
    std::vector<std::string> readKeys() const;
    // Whether the selection is one of readKeys().
    bool selectsAReadKey() const;
    // What the runtime makes of a selection that is none of readKeys(), as the log says it after
    // "read as": the offered key it behaves as, in quotes, unless setOtherKeyReading said otherwise
    // (the first offered key when none is set).
    std::string otherKeyReading() const;
    void setOtherKeyReading(std::string reading) { m_sOtherKeyReading = std::move(reading); }
    // The selection read through the table the keys were offered from (and only from): the kind
    // paired with the selected key, Unknown for a key the table does not hold.
    template <typename Kind, std::size_t Count>
    Kind selectedKind(const RZPEnumKeys<Kind, Count>& keys) const
    {
        if (m_nSelectedIndex < 0 || static_cast<std::size_t>(m_nSelectedIndex) >= Count)
            return Kind::Unknown;
        return keys[static_cast<std::size_t>(m_nSelectedIndex)].kind;
    }

private:
    void select(const ge::GEString& key);

    ge::GEString m_sSelectedKey;
    std::vector<std::string> m_offeredKeys;
    // The selected key's place among the offered keys; -1 for a key the class does not offer.
    int m_nSelectedIndex = -1;
    std::vector<std::string> m_readKeys;
    std::string m_sOtherKeyReading;
    bool m_bReadsOnlyItsKeys = false;
};

class RZPAttributeColor : public RZPAttribute {
public:
    RZPAttributeColor(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    // "r", "g", "b", "a" (each missing one reads 0, alpha included).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;
    void match(RZPAttribute* other) override;

    ge::_geColor4F value() const { return m_value; }
    void setValue(const ge::_geColor4F& value);

private:
    // The component under the key (missing reads 0). One outside 0 to 255, the scale of the
    // colours of the data, is named with the model and its file.
    float component(ge::GEDictionary* dictionary, const char* key) const;

    ge::_geColor4F m_value;
};

class RZPAttributeKey : public RZPAttribute {
public:
    RZPAttributeKey(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    // "value" (integer; missing reads 0, not -1).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;
    void match(RZPAttribute* other) override;

    int32_t value() const { return m_nValue; }
    void setValue(int32_t value) { m_nValue = value; }

private:
    int32_t m_nValue;
};
