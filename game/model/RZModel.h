#pragma once
// The base of every data object of the game: a class name (the text by which the data files and
// the model registry know the class), an id, an ordered list of typed, named attributes and a
// time at which the attributes' curves are evaluated. A model reads itself from one entry of an
// attributes file and resolves its references from one entry of a connections file.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"
#include "engine/base/GERetained.h"
#include "engine/base/GEString.h"
#include "engine/base/GETypes.h"
#include "game/model/attributes/RZPAttribute.h"
#include "game/model/attributes/RZPEnumKeys.h"

namespace ge {
class GEArray;
class GEDictionary;
}

class RZPAttributeAction;
class RZPAttributeAnimation;
class RZPAttributeAsset;
class RZPAttributeBoolean;
class RZPAttributeColor;
class RZPAttributeEnum;
class RZPAttributeFloat;
class RZPAttributeGroup;
class RZPAttributeKey;
class RZPAttributePath;
class RZPAttributePoint;
class RZPAttributeShape;
class RZPAttributeSound;
class RZPAttributeSprite;
class RZPAttributeString;

// How an attribute is declared besides its name and value. Written with designated initialisers
// at the declaration: addFloatAttribute("Rotation", 0.0f, {.group = transform, .variated = true}).
struct RZPAttributeOptions {
    // The group attribute that also lists it (the model's list always does).
    RZPAttributeGroup* group = nullptr;
    // Created with value type Variated: the runtime uses its random variation.
    bool variated = false;
    RZPAttributeDirection direction = RZPAttributeDirectionIn;
    bool connectable = false;
    // Hidden from the authoring side (visible false).
    bool hidden = false;
};

// The clamping range of a float attribute. The range clamps every value read or set; whether it
// clamps the declared default too is the declaration's choice (a default outside the range then
// stays as declared until the first read or set).
struct RZPFloatLimits {
    float min = -FLT_MAX;
    float max = FLT_MAX;
    bool appliesToDefault = true;
};

// One choice of an enumeration: the label shown to an author and the key stored in the data.
struct RZPEnumItem {
    const char* label;
    const char* key;
};

class RZModel : public ge::GEObject {
public:
    // Takes the next id from the model controller and creates the hidden-or-not "Name" String
    // attribute (first in the list) holding the given name.
    RZModel(const ge::GEString& className, const ge::GEString& name);
    ~RZModel() override;
    // Models are shared by reference, never copied.
    RZModel(const RZModel&) = delete;
    RZModel& operator=(const RZModel&) = delete;

    // Creates an attribute of the type code, appends it to the list (and to the group, when one
    // is given) and returns it; null, with nothing appended, for a code that makes nothing. The
    // attribute lives as long as the model.
    RZPAttribute* addAttribute(const ge::GEString& name, RZPAttributeType type, RZPAttributeValueType valueType,
                               RZPAttributeGroup* group, RZPAttributeDirection direction, bool connectable);

