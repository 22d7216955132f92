// The data-format reference: the build wrote it, it covers every class of the model registry,
// and it agrees with the generator's own description of the data form (attributes, enumeration
// keys, the other keys of the entries).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GESet.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GETouch.h"
#include "engine/nodes/GETouchDelegateProtocol.h"
#include "engine/platform/GEEGLViewProtocol.h"
#include "game/model/RZDataFormatReference.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/RZModelRegistry.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/interface/RZScreenRoles.h"
#include "game/model/media/RZModelSprite.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/screens/RZPScreenLoading.h"
#include "tests/support/DataMistakeTexts.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/RecordingGL.h"
#include "tests/support/TestSupport.h"
#include "tools/samplegen/Schema.h"

namespace {

// The part of the text under the heading ("## Screens", "### The loading screen"), up to the next
// heading of its level or a higher one.
std::string partUnder(const std::string& text, const std::string& heading)
{
    const size_t level = heading.find(' ');
    size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos)
        return {};
    size_t end = start + heading.size() + 2;
    while ((end = text.find("\n#", end)) != std::string::npos && text.find_first_not_of('#', end + 1) - end - 1 > level)
        end++;
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The part of the reference under "## <name>".
std::string sectionOf(const std::string& reference, const std::string& name)
{
    return partUnder(reference, "## " + name);
}

// The XML code blocks of a text, in order, each line without the indentation of its fence.
std::vector<std::string> xmlBlocksOf(const std::string& text)
{
    std::vector<std::string> blocks;
    size_t at = 0;
    while ((at = text.find("```xml\n", at)) != std::string::npos) {
        const size_t lineStart = text.rfind('\n', at) + 1;
        const size_t indent = at - lineStart;
        const size_t end = text.find("```", at + 7);
        if (end == std::string::npos)
            break;
        const size_t fenceLine = text.rfind('\n', end) + 1;
        std::string block;
        size_t line = at + 7;
        while (line < fenceLine) {
            size_t next = text.find('\n', line);
            std::string content = text.substr(line, next - line);
            block += content.substr(std::min(indent, content.size())) + "\n";
            line = next + 1;
        }
        blocks.push_back(block);
        at = end + 3;
    }
    return blocks;
}

// The first whole number of the text after `before`; -1 without one.
int numberAfter(const std::string& text, const std::string& before)
{
    const size_t at = text.find(before);
    if (at == std::string::npos)
        return -1;
    int value = -1;
    return std::sscanf(text.c_str() + at + before.size(), "%d", &value) == 1 ? value : -1;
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
// The log section shows each kind of line by which the program names a mistake of the data (the
// texts the end-to-end tests find in the program's log), so that a game maker can look it up.
TEST(DataFormatReference, TheLogSectionShowsEveryLineThatNamesAMistakeOfTheData)
{
    const std::string log = sectionOf(rzDataFormatReference(), "The log of a run");
    ASSERT_FALSE(log.empty());
    for (const std::string& mistake : testsupport::dataMistakeTexts())
        EXPECT_NE(log.find(mistake), std::string::npos) << mistake << " not in " << log;
}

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

namespace {

// Where the touches that begin land, in layout points.
class TouchLocations : public ge::EGLTouchDelegate {
public:
    void touchesBegan(ge::GESet* touches, ge::GEEvent*) override
    {
        for (ge::GEObject* touch : *touches)
            began.push_back(static_cast<ge::GETouch*>(touch)->getLocation());
    }
    void touchesMoved(ge::GESet*, ge::GEEvent*) override {}
    void touchesEnded(ge::GESet*, ge::GEEvent*) override {}
    void touchesCancelled(ge::GESet*, ge::GEEvent*) override {}

    std::vector<ge::GEPoint> began;
};

std::string pointText(const char* format, ge::GEPoint point)
{
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(point.x), static_cast<double>(point.y));
    return text;
}

class DataFormatReferenceLayoutTest : public testsupport::EngineTest {};

} // namespace

// The worked example of where an element lands in the view is what the runtime does: on the views
// of a landscape game the table names (960 x 640 under screenAdjustment 0 and 1, 1386 x 640 under
// 1), each row's element, at its Position and with its class's own "Stick To Edge", is placed where
// the row says, that place is drawn at the row's pixel, and a tap at that pixel touches it.
TEST_F(DataFormatReferenceLayoutTest, TheWorkedLayoutExampleIsWhereTheRuntimePlacesDrawsAndTouches)
{
    testsupport::RecordingGL recording;
    // The newest general settings are the shared ones while they live.
    auto* settings = new RZModelGeneralSettings();
    ge::GEDictionary* orientation = ge::GEDictionary::create();
    orientation->setObject(ge::GEString::create("RZPScreenOrientationLandscape"), "orientation");
    settings->initWithDictionary(orientation);
    const std::string example =
        partUnder(rzDataFormatReference(), "### Where an element lands in the view");
    ASSERT_FALSE(example.empty());

    struct View {
        float width;
        int screenAdjustment;
        // The row's cell of where the element is drawn; its pixel is the next one.
        size_t drawnCell;
    };
    TouchLocations touches;
    for (const View& shape : {View{960.0f, 0, 3}, View{960.0f, 1, 3}, View{1386.0f, 1, 5}}) {
        SCOPED_TRACE(testing::Message() << shape.width << " x 640, screenAdjustment " << shape.screenAdjustment);
        auto* view = new testsupport::ProtocolView();
        view->setFrameSize(shape.width, 640.0f);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1136.0f, 640.0f,
                                      static_cast<ge::ResolutionPolicy>(
                                          RZPAppDelegate::resolutionPolicyForScreenAdjustment(shape.screenAdjustment)));
        view->setTouchDelegate(&touches);
        size_t rows = 0;
        for (size_t at = example.find("\n| RZModelObject"); at != std::string::npos;
             at = example.find("\n| RZModelObject", at + 1)) {
            const std::vector<std::string> cells = cellsOf(example.substr(at + 1, example.find('\n', at + 1) - at - 1));
            ASSERT_EQ(cells.size(), 7u);
            SCOPED_TRACE(cells[0] + " at " + cells[1]);
            RZModel* made = nullptr;
            for (const RZModelFactoryEntry& entry : rzModelFactoryTable())
                if (entry.name && cells[0] == entry.name)
                    made = entry.create();
            ASSERT_NE(made, nullptr);
            auto* object = ge::geDynamicCast<RZModelObject>(made);
            ASSERT_NE(object, nullptr);
            object->setPosition(ge::GEString(cells[1]).pointValue());
            auto* image = ge::geDynamicCast<RZModelObjectImage>(made);
            auto* label = ge::geDynamicCast<RZModelObjectLabel>(made);
            ASSERT_TRUE(image || label);
            const bool sticks = image ? image->isStickToEdge() : label->isStickToEdge();
            EXPECT_EQ(sticks ? "1" : "0", cells[2]) << "the class's default";
            const ge::GEPoint placed = sticks ? object->autoAlignedPosition(0.0f) : object->position(0.0f);
            EXPECT_EQ(pointText("{%g,%g}", placed), cells[shape.drawnCell]);
            // Drawn: the layout point moved by the director's content offset, through the view's
            // scale and viewport, y from the top.
            const ge::GEPoint window = placed + director->contentOffset();
            const ge::GERect viewport = view->getViewPortRect();
            const ge::GEPoint pixel(window.x * view->getScaleX() + viewport.origin.x,
                                    640.0f - (window.y * view->getScaleY() + viewport.origin.y));
            EXPECT_EQ(pointText("%g,%g", pixel), cells[shape.drawnCell + 1]);
            // Touched: a tap at the row's pixel reaches the placed point (the director's
            // perspective unprojection is exact to within a point).
            const ge::GEPoint tap = ge::GEString("{" + cells[shape.drawnCell + 1] + "}").pointValue();
            const int ids[] = {1};
            touches.began.clear();
            view->handleTouchesBegin(1, ids, &tap.x, &tap.y);
            view->handleTouchesEnd(1, ids, &tap.x, &tap.y);
            ASSERT_EQ(touches.began.size(), 1u);
            EXPECT_NEAR(touches.began[0].x, placed.x, 1.0);
            EXPECT_NEAR(touches.began[0].y, placed.y, 1.0);
            made->release();
            rows++;
        }
        EXPECT_GE(rows, 4u);
    }
    settings->release();
    ge::GEPoolManager::sharedPoolManager()->pop();
}

