#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <cstdlib>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/RZDataFileReader.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/RZNearestKey.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "host/system/ThreadStart.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::dataFile;
using modeltest::parray;
using modeltest::pdict;
using modeltest::ptext;

namespace {

const char* const kSettings = "RZModelGeneralSettings";
const std::string kConnectionsLine =
    "[Quorvel] - LOADING CONNECTIONS ----------------------------------------------------------";

// A settings entry of a landscape game (one without an orientation is logged as played upright).
host::PlistNode settingsEntry(const std::string& id)
{
    return pdict({{"className", ptext(kSettings)}, {"id", ptext(id)}, {"orientation", ptext("RZPScreenOrientationLandscape")}});
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

class RZModelControllerTest : public modeltest::ModelControllerFixture {
protected:
    int classCount() const { return static_cast<int>(controller->registeredClassNames().size()); }

    std::string loadLine(int type, const std::string& path) const
    {
        return "[Quorvel] - [RZModelController] load data(" + std::to_string(type) + ") for class from file: " + path;
    }
};

TEST_F(RZModelControllerTest, RegistryHoldsTheWrittenModelClassesInByteOrder)
{
    std::vector<std::string> names = controller->registeredClassNames();
    EXPECT_NE(std::find(names.begin(), names.end(), kSettings), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST_F(RZModelControllerTest, EmptyFolderProgressSequence)
{
    testsupport::LogCapture log;
    const int n = classCount();
    std::vector<int> progress;
    std::vector<int> results;
    for (int call = 0; call < 2 * n + 2; call++) {
        results.push_back(controller->updateLoadingQueue(dataFolder().c_str()));
        progress.push_back(controller->fileLoadingProgress());
    }
    // Each phase: one call per class, then one call that ends the phase. A class's call reports
    // the classes finished before it: phase x 50 + finished / classes x 50, truncated.
    std::vector<int> expected;
    for (int phase = 0; phase < 2; phase++) {
        int previous = phase == 0 ? 0 : expected.back();
        expected.push_back(previous);
        for (int finished = 0; finished < n; finished++)
            expected.push_back(static_cast<int>(static_cast<float>(phase * 50) +
                                                static_cast<float>(finished) / static_cast<float>(n) * 50.0f));
    }
    EXPECT_EQ(progress, expected);
    std::vector<int> expectedResults(2 * n + 2, 0);
    expectedResults.back() = 1;
    EXPECT_EQ(results, expectedResults);
    EXPECT_EQ(progress[0], 0);
    EXPECT_EQ(progress[1], 0);
    EXPECT_EQ(progress[n + 1], progress[n]);
    EXPECT_LE(progress.back(), 98);
    EXPECT_GE(progress.back(), 50);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // Finished: every later call answers 1 until clean.
    EXPECT_EQ(controller->updateLoadingQueue(dataFolder().c_str()), 1);
    EXPECT_EQ(controller->updateLoadingQueue(dataFolder().c_str()), 1);
    EXPECT_EQ(log.out(), kConnectionsLine + "\n");
    controller->clean();
    EXPECT_EQ(controller->fileLoadingProgress(), 0);
    EXPECT_EQ(controller->updateLoadingQueue(dataFolder().c_str()), 0);
}

TEST_F(RZModelControllerTest, NumberingGapEndsAClassAndTheFallbackServesBothPasses)
{
    std::string attributes0 = writeData("RZModelGeneralSettings.0.attributes.xml", dataFile({settingsEntry("10")}));
    std::string fallback1 = writeData("RZModelGeneralSettings.1.xml", dataFile({pdict({
                                                                             {"className", ptext(kSettings)},
                                                                             {"id", ptext("11")},
                                                                             {"orientation", ptext("RZPScreenOrientationPortrait")},
                                                                             {"Icon", pdict({{"value", ptext("10")}})},
                                                                         })}));
    // File 2 is missing, so file 3 is never read (and said so).
    std::string attributes3 = writeData("RZModelGeneralSettings.3.attributes.xml", dataFile({settingsEntry("12")}));
    std::string connections0 = writeData("RZModelGeneralSettings.0.connections.xml",
                                         dataFile({pdict({{"id", ptext("10")}, {"Icon", pdict({{"value", ptext("99")}})}})}));

    testsupport::LogCapture log;
    int calls = runQueue(dataFolder());
    // Two extra calls per phase: files 0 and 1 each take a call, and the missing file 2 ends the class.
    EXPECT_EQ(calls, 2 * classCount() + 2 + 4);

    const std::string mismatch = "[Quorvel] - [RZPAttributeSprite] - object type id mismatch";
    EXPECT_EQ(lines(log.out()), (std::vector<std::string>{
                                    loadLine(0, attributes0),
                                    loadLine(0, fallback1),
                                    "[Quorvel] - [RZModelController] " + attributes3 +
                                        " is not read: the files of a class are read from number 0 up to the first "
                                        "missing number, and " + dataFolder() + "/RZModelGeneralSettings.2.attributes.xml (or " +
                                        dataFolder() + "/RZModelGeneralSettings.2.xml) is missing; rename it " + dataFolder() +
                                        "/RZModelGeneralSettings.2.attributes.xml",
                                    kConnectionsLine,
                                    loadLine(1, connections0),
                                    mismatch, // id 99 names no model
                                    loadLine(1, fallback1),
                                    mismatch, // id 10 names a settings model, not a sprite container
                                }));
    EXPECT_NE(controller->getModel(10u), nullptr);
    EXPECT_NE(controller->getModel(11u), nullptr);
    EXPECT_EQ(controller->getModel(12u), nullptr);
    ASSERT_NE(controller->getModelArray(kSettings), nullptr);
    EXPECT_EQ(controller->getModelArray(kSettings)->count(), 2u);
}

TEST_F(RZModelControllerTest, AnUnreadableAttributesFileFallsBackToTheSharedName)
{
    std::string broken = dataFolder() + "/RZModelGeneralSettings.0.attributes.xml";
    root.write("data/RZModelGeneralSettings.0.attributes.xml", "<plist><dict><key>ROOT</key>");
    std::string fallback = writeData("RZModelGeneralSettings.0.xml", dataFile({settingsEntry("30")}));
    testsupport::LogCapture log;
    runQueue(dataFolder());
    std::vector<std::string> out = lines(log.out());
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], loadLine(0, broken));
    EXPECT_EQ(out[1], "[Quorvel] - [RZModelController] load data - fail");
    EXPECT_EQ(out[2], loadLine(0, fallback));
    EXPECT_NE(controller->getModel(30u), nullptr);
}

TEST_F(RZModelControllerTest, LoadDataForClassResults)
{
    struct Case {
        const char* name;
        // Empty: no file at all.
        std::string contents;
        bool loaded;
        bool logsFailure;
    };
    const std::string valid = host::propertyListText(dataFile({settingsEntry("1")}));
    const Case cases[] = {
        {"missing file", "", false, false},
        {"malformed XML", "<plist version=\"1.0\"><dict>", false, true},
        {"root is an array", host::propertyListText(parray({ptext("a")})), false, true},
        {"no ROOT", host::propertyListText(pdict({{"Other", parray({})}})), true, false},
        {"ROOT is a dictionary", host::propertyListText(pdict({{"ROOT", pdict({{"a", settingsEntry("1")}})}})), true, false},
        {"valid", valid, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dataFolder() + "/case.xml";
        std::remove(path.c_str());
        if (!c.contents.empty())
            root.write("data/case.xml", c.contents);
        GEFileUtils::sharedFileUtils()->purgeCachedEntries();
        testsupport::LogCapture log;
        EXPECT_EQ(controller->loadDataForClass(path, RZModelControllerDataTypeAttributes), c.loaded);
        EXPECT_EQ(log.out().find("load data - fail") != std::string::npos, c.logsFailure);
        EXPECT_EQ(log.out().empty(), c.contents.empty());
    }
    // A folder under a data file's name is not a file.
    host::createFolders(dataFolder() + "/folder.xml");
    EXPECT_FALSE(controller->loadDataForClass(dataFolder() + "/folder.xml", RZModelControllerDataTypeAttributes));
    EXPECT_FALSE(controller->loadDataForClass(static_cast<const GEString*>(nullptr), RZModelControllerDataTypeAttributes));
}

TEST_F(RZModelControllerTest, EntriesWithoutAKnownClassOrOfTheWrongTypeAreSkipped)
{
    std::string path = writeData("mixed.xml", dataFile({
                                                  pdict({{"className", ptext("RZModelNoSuchClass")}, {"id", ptext("20")}}),
                                                  pdict({{"id", ptext("21")}}),
                                                  ptext("not an entry"),
                                                  parray({settingsEntry("23")}),
                                                  pdict({{"className", pdict({})}, {"id", ptext("24")}}),
                                                  pdict({{"className", ptext("RZModelGeneralSettings ")}, {"id", ptext("25")}}),
                                                  settingsEntry("22"),
                                              }));
    testsupport::LogCapture log;
    ASSERT_TRUE(controller->loadDataForClass(path, RZModelControllerDataTypeAttributes));
    for (uint32_t id : {20u, 21u, 23u, 24u, 25u})
        EXPECT_EQ(controller->getModel(id), nullptr) << id;
    ASSERT_NE(controller->getModel(22u), nullptr);
    EXPECT_EQ(controller->getModelArray(kSettings)->count(), 1u);
    EXPECT_EQ(controller->getModelArray("RZModelNoSuchClass"), nullptr);
    EXPECT_EQ(controller->getModel(std::string("RZModelNoSuchClass")), nullptr);
    // The load line, then a line for each skipped entry that would be a model: its class name, id
    // and file, and the class names to write instead (those near it, else every one). What is no
    // entry at all is skipped silently.
    const std::vector<std::string> out = lines(log.out());
    ASSERT_EQ(out.size(), 5u) << log.out();
    const std::string skipped = "[Quorvel] - [RZModelController] the entry ";
    const std::string every = "; write one of the class names " + rzQuotedKeys(controller->registeredClassNames()) +
                              " as its \"className\"";
    EXPECT_EQ(out[1], skipped + "RZModelNoSuchClass 20 of " + path +
                          " is skipped: \"RZModelNoSuchClass\" is no class name of the game" + every);
    EXPECT_EQ(out[2], skipped + "21 of " + path + " is skipped: it has no \"className\"" + every);
    EXPECT_EQ(out[3], skipped + "24 of " + path + " is skipped: it has no \"className\"" + every);
    EXPECT_EQ(out[4], skipped + "RZModelGeneralSettings  25 of " + path +
                          " is skipped: \"RZModelGeneralSettings \" is no class name of the game; write "
                          "\"RZModelGeneralSettings\" as its \"className\"");
}

TEST_F(RZModelControllerTest, ConnectionsSkipUnknownIdsAndReadIdsAsSignedIntegers)
{
    std::string attributes = writeData("a.xml", dataFile({settingsEntry("-1"), settingsEntry("99999999999"), settingsEntry("7")}));
    std::string connections = writeData(
        "c.xml", dataFile({
                     pdict({{"id", ptext("99")}, {"Icon", pdict({{"value", ptext("7")}})}}),
                     pdict({{"id", ptext("-1")}, {"Icon", pdict({{"value", ptext("7")}})}}),
                     pdict({{"id", ptext("99999999999")}, {"Icon", pdict({{"value", ptext("7")}})}}),
                     pdict({{"id", pdict({})}, {"Icon", pdict({{"value", ptext("7")}})}}),
                 }));
    ASSERT_TRUE(controller->loadDataForClass(attributes, RZModelControllerDataTypeAttributes));
    RZModel* negative = controller->getModel(4294967295u);
    RZModel* huge = controller->getModel(2147483647u);
    ASSERT_NE(negative, nullptr);
    ASSERT_NE(huge, nullptr);

    testsupport::LogCapture log;
    ASSERT_TRUE(controller->loadDataForClass(connections, RZModelControllerDataTypeConnections));
    // Both out-of-range ids found their models (each logs its icon's mismatch); ids 99 and the
    // dictionary (read as 0) name no model and are skipped.
    size_t mismatches = 0;
    for (const std::string& line : lines(log.out()))
        mismatches += line.find("object type id mismatch") != std::string::npos;
    EXPECT_EQ(mismatches, 2u);
    EXPECT_EQ(controller->getModel(99u), nullptr);
    EXPECT_EQ(controller->getModel(0u), nullptr);
}

// The screens' connections are read at start-up, before the queue builds the sounds they name,
// and again by the queue. A reference is an error only when it still names no model once loading
// is complete: then it is logged once; read after loading, it is logged at once.
TEST_F(RZModelControllerTest, UnknownReferencesAreLoggedOnlyWhenStillUnknownAfterLoading)
{
    auto screen = [](const char* id) { return pdict({{"className", ptext("RZModelScreen")}, {"id", ptext(id)}}); };
    auto music = [](const char* id, const char* sound) {
        return pdict({{"id", ptext(id)}, {"Music", pdict({{"value", ptext(sound)}})}});
    };
    const std::string screens = writeData("RZModelScreen.0.attributes.xml", dataFile({screen("20"), screen("21")}));
    writeData("RZModelSound.0.attributes.xml",
              dataFile({pdict({{"className", ptext("RZModelSound")}, {"id", ptext("100")}})}));
    const std::string connections =
        writeData("RZModelScreen.0.connections.xml", dataFile({music("20", "100"), music("21", "555")}));
    auto unknownLines = [](const std::string& out, const std::string& id) {
        size_t count = 0;
        for (const std::string& line : lines(out))
            count += line.find("Music " + id + " is no known model") != std::string::npos;
        return count;
    };

    testsupport::LogCapture log;
    ASSERT_TRUE(controller->loadDataForClass(screens, RZModelControllerDataTypeAttributes));
    ASSERT_TRUE(controller->loadDataForClass(connections, RZModelControllerDataTypeConnections));
    EXPECT_EQ(unknownLines(log.out(), "100"), 0u) << log.out();
    EXPECT_EQ(unknownLines(log.out(), "555"), 0u) << log.out();

    int calls = 0;
    while (controller->updateLoadingQueue(dataFolder().c_str()) == 0 && calls < 10000)
        calls++;
    EXPECT_EQ(unknownLines(log.out(), "100"), 0u) << log.out();
    EXPECT_EQ(unknownLines(log.out(), "555"), 1u) << log.out();
    auto* resolvedScreen = geDynamicCast<RZModelScreen>(controller->getModel(20u));
    ASSERT_NE(resolvedScreen, nullptr);
    ASSERT_NE(resolvedScreen->backgroundMusic(), nullptr);
    EXPECT_EQ(resolvedScreen->backgroundMusic()->id(), 100u);

    log.clear();
    ASSERT_TRUE(controller->loadDataForClass(connections, RZModelControllerDataTypeConnections));
    EXPECT_EQ(unknownLines(log.out(), "555"), 1u) << log.out();
}

TEST_F(RZModelControllerTest, KeysAModelDoesNotReadAreLoggedOncePerModelAndKey)
{
    auto named = [](const char* className, const char* id, const char* name,
                    std::initializer_list<std::pair<std::string, host::PlistNode>> more) {
        host::PlistNode entry =
            pdict({{"className", ptext(className)}, {"id", ptext(id)}, {"Name", pdict({{"value", ptext(name)}})}});
        for (const auto& [key, value] : more)
            entry.add(key, value);
        return entry;
    };
    // A misspelt attribute, a key of another class and a plain key in the wrong class, beside
    // entries whose every key is read: attribute names, plain keys, reference lists.
    const std::string characters = writeData(
        "RZModelAssetCharacter.0.attributes.xml",
        dataFile({named("RZModelAssetCharacter", "301", "Nova",
                        {{"Default Animaton", pdict({{"visible", ptext("1")}})}, {"zDepth", ptext("3")}}),
                  named("RZModelAssetCharacter", "302", "Pip", {{"Jump Sound", pdict({})}})}));
    const std::string sections = writeData(
        "RZModelLevelSection.0.attributes.xml",
        dataFile({named("RZModelLevelSection", "450", "Start",
                        {{"initSection", ptext("1")}, {"solo", ptext("0")}, {"Width", pdict({{"value", ptext("10")}})}}),
                  pdict({{"className", ptext("RZModelLevelSection")}, {"id", ptext("451")}, {"Widht", pdict({})}})}));
    const std::string objects = writeData(
        "RZModelObject.0.attributes.xml",
        dataFile({named("RZModelObject", "500", "Marker", {{"zDepth", ptext("2")}, {"Position", pdict({})}})}));
    const std::string connections = writeData(
        "RZModelAssetCharacter.0.connections.xml",
        dataFile({pdict({{"id", ptext("301")},
                         {"components", parray({})},
                         {"Default Animaton", pdict({{"value", ptext("5")}})},
                         {"childs", parray({})}})}));

    testsupport::LogCapture log;
    // The attributes of the characters are read twice, as start-up and the loading queue do.
    for (const std::string& file : {characters, characters, sections, objects})
        ASSERT_TRUE(controller->loadDataForClass(file, RZModelControllerDataTypeAttributes));
    ASSERT_TRUE(controller->loadDataForClass(connections, RZModelControllerDataTypeConnections));
    ASSERT_TRUE(controller->loadDataForClass(connections, RZModelControllerDataTypeConnections));

    // Each with the nearest key the class reads and the file, or, when none is near, the file to
    // take it out of; a key misspelt in both files is said for each.
    const std::string prefix = "[Quorvel] - [RZModelController] ";
    const std::string noneNear = "no key it reads is near it (the data-format reference lists them): remove it from ";
    const std::vector<std::string> expected = {
        prefix + "RZModelAssetCharacter 301 \"Nova\": the key \"Default Animaton\" is not one the class reads: ignored; "
                 "write \"Default Animation\" in " + characters,
        prefix + "RZModelAssetCharacter 301 \"Nova\": the key \"zDepth\" is not one the class reads: ignored; " + noneNear +
            characters,
        prefix + "RZModelLevelSection 451 \"Untitled\": the key \"Widht\" is not one the class reads: ignored; write "
                 "\"Width\" in " + sections,
        prefix + "RZModelAssetCharacter 301 \"Nova\": the key \"Default Animaton\" is not one the class reads: ignored; "
                 "write \"Default Animation\" in " + connections,
        prefix + "RZModelAssetCharacter 301 \"Nova\": the key \"childs\" is not one the class reads: ignored; " + noneNear +
            connections,
    };
    std::vector<std::string> reported;
    for (const std::string& line : lines(log.out()))
        if (line.find("is not one the class reads") != std::string::npos)
            reported.push_back(line);
    EXPECT_EQ(reported, expected) << log.out();
}

// Inside an attribute's sub-dictionary a key the attribute does not read from that file, and an
// enumeration's selection that its class does not read, are each named once with what to write
// instead: the nearest key, the file that reads it, or the keys there are. What the class reads
// (a label's "kLoadingCounter", a screen's background level section by id, a reference's value
// in a file that stands in for both passes) is named nowhere.
TEST_F(RZModelControllerTest, KeysAnAttributeDoesNotReadAndSelectionsItsClassDoesNotReadAreNamed)
{
    auto entry = [](const char* className, const char* id,
                    std::initializer_list<std::pair<std::string, host::PlistNode>> attributes) {
        host::PlistNode node = pdict({{"className", ptext(className)}, {"id", ptext(id)}});
        for (const auto& [key, value] : attributes)
            node.add(key, value);
        return node;
    };
    const std::string units = writeData(
        "RZModelObjectAssetUnit.0.attributes.xml",
        dataFile({entry("RZModelObjectAssetUnit", "700",
                        {{"Position", pdict({{"vaule", ptext("{1,2}")}, {"value", ptext("{3,4}")}})},
                         {"Angular Velocity", pdict({{"value", ptext("2")}, {"speed", ptext("3")}})},
                         {"Destroy Type", pdict({{"selectedStringValue", ptext("kDestroyOnCollision")}})},
                         {"Movement Type", pdict({{"selectedStringValue", ptext("kFloating")}})},
                         {"Collision Type", pdict({{"selectedStringValue", ptext("kCharacterCollision")}})},
                         {"Asset", pdict({{"value", ptext("330")}})}})}));
    const std::string labels = writeData(
        "RZModelObjectLabel.0.attributes.xml",
        dataFile({entry("RZModelObjectLabel", "701", {{"Action", pdict({{"selectedStringValue", ptext("kLoadingCounter")}})}}),
                  entry("RZModelObjectLabel", "702", {{"Alignment", pdict({{"selectedStringValue", ptext("kMiddle")}})}})}));
    // One file for both passes: the reference's value is read from it.
    const std::string screens = writeData(
        "RZModelScreen.0.xml",
        dataFile({entry("RZModelScreen", "703",
                        {{"Background Scene", pdict({{"selectedStringValue", ptext("450")}})},
                         {"Music", pdict({{"value", ptext("703")}})},
                         {"Loop Music", pdict({{"vlaue", ptext("1")}})}})}));
    const std::string connections = writeData(
        "RZModelObjectAssetUnit.0.connections.xml",
        dataFile({pdict({{"id", ptext("700")},
                         {"Asset", pdict({{"vlaue", ptext("330")}})},
                         {"Position", pdict({{"value", ptext("{5,6}")}})}})}));

    testsupport::LogCapture log;
    for (const std::string& file : {units, units, labels, screens})
        ASSERT_TRUE(controller->loadDataForClass(file, RZModelControllerDataTypeAttributes));
    for (const std::string& file : {screens, connections, connections})
        ASSERT_TRUE(controller->loadDataForClass(file, RZModelControllerDataTypeConnections));

    const std::string unit = "[Quorvel] - [RZModelController] RZModelObjectAssetUnit 700 \"Untitled\": ";
    const std::string label = "[Quorvel] - [RZModelController] RZModelObjectLabel 702 \"Untitled\": ";
    const std::string screen = "[Quorvel] - [RZModelController] RZModelScreen 703 \"Untitled\": ";
    const std::vector<std::string> expected = {
        unit + "the key \"vaule\" in \"Position\" is not one a Point attribute reads: ignored; write \"value\" in " + units,
        unit + "the key \"speed\" in \"Angular Velocity\" is not one a Float attribute reads: ignored; a Float attribute "
               "reads \"visible\", \"value\", \"variableValue\", \"animationCurve\" in " + units,
        unit + "the key \"value\" in \"Asset\" is not one an Asset attribute reads: ignored; an Asset attribute reads it "
               "from the connections file: write it in " + connections,
        unit + "\"Movement Type\" selects \"kFloating\", which is not one of its keys: read as neither of them: the unit "
               "never moves; write one of \"kMovementLinear\", \"kMovementPhysics\" in " + units,
        unit + "\"Destroy Type\" selects \"kDestroyOnCollision\", which is not one of its keys: read as \"kDestroyNo\"; "
               "write one of \"kDestroyCollision\" (the nearest), \"kDestroyNo\", \"kDestroyEnemyCollision\", "
               "\"kDestroyAllCollision\" in " + units,
        label + "\"Alignment\" selects \"kMiddle\", which is not one of its keys: read as \"kGETextAlignmentCenter\"; write "
                "one of \"kGETextAlignmentLeft\", \"kGETextAlignmentCenter\", \"kGETextAlignmentRight\" in " + labels,
        screen + "the key \"vlaue\" in \"Loop Music\" is not one a Boolean attribute reads: ignored; write \"value\" in " +
            screens,
        unit + "the key \"vlaue\" in \"Asset\" is not one an Asset attribute reads: ignored; write \"value\" in " +
            connections,
        unit + "the key \"value\" in \"Position\" is not one a Point attribute reads: ignored; a Point attribute reads it "
               "from the attributes file: write it in " + units,
    };
    std::vector<std::string> reported;
    for (const std::string& line : lines(log.out()))
        if (line.find("is not one") != std::string::npos)
            reported.push_back(line);
    EXPECT_EQ(reported, expected) << log.out();
}

TEST_F(RZModelControllerTest, DuplicateIdsLeaveTheLaterModelInTheMap)
{
    std::string path = writeData("dup.xml", dataFile({
                                                pdict({{"className", ptext(kSettings)}, {"id", ptext("5")}, {"scoreType", ptext("first")}}),
                                                pdict({{"className", ptext(kSettings)}, {"id", ptext("5")}, {"scoreType", ptext("second")}}),
                                            }));
    ASSERT_TRUE(controller->loadDataForClass(path, RZModelControllerDataTypeAttributes));
    auto* found = static_cast<RZModelGeneralSettings*>(controller->getModel(5u));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->scoreType().m_sString, "second");
    GEArray* models = controller->getModelArray(kSettings);
    ASSERT_EQ(models->count(), 2u);
    auto* first = static_cast<RZModel*>(models->objectAtIndex(0));
    EXPECT_EQ(first->id(), 5u);
    EXPECT_NE(first, found);
    // Removing the earlier model keeps the later one's id entry.
    controller->removeModel(first);
    EXPECT_EQ(controller->getModel(5u), found);
    EXPECT_EQ(controller->getModelArray(kSettings)->count(), 1u);
}

// The lines of the log that hold the text.
std::vector<std::string> linesWith(const std::string& out, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines(out))
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

// A label given the id of a button in another file: one line names the id, both entries and the
// one kept. A file read again (as start-up and the loading queue read some) is no second entry,
// and the connections entry of the id, which reaches the kept label, says nothing of its keys.
TEST_F(RZModelControllerTest, AnIdTwoEntriesUseIsNamedWithBothEntriesAndTheOneKept)
{
    auto named = [](const char* className, const char* id, const char* name) {
        return pdict({{"className", ptext(className)}, {"id", ptext(id)}, {"Name", pdict({{"value", ptext(name)}})}});
    };
    const std::string buttons =
        writeData("RZModelObjectButton.0.attributes.xml", dataFile({named("RZModelObjectButton", "6001", "Play")}));
    const std::string labels =
        writeData("RZModelObjectLabel.0.attributes.xml", dataFile({named("RZModelObjectLabel", "6001", "Play text")}));
    const std::string connections = writeData("RZModelObjectButton.0.connections.xml",
                                              dataFile({pdict({{"id", ptext("6001")}, {"Image", pdict({{"value", ptext("3001")}})}})}));

    testsupport::LogCapture log;
    for (const std::string& file : {buttons, buttons, labels})
        ASSERT_TRUE(controller->loadDataForClass(file, RZModelControllerDataTypeAttributes));
    ASSERT_TRUE(controller->loadDataForClass(connections, RZModelControllerDataTypeConnections));

    EXPECT_EQ(linesWith(log.out(), "is used twice"),
              std::vector<std::string>{
                  "[Quorvel] - [RZModelController] id 6001 is used twice, by RZModelObjectButton 6001 \"Play\" in " +
                  buttons + " and by RZModelObjectLabel 6001 \"Play text\" in " + labels +
                  ": the game keeps the later, RZModelObjectLabel 6001 \"Play text\", for the id (its connections entry "
                  "and every reference to 6001 reach it alone); give one of them an id of its own"})
        << log.out();
    ASSERT_NE(controller->getModel(6001u), nullptr);
    EXPECT_TRUE(controller->getModel(6001u)->isKindOf("RZModelObjectLabel"));
    EXPECT_EQ(log.out().find("is not one the class reads"), std::string::npos) << log.out();
}

// A number with text after it is read as before and named once with what was read and what to
// write: a decimal comma with its decimal point, a unit without it; a text with no number is
// named too. White space around a number, exponents and texts that say a value is not finite (the
// float's own line) are not. The colours' components run from 0 to 255: one outside is named
// with the range and read as before.
TEST_F(RZModelControllerTest, NumbersWithTextAfterThemAndColoursOutOfRangeAreNamed)
{
    const std::string settings = writeData(
        "RZModelGeneralSettings.0.attributes.xml",
        dataFile({pdict({{"className", ptext(kSettings)},
                         {"id", ptext("5")},
                         {"orientation", ptext("RZPScreenOrientationLandscape")},
                         {"Score Multiplier", pdict({{"value", ptext("0,05")}})},
                         {"Jump Timeout", pdict({{"value", ptext("0.2")}, {"variableValue", ptext("0,1 s")}})},
                         {"gameSpeedMin", ptext("4 ")},
                         {"gameSpeedMax", ptext(" 6")},
                         {"gameSpeedIncrease", ptext("nan")},
                         {"objectFrameEdgeState_0", ptext("2.5")},
                         {"screenAdjustment", ptext("one")},
                         {"gameplayAngleDirection", ptext("1e1")},
                         {"lastIdNumber", ptext("12abc")}})}));
    const std::string lights = writeData(
        "RZModelObjectAssetLight.0.attributes.xml",
        dataFile({pdict({{"className", ptext("RZModelObjectAssetLight")},
                         {"id", ptext("17016")},
                         {"Radius", pdict({{"value", ptext("2304 pt")}})},
                         {"Color", pdict({{"r", ptext("300")}, {"g", ptext("-40")}, {"b", ptext("255")}, {"a", ptext("12,5")}})}})}));

    testsupport::LogCapture log;
    // Read twice, as start-up and the loading queue read some files: each said once. The
    // attributes are read last to first, then the plain keys.
    for (const std::string& file : {settings, lights, lights})
        ASSERT_TRUE(controller->loadDataForClass(file, RZModelControllerDataTypeAttributes));

    const std::string model = "[Quorvel] - [RZModelController] RZModelGeneralSettings 5: ";
    const std::string light = "[Quorvel] - [RZModelController] RZModelObjectAssetLight 17016 \"Untitled\": ";
    const std::string range = " is outside 0 to 255, the range of a colour's components: read as ";
    EXPECT_EQ(linesWith(log.out(), "[RZModelController] RZModel"),
              (std::vector<std::string>{
                  model + "\"Score Multiplier\" \"value\" \"0,05\" has text after its number: read as 0; write \"0.05\" "
                          "in " + settings,
                  model + "\"Jump Timeout\" \"variableValue\" \"0,1 s\" has text after its number: read as 0; write "
                          "\"0.1\" in " + settings,
                  model + "\"lastIdNumber\" \"12abc\" has text after its number: read as 12; write \"12\" in " + settings,
                  model + "\"objectFrameEdgeState_0\" \"2.5\" has text after its number: read as 2; write \"2\" in " +
                      settings,
                  model + "\"screenAdjustment\" \"one\" is no number: read as 0; write a number in " + settings,
                  light + "\"Color\" \"r\" 300" + range + "300, which counts as 255; write a number from 0 to 255 in " +
                      lights,
                  light + "\"Color\" \"g\" -40" + range + "-40, which counts as 0; write a number from 0 to 255 in " +
                      lights,
                  light + "\"Color\" \"a\" \"12,5\" has text after its number: read as 12; write \"12.5\" in " + lights,
                  light + "\"Radius\" \"value\" \"2304 pt\" has text after its number: read as 2304; write \"2304\" in " +
                      lights,
              }))
        << log.out();

    // Read as before.
    auto* read = static_cast<RZModelGeneralSettings*>(controller->getModel(5u));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->scoreMultiplier(), 0.0f);
    EXPECT_EQ(read->objectFrameEdgeState(0), 2);
    EXPECT_EQ(read->screenAdjustment(), 0);
    EXPECT_EQ(read->lastIdNumber(), 12u);
    EXPECT_FLOAT_EQ(read->gameplayAngleDirection(), 10.0f);
    auto* lamp = static_cast<RZModelObjectAssetLight*>(controller->getModel(17016u));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->color().r, 300.0f);
    EXPECT_EQ(lamp->color().g, -40.0f);
    EXPECT_EQ(lamp->color().a, 12.0f);
    EXPECT_EQ(lamp->radius(), 2304.0f);
}

