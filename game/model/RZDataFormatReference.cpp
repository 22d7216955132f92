/*
 * Builds the data-format reference as one Markdown text. It writes fixed sections on files, media,
 * essentials, screens, the log and unusual names, then an attribute-type table and one section per
 * model class. rzDataFormatReference gathers the registry's usable factory entries and sorts them
 * by name. It then calls each section writer in a fixed order, and each writer appends to the same
 * output string. The per-class tables come from models made through each entry's create(), read
 * for their attributes and data keys, then released. Defaults, limits and types are formatted by
 * the helpers here, and the prose of each row comes from the rzClassNote, rzAttributeNote,
 * rzDataKeyNote and rzEnumerationKeysNote lookups.
 */
#include "game/model/RZDataFormatReference.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/base/GEArray.h"
#include "game/model/RZDataFormatNotes.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelRegistry.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/interface/RZScreenRoles.h"

namespace {

// The loading screen takes its first loading step on its tenth frame, the frame numbered 9 as a
// scripted run counts them, and replaces itself with the main menu in the frame of its last step.
constexpr size_t kFirstLoadingFrame = 10;

// How the death line of a character reads (RZPObjectAssetCharacter writes it).
constexpr const char* kDeathLineExample =
    "[RZPObjectAssetCharacter] RZModelAssetCharacter 501 \"Hopper\" died at frame 412, at (1834, 12) in the level, "
    "run distance 72: it left the camera's object frame (objectFrameRect) by its bottom edge: a fall, which kills "
    "(objectFrameEdgeState_0 2)";

// Formats a float with %g, which keeps at most six significant digits and drops trailing zeros:
// 0.5 gives "0.5", 100 gives "100" and 12345678 gives "1.23457e+07". The 48-byte buffer is far
// longer than any %g output of a double.
std::string number(float value)
{
    char text[48];
    // The float is widened to double explicitly because snprintf's variadic arguments receive
    // floats as doubles.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Wraps a text in backticks so the Markdown shows it as code. Keys, action names and enumeration
// values across all the tables go through it.
std::string code(const std::string& text)
{
    return "`" + text + "`";
}

// Pairs a type's name for the tables with the description of its sub-dictionary keys. Both fields
// point at string literals, so the struct is returned by value without owning anything.
struct TypeInfo {
    const char* name;
    // The keys of the attribute's sub-dictionary and what they hold.
    const char* keys;
};

// Maps each attribute type to its table name and key description. The same result fills the type
// column of every class table and the rows of the Attribute types table, so a change here shows in
// both places.
TypeInfo typeInfo(RZPAttributeType type)
{
    switch (type) {
    case RZPAttributeTypeFloat:
        return {"Float", "`value` (number), `variableValue` (random variation, plus or minus), `animationCurve`"};
    case RZPAttributeTypePoint:
        return {"Point",
                "`value` (`{x,y}`), `variableValue` (`{x,y}`, random variation), `animationCurveX`, "
                "`animationCurveY`"};
    case RZPAttributeTypeSprite:
        return {"Sprite", "connections file: `value` = id of an RZModelSpriteContainer"};
    case RZPAttributeTypeAction:
        return {"Action", "none (set by the runtime)"};
    case RZPAttributeTypeString:
        return {"String", "`value` (text)"};
    case RZPAttributeTypeEnum:
        return {"Enum", "`selectedStringValue` (one of the keys)"};
    case RZPAttributeTypeShape:
        return {"Shape",
                "`shapeType` (1 polygon, 2 circle) and `points`: an array of `{x,y}` in points around the object's "
                "centre, y pointing down (a polygon: 3 to 8 corners; a circle: its centre, then a point on its rim)"};
    case RZPAttributeTypeAnimation:
        return {"Animation",
                "connections file: `value` = id of an RZModelAnimation (a sprite container is refused: an animation "
                "shows it through an RZModelObjectImage among its \"children\")"};
    case RZPAttributeTypePath:
        return {"Path", "none"};
    case RZPAttributeTypeAsset:
        return {"Asset", "connections file: `value` = id of an asset model (RZModelAsset...)"};
    case RZPAttributeTypeGroup:
        return {"Group", "none: a heading that groups the attributes after it"};
    case RZPAttributeTypeColor:
        return {"Color", "`r`, `g`, `b`, `a` (numbers from 0 to 255, alpha too: 255 is full; a missing one reads 0)"};
    case RZPAttributeTypeBoolean:
        return {"Boolean", "`value` (`1` or `0`)"};
    case RZPAttributeTypeSound:
        return {"Sound", "connections file: `value` = id of an RZModelSound"};
    case RZPAttributeTypeKey:
        return {"Key", "`value` (key code)"};
    }
    // Reached only for a value outside the fifteen enumerators handled above; the row then shows
    // "?" with an empty key description.
    return {"?", ""};
}

// Formats the value held by a model just made by its factory, trying one attribute class after
// another. The first cast that succeeds decides the form; an attribute of none of the listed
// classes shows "(none)".
std::string defaultOf(RZPAttribute* attribute)
{
    if (auto* f = ge::geDynamicCast<RZPAttributeFloat>(attribute))
        return number(f->defaultValue());
    if (auto* p = ge::geDynamicCast<RZPAttributePoint>(attribute))
        return "{" + number(p->defaultValue().x) + "," + number(p->defaultValue().y) + "}";
    if (auto* b = ge::geDynamicCast<RZPAttributeBoolean>(attribute))
        return b->defaultValue() ? "1" : "0";
    if (auto* s = ge::geDynamicCast<RZPAttributeString>(attribute))
        return s->valueText().empty() ? "(empty)" : "\"" + s->valueText() + "\"";
    if (auto* e = ge::geDynamicCast<RZPAttributeEnum>(attribute))
        return e->stringValueText().empty() ? "(none)" : code(e->stringValueText());
    if (auto* c = ge::geDynamicCast<RZPAttributeColor>(attribute)) {
        // The colour's current value is shown, which for the model describeClass has just created
        // is whatever creation sets. Each component goes through number(), so whole values print
        // without a decimal point.
        const ge::_geColor4F v = c->value();
        return "r " + number(v.r) + ", g " + number(v.g) + ", b " + number(v.b) + ", a " + number(v.a);
    }
    if (auto* k = ge::geDynamicCast<RZPAttributeKey>(attribute))
        return std::to_string(k->value());
    if (auto* shape = ge::geDynamicCast<RZPAttributeShape>(attribute))
        return "shape type " + std::to_string(static_cast<int>(shape->shapeType()));
    return "(none)";
}

// Fills the "limits or keys" column. An enumeration gets the keys it reads, unless a note says
// what to write instead; a float gets the range its bounds allow; every other attribute gets an
// empty cell.
std::string limitsOf(const std::string& className, RZPAttribute* attribute)
{
    if (auto* e = ge::geDynamicCast<RZPAttributeEnum>(attribute)) {
        // The offered keys and those the runtime reads besides (a label's loading percentage).
        std::string keys;
        // The keys are joined by ", ", each in backticks, as in `kA`, `kB`. No separator goes
        // before the first key because keys is still empty at that point.
        for (const std::string& key : e->readKeys())
            keys += (keys.empty() ? "" : ", ") + code(key);
        // Where the data may also name a model, the note says what to write, offered keys included.
        const std::string written = rzEnumerationKeysNote(className, attribute->nameText());
        // A non-empty note replaces the key list entirely, so the note must itself repeat any
        // offered keys it wants shown.
        return written.empty() ? keys : written;
    }
    auto* f = ge::geDynamicCast<RZPAttributeFloat>(attribute);
    if (!f)
        return "";
    // A bound equal to -FLT_MAX or FLT_MAX counts as absent. A float with minimum 0 and maximum
    // FLT_MAX gives "at least 0", one with 0 and 1 gives "0 to 1", and one unbounded both ways
    // leaves the cell empty.
    const bool low = f->minValue() > -FLT_MAX;
    const bool high = f->maxValue() < FLT_MAX;
    if (low && high)
        return number(f->minValue()) + " to " + number(f->maxValue());
    if (low)
        return "at least " + number(f->minValue());
    if (high)
        return "at most " + number(f->maxValue());
    return "";
}

// What the runtime does with the attribute: its own line, else the line of its type.
std::string noteOf(const std::string& className, RZPAttribute* attribute)
{
    // A group attribute is a heading, so it gets fixed text instead of a lookup. Any other
    // attribute is looked up by its own name under the class, and an empty lookup result leaves
    // the cell empty.
    if (attribute->type() == RZPAttributeTypeGroup)
        return "a heading: holds no value";
    return rzAttributeNote(className, attribute->nameText());
}

// The bytes of a text as hexadecimal pairs ("D1 81").
std::string hexBytes(const std::string& text)
{
    // An empty text yields an empty string, since the loop never runs.
    std::string out;
    for (unsigned char c : text) {
        char pair[4];
        // Each byte becomes two upper-case hex digits. The byte is an unsigned char, so it never
        // exceeds FF, and pair has room for the two digits plus the terminator.
        std::snprintf(pair, sizeof pair, "%02X", c);
        out += (out.empty() ? "" : " ") + std::string(pair);
    }
    return out;
}

// The text as it may be typed into an XML file: each letter outside ASCII as a character reference.
std::string xmlTyped(const std::string& text)
{
    // ASCII bytes are copied as they stand; each multi-byte sequence is replaced by one
    // hexadecimal character reference.
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += text[i];
            continue;
        }
        // A UTF-8 sequence of two to four bytes: its code point.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // The lead byte keeps only its low 0xFF >> (length + 1) bits. For the bytes D1 81 the
        // length is 2, so the mask is 0x1F and 0xD1 & 0x1F = 0x11. The loop then gives 0x11 << 6 |
        // (0x81 & 0x3F) = 0x441, written "&#x441;".
        unsigned int point = c & (0xFF >> (length + 1));
        // The inner loop moves i past the continuation bytes, so the outer i++ lands on the next
        // character. The i + 1 < text.size() test stops it at the end of a text whose last
        // sequence is cut short.
        for (int k = 1; k < length && i + 1 < text.size(); k++)
            point = (point << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
        // A four-byte sequence yields at most 21 bits, that is six hex digits. With "&#x", ";" and
        // the terminator that fits well within 16 bytes.
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#x%X;", point);
        out += reference;
    }
    return out;
}

// True when every byte is below 0x80. An empty text counts as ASCII, so it never gets a row among
// the unusual names.
bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names that look misspelt but are read exactly so: a correctly spelt name is a key the class does
// not read. Each is said with the class that has it.
struct OddName {
    // The name exactly as the class reads it, misspelling included; it is shown in backticks so it
    // can be copied.
    const char* name;
    // The class in which the name is read, printed as plain text beside it.
    const char* className;
    // What a writer would probably type instead, filling the table's "not" column; one entry also
    // carries a short explanation in parentheses.
    const char* looksLike;
};
// Each row becomes one line of the second table in describeUnusualNames, in this order. The list
// is fixed text and is not compared with the models' declarations.
const OddName kOddNames[] = {
    {"Activation Polcicy", "RZModelAssetPowerup", "Activation Policy"},
    {"Show reward", "RZModelAssetPowerup", "Show Reward"},
    {"Gameplay properties", "RZModelAssetPowerup", "Gameplay Properties"},
    {"Syncronize Animation", "RZModelComponentIsoJump", "Synchronize Animation"},
    {"Ad Interstitials Freq.", "RZModelScreen", "Ad Interstitial Freq."},
    {"WakeUp Sound", "RZModelAssetObstacle", "Wakeup Sound"},
    {"Wakeup Distance", "RZModelObjectAssetUnit", "WakeUp Distance"},
    {"kBlendMulitply", "RZModelAssetPowerup", "kBlendMultiply"},
    {"kSinglrPlayAnimation", "RZModelAssetPowerup", "kSinglePlayAnimation"},
    {"kTimeBasedWakeup", "RZModelObjectAssetUnit", "kDistanceBasedWakeup (it wakes by distance)"},
};

// Appends the fixed section on data file naming, reading order, entry layout, value text forms,
// units and coordinates, with XML examples. It takes no input from the registry, so its text
// changes only when edited here.
void describeFiles(std::string& out)
{
    out += "## Files of a game\n\n"
           "A game is a folder holding a folder `data/`. The data files are XML property lists named "
           "`<class>.<n>.attributes.xml` and `<class>.<n>.connections.xml`, n = 0, 1, 2, ... without gaps (the "
           "first missing number ends the class); `<class>.<n>.xml` may stand in for both. Classes are read in the "
           "byte order of their names, every attributes file first (each entry makes a model), then every "
           "connections file (each entry resolves its model's references by id). An entry makes a model of the "
           "class its `className` names, whichever file holds it: write each entry in the files of its own class "
           "(a screen's buttons in `RZModelObjectButton.0.attributes.xml`, not in the screen's file), all of them "
           "in `<class>.0` or spread over `<class>.1`, `<class>.2`, ... Before the loading screen, "
           "start-up reads five files by these exact names: `RZModelGeneralSettings.0.attributes.xml`, "
           "`RZModelFont.0.attributes.xml`, `RZModelScreen.0.attributes.xml`, `RZModelObjectLabel.0.attributes.xml` "
           "and `RZModelScreen.0.connections.xml`: write those classes in the two-file form, above all the general "
           "settings, whose orientation and screen adjustment shape the window.\n\n"
           "Each file holds under `ROOT` an array of entries, one per model. An attributes entry holds `className` "
           "(a class below) and `id` (a whole number, unique among all the models of the game), one "
           "sub-dictionary per attribute under the attribute's name, and the class's other keys. A connections "
           "entry holds `id` and the references: `{\"value\": id}` under a reference attribute's name (Sprite, "
           "Animation, Asset, Sound), and the id lists and single ids of the class. Every value is text: numbers in "
           "the C locale (`0.5`), points and sizes `{x,y}`, rectangles `{{x,y},{w,h}}`, booleans `1` and `0`; "
           "`<integer>`, `<real>`, `<true/>` and `<false/>` read as the same text (`<true/>` as `1`), so "
           "`<string>` is never wrong. A list of ids (`children`, `sprites`, `components`, `childLinkers`) is an "
           "array of texts, `<array><string>951</string><string>952</string></array>`; a single id (`objectA`, "
           "`reference`) is a text, `<string>10001</string>`. An attribute whose sub-dictionary is missing keeps "
           "its default; a key missing from a present sub-dictionary reads as 0, false or the empty text. A key "
           "that the class does not read is ignored and logged once, naming the model.\n\n"
           "A whole file, `data/RZModelSprite.0.attributes.xml`, of two pictures (the frames `RZModelSprite_ID1001` "
           "and `RZModelSprite_ID1002` of an atlas sheet, see Media files):\n\n"
           "```xml\n"
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "\t<key>ROOT</key>\n"
           "\t<array>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>className</key><string>RZModelSprite</string>\n"
           "\t\t\t<key>id</key><string>1001</string>\n"
           "\t\t\t<key>sourceSize</key><string>{64,64}</string>\n"
           "\t\t</dict>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>className</key><string>RZModelSprite</string>\n"
           "\t\t\t<key>id</key><string>1002</string>\n"
           "\t\t\t<key>sourceSize</key><string>{256,64}</string>\n"
           "\t\t</dict>\n"
           "\t</array>\n"
           "</dict>\n"
           "</plist>\n"
           "```\n\n"
           "An attributes entry and its connections entry: a unit whose 64 x 64 picture stands on ground whose top "
           "is 64 points up, 128 points into its level section (a Position is the centre of the picture):\n\n"
           "```xml\n"
           "<dict>\n"
           "\t<key>className</key><string>RZModelObjectAssetUnit</string>\n"
           "\t<key>id</key><string>10001</string>\n"
           "\t<key>Position</key><dict><key>value</key><string>{128,96}</string></dict>\n"
           "\t<key>zDepth</key><string>5</string>\n"
           "</dict>\n"
           "```\n\n"
           "```xml\n"
           "<dict>\n"
           "\t<key>id</key><string>10001</string>\n"
           "\t<key>Asset</key><dict><key>value</key><string>330</string></dict>\n"
           "</dict>\n"
           "```\n\n"
           "Lengths are points. Screens are laid out in 1136 x 640 points with y up (640 x 1136 in portrait), "
           "whatever the window's size (see Where an element lands in the view); a level section places its objects "
           "in points from its start, y up from the bottom of the layout (the first section starts at the layout's "
           "left edge, which a view narrower than 1136 points cuts off); the physics counts 20 points a metre. A "
           "\"Position\" is where the centre of the object's picture stands. A picture is drawn at the size of its "
           "frame on the atlas sheet: one pixel of the sheet is one point (then the object's \"Scale\"). Collision "
           "shapes alone have y pointing down.\n\n"
           "At start the program prints the data files it found, class by class: the number of files and the "
           "entries of all of them together (an attributes file and a connections file of 3 models count 6).\n\n";
}

// Appends the fixed section on media paths keyed by model id, the atlas property-list formats and
// bitmap fonts. The file patterns are literal text here, not derived from the loading code.
void describeMedia(std::string& out)
{
    out += "## Media files\n\n"
           "The pictures, fonts and sounds are files named after the id of their model, below `data/`:\n\n"
           "| what | file | model |\n|---|---|---|\n"
           "| atlas sheet | `atlases/atlas_ID<n>.plist` and `atlases/atlas_ID<n>.png` | RZModelAtlas n |\n"
           "| picture of its own | `images/RZModelSprite_ID<n>.png` | RZModelSprite n, the first sprite of a "
           "container that the general settings' \"Icon\" or a trail's or flag's \"Texture\" names |\n"
           "| font | `fonts/RZModelFont_ID<n>.fnt` and the page picture it names, beside it | RZModelFont n |\n"
           "| sound | `sounds/RZModelSound_ID<n>.mp3` (MP3; WAV, OGG or FLAC data under this name plays too) | "
           "RZModelSound n |\n"
           "| light, trail and flag textures | `fx/lightMap.png`, `fx/trailMap.png`, `fx/flagMap.png` | every light; "
           "trails and flags without a \"Texture\" |\n\n"
           "Launch pictures `Default-568h@2x.png`, `Default@2x.png` (and the `~ipad` forms), portrait pictures in "
           "the game's folder beside `data/`, are shown by the loading screen when present; a missing one only "
           "logs a line.\n\n"
           "Every picture that the game shows comes from an atlas sheet, except the few files of their own above. "
           "An atlas sheet is a PNG picture and a property list of its frames. The frame of RZModelSprite n is "
           "named `RZModelSprite_ID<n>`, and RZModelAtlas's connections entry lists n under \"sprites\". The "
           "property list holds `frames`, a dictionary of frames by name, and `metadata` with `format` (an "
           "integer, 0 to 3) and `textureFileName` (`atlas_ID<n>.png`: the game's world draws from that file "
           "whatever the sheet says). Format 1 or 2: each frame holds `frame` (`{{x,y},{w,h}}`, in pixels from the "
           "picture's top left corner), `offset` (`{0,0}`), `sourceSize` (`{w,h}`, the frame's own size: the picture "
           "is drawn that many points wide and high) and, in format 2, `rotated` "
           "(`<false/>`); format 0: `x`, `y`, `width`, `height`, `offsetX`, `offsetY`, `originalWidth`, "
           "`originalHeight`. Leave a few pixels between frames and repeat each picture's border pixels into them, "
           "so that tiles meet without seams.\n\n"
           "```xml\n"
           "<dict>\n"
           "\t<key>frames</key>\n"
           "\t<dict>\n"
           "\t\t<key>RZModelSprite_ID1001</key>\n"
           "\t\t<dict>\n"
           "\t\t\t<key>frame</key><string>{{4,4},{64,64}}</string>\n"
           "\t\t\t<key>offset</key><string>{0,0}</string>\n"
           "\t\t\t<key>sourceSize</key><string>{64,64}</string>\n"
           "\t\t</dict>\n"
           "\t</dict>\n"
           "\t<key>metadata</key>\n"
           "\t<dict>\n"
           "\t\t<key>format</key><integer>1</integer>\n"
           "\t\t<key>textureFileName</key><string>atlas_ID20.png</string>\n"
           "\t</dict>\n"
           "</dict>\n"
           "```\n\n"
           "A font is a bitmap font in the text form of `.fnt` files: a line `common lineHeight=.. base=.. "
           "scaleW=.. scaleH=.. pages=1`, a line `page id=0 file=\"NAME.png\"` naming its picture (beside the "
           "`.fnt` file), and a line `char id=.. x=.. y=.. width=.. height=.. xoffset=.. yoffset=.. xadvance=.. "
           "page=0` per character, optionally `kerning first=.. second=.. amount=..` lines. `quorvel-fontgen "
           "--font FILE.ttf --size 40 --out data/fonts/RZModelFont_ID10` makes one from a TrueType font. Every label "
           "is drawn with the first font model; a label shows only the characters its font holds.\n\n";
}

// Appends the numbered checklist of what a game needs, a collision-shape example and the chain of
// references from a placed object to its picture. The XML example is indented three spaces so that
// Markdown keeps it inside list item 5.
void describeEssentials(std::string& out)
{
    out += "## What a playable game needs\n\n"
           "1. General settings (RZModelGeneralSettings) in `RZModelGeneralSettings.0.attributes.xml` with "
           "`orientation` (`RZPScreenOrientationLandscape` for a wide game; without it the game is played "
           "upright), `objectFrameRect` (without it no run can start) and its four `objectFrameEdgeState_<n>` "
           "(bottom 2 makes a fall deadly), and a game speed: `gameSpeedMin`, `gameSpeedMax` and "
           "`gameSpeedIncrease`, in points the view scrolls per frame at 60 frames a second (3 scrolls 180 points a "
           "second; each run starts at the minimum and adds the increase every frame up to the maximum; a speed "
           "that never rises above 0 leaves every run standing at 0 m). A runner sets \"Forced Movement\" 1, "
           "\"Fixed Rotation\" 1, a \"Move Speed\", a \"Jump\", a \"Gravity\" and \"Character Friction\" `{1,1}`; "
           "\"Score Multiplier\" 0.05 makes the run's distance count metres (the default 1 counts points).\n"
           "2. Screens (RZModelScreen) named `RZPScreenGameField`, `RZPScreenPause` and `RZPScreenGameOver`, with a "
           "jump button and a pause button on the game field, a restart button on the game-over screen; usually "
           "`RZPScreenMainMenu` with a start button, and `RZPScreenStart` for the loading screen (see Screens). The pause "
           "and game-over screens are drawn over the stopped run with no backdrop of their own: give them a panel "
           "picture. The main menu shows a world behind its elements (the background layers and a level section, "
           "one marked `muted` 1 so that runs never add it) only when its \"Background Scene\" names the section; "
           "with the default `kNoBackground` its elements stand on black.\n"
           "3. A font (RZModelFont) when any screen has a label.\n"
           "4. Level sections (RZModelLevelSection). The first in data order starts every run and holds the "
           "placed character (RZModelObjectAssetCharacter) and the ground under it; mark it `initSection` 1. At "
           "least one other section must be pickable at every distance, so that the level never runs out: "
           "\"Start Distance\" 0 and \"End Distance\" -1 (it may follow itself), or `solo` 1. Every section needs "
           "a \"Width\".\n"
           "5. A character (RZModelAssetCharacter) with a \"Default Animation\" and a \"Collision Shape\" with `points` "
           "around its picture: without `points` a character's body is a 100 x 100-point box, whatever its picture "
           "(a 64-point character then stands 18 points above the ground). Ground units (RZModelObjectAssetUnit) "
           "whose obstacle asset (RZModelAssetObstacle) has an \"Idle Animation\" (without `points` a unit's body "
           "fits its idle animation's pictures). A unit kills a character that touches it when its \"Destroy "
           "Type\" is `kDestroyCollision`. A 64 x 64 box, in the asset's attributes entry (a circle: `shapeType` 2 "
           "and two points, its centre and a point on its rim):\n\n"
           "   ```xml\n"
           "   <key>Collision Shape</key>\n"
           "   <dict>\n"
           "   \t<key>shapeType</key><string>1</string>\n"
           "   \t<key>points</key>\n"
           "   \t<array><string>{-32,-32}</string><string>{32,-32}</string><string>{32,32}</string><string>{-32,32}</string></array>\n"
           "   </dict>\n"
           "   ```\n\n"
           "6. The pictures: an atlas (RZModelAtlas) with its sheet, the sprites, their containers.\n\n"
           "### The chain from an object to its picture\n\n"
           "Assets show pictures through animations, screens through sprite containers:\n\n"
           "- a placed character: RZModelObjectAssetCharacter --\"Asset\"--> RZModelAssetCharacter --\"Default "
           "Animation\"--> RZModelAnimation --\"children\"--> RZModelObjectImage --\"Image\"--> "
           "RZModelSpriteContainer --\"sprites\"--> RZModelSprite n, drawn from the frame `RZModelSprite_ID<n>` "
           "of the sheet of the RZModelAtlas that lists n under \"sprites\";\n"
           "- a placed unit: RZModelObjectAssetUnit --\"Asset\"--> RZModelAssetObstacle --\"Idle Animation\"--> "
           "RZModelAnimation, then as above; a power-up likewise through RZModelAssetPowerup's \"Idle Animation\";\n"
           "- a screen element: RZModelScreen --\"children\"--> RZModelObjectButton (or RZModelObjectImage) "
           "--\"Image\"--> RZModelSpriteContainer --\"sprites\"--> RZModelSprite.\n\n"
           "An animation's RZModelObjectImage children stand at their \"Position\" from the asset's centre. What an "
           "asset shows is as large as its pictures' frames on the sheet (one pixel a point, times the images' "
           "\"Scale\").\n\n";
}

// Appends the screens section. It lists the actions every screen binds, a table of screen roles, a
// table of action meanings, then fixed text on input, layout mapping and the loading screen. The
// class count and the first loading frame are spliced into that last part.
void describeScreens(std::string& out, size_t classCount, size_t firstLoadingFrame)
{
    out += "## Screens\n\nThe runtime finds each screen by its \"Name\" (write the same text under `key`). A "
           "button acts only when the screen holding it binds its \"Action\"; every screen binds ";
    std::string every;
    // The actions common to every screen are written first, as one comma-joined sentence ending
    // the opening paragraph.
    for (const char* action : rzEveryScreenActions())
        every += (every.empty() ? "" : ", ") + code(action);
    out += every + ".\n\n| screen \"Name\" | what it is | button actions it binds |\n|---|---|---|\n";
    // Each role becomes one row: its name, what it shows, and its own actions joined by commas. A
    // role whose own list is empty shows "(only those of every screen)".
    for (const RZScreenRole& role : rzScreenRoles()) {
        std::string actions;
        for (const char* action : role.actions)
            actions += (actions.empty() ? "" : ", ") + code(action);
        out += "| " + code(role.name) + " | " + role.shows + " | " + (actions.empty() ? "(only those of every screen)" : actions) +
               " |\n";
    }
    out += "\n| action key | what the button does |\n|---|---|\n";
    // said records each action that already has a row. An action named by several roles, or by
    // every screen and also by a role, gets a single meaning row, because insert().second is true
    // only the first time.
    std::set<std::string> said;
    const auto sayAction = [&](const std::string& action) {
        if (said.insert(action).second)
            out += "| " + code(action) + " | " + rzButtonActionMeaning(action) + " |\n";
    };
    // Every-screen actions are said first, then each role's in role order, which fixes the row
    // order of the meaning table.
    for (const char* action : rzEveryScreenActions())
        sayAction(action);
    for (const RZScreenRole& role : rzScreenRoles())
        for (const char* action : role.actions)
            sayAction(action);
    // The tap-ready frame is kFirstLoadingFrame plus two steps per class (one in each pass) plus
    // the two steps that end the passes, before the per-file steps. With 30 classes that is 10 +
    // 60 + 2 = 72, and the 28-file example adds 28 to give 100.
    out += "\nThe control buttons of the game field (jump, shoot, move, rotate, motors, action) act while they are "
           "held; the others act when a tap ends on them. A tap that ends on no button does nothing and logs "
           "nothing. A `--tap` holds the view for one frame: a control button it hits acts for that one frame "
           "(the lowest jump, see \"Jump\"); a scripted run cannot hold a button longer, and taps on following "
           "frames are separate presses (each a new jump, as far as \"Jump Counter\" allows).\n\n"
           "### Where an element lands in the view\n\n"
           "The view (960 x 640 pixels unless `--size` says otherwise) shows the part of the 1136 x 640 layout that "
           "the resolution policy of the general settings' `screenAdjustment` leaves visible. At 960 x 640, under "
           "`screenAdjustment` 0 (cover) and 1 (fixed height) alike, a point is a pixel and the visible part is x 88 "
           "to 1048 (88 points are cut off at the left and at the right) and y 0 to 640: the layout point (x, y) "
           "shows at the view pixel (x - 88, 640 - y), counted from the top left, and a tap at the pixel (X, Y) "
           "(`--tap X,Y@N`) touches the layout point (X + 88, 640 - Y). On a view wider than 1136:640, fixed height "
           "shows the whole layout, centred, and more beside it (at 1386 x 640 the point (x, y) shows at the pixel "
           "(x + 125, 640 - y)), while cover fills the width and cuts off the top and the bottom. An element whose "
           "\"Stick To Edge\" is on keeps, on each axis, its distance to the nearer edge of the visible part instead "
           "of to the layout's: beyond 70 % of the layout (x above 795.2, y above 448) it moves as the far edge "
           "moves, within 30 % (x below 340.8, y below 192) as the near edge moves, in between it stays. At 960 x "
           "640 an x above 795.2 is drawn at x - 88 (the pixel x - 176) and an x below 340.8 at x + 88 (the pixel "
           "x); at 1386 x 640 under fixed height at x + 125 (the pixel x + 250) and at x - 125 (the pixel x); y "
           "stays. \"Stick To Edge\" is on by default for buttons and pictures and off for labels, so a button and "
           "a label written at the same \"Position\" land apart:\n\n"
           "| element | Position | Stick To Edge | 960 x 640: drawn at | 960 x 640: view pixel | 1386 x 640, fixed "
           "height: drawn at | 1386 x 640, fixed height: view pixel |\n|---|---|---|---|---|---|---|\n"
           "| RZModelObjectButton | {960,110} | 1 | {872,110} | 784,530 | {1085,110} | 1210,530 |\n"
           "| RZModelObjectLabel | {960,110} | 0 | {960,110} | 872,530 | {960,110} | 1085,530 |\n"
           "| RZModelObjectButton | {990,570} | 1 | {902,570} | 814,70 | {1115,570} | 1240,70 |\n"
           "| RZModelObjectButton | {568,320} | 1 | {568,320} | 480,320 | {568,320} | 693,320 |\n"
           "| RZModelObjectButton | {100,110} | 1 | {188,110} | 100,530 | {-25,110} | 100,530 |\n\n"
           "On a 1136 x 640 view nothing is cut off: every point (x, y) shows at the pixel (x, 640 - y).\n\n"
           "### The loading screen\n\n"
           "The loading screen (`RZPScreenStart`) shows the launch picture when there is one, its own elements, and "
           "a thin grey bar, 400 x 4 points near the bottom, that fills as the data loads; a label of \"Action\" "
           "`kLoadingCounter` shows the same progress as a whole percentage followed by `%` (its \"Suffix\" is not "
           "used). From its tenth frame on, the data is read a step a frame: a step for each class of the model "
           "registry (" +
           std::to_string(classCount) +
           " classes) in each of the two passes (the attributes files, then the connections files), one for each "
           "data file (one for each 256 entries of a larger file) and one that ends each pass. The main menu takes "
           "taps from frame " +
           std::to_string(firstLoadingFrame + 2 * classCount + 2) +
           " plus the number of those steps for the data files (the start-up table's first number, for files of "
           "up to 256 entries): from frame " +
           std::to_string(firstLoadingFrame + 2 * classCount + 2 + 28) +
           " for a game of 28 files, about two seconds (the log's line \"loading screens\" says it is being built). "
           "Taps before that reach only the loading screen's own buttons.\n\n";
}

// Appends the table of log lines a game maker meets and the table of lines that are harmless. The
// death line is spliced in from kDeathLineExample rather than written inline.
void describeLog(std::string& out)
{
    out += "## The log of a run\n\n"
           "The program writes the runtime's lines to the standard output (each begins `[Quorvel] - `) and the "
           "platform's to the standard error. The lines that tell a game maker most:\n\n"
           "| line | what it says |\n|---|---|\n"
           "| `quorvel: 28 data files in 16 classes` and the table after it | the data files found, by class (see "
           "Files of a game) |\n"
           "| `RZModelAssetCharacter 501 \"Hopper\": the key \"Default Animaton\" is not one the class reads: "
           "ignored; write \"Default Animation\" in data/...` | a key of an entry that its class does not read "
           "(a misspelt attribute name or plain key), with the nearest key the class reads, or, when none is near, "
           "the file to take it out of |\n"
           "| `... \"Ground 1\": the key \"selectedStringVaule\" in \"Destroy Type\" is not one an Enum attribute "
           "reads: ignored; write \"selectedStringValue\" in data/...` | a key inside an attribute's dictionary that "
           "the attribute does not read from that file, with what to write instead (the nearest key, or the file "
           "that reads it) |\n"
           "| `... \"Ground 1\": \"Destroy Type\" selects \"kDestroyOnCollision\", which is not one of its keys: "
           "read as \"kDestroyNo\"; write one of \"kDestroyCollision\" (the nearest), ...` | an enumeration value "
           "that is not one of the attribute's keys: what the runtime reads it as, and the keys it may take |\n"
           "| `the entry RZModelObjectButon 6005 \"Continue\" of data/RZModelObjectButton.0.attributes.xml is "
           "skipped: \"RZModelObjectButon\" is no class name of the game; write one of \"RZModelObjectButton\" (the "
           "nearest), ...` | an entry whose `className` names no class (or that `has no \"className\"`): it builds "
           "nothing; the class names near it (or every one) |\n"
           "| `id 6004 is used twice, by RZModelObjectButton 6004 \"Play\" in data/... and by ...: the game keeps "
           "the later, ...` | two entries with one `id`: the later takes the id, and with it its connections entry "
           "and every reference to it; the earlier is reached by none |\n"
           "| `RZModelGeneralSettings 1: \"Score Multiplier\" \"value\" \"0,05\" has text after its number: read as "
           "0; write \"0.05\" in data/...` | a number with text after it (a decimal comma, a unit), or a text that "
           "`is no number`: the number is read up to the first character that cannot continue it, and no number "
           "reads 0 |\n"
           "| `RZModelObjectAssetLight 17016 \"Untitled\": \"Color\" \"r\" 300 is outside 0 to 255, ...` | a "
           "colour component outside 0 to 255: read as written, it counts as 255 (or 0) |\n"
           "| `[RZModelSound] RZModelSound 110 \"Jump\": its sound file data/sounds/RZModelSound_ID110.mp3 is "
           "missing: it plays nothing; ...` | a sound model without its file (see Media files) |\n"
           "| `data/RZModelSprite.1.attributes.xml is not read: the files of a class are read from number 0 up to "
           "the first missing number, ...` | a data file numbered past a missing one: none of its entries exists |\n"
           "| `End loading XML`, then `loading screens` | the data is loaded; the main menu (or the game field) is "
           "being built |\n"
           "| `[RZModelScreen] RZModelObjectButton 6001 \"Play\" on RZPScreenMainMenu: its \"Action\" "
           "\"kPauseButton\" is not one RZPScreenMainMenu binds: a tap on it does nothing; ...` | said once the "
           "screens are loaded: a button whose action its screen does not bind, with the actions it binds (see "
           "Screens); a game field without its game-over or pause screen |\n"
           "| `add level section: 602` | a run (or a menu's world) added the level section of that id |\n"
           "| `" + std::string(kDeathLineExample) +
           "` | a character died: the frame (counted as `--tap` counts them), where in the level, the run's "
           "distance in whole metres as the game over counts it, and why: the deadly edge of the camera's object "
           "frame it left, the unit that destroyed it, or what took it out of the level (a power-up, a "
           "gatekeeper, a teleport with nowhere to send it, the camera's deletion area); one line for every "
           "death |\n"
           "| `[RZPScreenGameOver] banner: ...` | the game-over screen opened, one second after the last death |\n\n"
           "Lines that come in every run and are harmless:\n\n"
           "| line | why |\n|---|---|\n"
           "| `engine: cannot load image Default@2x.png` (or another launch picture) | the game has no launch "
           "picture, which is optional (see Media files) |\n"
           "| `[Interstitiel] no cross-promotion server is set (QUORVEL_PROMO_SERVER): no promotion is asked for` | "
           "no promotion server is named (see the README) |\n"
           "| `[RZAdHeyzap] no publisher id under \"Apple iOS App Store\" / \"heyZap\": the mediation client is not "
           "started` | the general settings name no ad account: a game without ads |\n"
           "| `[RZAdController] show banner for kNoAds` (and `interstitial`) | the screen's \"Ad Banner\" and \"Ad "
           "Interstitial\" say none |\n"
           "| `sorting by depth`, `[ mem ] used ...`, `loadInventoryMap`, `invenotory count: 0`, `flash: 0.000000`, "
           "`shake: 0.000000` | bookkeeping |\n"
           "| `[RZPAppDelegate] send game to pause`, at the end | the program's end sends the game to the background, "
           "which saves the progress, as closing the window does: no pause was asked for |\n\n";
}

// Lists every attribute name containing a byte at or above 0x80 across the given classes, with its
// bytes and its XML character-reference form. It then adds a fixed note on the Cyrillic letter and
// the kOddNames table.
void describeUnusualNames(std::string& out, const std::vector<RZModelFactoryEntry>& classes)
{
    out += "## Names with unusual letters\n\nNames are matched byte for byte. These are read exactly as "
           "written here; copy them.\n\n| name | class | bytes (UTF-8) | in an XML file |\n|---|---|---|---|\n";
    std::set<std::string> said;
    for (const RZModelFactoryEntry& entry : classes) {
        // A model is made only to read its declared attributes, and it is released once its
        // attributes are scanned. A model without an attributes array contributes nothing, since
        // the loop condition checks the pointer.
        RZModel* model = entry.create();
        ge::GEArray* attributes = model->attributes();
        for (unsigned int i = 0; attributes && i < attributes->count(); i++) {
            const std::string name = static_cast<RZPAttribute*>(attributes->objectAtIndex(i))->nameText();
            // said.insert runs only for non-ASCII names because && short-circuits, and it returns
            // false for a name already listed. A name shared by several classes therefore appears
            // once, under the first class in the order the caller sorted.
            if (!isAscii(name) && said.insert(name).second)
                out += "| " + code(name) + " | " + entry.name + " | " + hexBytes(name) + " | " + code(xmlTyped(name)) +
                       " |\n";
        }
        model->release();
    }
    // The literal is split after \x81 because a hex escape would otherwise take the following e as
    // one more hex digit.
    out += "\nThe letter before the last e of \"Appearance Chan\xd1\x81" "e\" is the Cyrillic small es "
           "(U+0441), not a Latin c: written with a Latin c the key is not read and the chance stays 100.\n\n"
           "| name as read | class | not |\n|---|---|---|\n";
    // The rows are copied from kOddNames as they stand, one per element.
    for (const OddName& odd : kOddNames)
        out += "| " + code(odd.name) + " | " + odd.className + " | " + odd.looksLike + " |\n";
    out += "\n";
}

// Writes one class's section: a heading, an optional note, a line when the factory makes a model
// of another class, then a table of its plain data keys and a table of its attributes. The model
// is made only for reading these and is released at the end.
void describeClass(std::string& out, const RZModelFactoryEntry& entry)
{
    RZModel* model = entry.create();
    out += "\n## " + std::string(entry.name) + "\n\n";
    const std::string note = rzClassNote(entry.name);
    if (!note.empty())
        out += note + "\n\n";
    // The factory may build a model whose own class name differs from the registry name; the
    // section then says which class the attributes below belong to.
    if (model->classNameText() != entry.name)
        out += "Made as a model of the class " + model->classNameText() + ".\n\n";
    std::vector<const char*> keys;
    // appendDataKeys fills keys with the entry's keys that are not attributes. Each row's text
    // comes from rzDataKeyNote and is empty when there is no note.
    model->appendDataKeys(keys);
    out += "| key of the entry | what it is |\n|---|---|\n";
    for (const char* key : keys)
        out += "| " + code(key) + " | " + rzDataKeyNote(entry.name, key) + " |\n";
    out += "\n| attribute | type | default | limits or keys | what the runtime does with it |\n|---|---|---|---|---|\n";
    ge::GEArray* attributes = model->attributes();
    // Attributes are listed in the model's declared order, group headings included. Each row
    // combines typeInfo, defaultOf, limitsOf and noteOf; a null attributes array leaves only the
    // table header.
    for (unsigned int i = 0; attributes && i < attributes->count(); i++) {
        auto* attribute = static_cast<RZPAttribute*>(attributes->objectAtIndex(i));
        out += "| " + attribute->nameText() + " | " + typeInfo(attribute->type()).name + " | " + defaultOf(attribute) +
               " | " + limitsOf(entry.name, attribute) + " | " + noteOf(entry.name, attribute) + " |\n";
    }
    model->release();
}

} // namespace