    // The typed declarations every model class uses: each adds the attribute of its type with
    // addAttribute, sets its default and returns it typed. The attribute lives as long as the model.
    RZPAttributeFloat* addFloatAttribute(const ge::GEString& name, float defaultValue,
                                         const RZPAttributeOptions& options = {});
    RZPAttributeFloat* addFloatAttribute(const ge::GEString& name, float defaultValue, RZPFloatLimits limits,
                                         const RZPAttributeOptions& options = {});
    RZPAttributePoint* addPointAttribute(const ge::GEString& name, ge::GEPoint defaultValue,
                                         const RZPAttributeOptions& options = {});
    RZPAttributeBoolean* addBooleanAttribute(const ge::GEString& name, bool defaultValue,
                                             const RZPAttributeOptions& options = {});
    RZPAttributeString* addStringAttribute(const ge::GEString& name, const ge::GEString& defaultValue,
                                           const RZPAttributeOptions& options = {});
    // Offers the items in order; the selection is defaultKey when one is given, else the first
    // item's key.
    RZPAttributeEnum* addEnumAttribute(const ge::GEString& name, std::initializer_list<RZPEnumItem> items,
                                       const char* defaultKey = nullptr, const RZPAttributeOptions& options = {});
    // Offers the table's keys in its order (RZPEnumKeys.h); the selection is the first key, or the
    // default kind's key. The class reads the selection through the same table.
    template <typename Kind, std::size_t Count>
    RZPAttributeEnum* addEnumAttribute(const ge::GEString& name, const RZPEnumKeys<Kind, Count>& keys,
                                       const RZPAttributeOptions& options = {})
    {
        RZPAttributeEnum* attribute = addEnumAttribute(name, {}, nullptr, options);
        for (const RZPEnumKey<Kind>& key : keys)
            offerEnumItem(attribute, {key.label, key.key});
        // The class reads the selection through the table: any other key is a mistake of the data.
        readOnlyOfferedKeys(attribute);
        return attribute;
    }
    template <typename Kind, std::size_t Count>
    RZPAttributeEnum* addEnumAttribute(const ge::GEString& name, const RZPEnumKeys<Kind, Count>& keys, Kind defaultKind,
                                       const RZPAttributeOptions& options = {})
    {
        RZPAttributeEnum* attribute = addEnumAttribute(name, keys, options);
        for (const RZPEnumKey<Kind>& key : keys)
            if (key.kind == defaultKind)
                selectEnumKey(attribute, key.key);
        return attribute;
    }
    RZPAttributeColor* addColorAttribute(const ge::GEString& name, ge::_geColor4F defaultValue,
                                         const RZPAttributeOptions& options = {});
    RZPAttributeKey* addKeyAttribute(const ge::GEString& name, int32_t defaultValue,
                                     const RZPAttributeOptions& options = {});
    RZPAttributeGroup* addGroupAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});
    RZPAttributeAction* addActionAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});
    RZPAttributePath* addPathAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});
    RZPAttributeShape* addShapeAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});
    // The reference attributes start empty; the connections pass resolves them.
    RZPAttributeSprite* addSpriteAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});
    RZPAttributeAnimation* addAnimationAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});
    RZPAttributeAsset* addAssetAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});
    RZPAttributeSound* addSoundAttribute(const ge::GEString& name, const RZPAttributeOptions& options = {});

    // Reads "id" (unsigned; missing reads 0) and hands every attribute, last to first, the
    // sub-dictionary stored under its name when the entry has one. Subclasses call it first.
    virtual void initWithDictionary(ge::GEDictionary* dictionary);
    // Hands every attribute, last to first, its sub-dictionary of a connections entry.
    virtual void initConnectionsWithDictionary(ge::GEDictionary* dictionary);
    // The keys of an entry that the class reads besides its attributes' names: "className", "id"
    // and its own plain keys and reference lists, of either pass. Subclasses append theirs.
    virtual void appendDataKeys(std::vector<const char*>& keys) const;
    // The keys of an entry that the class reads: its attribute names (in list order, each once),
    // then those of appendDataKeys.
    std::vector<std::string> dataKeys() const;
    // The keys of the entry that the model reads nothing from (a misspelt attribute name, a key
    // of another class), in the entry's order.
    std::vector<std::string> unreadDataKeys(ge::GEDictionary* entry) const;
    // A key inside an attribute's sub-dictionary of the entry that the attribute does not read.
    struct UnreadAttributeKey {
        const RZPAttribute* attribute;
        std::string key;
    };
    // The keys of the entry's attribute sub-dictionaries (those under an attribute's name) that no
    // attribute of that name reads from a file of the pass (an attributes file, or a connections
    // file; both for a file that stands in for either), in the entry's order.
    std::vector<UnreadAttributeKey> unreadAttributeKeys(ge::GEDictionary* entry, bool attributesPass,
                                                        bool connectionsPass) const;
    // The enumeration attributes whose sub-dictionary in the entry selects a key the class does not
    // read (RZPAttributeEnum::readsOnlyItsKeys), in the order of the list.
    std::vector<const RZPAttributeEnum*> unreadEnumerationKeys(ge::GEDictionary* entry) const;
    // The entry this model would be read from (authoring side): "id", "className" and each
    // attribute's non-empty dictionary under its name. Autoreleased.
    virtual ge::GEDictionary* getDictionary();
    // "id" and each attribute's non-empty connection dictionary. Autoreleased.
    virtual ge::GEDictionary* getConnectionsDictionary();
    // Removes the model from the model controller, then cleans every attribute in list order.
    virtual void cleanup();
    // Matches attribute i with the other model's attribute i (models of the same class).
    virtual void match(RZModel* other);
    // Forwards to every attribute in list order.
    void update(float dt) override;
    // Notification hooks; the base does nothing.
    virtual void attributeDidUpdated(RZPAttribute* attribute);
    virtual void attributeDidConnected(RZPAttribute* attribute);
    virtual void attributeWillDisconnected(RZPAttribute* attribute);

    ge::GEString name() const;
    void setName(const ge::GEString& name);
    ge::GEString className() const { return m_sClassName; }
    // The class name without a copy.
    const std::string& classNameText() const { return m_sClassName.m_sString; }
    // Exact comparison of the class name: no inheritance is implied.
    bool isKindOf(const std::string& className) const { return m_sClassName.m_sString == className; }
    uint32_t id() const { return m_uId; }
    // "<class name> <id>": how log lines about bad data name the model.
    std::string logName() const;
    // The same with the model's name in quotes after it, when it has one.
    std::string logNameWithName() const;
    // A number text read from the model's data, checked where it is read: missing or empty reads
    // as 0 (unchecked), a value that is not finite gives the fallback, one outside [min, max] the
    // nearest limit. Either is logged under the tag ("[tag] <class name> <id>: <key> <text> ...")
    // so that the bad data can be found.
    float checkedNumber(const char* tag, const std::string& key, const ge::GEString* text, float fallback,
                        float min = -FLT_MAX, float max = FLT_MAX) const;
    // Names a number text of the model's data file that has text after its number ("0,05", "2304
    // pt") or holds no number: what it is read as (the readers stop at the first character that
    // cannot continue the number, and read no number as 0) and what to write instead, in which
    // file (reportDataMistake). `where` is the key as the line shows it ("\"Score Multiplier\"
    // \"value\"", "\"zDepth\""); `integer` when the text is read as a whole number. Only for a model
    // read from a data file; a missing or empty text, white space around the number and texts
    // that name a value that is not finite (said where they are read) are not named.
    void checkNumberText(const std::string& where, const ge::GEString* text, bool integer) const;
    // Logs "[RZModelController] <class name> <id> "<name>": <mistake>" whole, once (the model
    // controller's reportOnce): a mistake of the model's data, said where it is found.
    void reportDataMistake(const std::string& mistake) const;
    // Logs "[tag] <class name> <id> "<name>": <fault>" the first time the fault is reported for
    // this model, and nothing after: data the runtime cannot use is named once, not every frame.
    void reportOnce(const char* tag, const std::string& fault) const;
    // True for a model built from a data-file entry, false for one made at run time.
    bool isFromData() const { return m_bFromData; }
    // The data file the model was read from, as the game names it
    // ("data/RZModelGeneralSettings.0.attributes.xml"); empty for a model made at run time.
    const std::string& dataFile() const;
    float time() const { return m_fTime; }
    void setTime(float time) { m_fTime = time; }

    // The attributes in the order the constructors added them ("Name" first).
    ge::GEArray* attributes() const { return m_pAttributes; }
    RZPAttributeString* nameAttribute() const { return m_pNameAttribute; }