// A sound model whose file is missing is named once, with its file; one whose file is there is
// not.
TEST_F(RZModelControllerTest, ASoundWithoutItsFileIsNamedWithTheFile)
{
    root.write("data/sounds/RZModelSound_ID100.mp3", "ID3");
    const std::string sounds = writeData(
        "RZModelSound.0.attributes.xml",
        dataFile({pdict({{"className", ptext("RZModelSound")}, {"id", ptext("100")}, {"Name", pdict({{"value", ptext("Theme")}})}}),
                  pdict({{"className", ptext("RZModelSound")}, {"id", ptext("110")}, {"Name", pdict({{"value", ptext("Jump")}})}})}));
    testsupport::LogCapture log;
    ASSERT_TRUE(controller->loadDataForClass(sounds, RZModelControllerDataTypeAttributes));
    ASSERT_TRUE(controller->loadDataForClass(sounds, RZModelControllerDataTypeAttributes));
    EXPECT_EQ(linesWith(log.out(), "[RZModelSound]"),
              std::vector<std::string>{"[Quorvel] - [RZModelSound] RZModelSound 110 \"Jump\": its sound file "
                                       "data/sounds/RZModelSound_ID110.mp3 is missing: it plays nothing; add it (an MP3 file "
                                       "named after the model's id)"})
        << log.out();
}

