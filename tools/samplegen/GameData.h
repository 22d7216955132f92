#pragma once
// What a generated game is made of, as the generator sees it: one entry per model of the data
// files (class, id, name, attribute values, plain keys and references), the recipes of the media
// files that the models name (pictures drawn by code, synthesised sounds, fonts rendered from a
// TrueType font), and the extra pictures that live beside the data folder.
//
// Positions in entries are in the game's own coordinates (points, y up). Collision shapes are
// given with y up as well; the writer turns them into the data files' form.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/storage/PropertyList.h"
#include "tools/samplegen/Canvas.h"
#include "tools/samplegen/Synth.h"

namespace samplegen {

using Id = uint32_t;

enum class AttrType { Float, Point, Sprite, String, Enum, Shape, Animation, Asset, Group, Color, Boolean, Sound, Key };

const char* attrTypeName(AttrType type);

// One key of an animation curve: at time `time` the value `value`, with the Bezier handles
// (absolute values) before and after it.
struct CurveKey {
    float time = 0;
    float value = 0;
    float in = 0;
    float out = 0;
};

struct ShapeValue {
    // 1 polygon, 2 circle (centre, then a point on the rim).
    int type = 1;
    std::vector<Vec2> points;
    Vec2 oneWay;
};

struct AttrValue {
    AttrType type = AttrType::Float;
    double number = 0;    // Float
    double variation = 0; // Float
    Vec2 point;           // Point
    Vec2 pointVariation;  // Point
    std::string text;     // String, Enum
    bool flag = false;    // Boolean
    Rgba color;           // Color, components as stored (the font model stores 0..255)
    int key = -1;         // Key
    ShapeValue shape;     // Shape
    Id ref = 0;           // Sprite, Animation, Asset, Sound
    std::vector<CurveKey> curve, curveX, curveY;
};

AttrValue floatValue(double value, double variation = 0);
AttrValue pointValue(Vec2 value, Vec2 variation = {});
AttrValue stringValue(std::string text);
AttrValue enumValue(std::string key);
AttrValue boolValue(bool value);
AttrValue colorValue(Rgba color);
AttrValue keyValue(int code);
AttrValue shapeValue(ShapeValue shape);
AttrValue refValue(AttrType type, Id id);

struct Attribute {
    std::string name;
    AttrValue value;
};

struct Entry {
    std::string className;
    Id id = 0;
    // Written as the "Name" attribute when not empty.
    std::string name;
    std::vector<Attribute> attributes;
    // Keys of the class itself in the attributes file (zDepth, key, points, ...).
    std::vector<std::pair<std::string, host::PlistNode>> plainKeys;
    // Reference lists of the connections file ("children", "sprites", ...).
    std::vector<std::pair<std::string, std::vector<Id>>> idLists;
    // Single references of the connections file ("reference", "objectA", "objectB").
    std::vector<std::pair<std::string, Id>> singleIds;

    // Sets (or replaces) an attribute value.
    Entry& set(const std::string& attribute, AttrValue value);
    Entry& plain(const std::string& key, host::PlistNode value);
    Entry& plain(const std::string& key, const std::string& text) { return plain(key, host::PlistNode::string(text)); }
    Entry& list(const std::string& key, std::vector<Id> ids);
    Entry& single(const std::string& key, Id id);

    const AttrValue* attribute(const std::string& name) const;
    const host::PlistNode* plainKey(const std::string& key) const;
    const std::vector<Id>* idList(const std::string& key) const;

    // "RZModelObjectAssetUnit 10023 "Bee"", for messages.
    std::string label() const;
};

// A picture drawn by code. Text in pictures is drawn with the display font.
class TextFont;
struct ArtContext {
    const TextFont* display = nullptr;
};
using DrawFunction = std::function<void(Canvas&, const ArtContext&)>;

struct SpriteArt {
    int width = 0;
    int height = 0;
    DrawFunction draw;
};

// A rectangle in fractions of a picture: x from the left, y from the top.
struct FractionBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    bool empty() const { return !(right > left) || !(bottom > top); }
};

// A picture outside the data models: launch images, the shell's images, effect textures.
struct ImageFile {
    std::string path; // relative to the output folder
    int width = 0;
    int height = 0;
    DrawFunction draw;
    // A launch picture's subject (its title and hero), as the landscape loading screen shows the
    // picture: it must show whole and clear of the loading screen's texts and bar on every screen
    // shape. Empty for other pictures.
    FractionBox subject;
};

struct FontRecipe {
    // quorvel-fontgen's pixel size and the outline added afterwards.
    int pixelSize = 40;
    int outline = 3;
    // Characters rendered (UTF-8); labels may only use these.
    std::string characters;
    Rgba top = hex(0xFFFFFF);
    Rgba bottom = hex(0xFFE9A0);
    Rgba outlineColor = hex(0x2A1B3D);
};

using SoundFunction = std::function<AudioClip()>;

// Entries keep their place in memory while more are added (descriptions hold references).
using EntryList = std::deque<Entry>;

struct Game {
    std::string title;
    EntryList entries;
    // Pictures of the RZModelSprite entries, by sprite id.
    std::map<Id, SpriteArt> sprites;
    std::map<Id, SoundFunction> sounds;
    std::map<Id, FontRecipe> fonts;
    std::vector<ImageFile> images;
    // The largest atlas sheet and the empty pixels kept around each sprite in it.
    int atlasMaxWidth = 2048;
    int atlasMaxHeight = 2048;
    int atlasPadding = 2;
    // Refuse a description that leaves a model class of the registry unused.
    bool requireEveryClass = false;

    Entry* find(Id id);
    const Entry* find(Id id) const;
};

} // namespace samplegen