namespace {

class DataFormatReferenceDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        controller = RZModelController::shared();
        controller->clean();
        paced = controller->isWallClockPaced();
    }
    void TearDown() override
    {
        controller->setWallClockPacing(paced);
        controller->clean();
        controller->releaseLoadedModels();
        ge::GEPoolManager::sharedPoolManager()->pop();
    }

    testsupport::TempDir folder;
    RZModelController* controller = nullptr;
    bool paced = true;
};

} // namespace

// The whole data file the reference shows is read as shown, and its loading takes the steps the
// loading screen's paragraph counts: a step for each registry class in each of the two passes,
// one for the file, and one that ends each pass.
TEST_F(DataFormatReferenceDataTest, TheWholeDataFileLoadsAsShownInTheStepsTheLoadingScreenCounts)
{
    const std::string reference = rzDataFormatReference();
    const std::vector<std::string> blocks = xmlBlocksOf(sectionOf(reference, "Files of a game"));
    ASSERT_FALSE(blocks.empty());
    ASSERT_EQ(blocks[0].rfind("<?xml", 0), 0u) << blocks[0];
    const std::string data = folder.str() + "/data";
    folder.write("data/RZModelSprite.0.attributes.xml", blocks[0]);

    const std::string loading = partUnder(reference, "### The loading screen");
    const int classes = numberAfter(loading, "a step for each class of the model registry (");
    EXPECT_EQ(classes, static_cast<int>(controller->registeredClassNames().size())) << loading;
    // The first step comes on the loading screen's tenth frame (numbered 9); the menu is built in
    // the frame of the last step and takes the taps given before the frame after it.
    EXPECT_EQ(numberAfter(loading, "The main menu takes taps from frame "),
              RZPScreenLoading::kFirstLoadingDraw + 2 * classes + 2)
        << loading;
    controller->setWallClockPacing(false);
    testsupport::LogCapture log;
    int calls = 0;
    while (calls < 1000 && controller->updateLoadingQueue(data.c_str()) != 1)
        calls++;
    calls++;
    EXPECT_EQ(calls, 2 * classes + 2 + 1);
    EXPECT_EQ(log.out().find("not one the class reads"), std::string::npos) << log.out();

    const struct {
        uint32_t id;
        ge::GESize size;
    } sprites[] = {{1001, ge::GESize(64, 64)}, {1002, ge::GESize(256, 64)}};
    for (const auto& sprite : sprites) {
        auto* model = ge::geDynamicCast<RZModelSprite>(controller->getModel(sprite.id));
        ASSERT_NE(model, nullptr) << sprite.id;
        EXPECT_EQ(model->sourceSize().width, sprite.size.width) << sprite.id;
        EXPECT_EQ(model->sourceSize().height, sprite.size.height) << sprite.id;
    }
}

