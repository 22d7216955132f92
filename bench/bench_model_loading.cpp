// Costs of the data model: the loading queue on synthetic data folders of a realistic size, and
// the per-frame reads of attribute values.
//  - Settings-shaped folders: one settings entry, hundreds of level-section-like entries and
//    thousands of placed-object-like entries over many files.
//  - A game-shaped folder: about 5,000 models over all 38 registry names (sprites, containers,
//    animations and their images, units, level sections with children and linkers, interface
//    elements...) with their references, in files of up to 1 MB; the same bytes are also parsed
//    by libplist alone, so the queue's cost can be read against a plain parse.
//
// Loading reports the slowest single updateLoadingQueue call (the loading screen makes one call
// per frame, so it should stay under half a frame, 8 ms), the calls the queue needs (and so the
// frame in which the loading screen completes), wall and CPU time per call, the whole queue and
// the peak resident memory the load added. The bundled sample game's folder is loaded too. Value reads report nanoseconds per call and the allocations per call
// (every heap allocation of the thread, counted by the benchmarks' shared counter), which must be
// zero.
#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>
#include <time.h>

#include "bench/support/AllocationCounter.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZAnimationCurve.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "host/storage/PropertyList.h"
#include "host/system/Log.h"

namespace {

using host::PlistNode;

// Written as the className of every entry in both settings-shaped folders and used as the prefix
// of each of their file names, so every entry there carries this one registry name, whatever its
// shape.
constexpr const char* kClass = "RZModelGeneralSettings";
// Each section lists kPlacedObjects / kLevelSections = 4000 / 400 = 10 children. The division is
// integer, so keep the object count a multiple of the section count if either changes; otherwise
// some objects end up in no section's children.
constexpr int kLevelSections = 400;
constexpr int kPlacedObjects = 4000;
// At 500 a file, the split folder gets 4000 / 500 = 8 object files, numbered 2 to 9 after the
// settings file (0) and the sections file (1).
constexpr int kPlacedObjectsPerFile = 500;

// Every leaf in the synthetic data, numbers and points included, is stored as a plist string node.
PlistNode text(const std::string& value)
{
    return PlistNode::string(value);
}

// Builds the {"value": ...} sub-dictionary that attribute entries use. Callers add further keys to
// the returned node, such as variableValue or a curve.
PlistNode valueDictionary(const std::string& value)
{
    PlistNode node = PlistNode::dictionary();
    node.add("value", text(value));
    return node;
}

// "%f" always prints six decimals, so 0.2 is written as "0.200000" and 300 as "300.000000".
std::string number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", value);
    return buffer;
}

// Three decimals inside braces: point(1, -1) gives "{1.000,-1.000}" and point(0, 12) gives
// "{0.000,12.000}".
std::string point(double x, double y)
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "{%.3f,%.3f}", x, y);
    return buffer;
}

// Each key appends two point strings to one flat array, so 4 keys give 8 strings. Worked: seed 12
// and k = 1 give value = 12 % 7 + 2 = 7, then "{0.500,7.000}" and "{6.500,7.500}".
PlistNode curveDictionary(int keys, int seed)
{
    PlistNode curve = PlistNode::dictionary();
    PlistNode points = PlistNode::array();
    for (int k = 0; k < keys; k++) {
        double value = (seed % 7) + k * 2.0;
        points.append(text(point(k * 0.5, value)));
        points.append(text(point(value - 0.5, value + 0.5)));
    }
    curve.add("points", points);
    curve.add("preset", text("1"));
    return curve;
}

// Ids are decimal strings. The ranges used below (1 for settings, 1000 to 1399 for sections, 10000
// to 13999 for objects) do not overlap.
PlistNode entry(int id)
{
    PlistNode node = PlistNode::dictionary();
    node.add("className", text(kClass));
    node.add("id", text(std::to_string(id)));
    return node;
}

// A level section: a name, a few numbers and flags.
PlistNode levelSection(int id, int index)
{
    // Fixed Position alternates "1" for odd and "0" for even indices. Distance grows by 100 a
    // section: index 3 gives "300.000000".
    PlistNode node = entry(id);
    node.add("Game Preset", valueDictionary("Section " + std::to_string(index)));
    node.add("Jump Timeout", valueDictionary(number(index * 0.01)));
    node.add("Friction", valueDictionary(number(0.2)));
    node.add("Restitution", valueDictionary(number(0.1)));
    node.add("Fixed Position", valueDictionary(index % 2 ? "1" : "0"));
    node.add("Distance", valueDictionary(number(index * 100.0)));
    return node;
}

// A placed object: transform-like points and floats with variations, some with curves, and a
// few sub-dictionaries that this class does not read (as other classes' attributes would be).
PlistNode placedObject(int id, int index)
{
    // Move Speed is (index % 1000, index * 7 % 600), so index 150 gives "{150.000,450.000}".
    // Objects with index % 5 == 0 get a 4-key X curve on Jump, and those with index % 5 == 1 get a
    // 3-key curve on Jump Timeout, so one object in five carries each curve.
    PlistNode node = entry(id);
    PlistNode move = valueDictionary(point(index % 1000, (index * 7) % 600));
    move.add("variableValue", text(point(5, 5)));
    node.add("Move Speed", move);
    PlistNode jump = valueDictionary(point(0, 12));
    if (index % 5 == 0)
        jump.add("animationCurveX", curveDictionary(4, index));
    node.add("Jump", jump);
    PlistNode timeout = valueDictionary(number(0.25));
    timeout.add("variableValue", text(number(0.05)));
    if (index % 5 == 1)
        timeout.add("animationCurve", curveDictionary(3, index));
    node.add("Jump Timeout", timeout);
    node.add("Gravity", valueDictionary(point(0, -50)));
    node.add("Velocity Scale", valueDictionary(number(1.0)));
    node.add("Rotation Scale", valueDictionary(number(1.0)));
    node.add("Score Multiplier", valueDictionary(number(1.5)));
    node.add("Friction", valueDictionary(number(0.3)));
    node.add("Restitution", valueDictionary(number(0.0)));
    node.add("Fixed Rotation", valueDictionary("1"));
    node.add("Game Preset", valueDictionary("Obstacle " + std::to_string(index)));
    node.add("Transform", valueDictionary(point(1, 1)));
    node.add("Opacity", valueDictionary(number(1.0)));
    node.add("Z Depth", valueDictionary(number(index % 10)));
    return node;
}

