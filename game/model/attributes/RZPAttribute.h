#pragma once
// The base of every typed, named value of a model. An attribute reads its own sub-dictionary of
// the model's data-file entry (the dictionary stored under the attribute's name), may resolve a
// reference in the connections pass, and writes itself back for the authoring side.
#include <cstdint>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/GEObject.h"
#include "engine/base/GEString.h"

namespace ge {
class GEDictionary;
}

// The type codes of the attribute classes: the factory's input besides the owner. Codes 3 and 4
// are unused.
enum RZPAttributeType : int32_t {
    RZPAttributeTypeFloat = 0,
    RZPAttributeTypePoint = 1,
    RZPAttributeTypeSprite = 2,
    RZPAttributeTypeAction = 5,
    RZPAttributeTypeString = 6,
    RZPAttributeTypeEnum = 7,
    RZPAttributeTypeShape = 8,
    RZPAttributeTypeAnimation = 9,
    RZPAttributeTypePath = 10,
    RZPAttributeTypeAsset = 11,
    RZPAttributeTypeGroup = 12,
    RZPAttributeTypeColor = 13,
    RZPAttributeTypeBoolean = 14,
    RZPAttributeTypeSound = 15,
    RZPAttributeTypeKey = 16,
};

// A linked attribute with direction In mirrors its link source; the action attribute follows
// links while their direction is Out.
enum RZPAttributeDirection : int32_t {
    RZPAttributeDirectionIn = 0,
    RZPAttributeDirectionOut = 1,
};
// Variated on float and point attributes whose random variation the runtime uses, else Plain;
// stored and copied, never read.
enum RZPAttributeValueType : int32_t {
    RZPAttributeValueTypePlain = 0,
    RZPAttributeValueTypeVariated = 1,
};

class RZModel;

class RZPAttribute : public ge::GEObject {
public:
    RZPAttribute(ge::GEObject* owner, RZPAttributeType type, RZPAttributeValueType valueType);
    ~RZPAttribute() override;
    // Attributes belong to one model and are never copied (match copies values between them).
    RZPAttribute(const RZPAttribute&) = delete;
    RZPAttribute& operator=(const RZPAttribute&) = delete;

    // A new attribute of the class of the type code, owned by the caller (count 1, not
    // autoreleased); null for codes outside the table.
    static RZPAttribute* createAttribute(ge::GEObject* owner, RZPAttributeType type, RZPAttributeValueType valueType);
    // Copies every entry of source into target under the same key and returns target; null when
    // either is null.
    static ge::GEDictionary* mergeContainers(ge::GEDictionary* target, ge::GEDictionary* source);

    // Reads "visible": missing or empty means true, otherwise the text's boolean value.
    virtual void initWithDictionary(ge::GEDictionary* dictionary);
    virtual void initConnectionsWithDictionary(ge::GEDictionary* dictionary);
    // Appends the keys of its sub-dictionary that the attribute reads from a data file of the pass:
    // an attributes file ("visible" and the keys of its value) or a connections file (the "value"
    // of a reference). Any other key of the sub-dictionary is ignored.
    virtual void appendReadKeys(std::vector<const char*>& keys, bool connections) const;
    // The name of the type as the data files' reference gives it ("Float", "Enum").
    static const char* typeName(RZPAttributeType type);
    // Null when not editable; otherwise a new autoreleased dictionary ("visible" "0" when hidden).
    virtual ge::GEDictionary* getDictionary();
    // Null when not editable; otherwise a new autoreleased empty dictionary.
    virtual ge::GEDictionary* getConnectionDictionary();
    virtual void cleanup();
    // Called by every value setter; does nothing.
    virtual void attributeDidChanged();
    // Forward to the owner model's hooks (or, for an attribute owned by an attribute, to that
    // attribute's owner model).
    virtual void attributeDidConnected();
    virtual void attributeWillDisconnected();
    // Copies the flags, the type and the link source of another attribute; name, display name,
    // owner and direction stay.
    virtual void match(RZPAttribute* other);
    virtual void show();
    virtual void hide();
    virtual void print();

    ge::GEString name() const { return ge::GEString(m_sName); }
    // The name without a copy; valid while the attribute lives.
    const std::string& nameText() const { return m_sName; }
    void setName(const ge::GEString& name) { m_sName = name.m_sString; }
    ge::GEString displayName() const { return ge::GEString(m_sDisplayName); }
    void setDisplayName(const ge::GEString& displayName) { m_sDisplayName = displayName.m_sString; }
    ge::GEObject* model() const { return m_pOwner; }
    RZPAttributeDirection direction() const { return m_nDirection; }
    void setDirection(RZPAttributeDirection direction) { m_nDirection = direction; }
    RZPAttributeType type() const { return m_nType; }
    RZPAttributeValueType valueType() const { return m_nValueType; }
    bool isVisible() const { return m_bVisible; }
    bool isAdvanced() const { return m_bAdvanced; }
    bool isConnectable() const { return m_bConnectable; }
    bool isEditable() const { return m_bEditable; }
    void setConnectable(bool connectable) { m_bConnectable = connectable; }
    void setAdvanced(bool advanced) { m_bAdvanced = advanced; }
    void setEditable(bool editable) { m_bEditable = editable; }

    RZPAttribute* linkSource() const { return m_pLinkSource; }
    // Sets the attribute this one mirrors (not retained). A source whose own chain of link
    // sources leads back to this attribute is refused (returns false): mirroring would recurse
    // without end.
    bool setLinkSource(RZPAttribute* source);

protected:
    // The whole of an appendReadKeys override: the keys every attribute reads ("visible"), then
    // the attribute's own, which it reads in one pass only (the connections pass for a
    // reference's "value", else the attributes pass).
    void appendOwnReadKeys(std::vector<const char*>& keys, bool connections, bool ownInConnections,
                           std::initializer_list<const char*> own) const;
    // A fresh draw of the game's generator (game/model/RZRandom.h) as a factor in
    // [-1, 1): 2 r / 2^31 - 1. The random variations use it.
    static double randomFactor();
    // True when this attribute mirrors its link source (a source is set and the direction is 0).
    bool isLinkedIn() const { return m_pLinkSource && m_nDirection == RZPAttributeDirectionIn; }
    // The model that owns this attribute, directly or through an owning attribute; null otherwise.
    RZModel* ownerModel() const;
    // The text under the key of the attribute's sub-dictionary, checked as a number of the owner
    // model's data (RZModel::checkNumberText, the key shown as "\"<name>\" \"<key>\""); null when
    // the key is missing or holds no text.
    const ge::GEString* numberText(ge::GEDictionary* dictionary, const char* key, bool integer) const;

    RZPAttribute* m_pLinkSource;
    // Plain texts: every model holds a few dozen attributes, and a GEString member would carry an
    // object header (type, id, reference counts) that nothing uses.
    std::string m_sName;
    std::string m_sDisplayName;
    ge::GEObject* m_pOwner;
    bool m_bVisible;
    bool m_bAdvanced;
    RZPAttributeDirection m_nDirection;
    RZPAttributeType m_nType;
    RZPAttributeValueType m_nValueType;
    bool m_bConnectable;
    bool m_bEditable;
};
