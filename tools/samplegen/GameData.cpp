/*
 * Implements the helpers of the entry model: a readable name per attribute type, one constructor
 * per value kind, and Entry's keyed setters and lookups. Each constructor sets the type tag and
 * fills only the field that kind uses, leaving the rest at their defaults. Every keyed collection
 * in Entry is a vector of pairs searched linearly. Setting an existing key replaces its value in
 * place and keeps its first position, while a new key is appended, so written order follows first
 * insertion. Lookups return a pointer into the entry, or null when the key is absent; Game::find
 * does the same by id over the entry deque.
 */
#include "tools/samplegen/GameData.h"

namespace samplegen {

const char* attrTypeName(AttrType type)
{
    switch (type) {
    case AttrType::Float:
        return "Float";
    case AttrType::Point:
        return "Point";
    case AttrType::Sprite:
        return "Sprite";
    case AttrType::String:
        return "String";
    case AttrType::Enum:
        return "Enum";
    case AttrType::Shape:
        return "Shape";
    case AttrType::Animation:
        return "Animation";
    case AttrType::Asset:
        return "Asset";
    case AttrType::Group:
        return "Group";
    case AttrType::Color:
        return "Color";
    case AttrType::Boolean:
        return "Boolean";
    case AttrType::Sound:
        return "Sound";
    case AttrType::Key:
        return "Key";
    }
    // Reached only for a value outside the enumerators, since the switch names every one.
    return "?";
}

// Curves are left empty; callers add them to the returned value.
AttrValue floatValue(double value, double variation)
{
    AttrValue v;
    v.type = AttrType::Float;
    v.number = value;
    v.variation = variation;
    return v;
}

AttrValue pointValue(Vec2 value, Vec2 variation)
{
    AttrValue v;
    v.type = AttrType::Point;
    v.point = value;
    v.pointVariation = variation;
    return v;
}

AttrValue stringValue(std::string text)
{
    AttrValue v;
    v.type = AttrType::String;
    v.text = std::move(text);
    return v;
}

AttrValue enumValue(std::string key)
{
    AttrValue v;
    v.type = AttrType::Enum;
    v.text = std::move(key);
    return v;
}

AttrValue boolValue(bool value)
{
    AttrValue v;
    v.type = AttrType::Boolean;
    v.flag = value;
    return v;
}

AttrValue colorValue(Rgba color)
{
    AttrValue v;
    v.type = AttrType::Color;
    v.color = color;
    return v;
}

AttrValue keyValue(int code)
{
    AttrValue v;
    v.type = AttrType::Key;
    v.key = code;
    return v;
}

AttrValue shapeValue(ShapeValue shape)
{
    AttrValue v;
    v.type = AttrType::Shape;
    v.shape = std::move(shape);
    return v;
}

// The type is taken as given. The writer treats only Sprite, Animation, Asset and Sound as
// references, so with any other type the id is never written.
AttrValue refValue(AttrType type, Id id)
{
    AttrValue v;
    v.type = type;
    v.ref = id;
    return v;
}

// Re-setting a name keeps the attribute's original position, so the written order stays that of
// the first set.
Entry& Entry::set(const std::string& attributeName, AttrValue value)
{
    for (Attribute& a : attributes) {
        if (a.name == attributeName) {
            a.value = std::move(value);
            return *this;
        }
    }
    attributes.push_back({attributeName, std::move(value)});
    return *this;
}

// Same replace-or-append rule as set; the position of the first insertion is kept.
Entry& Entry::plain(const std::string& key, host::PlistNode value)
{
    for (auto& [name, node] : plainKeys) {
        if (name == key) {
            node = std::move(value);
            return *this;
        }
    }
    plainKeys.emplace_back(key, std::move(value));
    return *this;
}

Entry& Entry::list(const std::string& key, std::vector<Id> ids)
{
    for (auto& [name, list] : idLists) {
        if (name == key) {
            list = std::move(ids);
            return *this;
        }
    }
    idLists.emplace_back(key, std::move(ids));
    return *this;
}

Entry& Entry::single(const std::string& key, Id id)
{
    for (auto& [name, value] : singleIds) {
        if (name == key) {
            value = id;
            return *this;
        }
    }
    singleIds.emplace_back(key, id);
    return *this;
}

// Returns the first match. The pointer points into the vector, so it is invalidated when another
// attribute is appended.
const AttrValue* Entry::attribute(const std::string& attributeName) const
{
    for (const Attribute& a : attributes)
        if (a.name == attributeName)
            return &a.value;
    return nullptr;
}

const host::PlistNode* Entry::plainKey(const std::string& key) const
{
    for (const auto& [name, node] : plainKeys)
        if (name == key)
            return &node;
    return nullptr;
}

const std::vector<Id>* Entry::idList(const std::string& key) const
{
    for (const auto& [name, list] : idLists)
        if (name == key)
            return &list;
    return nullptr;
}

// Without a name this is, for example, "RZModelSprite 7".
std::string Entry::label() const
{
    std::string text = className + " " + std::to_string(id);
    if (!name.empty())
        text += " \"" + name + "\"";
    return text;
}

// Returns the first entry with that id, or null; the search is linear over the deque.
Entry* Game::find(Id id)
{
    for (Entry& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

const Entry* Game::find(Id id) const
{
    for (const Entry& e : entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace samplegen