// The Icon value is an empty string. Without a children array the entry has only id and Icon; the
// settings entry and placed objects are written that way.
PlistNode connection(int id, const PlistNode* children)
{
    PlistNode node = PlistNode::dictionary();
    node.add("id", text(std::to_string(id)));
    node.add("Icon", valueDictionary(""));
    if (children)
        node.add("children", *children);
    return node;
}

// Any failed write ends the program, so a run never goes on to time a load of an incomplete
// folder.
void writeFile(const std::string& folder, const std::string& name, PlistNode root)
{
    if (!host::writePropertyListFile(folder + "/" + name, root))
        std::abort();
}

// Every file has the same root: a dictionary whose single ROOT key holds the array of entries.
PlistNode fileOf(PlistNode entries)
{
    PlistNode root = PlistNode::dictionary();
    root.add("ROOT", std::move(entries));
    return root;
}

// Writes the data folder; placed objects go into files of `perFile` entries.
std::string makeDataFolder(const char* name, int perFile)
{
    // The folder is deleted and recreated, so files left by an earlier run with another perFile
    // cannot mix into this one's numbering.
    std::string folder = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    PlistNode settings = entry(1);
    settings.add("orientation", text("RZPScreenOrientationLandscape"));
    settings.add("gameSpeedMin", text("3"));
    settings.add("gameSpeedMax", text("10"));
    PlistNode platforms = PlistNode::dictionary();
    PlistNode store = PlistNode::dictionary();
    store.add("reviewLink", text("https://example.invalid/review"));
    platforms.add("Apple iOS App Store", store);
    settings.add("platformSpecificValues", platforms);
    PlistNode settingsEntries = PlistNode::array();
    settingsEntries.append(settings);
    // Attributes and connections files come in pairs that share a number: settings in .0, sections
    // in .1, placed objects from .2 upward.
    writeFile(folder, std::string(kClass) + ".0.attributes.xml", fileOf(settingsEntries));
    // The connections files are numbered from 0 like the attributes files.
    PlistNode settingsConnections = PlistNode::array();
    settingsConnections.append(connection(1, nullptr));
    writeFile(folder, std::string(kClass) + ".0.connections.xml", fileOf(settingsConnections));

    PlistNode sections = PlistNode::array();
    PlistNode sectionConnections = PlistNode::array();
    // Section i lists ids 10000 + i * 10 to 10000 + i * 10 + 9; section 3 lists 10030 to 10039.
    // These are exactly the placed objects written below, so every child id names an entry in the
    // folder.
    for (int i = 0; i < kLevelSections; i++) {
        sections.append(levelSection(1000 + i, i));
        PlistNode children = PlistNode::array();
        for (int c = 0; c < kPlacedObjects / kLevelSections; c++)
            children.append(text(std::to_string(10000 + i * (kPlacedObjects / kLevelSections) + c)));
        sectionConnections.append(connection(1000 + i, &children));
    }
    writeFile(folder, std::string(kClass) + ".1.attributes.xml", fileOf(sections));
    writeFile(folder, std::string(kClass) + ".1.connections.xml", fileOf(sectionConnections));

    int fileNumber = 2;
    // With perFile = 4000 the outer loop runs once and writes the single file .2; with 500 it
    // writes .2 to .9. The inner bound also stops at kPlacedObjects when perFile does not divide
    // it.
    for (int first = 0; first < kPlacedObjects; first += perFile, fileNumber++) {
        PlistNode objects = PlistNode::array();
        PlistNode objectConnections = PlistNode::array();
        for (int i = first; i < first + perFile && i < kPlacedObjects; i++) {
            objects.append(placedObject(10000 + i, i));
            objectConnections.append(connection(10000 + i, nullptr));
        }
        std::string stem = std::string(kClass) + "." + std::to_string(fileNumber);
        writeFile(folder, stem + ".attributes.xml", fileOf(objects));
        writeFile(folder, stem + ".connections.xml", fileOf(objectConnections));
    }
    return folder;
}

// --- A game-shaped folder ---------------------------------------------------------------------

// One registry name's entries: how many, and the attributes and references each carries.
struct ClassPlan {
    const char* name;
    int count;
    // Both callbacks receive the entry's index, from 0 to count - 1. attributes fills the
    // attributes entry, and connections fills the links entry that already holds the same id.
    std::function<void(PlistNode& entry, int index)> attributes;
    std::function<void(PlistNode& entry, int index)> connections;
};

// Choice-like attributes use a selectedStringValue key instead of the value key that
// valueDictionary writes.
PlistNode selection(const char* key)
{
    PlistNode node = PlistNode::dictionary();
    node.add("selectedStringValue", text(key));
    return node;
}