// The collision shape the reference shows, written into a character's attributes entry, gives
// the character the box it says.
TEST_F(DataFormatReferenceDataTest, TheCollisionShapeExampleGivesTheBoxItShows)
{
    const std::vector<std::string> blocks = xmlBlocksOf(sectionOf(rzDataFormatReference(), "What a playable game needs"));
    ASSERT_EQ(blocks.size(), 1u);
    const std::string file = folder.write(
        "data/RZModelAssetCharacter.0.attributes.xml",
        "<plist version=\"1.0\"><dict><key>ROOT</key><array><dict>"
        "<key>className</key><string>RZModelAssetCharacter</string><key>id</key><string>501</string>" +
            blocks[0] + "</dict></array></dict></plist>\n");
    testsupport::LogCapture log;
    ASSERT_TRUE(controller->loadDataForClass(file, RZModelControllerDataTypeAttributes));
    EXPECT_EQ(log.out().find("not one the class reads"), std::string::npos) << log.out();
    auto* character = ge::geDynamicCast<RZModelAssetCharacter>(controller->getModel(501));
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->collisionShapeType(), 1);
    RZModelPolygon* shape = character->collisionShape();
    ASSERT_NE(shape, nullptr);
    const ge::GEPoint corners[] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
    ASSERT_EQ(shape->vertexCount(), 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(shape->vertexAt(i).x, corners[i].x) << i;
        EXPECT_EQ(shape->vertexAt(i).y, corners[i].y) << i;
    }
}
