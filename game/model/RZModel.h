#pragma once
// The base of every data object of the game: a class name (the text by which the data files and
// the model registry know the class), an id, an ordered list of typed, named attributes and a
// time at which the attributes' curves are evaluated. A model reads itself from one entry of an
// attributes file and resolves its references from one entry of a connections file.
#include <cstdint>

#include "engine/base/GEObject.h"
#include "engine/base/GEString.h"
#include "game/model/RZPAttribute.h"

namespace ge {
class GEArray;
class GEDictionary;
}

class RZPAttributeGroup;
class RZPAttributeString;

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

    // Reads "id" (unsigned; missing reads 0) and hands every attribute, last to first, the
    // sub-dictionary stored under its name when the entry has one. Subclasses call it first.
    virtual void initWithDictionary(ge::GEDictionary* dictionary);
    // Hands every attribute, last to first, its sub-dictionary of a connections entry.
    virtual void initConnectionsWithDictionary(ge::GEDictionary* dictionary);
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
    float time() const { return m_fTime; }
    void setTime(float time) { m_fTime = time; }

    // The attributes in the order the constructors added them ("Name" first).
    ge::GEArray* attributes() const { return m_pAttributes; }
    RZPAttributeString* nameAttribute() const { return m_pNameAttribute; }

protected:
    RZPAttributeString* m_pNameAttribute;
    ge::GEString m_sClassName;
    ge::GEArray* m_pAttributes;
    uint32_t m_uId;
    float m_fTime;

private:
    // Set while cleanup runs, so that references leading back to this model end there.
    bool m_bCleaningUp;
};