// The ids cycle through first to first + modulo - 1: idList(100, 5, 2) gives 100, 101, 100, 101,
// 100. A count of 0 gives an empty array; modulo must not be 0, since i % 0 is undefined.
PlistNode idList(int first, int count, int modulo)
{
    PlistNode ids = PlistNode::array();
    for (int i = 0; i < count; i++)
        ids.append(text(std::to_string(first + (i % modulo))));
    return ids;
}

// The transform every placed object carries.
void transform(PlistNode& entry, int index)
{
    // Position x is index % 2000 and y is index * 13 % 640; index 50 gives "{50.000,10.000}".
    // Every seventh index gets a 3-key X curve. zDepth is written as bare text, not as a value
    // dictionary.
    PlistNode position = valueDictionary(point(index % 2000, (index * 13) % 640));
    position.add("variableValue", text(point(4, 4)));
    if (index % 7 == 0)
        position.add("animationCurveX", curveDictionary(3, index));
    entry.add("Position", position);
    entry.add("Rotation", valueDictionary(number(index % 360)));
    entry.add("Scale", valueDictionary(point(1, 1)));
    entry.add("Opacity", valueDictionary(number(1.0)));
    entry.add("zDepth", text(std::to_string(index % 8)));
}

// First ids of each class; references point into these ranges.
constexpr int kSprites = 100000, kContainers = 110000, kAnimations = 120000, kImages = 130000, kSounds = 140000,
              kFonts = 145000, kObstacles = 150000, kCharacters = 151000, kPowerups = 152000, kUnits = 160000,
              kSections = 170000, kLinkers = 171000, kComponents = 172000, kInterface = 180000, kScreens = 190000,
              kEffects = 195000;

