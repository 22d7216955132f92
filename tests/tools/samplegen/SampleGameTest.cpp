// The sample game the build generated: its data files as the loader reads them (names, "ROOT",
// entry shapes, ids, references), and every media file a model names decoded by the project's own
// decoders (atlas and pictures by the image decoder, the font by the engine's font configuration,
// sounds by the audio file reader).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "game/model/RZModelController.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "host/audio/AudioFileReader.h"
#include "host/image/ImageDecoder.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = QUORVEL_SAMPLE_GAME_DIR;

// The registry of model classes, in loading order.
const std::vector<std::string> kRegistry = {
    "RZModelAnimation", "RZModelAssetCharacter", "RZModelAssetObstacle", "RZModelAssetPowerup",
    "RZModelAtlas", "RZModelComponentCharacterIcon", "RZModelComponentIsoJump", "RZModelComponentMotor",
    "RZModelFont", "RZModelGeneralSettings", "RZModelLevelSection", "RZModelLinker", "RZModelObject",
    "RZModelObjectAccelerometer", "RZModelObjectAssetCharacter", "RZModelObjectAssetFlag",
    "RZModelObjectAssetGatekeeper", "RZModelObjectAssetLight", "RZModelObjectAssetPath",
    "RZModelObjectAssetPowerup", "RZModelObjectAssetTeleport", "RZModelObjectAssetTrail",
    "RZModelObjectAssetUnit", "RZModelObjectBackground", "RZModelObjectButton", "RZModelObjectButtonFacebook",
    "RZModelObjectButtonPowerup", "RZModelObjectButtonPurchase", "RZModelObjectCharacterSelector",
    "RZModelObjectImage", "RZModelObjectInstance", "RZModelObjectLabel", "RZModelObjectManipulator",
    "RZModelObjectVector", "RZModelScreen", "RZModelSound", "RZModelSprite", "RZModelSpriteContainer"};

bool isDecimal(const std::string& text)
{
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Every data file of the game, read once with the project's property-list reader.
struct DataSet {
    // Class -> the attributes and connections entries, in file order.
    std::map<std::string, std::vector<const host::PlistNode*>> attributes;
    std::map<std::string, std::vector<const host::PlistNode*>> connections;
    std::map<unsigned long, const host::PlistNode*> byId;
    std::map<unsigned long, std::string> classOf;
    std::vector<std::unique_ptr<host::PlistNode>> files;
    std::vector<std::string> fileNames;
};

const DataSet& data()
{
    static const DataSet set = [] {
        DataSet d;
        for (const auto& item : fs::directory_iterator(kGame + "/data")) {
            if (!item.is_regular_file() || item.path().extension() != ".xml")
                continue;
            std::string name = item.path().filename().string();
            d.fileNames.push_back(name);
            std::unique_ptr<host::PlistNode> file = host::readPropertyListTreeFile(item.path().string());
            if (!file)
                continue;
            std::string className = name.substr(0, name.find('.'));
            bool isAttributes = name.find(".attributes.xml") != std::string::npos;
            if (const host::PlistNode* root = file->find("ROOT")) {
                for (const host::PlistNode& entry : root->items) {
                    (isAttributes ? d.attributes : d.connections)[className].push_back(&entry);
                    const host::PlistNode* id = entry.find("id");
                    if (isAttributes && id) {
                        d.byId[std::strtoul(id->text.c_str(), nullptr, 10)] = &entry;
                        d.classOf[std::strtoul(id->text.c_str(), nullptr, 10)] = className;
                    }
                }
            }
            d.files.push_back(std::move(file));
        }
        std::sort(d.fileNames.begin(), d.fileNames.end());
        return d;
    }();
    return set;
}

std::string text(const host::PlistNode* entry, const std::string& attribute, const std::string& key = "value")
{
    const host::PlistNode* sub = entry ? entry->find(attribute) : nullptr;
    const host::PlistNode* value = sub ? sub->find(key) : nullptr;
    return value ? value->text : std::string();
}

const host::PlistNode* connectionsOf(unsigned long id)
{
    for (const auto& [className, entries] : data().connections)
        for (const host::PlistNode* e : entries)
            if (std::strtoul(e->find("id")->text.c_str(), nullptr, 10) == id)
                return e;
    return nullptr;
}

// Every id a connections entry refers to: {"value": id} sub-dictionaries, id lists and single ids.
std::vector<std::pair<std::string, unsigned long>> referencesOf(const host::PlistNode& entry)
{
    std::vector<std::pair<std::string, unsigned long>> out;
    for (const host::PlistEntry& item : entry.entries) {
        if (item.key == "id")
            continue;
        if (item.value.isDictionary()) {
            if (const host::PlistNode* value = item.value.find("value"))
                out.emplace_back(item.key, std::strtoul(value->text.c_str(), nullptr, 10));
        } else if (item.value.isArray()) {
            for (const host::PlistNode& id : item.value.items)
                out.emplace_back(item.key, std::strtoul(id.text.c_str(), nullptr, 10));
        } else {
            out.emplace_back(item.key, std::strtoul(item.value.text.c_str(), nullptr, 10));
        }
    }
    return out;
}

bool decodeImage(const std::string& path, host::DecodedImage& image)
{
    std::string bytes = testsupport::readFile(path);
    return !bytes.empty() && host::ImageDecoder::decode(bytes.data(), bytes.size(), image);
}

// The engine's file utilities look in the generated game.
class SampleGameFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::setResourceRoot(kGame);
        ge::GEFileUtils::purgeFileUtils();
    }

    void TearDown() override
    {
        ge::FNTConfigRemoveCache();
        ge::GEPoolManager::sharedPoolManager()->pop();
        ge::GEFileUtils::purgeFileUtils();
        host::setResourceRoot("");
    }
};

} // namespace

