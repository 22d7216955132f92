/*
 * Builds the property-list trees of the data files from entries and writes them, along with the
 * sprite sheet's property list. writeDataFiles walks the registry's class names in order and, for
 * each class, the entries of that class in list order. attributesEntry gives one dictionary per
 * entry, and connectionsEntry gives one for each entry that hasConnections. Reference-typed
 * attributes go only to the connections file. The other attribute types go to the attributes file,
 * except those the switch skips, such as Group. A class with no entries, or with no entry holding
 * references, gets no file of that kind.
 */
#include "tools/samplegen/DataWriter.h"

#include <cstdio>
#include <filesystem>

#include "tools/samplegen/Schema.h"

namespace samplegen {

namespace {

using host::PlistNode;

// Fills a 96-byte buffer with printf formatting; both values are always passed, so the pattern
// must consume exactly two double conversions.
std::string format(const char* pattern, double a, double b)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// Flattens the keys into one array with two strings per key: "{time,value}" and then "{in,out}".
// For example, a key at time 0.5 with value 2 and handles 1 and 3 gives "{0.500,2.000}" and
// "{1.000,3.000}". The preset is always "0".
PlistNode curveNode(const std::vector<CurveKey>& keys)
{
    PlistNode points = PlistNode::array();
    for (const CurveKey& k : keys) {
        points.append(PlistNode::string(format("{%.3f,%.3f}", k.time, k.value)));
        points.append(PlistNode::string(format("{%.3f,%.3f}", k.in, k.out)));
    }
    PlistNode curve = PlistNode::dictionary();
    curve.add("points", std::move(points));
    curve.add("preset", PlistNode::string("0"));
    return curve;
}

// The data files' polygons are written with y growing downwards (the runtime flips y when it
// makes the physics fixture); the one-way vector is taken as it stands.
PlistNode shapeNode(const ShapeValue& shape)
{
    PlistNode node = PlistNode::dictionary();
    PlistNode points = PlistNode::array();
    for (Vec2 p : shape.points)
        points.append(PlistNode::string(format("{%f,%f}", p.x, -p.y)));
    node.add("points", std::move(points));
    node.add("oneWayCollisionVector", PlistNode::string(format("{%f,%f}", shape.oneWay.x, shape.oneWay.y)));
    node.add("shapeType", PlistNode::string(std::to_string(shape.type)));
    return node;
}

// These types hold the id of another model rather than a value; that is what routes an attribute
// to the connections file instead of the attributes file.
bool isReference(AttrType type)
{
    return type == AttrType::Sprite || type == AttrType::Animation || type == AttrType::Asset ||
           type == AttrType::Sound;
}

// Ids are written as decimal strings, not as property-list integers.
PlistNode idText(Id id)
{
    return PlistNode::string(std::to_string(id));
}

} // namespace

// "%f" always gives six decimals, for example 0.25 becomes "0.250000".
std::string formatFloat(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Three decimals, with y kept as it stands (unlike polygon corners): {1,-2} becomes
// "{1.000,-2.000}".
std::string formatPoint(Vec2 p)
{
    return format("{%.3f,%.3f}", p.x, p.y);
}

std::string formatSize(double width, double height)
{
    return format("{%.2f,%.2f}", width, height);
}

std::string formatRect(double x, double y, double width, double height)
{
    // Both pairs use two decimals, for example (0, 0, 64, 32) becomes
    // "{{0.00,0.00},{64.00,32.00}}".
    return "{" + formatSize(x, y) + "," + formatSize(width, height) + "}";
}

// Keys go in this order: className, id, the optional Name, the attributes in insertion order, and
// then the plain keys.
PlistNode attributesEntry(const Entry& entry)
{
    PlistNode node = PlistNode::dictionary();
    node.add("className", PlistNode::string(entry.className));
    node.add("id", idText(entry.id));
    if (!entry.name.empty()) {
        PlistNode name = PlistNode::dictionary();
        name.add("value", PlistNode::string(entry.name));
        node.add("Name", std::move(name));
    }
    for (const Attribute& a : entry.attributes) {
        const AttrValue& v = a.value;
        // Reference attributes are left for connectionsEntry, so each attribute lands in exactly
        // one of the two files.
        if (isReference(v.type))
            continue;
        PlistNode sub = PlistNode::dictionary();
        switch (v.type) {
        case AttrType::Float:
            // The curve key is present only when the attribute has curve keys.
            if (!v.curve.empty())
                sub.add("animationCurve", curveNode(v.curve));
            sub.add("value", PlistNode::string(formatFloat(v.number)));
            // A zero variation leaves the "variableValue" key out entirely rather than writing
            // "0.000000".
            if (v.variation != 0)
                sub.add("variableValue", PlistNode::string(formatFloat(v.variation)));
            break;
        case AttrType::Point:
            sub.add("value", PlistNode::string(formatPoint(v.point)));
            // The variation is written when either component is non-zero, for example {0,3}.
            if (v.pointVariation.x != 0 || v.pointVariation.y != 0)
                sub.add("variableValue", PlistNode::string(formatPoint(v.pointVariation)));
            if (!v.curveX.empty())
                sub.add("animationCurveX", curveNode(v.curveX));
            if (!v.curveY.empty())
                sub.add("animationCurveY", curveNode(v.curveY));
            break;
        case AttrType::String:
            sub.add("value", PlistNode::string(v.text));
            break;
        case AttrType::Enum:
            // Enums store their key under "selectedStringValue", not "value".
            sub.add("selectedStringValue", PlistNode::string(v.text));
            break;
        case AttrType::Boolean:
            sub.add("value", PlistNode::string(v.flag ? "1" : "0"));
            break;
        case AttrType::Color:
            // The components are written as stored, with no scaling to or from 0..255.
            sub.add("r", PlistNode::string(formatFloat(v.color.r)));
            sub.add("g", PlistNode::string(formatFloat(v.color.g)));
            sub.add("b", PlistNode::string(formatFloat(v.color.b)));
            sub.add("a", PlistNode::string(formatFloat(v.color.a)));
            break;
        case AttrType::Key:
            sub.add("value", PlistNode::string(std::to_string(v.key)));
            break;
        case AttrType::Shape:
            // The whole sub-dictionary is replaced by shapeNode's, so a shape attribute has no
            // "value" key.
            sub = shapeNode(v.shape);
            break;
        default:
            // continue skips the add below, so types with no case here leave no key in the entry.
            continue;
        }
        node.add(a.name, std::move(sub));
    }
    // Plain keys come last.
    for (const auto& [key, value] : entry.plainKeys)
        node.add(key, value);
    return node;
}

// Counts the presence of containers, not their contents: an id list that is itself empty still
// makes this true.
bool hasConnections(const Entry& entry)
{
    for (const Attribute& a : entry.attributes)
        if (isReference(a.value.type))
            return true;
    return !entry.idLists.empty() || !entry.singleIds.empty();
}

PlistNode connectionsEntry(const Entry& entry)
{
    PlistNode node = PlistNode::dictionary();
    node.add("id", idText(entry.id));
    for (const Attribute& a : entry.attributes) {
        if (!isReference(a.value.type))
            continue;
        PlistNode sub = PlistNode::dictionary();
        // A reference attribute is wrapped in a dictionary under "value", while single ids are
        // written as bare strings.
        sub.add("value", idText(a.value.ref));
        node.add(a.name, std::move(sub));
    }
    // Each id list becomes an array of id strings; an empty list gives an empty array.
    for (const auto& [key, ids] : entry.idLists) {
        PlistNode list = PlistNode::array();
        for (Id id : ids)
            list.append(idText(id));
        node.add(key, std::move(list));
    }
    for (const auto& [key, id] : entry.singleIds)
        node.add(key, idText(id));
    return node;
}

bool writeDataFiles(const std::string& folder, const EntryList& entries, std::string& error)
{
    std::string dataFolder = folder + "/data";
    std::error_code ignored;
    // The error code is discarded; if the folder cannot be made, the first write fails and reports
    // the path instead.
    std::filesystem::create_directories(dataFolder, ignored);
    // Entries whose className is not among registryNames are never written. Each class scans the
    // whole entry list once.
    for (const std::string& className : registryNames()) {
        PlistNode attributes = PlistNode::array();
        PlistNode connections = PlistNode::array();
        for (const Entry& e : entries) {
            if (e.className != className)
                continue;
            attributes.append(attributesEntry(e));
            if (hasConnections(e))
                connections.append(connectionsEntry(e));
        }
        // Wraps the list under "ROOT". For example, with folder "out" and class "RZModelSprite",
        // the path is "out/data/RZModelSprite.0.attributes.xml".
        auto write = [&](const char* kind, PlistNode list) {
            PlistNode root = PlistNode::dictionary();
            root.add("ROOT", std::move(list));
            std::string path = dataFolder + "/" + className + ".0." + kind + ".xml";
            if (!host::writePropertyListFile(path, root)) {
                error = "cannot write " + path;
                return false;
            }
            return true;
        };
        // Stops at the first failed write; files already written are left in place.
        if (!attributes.items.empty() && !write("attributes", std::move(attributes)))
            return false;
        if (!connections.items.empty() && !write("connections", std::move(connections)))
            return false;
    }
    return true;
}

// Each placement becomes a frame named after its sprite id. The frame holds its position and size,
// a zero offset, rotated false, and a source rect covering the whole frame, so no sprite is
// trimmed or rotated on the sheet.
PlistNode atlasSheet(const AtlasLayout& layout, const std::string& textureFileName)
{
    PlistNode frames = PlistNode::dictionary();
    for (const auto& [id, place] : layout.placements) {
        PlistNode frame = PlistNode::dictionary();
        frame.add("frame", PlistNode::string("{{" + std::to_string(place.x) + "," + std::to_string(place.y) + "},{" +
                                             std::to_string(place.width) + "," + std::to_string(place.height) + "}}"));
        frame.add("offset", PlistNode::string("{0,0}"));
        frame.add("rotated", PlistNode::boolean(false));
        frame.add("sourceColorRect", PlistNode::string("{{0,0},{" + std::to_string(place.width) + "," +
                                                       std::to_string(place.height) + "}}"));
        frame.add("sourceSize",
                  PlistNode::string("{" + std::to_string(place.width) + "," + std::to_string(place.height) + "}"));
        frames.add("RZModelSprite_ID" + std::to_string(id), std::move(frame));
    }
    PlistNode metadata = PlistNode::dictionary();
    metadata.add("format", PlistNode::integer(2));
    metadata.add("realTextureFileName", PlistNode::string(textureFileName));
    metadata.add("size",
                 PlistNode::string("{" + std::to_string(layout.width) + "," + std::to_string(layout.height) + "}"));
    // The same file name is written under both texture keys.
    metadata.add("textureFileName", PlistNode::string(textureFileName));
    PlistNode root = PlistNode::dictionary();
    root.add("frames", std::move(frames));
    root.add("metadata", std::move(metadata));
    return root;
}

} // namespace samplegen