// Not every class appears in firstIdOf's table; the rest are placed by its fallback further down.
std::vector<ClassPlan> gamePlan()
{
    // Makes a connections callback that writes first + index % modulo under the given attribute
    // name. reference("Asset", kObstacles, 120) at index 250 writes "150010".
    auto reference = [](const char* attribute, int first, int modulo) {
        return [=](PlistNode& entry, int index) { entry.add(attribute, valueDictionary(std::to_string(first + index % modulo))); };
    };
    // With none, an entry keeps only className and id, and its links keep only id.
    auto none = [](PlistNode&, int) {};
    // 38 registry names with 4965 entries in all. Sprites (1400), images (900) and units (800)
    // make up most of them.
    std::vector<ClassPlan> plan = {
        {"RZModelSprite", 1400,
         [](PlistNode& e, int i) {
             // Sprites sit on a grid 64 cells wide with 32-pixel cells: i = 130 gives pos
             // "{64.000,64.000}", because 130 % 64 = 2 and 130 / 64 = 2.
             e.add("pos", text(point(i % 64 * 32, i / 64 * 32)));
             e.add("size", text(point(30, 30)));
             e.add("sourceSize", text(point(32, 32)));
             e.add("offset", text(point(1, -1)));
             e.add("sourceRect", text("{{1,1},{30,30}}"));
         },
         none},
        {"RZModelSpriteContainer", 600, [](PlistNode& e, int) { e.add("Opacity", valueDictionary(number(1.0))); },
         [](PlistNode& e, int i) { e.add("sprites", idList(kSprites + i * 2, 2, 1200 - i * 2 > 0 ? 2 : 1)); }},
        {"RZModelAtlas", 2,
         [](PlistNode& e, int) {
             e.add("width", valueDictionary("2048"));
             e.add("height", valueDictionary("2048"));
             e.add("padding", valueDictionary("2"));
         },
         [](PlistNode& e, int i) { e.add("sprites", idList(kSprites + i * 600, 600, 600)); }},
        {"RZModelAnimation", 300,
         [](PlistNode& e, int i) {
             // Duration cycles through 1, 2 and 3, and looped alternates with parity. Animation i
             // lists images kImages + 3i to + 3i + 2, so 300 animations cover exactly the 900
             // images.
             e.add("duration", text(number(1 + i % 3)));
             e.add("animationSpeed", text(number(1.5)));
             e.add("looped", text(i % 2 ? "1" : "0"));
         },
         [](PlistNode& e, int i) { e.add("children", idList(kImages + i * 3, 3, 3)); }},
        {"RZModelObjectImage", 900,
         [](PlistNode& e, int i) {
             // Each image takes the transform attributes and references a container; the reference
             // cycles through all 600 containers.
             transform(e, i);
             e.add("Autohide Timer", valueDictionary(number(0)));
             e.add("Stick To Edge", valueDictionary("0"));
         },
         reference("Image", kContainers, 600)},
        {"RZModelSound", 60, none, none},
        {"RZModelFont", 3,
         [](PlistNode& e, int) {
             // The colour components are bare text values, each "200", with no value wrapper.
             e.add("Font name", valueDictionary("Helvetica"));
             PlistNode colour = PlistNode::dictionary();
             for (const char* c : {"r", "g", "b", "a"})
                 colour.add(c, text("200"));
             e.add("Main Color", colour);
         },
         none},
        {"RZModelAssetObstacle", 120,
         [](PlistNode& e, int) {
             // The collision shape is a square with corners at ±20, given as four point strings.
             e.add("Health", valueDictionary(number(3)));
             e.add("Damage", valueDictionary(number(1)));
             PlistNode shape = PlistNode::dictionary();
             shape.add("shapeType", text("1"));
             PlistNode points = PlistNode::array();
             for (const char* p : {"{-20,-20}", "{20,-20}", "{20,20}", "{-20,20}"})
                 points.append(text(p));
             shape.add("points", points);
             e.add("Collision Shape", shape);
         },
         [](PlistNode& e, int i) {
             // Obstacle i uses animation i % 300 and sound i % 60. Its component kComponents + i %
             // 30 falls in the motor range, 172000 to 172029.
             e.add("Idle Animation", valueDictionary(std::to_string(kAnimations + i % 300)));
             e.add("Idle Sound", valueDictionary(std::to_string(kSounds + i % 60)));
             e.add("components", idList(kComponents + i % 30, 1, 1));
         }},
        {"RZModelAssetCharacter", 6, [](PlistNode& e, int) { e.add("Price", valueDictionary(number(100))); },
         [](PlistNode& e, int i) {
             // All four animations of character i point at the same animation id. The component at
             // kComponents + 60 + i lands in the character-icon range, 172060 to 172065.
             for (const char* a : {"Default Animation", "Jump Animation", "Move Animation", "Defeated Animation"})
                 e.add(a, valueDictionary(std::to_string(kAnimations + i)));
             e.add("components", idList(kComponents + 60 + i, 1, 1));
         }},
        {"RZModelAssetPowerup", 20,
         [](PlistNode& e, int i) {
             // Even indices get kPowerupCoin and odd ones kPowerupGameplay.
             e.add("Powerup Type", selection(i % 2 ? "kPowerupGameplay" : "kPowerupCoin"));
             e.add("Reward", valueDictionary(number(5)));
             e.add("Appearance Chan\xD1\x81" "e", valueDictionary(number(50)));
             e.add("Game Speed Min", valueDictionary(number(75)));
         },
         reference("Idle Animation", kAnimations, 300)},
        {"RZModelComponentMotor", 30, [](PlistNode& e, int) { e.add("Event", selection("kEventButton")); }, none},
        {"RZModelComponentIsoJump", 30, [](PlistNode& e, int) { e.add("Jump Speed", valueDictionary(number(2))); },
         none},
        {"RZModelComponentCharacterIcon", 6, none, reference("Regular Icon", kAnimations, 300)},
        {"RZModelObjectAssetUnit", 800,
         [](PlistNode& e, int i) {
             // Indices divisible by 3 are enemies and the rest platforms. Each unit's Asset cycles
             // through the 120 obstacles.
             transform(e, i);
             e.add("Object Type", selection(i % 3 ? "kPlatformObjectType" : "kEnemyObjectType"));
             PlistNode velocity = valueDictionary(point(-40, 0));
             velocity.add("variableValue", text(point(5, 0)));
             e.add("Linear Velocity", velocity);
             e.add("Wake Up", selection("kTimeBasedWakeup"));
             e.add("Wakeup Distance", valueDictionary(number(400)));
         },
         reference("Asset", kObstacles, 120)},
        {"RZModelObjectAssetCharacter", 6, transform, reference("Asset", kCharacters, 6)},
        {"RZModelObjectAssetPowerup", 200, transform, reference("Asset", kPowerups, 20)},
        {"RZModelObjectAssetLight", 20, transform, none},
        {"RZModelObjectAssetTrail", 10, transform, reference("Texture", kContainers, 600)},
        {"RZModelObjectAssetFlag", 10, transform, reference("Texture", kContainers, 600)},
        {"RZModelObjectAssetPath", 10,
         [](PlistNode& e, int i) {
             // idList(0, 0, 1) yields an empty array, so every path has a points key with no
             // elements.
             transform(e, i);
             e.add("points", idList(0, 0, 1));
         },
         none},
        {"RZModelObjectAssetTeleport", 10, transform, none},
        {"RZModelObjectAssetGatekeeper", 10, transform, none},
        {"RZModelObject", 60, transform, none},
        {"RZModelObjectInstance", 60, transform,
         [](PlistNode& e, int i) { e.add("reference", text(std::to_string(kUnits + i))); }},
        {"RZModelLevelSection", 60,
         [](PlistNode& e, int i) {
             // Section i starts at i * 500. Its 13 children begin at kUnits + (i * 13) % 787, so
             // the largest possible id is 160000 + 786 + 12 = 160798, inside the 800 units. Each
             // section also has one linker, cycling through the 50.
             e.add("Start Distance", valueDictionary(number(i * 500)));
             e.add("Width", valueDictionary(number(2000)));
             e.add("muted", text("0"));
         },
         [](PlistNode& e, int i) {
             e.add("children", idList(kUnits + (i * 13) % 787, 13, 13));
             e.add("childLinkers", idList(kLinkers + i % 50, 1, 1));
         }},
        {"RZModelLinker", 50, [](PlistNode& e, int) { e.add("Torque", valueDictionary(number(300))); },
         [](PlistNode& e, int i) {
             // Linker i joins units 2i and 2i + 1, so the 50 linkers use units 160000 to 160099.
             e.add("objectA", text(std::to_string(kUnits + i * 2)));
             e.add("objectB", text(std::to_string(kUnits + i * 2 + 1)));
         }},
        {"RZModelObjectButton", 40,
         [](PlistNode& e, int i) {
             transform(e, i);
             e.add("Action", selection("kStartButton"));
         },
         reference("Image", kContainers, 600)},
        {"RZModelObjectButtonPowerup", 6,
         [](PlistNode& e, int i) {
             transform(e, i);
             // The selection holds the id of powerup asset kPowerups + i as a string, from
             // "152000" to "152005".
             e.add("Powerup Selection", selection(std::to_string(kPowerups + i).c_str()));
         },
         reference("Image", kContainers, 600)},
        {"RZModelObjectButtonPurchase", 6, transform, reference("Complete Sound", kSounds, 60)},
        {"RZModelObjectButtonFacebook", 2, transform, none},
        {"RZModelObjectBackground", 12, transform, reference("Image", kContainers, 600)},
        {"RZModelObjectManipulator", 2, transform, none},
        {"RZModelObjectAccelerometer", 2, transform, none},
        {"RZModelObjectCharacterSelector", 2, transform, reference("Unlock Yes", kSounds, 60)},
        {"RZModelObjectLabel", 80,
         [](PlistNode& e, int i) {
             transform(e, i);
             e.add("Text", valueDictionary("Label " + std::to_string(i)));
         },
         none},
        {"RZModelObjectVector", 20,
         [](PlistNode& e, int i) {
             transform(e, i);
             e.add("Action", selection("kScoreVector"));
         },
         none},
        {"RZModelScreen", 9,
         [](PlistNode& e, int i) {
             // Screen i is keyed "RZPScreen" plus i, from 0 to 8. Its 20 children start at
             // kInterface + 20i, in the range shared by interface classes.
             e.add("key", text("RZPScreen" + std::to_string(i)));
             e.add("Ad Banner", selection("kAdMob"));
         },
         [](PlistNode& e, int i) {
             e.add("children", idList(kInterface + i * 20, 20, 20));
             e.add("Music", valueDictionary(std::to_string(kSounds + i)));
         }},
        {"RZModelGeneralSettings", 1,
         [](PlistNode& e, int) { e.add("orientation", text("RZPScreenOrientationLandscape")); }, none},
    };
    // The plan is built anew on each call, so calls do not share the lambdas' captured state.
    return plan;
}

