#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/platform/GEPropertyList.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/RZModelRegistry.h"
#include "game/model/attributes/RZPAttribute.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/objects/RZModelObject.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;

namespace {

// The registry names in loading order: the data files' class names.
const std::vector<std::string> kRegistryNames = {
    "RZModelAnimation", "RZModelAssetCharacter", "RZModelAssetObstacle", "RZModelAssetPowerup", "RZModelAtlas",
    "RZModelComponentCharacterIcon", "RZModelComponentIsoJump", "RZModelComponentMotor", "RZModelFont",
    "RZModelGeneralSettings", "RZModelLevelSection", "RZModelLinker", "RZModelObject", "RZModelObjectAccelerometer",
    "RZModelObjectAssetCharacter", "RZModelObjectAssetFlag", "RZModelObjectAssetGatekeeper",
    "RZModelObjectAssetLight", "RZModelObjectAssetPath", "RZModelObjectAssetPowerup", "RZModelObjectAssetTeleport",
    "RZModelObjectAssetTrail", "RZModelObjectAssetUnit", "RZModelObjectBackground", "RZModelObjectButton",
    "RZModelObjectButtonFacebook", "RZModelObjectButtonPowerup", "RZModelObjectButtonPurchase",
    "RZModelObjectCharacterSelector", "RZModelObjectImage", "RZModelObjectInstance", "RZModelObjectLabel",
    "RZModelObjectManipulator", "RZModelObjectVector", "RZModelScreen", "RZModelSound", "RZModelSprite",
    "RZModelSpriteContainer",
};

class RZModelRegistryTest : public modeltest::ModelControllerFixture {
protected:
    // Every model built from a data file that the controller holds under its id (the settings
    // that the queue adds when the folder has none are not in the id map).
    std::map<uint32_t, RZModel*> dataModels() const
    {
        std::map<uint32_t, RZModel*> models;
        for (const std::string& name : kRegistryNames) {
            if (GEArray* array = controller->getModelArray(name)) {
                for (GEObject* object : *array) {
                    auto* model = static_cast<RZModel*>(object);
                    if (model->isFromData() && controller->getModel(model->id()) == model)
                        models[model->id()] = model;
                }
            }
        }
        return models;
    }

    // The canonical texts of each model's two written dictionaries. A collision shape writes the
    // counter id of its unregistered shape model, which carries no meaning (and, once the process
    // has handed out ids beyond the int range, does not read back): it is left out.
    static std::map<uint32_t, std::string> written(const std::map<uint32_t, RZModel*>& models)
    {
        std::map<uint32_t, std::string> texts;
        for (const auto& [id, model] : models) {
            GEDictionary* attributes = model->getDictionary();
            if (GEDictionary* shape = attributes->dictionaryForKey("Collision Shape"))
                shape->removeObjectForKey("id");
            texts[id] = modeltest::describe(attributes) + "\n" + modeltest::describe(model->getConnectionsDictionary());
        }
        return texts;
    }