// An entry without "className" in a file named after a class is told that class's name.
TEST_F(RZModelControllerTest, AnEntryWithoutAClassNameIsToldTheClassOfItsFile)
{
    const std::string buttons = writeData(
        "RZModelObjectButton.0.attributes.xml",
        dataFile({pdict({{"id", ptext("6005")}, {"Name", pdict({{"value", ptext("Continue")}})}})}));
    testsupport::LogCapture log;
    ASSERT_TRUE(controller->loadDataForClass(buttons, RZModelControllerDataTypeAttributes));
    EXPECT_EQ(linesWith(log.out(), "is skipped"),
              std::vector<std::string>{"[Quorvel] - [RZModelController] the entry 6005 \"Continue\" of " + buttons +
                                       " is skipped: it has no \"className\"; write \"RZModelObjectButton\" as its "
                                       "\"className\""})
        << log.out();
}

TEST_F(RZModelControllerTest, ModelsMadeAfterLoadingNeverTakeADataId)
{
    // The id counter is process-wide: run in a fresh process so that the ids are known.
    std::string path = writeData("ids.xml", dataFile({settingsEntry("500")}));
    std::string top = writeData("top.xml", dataFile({settingsEntry("-1"), settingsEntry("1"), settingsEntry("2")}));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RZModelController* fresh = RZModelController::shared();
            fresh->clean();
            bool right = fresh->loadDataForClass(path, RZModelControllerDataTypeAttributes);
            RZModel* loaded = fresh->getModel(500u);
            right = right && loaded && RZModelController::nextId() == 501;
            // A data id at the top of the range: the counter wraps, skipping 0 and every
            // registered id.
            right = right && fresh->loadDataForClass(top, RZModelControllerDataTypeAttributes);
            for (int i = 0; i < 3; i++) {
                uint32_t id = RZModelController::nextId();
                right = right && id != 0 && fresh->getModel(id) == nullptr;
            }
            right = right && fresh->getModel(500u) == loaded && fresh->getModel(1u)->id() == 1u;
            // exit() skips the fixture's clean-up in this process.
            std::filesystem::remove_all(root.path());
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(RZModelControllerTest, WithoutASettingsFileTheSharedDefaultsStandIn)
{
    runQueue(dataFolder());
    auto* settings = static_cast<RZModelGeneralSettings*>(controller->getModel(std::string(kSettings)));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings, RZModelGeneralSettings::shared());
    EXPECT_FLOAT_EQ(settings->gameSpeedMax(), 10.0f);
    // The defaults stay out of the id map: their counter id may be a data id.
    EXPECT_NE(controller->getModel(settings->id()), settings);

    // With a settings file, the model read from it answers both lookups.
    controller->clean();
    writeData("RZModelGeneralSettings.0.attributes.xml",
              dataFile({pdict({{"className", ptext(kSettings)}, {"id", ptext("3")}, {"gameSpeedMax", ptext("4")}})}));
    runQueue(dataFolder());
    auto* loaded = static_cast<RZModelGeneralSettings*>(controller->getModel(std::string(kSettings)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, RZModelGeneralSettings::shared());
    EXPECT_EQ(loaded, controller->getModel(3u));
    EXPECT_FLOAT_EQ(loaded->gameSpeedMax(), 4.0f);
}

TEST_F(RZModelControllerTest, RelativeFolderResolvesInTheResourceRoot)
{
    writeData("RZModelGeneralSettings.0.attributes.xml", dataFile({settingsEntry("40")}));
    testsupport::LogCapture log;
    runQueue("data");
    ASSERT_FALSE(log.out().empty());
    EXPECT_EQ(lines(log.out()).front(), loadLine(0, "data/RZModelGeneralSettings.0.attributes.xml"));
    EXPECT_NE(controller->getModel(40u), nullptr);
}

// A settings data file of `count` entries with ids first, first + 1, ..., padded so that it is
// read in several pieces.
host::PlistNode largeSettingsFile(int first, int count)
{
    host::PlistNode entries = host::PlistNode::array();
    const std::string padding(400, 'x');
    for (int i = 0; i < count; i++)
        entries.append(pdict({{"className", ptext(kSettings)}, {"id", ptext(std::to_string(first + i))}, {"comments", ptext(padding)}}));
    return pdict({{"ROOT", entries}});
}

TEST_F(RZModelControllerTest, LargeFilesAreReadASliceOfEntriesPerCall)
{
    const int count = 300;
    std::string path = writeData("RZModelGeneralSettings.0.attributes.xml", largeSettingsFile(1000, count));
    // Larger than a piece of reading, with more entries than one call builds.
    ASSERT_GT(std::filesystem::file_size(path), 64u * 1024);
    ASSERT_GT(static_cast<unsigned int>(count), RZModelController::kEntriesPerCall);

    unsigned int previous = 0;
    int calls = 0;
    for (; calls < 100000 && controller->updateLoadingQueue(dataFolder().c_str()) == 0; calls++) {
        GEArray* models = controller->getModelArray(kSettings);
        unsigned int now = models ? models->count() : 0;
        EXPECT_LE(now - previous, RZModelController::kEntriesPerCall);
        previous = now;
        if (now < static_cast<unsigned int>(count))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    GEArray* models = controller->getModelArray(kSettings);
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->count(), static_cast<unsigned int>(count));
    for (int i = 0; i < count; i++)
        EXPECT_EQ(static_cast<RZModel*>(models->objectAtIndex(i))->id(), static_cast<uint32_t>(1000 + i));
    // At least one call per slice of entries.
    EXPECT_GE(calls, (count + 63) / 64);
}

// A file large enough for the checking worker is checked in slices on the calling thread when
// the system refuses the worker: the same entries, or the same failure, as with it; the queue then
// loads it as it loads any file.
TEST_F(RZModelControllerTest, ALargeFileIsCheckedOnTheCallingThreadWhenNoWorkerStarts)
{
    const int count = 800;
    const std::string text = host::propertyListText(largeSettingsFile(1, count));
    struct Case {
        const char* name;
        std::string contents;
        bool valid;
    };
    const Case cases[] = {
        {"well formed", text, true},
        {"cut short", text.substr(0, text.size() - 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->clean();
        const std::string path = root.write("data/RZModelGeneralSettings.0.attributes.xml", c.contents);
        ASSERT_GT(std::filesystem::file_size(path), RZDataFileReader::kSynchronousCheckSize);
        testsupport::LogCapture log;
        host::ThreadStartRefusal refusal;
        {
            RZDataFileReader reader(path, true);
            EXPECT_FALSE(reader.checkingOnWorker());
            int calls = 1;
            while (!reader.check())
                ASSERT_LT(++calls, 100000);
            EXPECT_GT(calls, 1); // in slices, each call short
            EXPECT_EQ(reader.succeeded(), c.valid);
            int entries = 0;
            while (GEDictionary* entry = c.valid ? reader.nextEntry() : nullptr) {
                entry->release();
                entries++;
            }
            EXPECT_EQ(entries, c.valid ? count : 0);
        }
        runQueue(dataFolder());
        // A file that fails builds nothing (the shared settings stand in).
        GEArray* models = controller->getModelArray(kSettings);
        if (c.valid) {
            EXPECT_EQ(models ? models->count() : 0u, static_cast<unsigned int>(count));
        }
        EXPECT_EQ(controller->getModel(static_cast<uint32_t>(count)) != nullptr, c.valid);
        EXPECT_EQ(refusal.refusedStarts(), 2);
        EXPECT_EQ(testsupport::occurrences(log.err(), "[Threads] a data file's checking worker could not be started "
                                                      "(Resource temporarily unavailable): the file is checked on "
                                                      "the main thread\n"),
                  2u);
    }
}

TEST_F(RZModelControllerTest, CleanWhileALargeFileIsReadStartsOver)
{
    writeData("RZModelGeneralSettings.0.attributes.xml", largeSettingsFile(1, 200));
    controller->updateLoadingQueue(dataFolder().c_str());
    controller->clean();
    runQueue(dataFolder());
    ASSERT_NE(controller->getModelArray(kSettings), nullptr);
    EXPECT_EQ(controller->getModelArray(kSettings)->count(), 200u);
}

TEST_F(RZModelControllerTest, AnUnreadableLargeFileFallsBackLikeASmallOne)
{
    std::string text = host::propertyListText(largeSettingsFile(1, 200));
    std::string broken = root.write("data/RZModelGeneralSettings.0.attributes.xml", text.substr(0, text.size() - 20));
    ASSERT_GT(std::filesystem::file_size(broken), 64u * 1024);
    std::string fallback = writeData("RZModelGeneralSettings.0.xml", dataFile({settingsEntry("7")}));
    testsupport::LogCapture log;
    runQueue(dataFolder());
    std::vector<std::string> out = lines(log.out());
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], loadLine(0, broken));
    EXPECT_EQ(out[1], "[Quorvel] - [RZModelController] load data - fail");
    EXPECT_EQ(out[2], loadLine(0, fallback));
    EXPECT_NE(controller->getModel(7u), nullptr);
    EXPECT_EQ(controller->getModel(1u), nullptr);
}

// Data files are capped at 64 MiB. The files here are sparse (ftruncate), so nothing of that size
// is written; a file over the cap is refused from its size alone, before any byte is read, with a
// line that says so, both by a direct load and by the loading queue (which falls back on the
// shared name). A file of exactly the cap is read, and fails as the zero bytes it holds.
TEST_F(RZModelControllerTest, DataFilesOverTheSizeCapAreRefusedFromTheirSize)
{
    struct Case {
        const char* name;
        size_t size;
        bool refusedBySize;
    };
    const Case cases[] = {
        {"one byte over the cap", RZDataFileReader::kMaxDataFileSize + 1, true},
        {"far over the cap", size_t(1) << 36, true},
        {"exactly the cap", RZDataFileReader::kMaxDataFileSize, false},
    };
    uint32_t fallbackId = 41;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->clean();
        fallbackId++;
        std::string sparse = writeData("RZModelGeneralSettings.0.attributes.xml", pdict({}));
        ASSERT_EQ(::truncate(sparse.c_str(), static_cast<off_t>(c.size)), 0);
        ASSERT_EQ(std::filesystem::file_size(sparse), c.size);
        const std::string capLine = "'" + sparse + "': " + std::to_string(c.size) + " bytes is more than the limit of " +
                                    std::to_string(RZDataFileReader::kMaxDataFileSize);
        {
            testsupport::LogCapture log;
            EXPECT_FALSE(controller->loadDataForClass(sparse, RZModelControllerDataTypeAttributes));
            EXPECT_NE(log.out().find("[RZModelController] load data - fail"), std::string::npos);
            EXPECT_EQ(log.err().find(capLine) != std::string::npos, c.refusedBySize) << log.err();
        }
        // Through the queue, which checks large files on a worker: the fallback file serves.
        std::string fallback = writeData("RZModelGeneralSettings.0.xml", dataFile({settingsEntry(std::to_string(fallbackId))}));
        testsupport::LogCapture log;
        runQueue(dataFolder());
        EXPECT_EQ(log.err().find(capLine) != std::string::npos, c.refusedBySize) << log.err();
        std::vector<std::string> out = lines(log.out());
        ASSERT_GE(out.size(), 3u);
        EXPECT_EQ(out[0], loadLine(0, sparse));
        EXPECT_EQ(out[1], "[Quorvel] - [RZModelController] load data - fail");
        EXPECT_EQ(out[2], loadLine(0, fallback));
        EXPECT_NE(controller->getModel(fallbackId), nullptr);
        std::filesystem::remove(fallback);
    }
}