// The first id of each class in the plan.
int firstIdOf(const std::string& name)
{
    // These names get fixed ranges. The three component classes share one range, at offsets 0, 30
    // and 60.
    static const std::map<std::string, int> firsts = {
        {"RZModelSprite", kSprites}, {"RZModelSpriteContainer", kContainers}, {"RZModelAnimation", kAnimations},
        {"RZModelObjectImage", kImages}, {"RZModelSound", kSounds}, {"RZModelFont", kFonts},
        {"RZModelAssetObstacle", kObstacles}, {"RZModelAssetCharacter", kCharacters},
        {"RZModelAssetPowerup", kPowerups}, {"RZModelObjectAssetUnit", kUnits},
        {"RZModelLevelSection", kSections}, {"RZModelLinker", kLinkers}, {"RZModelComponentMotor", kComponents},
        {"RZModelComponentIsoJump", kComponents + 30}, {"RZModelComponentCharacterIcon", kComponents + 60},
        {"RZModelScreen", kScreens},
    };
    // Names in the table return their fixed first id without touching the fallback state below.
    auto found = firsts.find(name);
    if (found != firsts.end())
        return found->second;
    // Interface elements share one range (screens list them), effects and the rest another.
    static int next = kEffects;
    // The map and both counters are function statics, so a name keeps its first id on later calls.
    // A zero entry means "not yet assigned", which works because no assigned id is below 180000.
    static std::map<std::string, int> others;
    auto& first = others[name];
    if (first == 0) {
        // The range a name gets depends on substrings of the name and on the order of calls. In
        // plan order RZModelAtlas is the first name outside the table that matches none of these
        // substrings, so it gets 195000; RZModelObjectButton is the first interface name and gets
        // 180000.
        const bool interface = name.find("Button") != std::string::npos || name.find("Label") != std::string::npos ||
                               name.find("Vector") != std::string::npos || name.find("Background") != std::string::npos ||
                               name.find("Manipulator") != std::string::npos ||
                               name.find("Accelerometer") != std::string::npos ||
                               name.find("CharacterSelector") != std::string::npos;
        static int nextInterface = kInterface;
        if (interface) {
            // Interface classes get blocks of 200 ids. The others get blocks of 1000 starting at
            // kEffects.
            first = nextInterface;
            nextInterface += 200;
        } else {
            first = next;
            next += 1000;
        }
    }
    return first;
}

// Files are cut at 90 percent of this, 943718 bytes, because entry sizes are measured on each
// entry's own text, not on the file as written.
constexpr size_t kMaxFileBytes = 1024 * 1024;

// Writes the game-shaped folder: each class's entries into numbered files of at most 1 MB.
std::string makeGameFolder(const char* name)
{
    // As in makeDataFolder, the folder is rebuilt from nothing on each call.
    std::string folder = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The file numbering restarts at 0 for each class, so every registry name has its own .0, .1
    // and so on.
    for (const ClassPlan& plan : gamePlan()) {
        const int first = firstIdOf(plan.name);
        int fileNumber = 0;
        PlistNode attributes = PlistNode::array();
        PlistNode connections = PlistNode::array();
        size_t bytes = 0;
        // The captured arrays are reset after writing, so the next file of the same class starts
        // empty. An empty batch writes no file.
        auto flush = [&] {
            if (attributes.items.empty())
                return;
            std::string stem = std::string(plan.name) + "." + std::to_string(fileNumber++);
            writeFile(folder, stem + ".attributes.xml", fileOf(attributes));
            writeFile(folder, stem + ".connections.xml", fileOf(connections));
            attributes = PlistNode::array();
            connections = PlistNode::array();
            bytes = 0;
        };
        for (int i = 0; i < plan.count; i++) {
            // The attributes entry and its links entry carry the same id; that id is what pairs
            // them across the two files.
            PlistNode entry = PlistNode::dictionary();
            entry.add("className", text(plan.name));
            entry.add("id", text(std::to_string(first + i)));
            plan.attributes(entry, i);
            PlistNode links = PlistNode::dictionary();
            links.add("id", text(std::to_string(first + i)));
            plan.connections(links, i);
            // A rough size of the entry's text, to keep each file under the limit.
            size_t entryBytes = host::propertyListText(entry).size() + host::propertyListText(links).size();
            // The check runs before the entry is added, so an entry never spans two files. An
            // entry over the limit on its own is still written, alone in its file.
            if (bytes + entryBytes > kMaxFileBytes * 9 / 10)
                flush();
            bytes += entryBytes;
            attributes.append(std::move(entry));
            connections.append(std::move(links));
        }
        // Writes the class's last partial batch; without this, every class whose entries fit in
        // one file would write nothing.
        flush();
    }
    return folder;
}

