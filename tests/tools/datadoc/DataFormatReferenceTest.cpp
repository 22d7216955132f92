// The data-format reference: the build wrote it, it covers every class of the model registry,
// and it agrees with the generator's own description of the data form (attributes, enumeration
// keys, the other keys of the entries).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZDataFormatReference.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/RZModelRegistry.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/interface/RZScreenRoles.h"
#include "tests/support/TestSupport.h"
#include "tools/samplegen/Schema.h"

namespace {

// The part of the reference under "## <name>", up to the next heading of that level.
std::string sectionOf(const std::string& reference, const std::string& name)
{
    const std::string heading = "\n## " + name + "\n";
    size_t start = reference.find(heading);
    if (start == std::string::npos)
        return {};
    size_t end = reference.find("\n## ", start + heading.size());
    return reference.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

TEST(DataFormatReference, TheBuildWroteIt)
{
    EXPECT_EQ(testsupport::readFile(QUORVEL_DATA_FORMAT_DOC), rzDataFormatReference());
}

TEST(DataFormatReference, ListsEveryRegistryClassWithItsAttributesKeysAndEnumerationKeys)
{
    const std::string reference = rzDataFormatReference();
    size_t classes = 0;
    for (const RZModelFactoryEntry& entry : rzModelFactoryTable()) {
        SCOPED_TRACE(entry.name);
        classes++;
        const std::string section = sectionOf(reference, entry.name);
        ASSERT_FALSE(section.empty()) << "no section for the class";
        const samplegen::ClassSchema* schema = samplegen::schemaFor(entry.name);
        ASSERT_NE(schema, nullptr);
        for (const samplegen::AttrSchema& attribute : schema->attributes) {
            const std::string row = "\n| " + attribute.name + " | " + samplegen::attrTypeName(attribute.type) + " | ";
            const size_t at = section.find(row);
            ASSERT_NE(at, std::string::npos) << "no row " << row;
            const std::string line = section.substr(at + 1, section.find('\n', at + 1) - at - 1);
            if (attribute.type != samplegen::AttrType::Enum || attribute.rule != samplegen::EnumRule::offered)
                continue;
            for (const std::string& key : attribute.keys) {
                // The loading counter is shown by the runtime but not offered by the label model.
                if (key != samplegen::kLoadingCounterKey) {
                    EXPECT_NE(line.find("`" + key + "`"), std::string::npos) << line << " lacks " << key;
                }
            }
        }
        // The keys besides the attributes are the ones the runtime reads and reports unknown ones
        // against: every plain key and reference list the generator writes is among them.
        std::vector<std::string> keys = schema->plainKeys;
        for (const auto& [key, targets] : schema->idLists)
            keys.push_back(key);
        for (const auto& [key, targets] : schema->singleIds)
            keys.push_back(key);
        ASSERT_NE(section.find("\n| key of the entry | what it is |"), std::string::npos);
        for (const std::string& key : keys)
            EXPECT_NE(section.find("\n| `" + key + "` | "), std::string::npos) << "no row for the key " << key;
    }
    EXPECT_EQ(classes, samplegen::registryNames().size());
}

// The cells of a Markdown table row ("| a | b |" gives {"a", "b"}).
std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    size_t at = row.find('|');
    while (at != std::string::npos) {
        const size_t next = row.find(" |", at + 1);
        if (next == std::string::npos)
            break;
        std::string cell = row.substr(at + 1, next - at - 1);
        cell.erase(0, cell.find_first_not_of(' '));
        cells.push_back(cell);
        at = next + 1;
    }
    return cells;
}

// The table row of the section that starts with the first cell, or "".
std::string rowOf(const std::string& section, const std::string& firstCell)
{
    const size_t at = section.find("\n| " + firstCell + " | ");
    return at == std::string::npos ? std::string() : section.substr(at + 1, section.find('\n', at + 1) - at - 1);
}

// A game maker writes a game from the reference alone: every class says what it is for, every key
// of its entries and every attribute what the runtime does with it, and every enumeration either
// lists its keys or says what to write (a button's action, a power-up's id, a font's id, a section's
// id).
TEST(DataFormatReference, EveryClassKeyAndAttributeSaysWhatItIsAndEveryEnumerationWhatToWrite)
{
    const std::string reference = rzDataFormatReference();
    for (const RZModelFactoryEntry& entry : rzModelFactoryTable()) {
        SCOPED_TRACE(entry.name);
        const std::string section = sectionOf(reference, entry.name);
        ASSERT_FALSE(section.empty());
        // The line after the heading says what the class is for.
        const std::string firstLine = section.substr(section.find("\n\n") + 2, section.find('\n', section.find("\n\n") + 2) -
                                                                               section.find("\n\n") - 2);
        EXPECT_GT(firstLine.size(), 20u) << firstLine;
        EXPECT_NE(firstLine[0], '|') << "no line about the class";

        RZModel* model = entry.create();
        std::vector<const char*> keys;
        model->appendDataKeys(keys);
        for (const char* key : keys) {
            const std::vector<std::string> cells = cellsOf(rowOf(section, "`" + std::string(key) + "`"));
            ASSERT_EQ(cells.size(), 2u) << key;
            EXPECT_FALSE(cells[1].empty()) << "nothing said of the key " << key;
        }
        ge::GEArray* attributes = model->attributes();
        for (unsigned int i = 0; i < attributes->count(); i++) {
            auto* attribute = static_cast<RZPAttribute*>(attributes->objectAtIndex(i));
            SCOPED_TRACE(attribute->nameText());
            const std::vector<std::string> cells = cellsOf(rowOf(section, attribute->nameText()));
            ASSERT_EQ(cells.size(), 5u) << rowOf(section, attribute->nameText());
            EXPECT_FALSE(cells[4].empty()) << "nothing said of what the runtime does with it";
            if (attribute->type() == RZPAttributeTypeEnum) {
                EXPECT_FALSE(cells[3].empty()) << "no keys and nothing said of what to write";
            }
        }
        model->release();
    }
    // The keys no class offers, said where they are written.
    const std::vector<std::pair<std::string, std::string>> written = {
        {"RZModelObjectButton", "Action"},
        {"RZModelObjectButtonPowerup", "Powerup Selection"},
        {"RZModelObjectButtonPurchase", "Powerup Selection"},
        {"RZModelObjectCharacterSelector", "Label Name"},
        {"RZModelScreen", "Background Scene"},
    };
    const std::vector<std::string> says = {"see Screens", "RZModelAssetPowerup", "RZModelAssetPowerup", "RZModelFont",
                                           "RZModelLevelSection"};
    for (size_t i = 0; i < written.size(); i++) {
        const std::vector<std::string> cells = cellsOf(rowOf(sectionOf(reference, written[i].first), written[i].second));
        ASSERT_EQ(cells.size(), 5u) << written[i].second;
        EXPECT_NE(cells[3].find(says[i]), std::string::npos) << cells[3];
    }
    EXPECT_NE(rowOf(sectionOf(reference, "RZModelScreen"), "Background Scene").find("`kNoBackground`"), std::string::npos);
    EXPECT_NE(rowOf(sectionOf(reference, "RZModelObjectLabel"), "Action").find("`kLoadingCounter`"), std::string::npos);
}

// The screens the runtime shows are listed by the name a screen model must carry, each with the
// button actions it binds, and each action with what it does.
TEST(DataFormatReference, ListsEveryScreenByNameWithTheButtonActionsItBinds)
{
    const std::string screens = sectionOf(rzDataFormatReference(), "Screens");
    ASSERT_FALSE(screens.empty());
    for (const auto& [screen, actions] : samplegen::screenActionKeys()) {
        SCOPED_TRACE(screen);
        const std::string row = rowOf(screens, "`" + screen + "`");
        ASSERT_FALSE(row.empty()) << "no row for the screen";
        for (const std::string& action : actions) {
            const bool everyScreen = std::find(rzEveryScreenActions().begin(), rzEveryScreenActions().end(), action) !=
                                     rzEveryScreenActions().end();
            if (!everyScreen) {
                EXPECT_NE(row.find("`" + action + "`"), std::string::npos) << row << " lacks " << action;
            }
            const std::vector<std::string> meaning = cellsOf(rowOf(screens, "`" + action + "`"));
            ASSERT_EQ(meaning.size(), 2u) << action;
            EXPECT_FALSE(meaning[1].empty()) << action;
        }
    }
}

// The media files are named as the runtime loads them, what a playable game needs is said, and
// the chain from a placed object to its picture is drawn out.
TEST(DataFormatReference, SaysHowMediaFilesAreNamedAndWhatAPlayableGameNeeds)
{
    const std::string reference = rzDataFormatReference();
    const std::string media = sectionOf(reference, "Media files");
    for (const char* file : {"`atlases/atlas_ID<n>.plist`", "`atlases/atlas_ID<n>.png`", "`images/RZModelSprite_ID<n>.png`",
                             "`fonts/RZModelFont_ID<n>.fnt`", "`sounds/RZModelSound_ID<n>.mp3`", "`fx/lightMap.png`",
                             "`fx/trailMap.png`", "`fx/flagMap.png`", "`RZModelSprite_ID<n>`", "`frames`", "`metadata`",
                             "`textureFileName`", "`sourceSize`"})
        EXPECT_NE(media.find(file), std::string::npos) << file;
    const std::string needs = sectionOf(reference, "What a playable game needs");
    for (const char* need : {"`orientation`", "`objectFrameRect`", "`gameSpeedMin`", "`RZPScreenGameField`",
                             "`RZPScreenPause`", "`RZPScreenGameOver`", "`initSection`", "\"End Distance\" -1",
                             "RZModelObjectAssetCharacter --\"Asset\"--> RZModelAssetCharacter --\"Default "
                             "Animation\"--> RZModelAnimation --\"children\"--> RZModelObjectImage --\"Image\"--> "
                             "RZModelSpriteContainer --\"sprites\"--> RZModelSprite"})
        EXPECT_NE(needs.find(need), std::string::npos) << need;
}

// Names whose letters are unusual are shown so that they can be copied: the Cyrillic letter of
// "Appearance Chanсe" with its bytes and its XML form, and the misspelt names (each one a name a
// class really reads).
TEST(DataFormatReference, ShowsTheNamesWithUnusualLettersSoThatTheyCanBeCopied)
{
    const std::string names = sectionOf(rzDataFormatReference(), "Names with unusual letters");
    const std::string chance = rowOf(names, "`Appearance Chan\xd1\x81" "e`");
    ASSERT_FALSE(chance.empty()) << names;
    EXPECT_NE(chance.find("43 68 61 6E D1 81 65"), std::string::npos) << chance;
    EXPECT_NE(chance.find("`Appearance Chan&#x441;e`"), std::string::npos) << chance;
    size_t odd = 0;
    for (size_t at = names.find("\n| `"); at != std::string::npos; at = names.find("\n| `", at + 1)) {
        const std::vector<std::string> cells = cellsOf(names.substr(at + 1, names.find('\n', at + 1) - at - 1));
        ASSERT_GE(cells.size(), 3u);
        const std::string name = cells[0].substr(1, cells[0].size() - 2);
        SCOPED_TRACE(name);
        const samplegen::ClassSchema* schema = samplegen::schemaFor(cells[1]);
        ASSERT_NE(schema, nullptr) << cells[1];
        bool known = schema->attribute(name) != nullptr;
        for (const samplegen::AttrSchema& attribute : schema->attributes)
            known = known || std::find(attribute.keys.begin(), attribute.keys.end(), name) != attribute.keys.end();
        EXPECT_TRUE(known) << "no attribute or key of that name in " << cells[1];
        odd++;
    }
    EXPECT_GE(odd, 10u);
}

// The reference and the runtime agree on what an Animation attribute may name: the class the
// reference names resolves, and a sprite container, which it says is refused, resolves to nothing.
TEST(DataFormatReference, AnAnimationReferenceNamesWhatTheRuntimeResolves)
{
    const std::string types = sectionOf(rzDataFormatReference(), "Attribute types");
    const std::vector<std::string> row = cellsOf(rowOf(types, "Animation"));
    ASSERT_EQ(row.size(), 2u);
    const std::string named = "`value` = id of an ";
    const size_t at = row[1].find(named);
    ASSERT_NE(at, std::string::npos) << row[1];
    const std::string className = row[1].substr(at + named.size(), row[1].find_first_of(" (", at + named.size()) -
                                                                          at - named.size());
    EXPECT_EQ(row[1].find(" or RZModelSpriteContainer"), std::string::npos) << row[1];

    RZModelController* controller = RZModelController::shared();
    controller->clean();
    const auto made = [&](const char* name) {
        for (const RZModelFactoryEntry& entry : rzModelFactoryTable())
            if (std::string(entry.name) == name) {
                RZModel* model = entry.create();
                controller->addModel(model);
                model->release();
                return model;
            }
        return static_cast<RZModel*>(nullptr);
    };
    RZModel* animation = made(className.c_str());
    RZModel* container = made("RZModelSpriteContainer");
    ASSERT_TRUE(animation && container) << className;
    RZPAttributeAnimation reference(nullptr);
    for (RZModel* target : {animation, container}) {
        testsupport::LogCapture log;
        ge::GEDictionary* value = new ge::GEDictionary();
        value->setObject(ge::GEString::create(std::to_string(target->id())), "value");
        reference.initConnectionsWithDictionary(value);
        value->release();
        EXPECT_EQ(reference.referencedModel(), target == animation ? animation : nullptr) << target->classNameText();
    }
    controller->clean();
}