TEST_F(RZModelControllerTest, RegistrationByClassAndIndex)
{
    auto* a = new RZModel("RZModelThing", "a");
    auto* b = new RZModel("RZModelThing", "b");
    auto* c = new RZModel("RZModelThing", "c");
    EXPECT_EQ(controller->indexOfModel(a), -1);
    controller->addModel(a);
    controller->addModel(b);
    controller->insertModel(0, c);
    EXPECT_EQ(controller->indexOfModel(c), 0);
    EXPECT_EQ(controller->indexOfModel(a), 1);
    EXPECT_EQ(controller->getModel(std::string("RZModelThing")), c);
    EXPECT_EQ(controller->getModel(b->id()), b);
    controller->removeModel(c);
    EXPECT_EQ(controller->indexOfModel(c), -1);
    EXPECT_EQ(controller->getModel(c->id()), nullptr);
    EXPECT_EQ(controller->getModel(std::string("RZModelThing")), a);
    controller->clean();
    EXPECT_EQ(controller->getModelArray("RZModelThing"), nullptr);
    EXPECT_EQ(controller->getModel(a->id()), nullptr);
    // clean drops the controller's references only.
    EXPECT_EQ(a->retainCount(), 1u);
    a->release();
    b->release();
    c->release();
}

TEST(RZModelControllerFirstUse, SharedBuildsOneSettingsModelWithId1)
{
    // A fresh process, so that no model exists before the controller.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RZModelController* controller = RZModelController::shared();
            GEArray* settings = controller->getModelArray("RZModelGeneralSettings");
            bool right = settings && settings->count() == 1 && static_cast<RZModel*>(settings->objectAtIndex(0))->id() == 1 &&
                         RZModelGeneralSettings::shared() == settings->objectAtIndex(0);
            std::exit(right ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