TEST_F(SampleGameFiles, TheFilesStartUpReadDirectlyArePresent)
{
    for (const char* file : {"data/RZModelGeneralSettings.0.attributes.xml", "data/RZModelFont.0.attributes.xml",
                             "data/RZModelScreen.0.attributes.xml", "data/RZModelObjectLabel.0.attributes.xml",
                             "data/RZModelScreen.0.connections.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::is_regular_file(kGame + "/" + file));
    }
}

TEST_F(SampleGameFiles, DataFilesAreWellFormedAndHoldOneEntryPerModelUnderRoot)
{
    const DataSet& d = data();
    ASSERT_FALSE(d.fileNames.empty());
    EXPECT_EQ(d.files.size(), d.fileNames.size()) << "a data file the property-list reader refuses";
    for (const std::string& name : d.fileNames) {
        SCOPED_TRACE(name);
        std::string className = name.substr(0, name.find('.'));
        EXPECT_TRUE(name == className + ".0.attributes.xml" || name == className + ".0.connections.xml");
        EXPECT_NE(std::find(kRegistry.begin(), kRegistry.end(), className), kRegistry.end());
        // The engine's own reader (the loader's path to the file) accepts it too.
        ge::GEDictionary* file = ge::GEDictionary::createWithContentsOfFile(("data/" + name).c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->count(), 1u);
        EXPECT_NE(file->objectForKey("ROOT"), nullptr);
        file->release();
    }
    std::set<unsigned long> ids;
    for (const auto& [className, entries] : d.attributes) {
        for (const host::PlistNode* entry : entries) {
            SCOPED_TRACE(className);
            ASSERT_TRUE(entry->isDictionary());
            ASSERT_NE(entry->find("className"), nullptr);
            EXPECT_EQ(entry->find("className")->text, className);
            ASSERT_NE(entry->find("id"), nullptr);
            ASSERT_TRUE(isDecimal(entry->find("id")->text));
            unsigned long id = std::strtoul(entry->find("id")->text.c_str(), nullptr, 10);
            EXPECT_NE(id, 0u);
            EXPECT_TRUE(ids.insert(id).second) << "id " << id << " used twice";
        }
    }
    for (const auto& [className, entries] : d.connections) {
        for (const host::PlistNode* entry : entries) {
            SCOPED_TRACE(className);
            EXPECT_EQ(entry->find("className"), nullptr);
            ASSERT_NE(entry->find("id"), nullptr);
            unsigned long id = std::strtoul(entry->find("id")->text.c_str(), nullptr, 10);
            ASSERT_TRUE(d.classOf.count(id)) << "connections of " << id << ", which no attributes entry defines";
            EXPECT_EQ(d.classOf.at(id), className);
        }
    }
    for (const std::string& className : kRegistry)
        EXPECT_TRUE(d.attributes.count(className)) << className << " is not used";
}

TEST_F(SampleGameFiles, EveryReferenceNamesAModel)
{
    for (const auto& [className, entries] : data().connections) {
        for (const host::PlistNode* entry : entries) {
            for (const auto& [key, id] : referencesOf(*entry)) {
                SCOPED_TRACE(className + " " + entry->find("id")->text + " " + key);
                EXPECT_TRUE(data().classOf.count(id)) << id << " names no model";
            }
        }
    }
}

TEST_F(SampleGameFiles, TheFirstLevelSectionIsInitialAndHoldsTheCharacter)
{
    const auto& sections = data().attributes.at("RZModelLevelSection");
    ASSERT_FALSE(sections.empty());
    const host::PlistNode* first = sections.front();
    ASSERT_NE(first->find("initSection"), nullptr);
    EXPECT_EQ(first->find("initSection")->text, "1");
    const host::PlistNode* links = connectionsOf(std::strtoul(first->find("id")->text.c_str(), nullptr, 10));
    ASSERT_NE(links, nullptr);
    int characters = 0;
    for (const host::PlistNode& child : links->find("children")->items)
        characters += data().classOf.at(std::strtoul(child.text.c_str(), nullptr, 10)) == "RZModelObjectAssetCharacter";
    EXPECT_EQ(characters, 1);
}

TEST_F(SampleGameFiles, EverySpriteIsOnTheAtlasSheetOrInAPictureOfItsOwn)
{
    const auto& atlases = data().attributes.at("RZModelAtlas");
    ASSERT_EQ(atlases.size(), 1u);
    std::string atlasId = atlases.front()->find("id")->text;
    std::string sheetPath = kGame + "/data/atlases/atlas_ID" + atlasId + ".plist";
    std::unique_ptr<host::PlistNode> sheet = host::readPropertyListTreeFile(sheetPath);
    ASSERT_NE(sheet, nullptr);
    const host::PlistNode* metadata = sheet->find("metadata");
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->find("format")->text, "2");
    ASSERT_EQ(metadata->find("textureFileName")->text, "atlas_ID" + atlasId + ".png");
    host::DecodedImage texture;
    ASSERT_TRUE(decodeImage(kGame + "/data/atlases/atlas_ID" + atlasId + ".png", texture));
    const host::PlistNode* frames = sheet->find("frames");
    ASSERT_NE(frames, nullptr);

    for (const host::PlistNode* sprite : data().attributes.at("RZModelSprite")) {
        std::string id = sprite->find("id")->text;
        SCOPED_TRACE("RZModelSprite " + id);
        int width = 0;
        int height = 0;
        ASSERT_EQ(std::sscanf(sprite->find("size")->text.c_str(), "{%d.%*d,%d.%*d}", &width, &height), 2);
        std::string ownFile = kGame + "/data/images/RZModelSprite_ID" + id + ".png";
        if (const host::PlistNode* frame = frames->find("RZModelSprite_ID" + id)) {
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(std::sscanf(frame->find("frame")->text.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
            EXPECT_TRUE(x >= 0 && y >= 0 && size_t(x + w) <= texture.width && size_t(y + h) <= texture.height);
            EXPECT_EQ(frame->find("rotated")->text, "0");
        } else {
            host::DecodedImage picture;
            ASSERT_TRUE(decodeImage(ownFile, picture)) << "neither on the atlas nor in " << ownFile;
            EXPECT_EQ(picture.width, size_t(width));
            EXPECT_EQ(picture.height, size_t(height));
        }
    }
    // Pictures that attributes load from their own file (general-settings icon, trail and flag
    // textures): the file of the container's first sprite.
    for (const auto& [className, attribute] : {std::pair<std::string, std::string>{"RZModelGeneralSettings", "Icon"},
                                               {"RZModelObjectAssetTrail", "Texture"},
                                               {"RZModelObjectAssetFlag", "Texture"}}) {
        for (const host::PlistNode* entry : data().attributes.at(className)) {
            const host::PlistNode* links = connectionsOf(std::strtoul(entry->find("id")->text.c_str(), nullptr, 10));
            std::string container = links ? text(links, attribute) : "";
            if (container.empty())
                continue;
            const host::PlistNode* sprites = connectionsOf(std::strtoul(container.c_str(), nullptr, 10))->find("sprites");
            host::DecodedImage picture;
            EXPECT_TRUE(decodeImage(kGame + "/data/images/RZModelSprite_ID" + sprites->items.front().text + ".png", picture))
                << className << " " << attribute;
        }
    }
}

TEST_F(SampleGameFiles, TheFontParsesAndHasEveryCharacterTheLabelsShow)
{
    for (const host::PlistNode* font : data().attributes.at("RZModelFont")) {
        std::string file = "data/fonts/RZModelFont_ID" + font->find("id")->text + ".fnt";
        SCOPED_TRACE(file);
        ge::GEBMFontConfiguration* configuration = ge::FNTConfigLoadFile(file.c_str());
        ASSERT_NE(configuration, nullptr);
        EXPECT_GT(configuration->getCommonHeight(), 0);
        host::DecodedImage page;
        ASSERT_TRUE(decodeImage(configuration->getAtlasName(), page));
        for (const ge::_BMFontDef& glyph : configuration->getFontDefinitions()) {
            EXPECT_LE(glyph.rect.origin.x + glyph.rect.size.width, float(page.width));
            EXPECT_LE(glyph.rect.origin.y + glyph.rect.size.height, float(page.height));
        }
        for (const char* className : {"RZModelObjectLabel", "RZModelObjectVector"}) {
            for (const host::PlistNode* label : data().attributes.at(className)) {
                for (const char* attribute : {"Text", "Suffix"}) {
                    for (unsigned char c : text(label, attribute))
                        EXPECT_TRUE(configuration->getCharacterSet().count(c))
                            << "'" << c << "' of " << className << " " << label->find("id")->text;
                }
            }
        }
    }
}

TEST_F(SampleGameFiles, SoundsDecodeMusicLoopsAboutTwentySecondsAndEffectsUnderOne)
{
    // Screens name their music; looping music is the long kind, the rest of the screen music
    // (a jingle) a few seconds, and every other sound a short effect.
    std::map<std::string, bool> screenMusic;
    for (const host::PlistNode* screen : data().attributes.at("RZModelScreen")) {
        const host::PlistNode* links = connectionsOf(std::strtoul(screen->find("id")->text.c_str(), nullptr, 10));
        std::string music = links ? text(links, "Music") : "";
        if (!music.empty())
            screenMusic[music] = text(screen, "Loop Music") != "0";
    }
    EXPECT_GE(screenMusic.size(), 3u);
    for (const host::PlistNode* sound : data().attributes.at("RZModelSound")) {
        std::string id = sound->find("id")->text;
        std::string path = kGame + "/data/sounds/RZModelSound_ID" + id + ".mp3";
        SCOPED_TRACE(path);
        host::AudioFileReader reader;
        ASSERT_TRUE(reader.open(path)) << reader.lastErrorText();
        std::vector<int16_t> buffer(4096 * size_t(reader.info().channels));
        int64_t frames = 0;
        int loudest = 0;
        while (int64_t got = reader.readFrames(buffer.data(), 4096)) {
            frames += got;
            for (int64_t i = 0; i < got * reader.info().channels; i++)
                loudest = std::max(loudest, std::abs(int(buffer[size_t(i)])));
        }
        double seconds = double(frames) / reader.info().sampleRate;
        EXPECT_GT(loudest, 3000) << "silent";
        auto music = screenMusic.find(id);
        if (music == screenMusic.end()) {
            EXPECT_LT(seconds, 1.0);
        } else if (music->second) {
            EXPECT_GT(seconds, 19.0);
            EXPECT_LT(seconds, 21.0);
        } else {
            EXPECT_LT(seconds, 5.0);
        }
    }
}

TEST_F(SampleGameFiles, LaunchShellAndEffectPicturesDecode)
{
    struct Picture {
        const char* path;
        size_t width, height;
    };
    for (const Picture& p : {Picture{"Default.png", 320, 480}, Picture{"Default@2x.png", 640, 960},
                             Picture{"Default~ipad.png", 768, 1024}, Picture{"Default@2x~ipad.png", 1536, 2048},
                             Picture{"Default-568h@2x.png", 640, 1136}, Picture{"validate.png", 48, 48},
                             Picture{"close.png", 48, 48}, Picture{"up.png", 32, 32}, Picture{"down.png", 32, 32},
                             Picture{"data/fx/lightMap.png", 256, 256}, Picture{"data/fx/trailMap.png", 128, 32},
                             Picture{"data/fx/flagMap.png", 128, 64}}) {
        SCOPED_TRACE(p.path);
        host::DecodedImage image;
        ASSERT_TRUE(decodeImage(kGame + "/" + p.path, image));
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
    }
    // Launch pictures are portrait; the loading screen turns them a quarter turn back in
    // landscape, so the scene's sky must lie along the right edge and its grass along the left.
    host::DecodedImage launch;
    ASSERT_TRUE(decodeImage(kGame + "/Default-568h@2x.png", launch));
    auto at = [&](size_t x, size_t y) { return &launch.pixels[(y * launch.width + x) * 4]; };
    const unsigned char* sky = at(launch.width - 4, 40);
    const unsigned char* grass = at(4, 40);
    EXPECT_GT(sky[2], sky[0] + 60) << "blue";
    EXPECT_GT(grass[1], grass[2] + 60) << "green";
}

TEST_F(SampleGameFiles, GeneralSettingsReadThroughTheModel)
{
    RZModelController* controller = RZModelController::shared();
    controller->clean();
    ASSERT_TRUE(controller->loadDataForClass(std::string("data/RZModelGeneralSettings.0.attributes.xml"),
                                             RZModelControllerDataTypeAttributes));
    auto* settings = static_cast<RZModelGeneralSettings*>(controller->getModel(std::string("RZModelGeneralSettings")));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->orientation(), 0);
    EXPECT_EQ(settings->designResolution().width, 1156);
    EXPECT_EQ(settings->screenAdjustment(), 1);
    EXPECT_FLOAT_EQ(settings->gameSpeedMin(), 3);
    EXPECT_FLOAT_EQ(settings->gameSpeedMax(), 6);
    EXPECT_FLOAT_EQ(settings->moveSpeed().x, 20);
    EXPECT_FLOAT_EQ(settings->gravity().y, -45);
    EXPECT_FLOAT_EQ(settings->upForceCounter(), 2);
    EXPECT_TRUE(settings->isForcedMovement());
    EXPECT_EQ(settings->objectFrameEdgeState(0), 2);
    ASSERT_NE(settings->platformValue("Apple iOS App Store", "shareMessageTemplate"), nullptr);
    EXPECT_NE(std::string(settings->platformValue("Apple iOS App Store", "shareMessageTemplate")).find("[[SCORE]]"),
              std::string::npos);
    controller->clean();
    controller->releaseLoadedModels();
}