protected:
    // The readers of the entry's plain number keys (rzIntForKey, rzUIntForKey, rzFloatForKey), each
    // text checked with checkNumberText.
    int dataInt(ge::GEDictionary* dictionary, const std::string& key) const;
    unsigned int dataUInt(ge::GEDictionary* dictionary, const std::string& key) const;
    float dataFloat(ge::GEDictionary* dictionary, const std::string& key) const;

    RZPAttributeString* m_pNameAttribute;
    ge::GEString m_sClassName;
    ge::GERetained<ge::GEArray> m_pAttributes;
    uint32_t m_uId;
    float m_fTime;

private:
    // The faults reportOnce has logged.
    mutable std::set<std::string> m_reportedFaults;
    // addAttribute with the options, typed: the factory makes exactly this class for the code.
    template <typename Attribute>
    Attribute* addTypedAttribute(const ge::GEString& name, RZPAttributeType type, const RZPAttributeOptions& options);
    // The steps of the table-driven addEnumAttribute (the attribute's class is not known here).
    static void offerEnumItem(RZPAttributeEnum* attribute, const RZPEnumItem& item);
    static void selectEnumKey(RZPAttributeEnum* attribute, const char* key);
    static void readOnlyOfferedKeys(RZPAttributeEnum* attribute);

    // Set while cleanup runs, so that references leading back to this model end there.
    bool m_bCleaningUp;
    // Built from a data-file entry (set by the model controller): its id is the data's.
    bool m_bFromData;
    // The name of that data file, kept by the model controller; null for a model made at run time.
    const std::string* m_pDataFile = nullptr;
    // Which read of that file built the model (RZDataFileReader::readNumber); 0 for none.
    uint64_t m_uDataFileRead = 0;
    friend class RZModelController;
};