// The data folders live as long as the program.
struct DataFolder {
    // The folder is written when the object is built. The error_code overload of remove_all
    // reports failure through its argument instead of throwing, so cleanup at exit cannot throw.
    DataFolder(const char* name, int perFile) : path(makeDataFolder(name, perFile)) {}
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& splitFolder()
{
    // A function-local static, so the folder is written once, on first use. That happens when the
    // argument to runLoadingQueue is evaluated, before any timed call.
    static const DataFolder folder("quorvel-bench-model-split", kPlacedObjectsPerFile);
    return folder.path;
}

const std::string& singleFileFolder()
{
    // With perFile equal to kPlacedObjects, all 4000 objects go into the single file .2.
    static const DataFolder folder("quorvel-bench-model-single", kPlacedObjects);
    return folder.path;
}

struct GameFolder {
    // Built and removed the same way as DataFolder, but with the game-shaped layout.
    GameFolder() : path(makeGameFolder("quorvel-bench-model-game")) {}
    ~GameFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& gameFolder()
{
    static const GameFolder folder;
    return folder.path;
}

// Resident memory in kilobytes from /proc/self/status ("VmRSS" now, "VmHWM" its peak).
long statusKilobytes(const char* field)
{
    // The kernel reports these fields in kB. A line such as "VmRSS:   123456 kB" yields 123456,
    // because strtol skips the leading spaces and stops at the next space.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    // Returns 0 when the file cannot be read or the field is absent.
    return 0;
}

// Resets the peak resident size to the current one (Linux: "5" to clear_refs).
void resetPeakMemory()
{
    // The temporary stream writes and closes within this statement. If the open fails the write is
    // silently dropped, and the peak stays as it was.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void silenceLog()
{
    // The static flag makes later calls no-ops. The sink installed here discards every message.
    static bool silenced = false;
    if (!silenced) {
        host::setLogSink([](host::LogStream, const std::string&) {});
        silenced = true;
    }
}

double threadCpuSeconds()
{
    // Counts only this thread's CPU time, so sleeps and other threads, such as BusyMachine's
    // spinners, add nothing.
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the whole queue once per iteration, one call per "frame": the autorelease pool is drained
// after each call, as the main loop does, and the rest of the frame is a 1 ms pause (short
// enough to keep the benchmark quick). The iteration's
// time is the sum of the calls' wall times; the slowest call is reported both as wall time and
// as the main thread's CPU time (which a busy machine's preemption does not inflate).
void runLoadingQueue(benchmark::State& state, const std::string& folder)
{
    silenceLog();
    RZModelController* controller = RZModelController::shared();
    // These vectors hold every call of every iteration, so the slowest call and the percentiles
    // are taken over all calls.
    std::vector<double> wallTimes;
    std::vector<double> cpuTimes;
    double total = 0.0;
    int calls = 0;
    // Keeps the largest increase seen in any iteration. heapPerModel keeps the last iteration that
    // loaded models.
    long peakAddedKilobytes = 0;
    size_t heapPerModel = 0;
    for (auto _ : state) {
        // Empties the controller before each iteration, so every iteration loads the whole folder
        // from nothing; the pop then drains the pool.
        controller->clean();
        controller->releaseLoadedModels();
        ge::GEPoolManager::sharedPoolManager()->pop();
        // Hand the previous iteration's freed heap back now, outside the timed calls; otherwise
        // the first call pays for it, which a freshly started game never does.
        malloc_trim(0);
        // The baselines are taken after the trim, so each iteration's memory figures measure only
        // its own load.
        const long residentBefore = statusKilobytes("VmRSS");
        resetPeakMemory();
        // In glibc, uordblks is the number of heap bytes currently allocated.
        size_t heapBefore = mallinfo2().uordblks;
        double queue = 0.0;
        calls = 0;
        for (;;) {
            auto start = std::chrono::steady_clock::now();
            double cpuStart = threadCpuSeconds();
            // A nonzero result ends the loop: the queue has finished.
            int done = controller->updateLoadingQueue(folder.c_str());
            // The pool is drained inside the timed span, because a real frame pays for this drain
            // too.
            ge::GEPoolManager::sharedPoolManager()->pop();
            double cpu = threadCpuSeconds() - cpuStart;
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            queue += seconds;
            wallTimes.push_back(seconds);
            cpuTimes.push_back(cpu);
            calls++;
            if (done)
                break;
            // The pause comes after the timestamps, so it never counts toward any call's time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        total += queue;
        // With UseManualTime, the reported time is this sum of call times alone. Setup, trimming
        // and pauses are left out.
        state.SetIterationTime(queue);
        // For example, 50000 kB resident before the load and a peak of 90000 kB after it give
        // 40000 kB, about 39 MB.
        peakAddedKilobytes = std::max(peakAddedKilobytes, statusKilobytes("VmHWM") - residentBefore);
        size_t modelsLoaded = 0;
        // RZModelObjectVector is left out of the count; every other registered name that has an
        // array adds its count.
        for (const std::string& name : controller->registeredClassNames()) {
            if (name != "RZModelObjectVector" && controller->getModelArray(name))
                modelsLoaded += controller->getModelArray(name)->count();
        }
        // The guard avoids a division by zero when no models were loaded.
        if (modelsLoaded > 0)
            heapPerModel = (mallinfo2().uordblks - heapBefore) / modelsLoaded;
    }
    std::sort(wallTimes.begin(), wallTimes.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    // Index p * (n - 1), rounded down and returned in milliseconds. With 100 calls, 0.99 * 99 =
    // 98.01 gives index 98, the second-slowest call.
    auto percentile = [](const std::vector<double>& sorted, double p) {
        return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))] * 1e3;
    };
    state.counters["slowest_call_ms"] = wallTimes.back() * 1e3;
    state.counters["slowest_call_cpu_ms"] = cpuTimes.back() * 1e3;
    state.counters["p99_call_ms"] = percentile(wallTimes, 0.99);
    state.counters["p99_call_cpu_ms"] = percentile(cpuTimes, 0.99);
    // The average duration of the whole queue per iteration.
    state.counters["calls_total_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    // The call count of the last iteration only.
    state.counters["calls"] = calls;
    // The loading screen makes its first call in its tenth frame, one call a frame: the frame in
    // which loading completes.
    state.counters["complete_frame"] = calls + 9;
    double cpuTotal = 0.0;
    for (double cpu : cpuTimes)
        cpuTotal += cpu;
    // Wall time per call divides the average queue time by the last iteration's call count. CPU
    // time per call averages every recorded call directly.
    state.counters["wall_per_call_ms"] = wallTimes.empty() ? 0.0 : total / static_cast<double>(state.iterations()) / calls * 1e3;
    state.counters["cpu_per_call_ms"] = cpuTimes.empty() ? 0.0 : cpuTotal / static_cast<double>(cpuTimes.size()) * 1e3;
    size_t models = 0;
    // The models are counted once more after the last iteration, before the cleanup below empties
    // the controller.
    for (const std::string& name : controller->registeredClassNames()) {
        if (name != "RZModelObjectVector" && controller->getModelArray(name))
            models += controller->getModelArray(name)->count();
    }
    state.counters["models"] = static_cast<double>(models);
    state.counters["peak_added_mb"] = static_cast<double>(peakAddedKilobytes) / 1024.0;
    // Heap in use after loading, per model: what the models keep (the files are gone by then).
    state.counters["heap_per_model_bytes"] = static_cast<double>(heapPerModel);
    // Leaves the controller empty, so the next benchmark starts without this one's models.
    controller->clean();
    controller->releaseLoadedModels();
}

void BM_LoadingQueue_FilesOf500(benchmark::State& state)
{
    runLoadingQueue(state, splitFolder());
}
// Runs exactly 10 full loads. The time reported is the manual queue time, in milliseconds.
BENCHMARK(BM_LoadingQueue_FilesOf500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadingQueue_OneFileOf4000(benchmark::State& state)
{
    runLoadingQueue(state, singleFileFolder());
}
BENCHMARK(BM_LoadingQueue_OneFileOf4000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadingQueue_GameOfAllClasses(benchmark::State& state)
{
    runLoadingQueue(state, gameFolder());
}
BENCHMARK(BM_LoadingQueue_GameOfAllClasses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same files' bytes parsed by libplist alone (the files are read into memory first; only the
// parse is timed): the floor against which the queue's total is read.
void BM_LibplistParseOfTheGameFolder(benchmark::State& state)
{
    std::vector<std::string> files;
    size_t bytes = 0;
    size_t largest = 0;
    // Reads both the attributes and the connections files, in directory order, before timing
    // starts. The first call to gameFolder writes the folder.
    for (const auto& entry : std::filesystem::directory_iterator(gameFolder())) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream contents;
        contents << in.rdbuf();
        files.push_back(contents.str());
        bytes += files.back().size();
        largest = std::max(largest, files.back().size());
    }
    for (auto _ : state) {
        for (const std::string& file : files) {
            plist_t root = nullptr;
            plist_from_xml(file.data(), static_cast<uint32_t>(file.size()), &root);
            // A failed parse ends the program, so a broken file is never timed as a fast one.
            if (!root)
                std::abort();
            plist_free(root);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["folder_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    // A check that the 1 MB cap held: this should stay below 1024.
    state.counters["largest_file_kb"] = static_cast<double>(largest) / 1024.0;
}
BENCHMARK(BM_LibplistParseOfTheGameFolder)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same on a busy machine: three spinning threads per core compete with the loading thread,
// as other programs would. The calls' slowest and 99th-percentile wall times show what a frame
// of the loading screen costs then; their CPU times show the work itself.
class BusyMachine {
public:
    BusyMachine()
    {
        // Three threads per core. When hardware_concurrency returns 0, the max still yields 3
        // threads.
        unsigned int threads = 3 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned int i = 0; i < threads; i++)
            m_threads.emplace_back([this] {
                // volatile keeps the compiler from removing the busy loop.
                volatile unsigned long spin = 0;
                // A relaxed load is enough here, since the flag only tells the thread to stop and
                // guards no data.
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyMachine()
    {
        // Stops and joins every spinner, so the load after this benchmark runs on a quiet machine.
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// The bundled sample game's data folder, as the loading screen reads it.
void BM_LoadingQueue_SampleGame(benchmark::State& state)
{
    // Loads the data subfolder of QUORVEL_SAMPLE_GAME_DIR.
    runLoadingQueue(state, std::string(QUORVEL_SAMPLE_GAME_DIR) + "/data");
}
BENCHMARK(BM_LoadingQueue_SampleGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadingQueue_SampleGame_Busy(benchmark::State& state)
{
    const std::string folder = std::string(QUORVEL_SAMPLE_GAME_DIR) + "/data";
    // The spinners start only after the folder path is built and keep running through the whole
    // runLoadingQueue call.
    BusyMachine busy;
    runLoadingQueue(state, folder);
}
// Five iterations instead of ten, since each load runs slower with the spinners competing.
BENCHMARK(BM_LoadingQueue_SampleGame_Busy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadingQueue_FilesOf500_Busy(benchmark::State& state)
{
    // The folder is fetched, and written on first use, before the spinners start, so writing it
    // does not compete with them.
    const std::string& folder = splitFolder();
    BusyMachine busy;
    runLoadingQueue(state, folder);
}
BENCHMARK(BM_LoadingQueue_FilesOf500_Busy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Key k gives the points {k, 2k} and {2k - 0.5, 2k + 0.5}. Unlike curveDictionary, no preset key
// is set.
ge::GEDictionary* curveOf(int keys)
{
    ge::GEDictionary* curve = ge::GEDictionary::create();
    ge::GEArray* points = ge::GEArray::create();
    for (int k = 0; k < keys; k++) {
        points->addObject(ge::GEString::create(point(k, k * 2.0)));
        points->addObject(ge::GEString::create(point(k * 2.0 - 0.5, k * 2.0 + 0.5)));
    }
    curve->setObject(points, "points");
    return curve;
}

// value(t) of a float attribute with a curve of `keys` keys (0: no curve).
void BM_FloatValue(benchmark::State& state)
{
    // The argument is the curve's key count; 0 means no curve at all.
    const int keys = static_cast<int>(state.range(0));
    RZPAttributeFloat attribute(nullptr);
    ge::GEDictionary* subDictionary = ge::GEDictionary::create();
    subDictionary->setObject(ge::GEString::create("7"), "value");
    if (keys > 0)
        subDictionary->setObject(curveOf(keys), "animationCurve");
    attribute.initWithDictionary(subDictionary);
    // Draining the pool now, before the counter baseline, keeps the setup objects' frees out of
    // the measured loop.
    ge::GEPoolManager::sharedPoolManager()->pop();

    float t = 0.0f;
    uint64_t before = benchsupport::allocationsOnThisThread();
    for (auto _ : state) {
        benchmark::DoNotOptimize(attribute.value(t));
        t += 0.001f;
        // t sweeps from 0 to keys in steps of 0.001, then wraps to 0. With keys = 0 it is reset
        // after every step, so every call sees t = 0.
        if (t > static_cast<float>(keys))
            t = 0.0f;
    }
    // For example, 3 allocations over 1,000,000 iterations give 0.000003; the target is zero.
    state.counters["allocs_per_call"] =
        static_cast<double>(benchsupport::allocationsOnThisThread() - before) / static_cast<double>(state.iterations());
}
// Runs with no curve, a 4-key curve and a 16-key curve.
BENCHMARK(BM_FloatValue)->Arg(0)->Arg(4)->Arg(16);

// value(t) of a point attribute with curves on both axes (0: no curves).
void BM_PointValue(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    RZPAttributePoint attribute(nullptr);
    ge::GEDictionary* subDictionary = ge::GEDictionary::create();
    subDictionary->setObject(ge::GEString::create("{1,2}"), "value");
    if (keys > 0) {
        subDictionary->setObject(curveOf(keys), "animationCurveX");
        subDictionary->setObject(curveOf(keys), "animationCurveY");
    }
    attribute.initWithDictionary(subDictionary);
    // As in BM_FloatValue, the setup objects are released before the baseline is taken.
    ge::GEPoolManager::sharedPoolManager()->pop();

    float t = 0.0f;
    uint64_t before = benchsupport::allocationsOnThisThread();
    for (auto _ : state) {
        benchmark::DoNotOptimize(attribute.value(t));
        t += 0.001f;
        if (t > static_cast<float>(keys))
            t = 0.0f;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(benchsupport::allocationsOnThisThread() - before) / static_cast<double>(state.iterations());
}
// Runs with no curves and with 4-key curves on both axes.
BENCHMARK(BM_PointValue)->Arg(0)->Arg(4);

// The settings accessors the game field reads every frame.
void BM_SettingsAccessors(benchmark::State& state)
{
    // Only the accessors are measured here; this benchmark loads no model itself.
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    uint64_t before = benchsupport::allocationsOnThisThread();
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings->gravity());
        benchmark::DoNotOptimize(settings->simulationTimeScale());
        benchmark::DoNotOptimize(settings->backDeletionThreshold());
        benchmark::DoNotOptimize(settings->gameplayDirection());
    }
    // The count covers all four accessors, so it is allocations per iteration of four reads.
    state.counters["allocs_per_call"] =
        static_cast<double>(benchsupport::allocationsOnThisThread() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SettingsAccessors);

} // namespace