// Builds the whole reference text in section order. It keeps no state between calls: each call
// makes and releases its own models.
std::string rzDataFormatReference()
{
    // Only factory entries with both a name and a create function are kept, so later code calls
    // create() and reads name without checks. The count passed to describeScreens is the count of
    // these kept entries.
    std::vector<RZModelFactoryEntry> classes;
    for (const RZModelFactoryEntry& entry : rzModelFactoryTable())
        if (entry.name && entry.create)
            classes.push_back(entry);
    // std::string comparison orders names by their bytes, so "RZModelScreen" sorts before
    // "RZModelSprite" because 'c' < 'p'. The class sections and the class chosen for each unusual
    // name follow this order.
    std::sort(classes.begin(), classes.end(),
              [](const RZModelFactoryEntry& a, const RZModelFactoryEntry& b) { return std::string(a.name) < b.name; });

    // The opening paragraph names the sections in the same order the calls below append them.
    std::string out = "# Data format reference\n\n"
                      "Written at build time from the model declarations: the files of a game, its media, what a "
                      "playable game needs, the screens and their buttons, then every class of the data model with "
                      "the keys of its entries and its attributes (type, default, limits or keys, and what the "
                      "runtime does with each).\n\n";
    describeFiles(out);
    describeMedia(out);
    describeEssentials(out);
    describeScreens(out, classes.size(), kFirstLoadingFrame);
    describeLog(out);
    describeUnusualNames(out, classes);
    out += "## Attribute types\n\n| type | keys of its sub-dictionary |\n|---|---|\n";
    // The list names the same fifteen types the switch in typeInfo handles, in its own order
    // rather than the enumeration's. A new type needs adding both here and in typeInfo before it
    // gets a row.
    for (RZPAttributeType type :
         {RZPAttributeTypeFloat, RZPAttributeTypePoint, RZPAttributeTypeString, RZPAttributeTypeEnum,
          RZPAttributeTypeBoolean, RZPAttributeTypeColor, RZPAttributeTypeKey, RZPAttributeTypeShape,
          RZPAttributeTypeSprite, RZPAttributeTypeAnimation, RZPAttributeTypeAsset, RZPAttributeTypeSound,
          RZPAttributeTypeGroup, RZPAttributeTypeAction, RZPAttributeTypePath}) {
        const TypeInfo info = typeInfo(type);
        out += std::string("| ") + info.name + " | " + info.keys + " |\n";
    }
    // This paragraph covers the sub-dictionary keys that any type may hold, on top of the per-type
    // keys in the table above.
    out += "\nEvery sub-dictionary may also hold `visible` (`0` hides the attribute and reads its value as 0). A "
           "variation (`variableValue`) adds a random amount between minus and plus it, drawn once when the object "
           "is made; a curve (`animationCurve`: `points`, pairs of `{time,value}` and `{in,out}` handles) adds its "
           "value at the model's time. Any other key of a sub-dictionary (a misspelt one, or a reference's `value` "
           "in the attributes file) is not read, and the log names it with what to write instead; so does an Enum "
           "whose `selectedStringValue` is not one of the attribute's keys, with what the runtime reads it as.\n";
    // The class sections come last, one per kept entry, in the sorted order.
    for (const RZModelFactoryEntry& entry : classes)
        describeClass(out, entry);
    return out;
}