    // Writes the models back as data files into the folder: one attributes and one connections
    // file per class.
    static void writeBack(const std::map<uint32_t, RZModel*>& models, const std::string& folder)
    {
        std::map<std::string, std::pair<GEArray*, GEArray*>> files;
        for (const auto& [id, model] : models) {
            auto& file = files[model->classNameText()];
            if (!file.first) {
                file.first = GEArray::create();
                file.second = GEArray::create();
            }
            file.first->addObject(model->getDictionary());
            file.second->addObject(model->getConnectionsDictionary());
        }
        host::createFolders(folder);
        for (const auto& [className, entries] : files) {
            ASSERT_TRUE(writeGEDictionaryAsPropertyList(modeltest::dict({{"ROOT", entries.first}}),
                                                        folder + "/" + className + ".0.attributes.xml"));
            ASSERT_TRUE(writeGEDictionaryAsPropertyList(modeltest::dict({{"ROOT", entries.second}}),
                                                        folder + "/" + className + ".0.connections.xml"));
        }
    }
};

TEST_F(RZModelRegistryTest, RegistryNamesInLoadingOrder)
{
    EXPECT_EQ(controller->registeredClassNames(), kRegistryNames);
    EXPECT_EQ(rzModelFactoryTable().size(), 38u);
    // Each factory makes its own class, except the vector entries, which are labels.
    for (const RZModelFactoryEntry& entry : rzModelFactoryTable()) {
        SCOPED_TRACE(entry.name);
        RZModel* model = entry.create();
        const std::string expected = std::string(entry.name) == "RZModelObjectVector" ? "RZModelObjectLabel" : entry.name;
        EXPECT_EQ(model->classNameText(), expected);
        model->release();
    }
}

// Each fixture folder loads through the real queue; every model written back and read again
// gives the same models, references across classes included.
TEST_F(RZModelRegistryTest, FixtureThemesLoadAndRoundTrip)
{
    struct Theme {
        const char* name;
        size_t models;
    };
    std::set<std::string> classesBuilt;
    for (const Theme& theme : {Theme{"media", 13}, Theme{"world", 32}, Theme{"interface", 19}}) {
        SCOPED_TRACE(theme.name);
        controller->clean();
        loadFixture(theme.name);
        std::map<uint32_t, RZModel*> first = dataModels();
        ASSERT_EQ(first.size(), theme.models);
        for (const auto& [id, model] : first)
            classesBuilt.insert(model->classNameText());
        std::map<uint32_t, std::string> firstTexts = written(first);

        const std::string copy = root.str() + "/roundtrip-" + theme.name;
        writeBack(first, copy);
        controller->clean();
        runQueue(copy);
        std::map<uint32_t, std::string> secondTexts = written(dataModels());
        ASSERT_EQ(secondTexts.size(), firstTexts.size());
        for (const auto& [id, text] : firstTexts) {
            SCOPED_TRACE(testing::Message() << "model " << id);
            EXPECT_EQ(secondTexts[id], text);
        }
    }
    // Every registry name built its class (the vector entries built labels).
    std::set<std::string> expected(kRegistryNames.begin(), kRegistryNames.end());
    expected.erase("RZModelObjectVector");
    EXPECT_EQ(classesBuilt, expected);
}

TEST_F(RZModelRegistryTest, VectorEntriesBecomeLabels)
{
    loadFixture("interface");
    auto* vector = model<RZModelObjectLabel>(221);
    ASSERT_NE(vector, nullptr);
    EXPECT_TRUE(vector->isKindOf("RZModelObjectLabel"));
    EXPECT_EQ(controller->getModelArray("RZModelObjectVector"), nullptr);
    EXPECT_EQ(controller->getModelArray("RZModelObjectLabel")->count(), 2u);
}

// Entries of every class whose attributes and keys hold absurd numbers, texts of the wrong form,
// values of the wrong type and references to themselves load what they can: nothing crashes or
// is undefined (the sanitizers watch), and every model reads and writes back.
TEST_F(RZModelRegistryTest, AbsurdEntriesOfEveryClassLoadWhatTheyCan)
{
    const char* absurd[] = {"1e30", "-1e30", "nan", "inf", "{nan,1e30}", "{{-1e30,nan},{inf,-inf}}", "",
                            "99999999999999999999", "-7"};
    host::createFolders(dataFolder());
    uint32_t id = 5000;
    for (const std::string& name : kRegistryNames) {
        RZModel* probe = nullptr;
        for (const RZModelFactoryEntry& entry : rzModelFactoryTable()) {
            if (name == entry.name)
                probe = entry.create();
        }
        ASSERT_NE(probe, nullptr);
        GEArray* attributes = GEArray::create();
        GEArray* connections = GEArray::create();
        for (int variant = 0; variant < 9; variant++, id++) {
            const std::string self = std::to_string(id);
            const char* number = absurd[variant];
            GEDictionary* entry = modeltest::dict({{"className", modeltest::text(name)}, {"id", modeltest::text(self)}});
            GEDictionary* links = modeltest::dict({{"id", modeltest::text(self)}});
            for (GEObject* object : *probe->attributes()) {
                const std::string& attribute = static_cast<RZPAttribute*>(object)->nameText();
                // Every key an attribute reads, absurd; every third one of the wrong type.
                GEDictionary* values = modeltest::dict({});
                for (const char* key : {"value", "variableValue", "selectedStringValue", "r", "g", "b", "a",
                                        "shapeType", "visible", "oneWayCollisionVector"})
                    values->setObject(variant % 3 == 2 ? static_cast<GEObject*>(modeltest::array({}))
                                                       : modeltest::text(number),
                                      key);
                values->setObject(modeltest::dict({{"points", modeltest::array({modeltest::text(number)})}}),
                                  "animationCurve");
                values->setObject(modeltest::array({modeltest::text(number), modeltest::text("{0,0}"),
                                                    modeltest::text(number)}),
                                  "points");
                entry->setObject(values, attribute);
                links->setObject(modeltest::dict({{"value", modeltest::text(variant % 2 ? self : number)}}), attribute);
            }
            for (const char* key : {"zDepth", "pos", "size", "sourceSize", "offset", "sourceRect", "duration",
                                    "animationSpeed", "looped", "calculatedSize", "orientation", "gameSpeedMin",
                                    "objectFrameRect", "muted", "key", "points", "jumpKey"})
                entry->setObject(modeltest::text(number), key);
            for (const char* key : {"children", "sprites", "components", "childLinkers"})
                links->setObject(modeltest::array({modeltest::text(self), modeltest::text(number), modeltest::dict({})}),
                                 key);
            for (const char* key : {"reference", "objectA", "objectB"})
                links->setObject(modeltest::text(variant % 2 ? self : number), key);
            attributes->addObject(entry);
            connections->addObject(links);
        }
        probe->release();
        ASSERT_TRUE(writeGEDictionaryAsPropertyList(modeltest::dict({{"ROOT", attributes}}),
                                                    dataFolder() + "/" + name + ".0.attributes.xml"));
        ASSERT_TRUE(writeGEDictionaryAsPropertyList(modeltest::dict({{"ROOT", connections}}),
                                                    dataFolder() + "/" + name + ".0.connections.xml"));
        GEPoolManager::sharedPoolManager()->pop();
    }
    {
        testsupport::LogCapture quiet;
        runQueue(dataFolder());
    }
    std::map<uint32_t, RZModel*> models = dataModels();
    EXPECT_EQ(models.size(), kRegistryNames.size() * 9);
    for (const auto& [modelId, model] : models) {
        SCOPED_TRACE(modelId);
        model->getDictionary();
        model->getConnectionsDictionary();
        model->update(0.016f);
        if (auto* object = geDynamicCast<RZModelObject>(model)) {
            object->positionVariated();
            object->contentSize();
            object->opacity();
            object->duplicated();
        }
    }
}

// Models made at run time take counter ids, which the data may use as well: they never take a
// data model's place in the id map.
TEST_F(RZModelRegistryTest, RunTimeModelsNeverReplaceDataModels)
{
    loadFixture("world");
    auto* section = model<RZModelLevelSection>(101);
    ASSERT_NE(section, nullptr);
    auto* object = model<RZModelObject>(81);
    ASSERT_NE(object, nullptr);

    // A run-time object that holds a data id (as one made before the data was read would).
    auto* early = make<RZModelObject>("RZModelObject", "Early");
    early->initWithDictionary(modeltest::dict({{"id", modeltest::text("101")}}));
    testsupport::LogCapture log;
    controller->addModel(early);
    EXPECT_EQ(controller->getModel(101u), section);
    EXPECT_NE(early->id(), 101u);
    EXPECT_EQ(controller->getModel(early->id()), early);
    EXPECT_NE(log.out().find("id 101 belongs to a data model"), std::string::npos);

    // Copies take fresh ids.
    RZModelObject* copy = object->duplicated();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->id(), object->id());
    EXPECT_EQ(controller->getModel(object->id()), object);
    EXPECT_EQ(controller->getModel(copy->id()), copy);
    EXPECT_EQ(copy->zDepth(), object->zDepth());
    EXPECT_EQ(copy->position(0), object->position(0));
    RZModelLevelSection* sectionCopy = section->duplicated();
    EXPECT_EQ(controller->getModel(101u), section);
    EXPECT_EQ(controller->indexOfModel(sectionCopy), controller->indexOfModel(section) + 1);
}

} // namespace
