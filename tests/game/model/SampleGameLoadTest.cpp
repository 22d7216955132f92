// The bundled sample game through the real loading queue: every data file loads, every entry
// becomes a model of its class, every reference the connections name resolves, every attribute
// the data names is an attribute of its model, and nothing is refused or skipped on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttribute.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = QUORVEL_SAMPLE_GAME_DIR;

// The only lines loading may print: the loader's own progress.
bool isProgressLine(const std::string& line)
{
    for (const char* allowed : {"[Quorvel] - [RZModelController] load data(", "[Quorvel] - LOADING CONNECTIONS ",
                                "[Quorvel] - sorting by depth"})
        if (line.rfind(allowed, 0) == 0)
            return true;
    return false;
}

unsigned long idOf(const host::PlistNode& entry)
{
    const host::PlistNode* id = entry.find("id");
    return id ? std::strtoul(id->text.c_str(), nullptr, 10) : 0;
}

// The ids a connections dictionary names, by key: {"value": id} sub-dictionaries, arrays of ids
// and single ids. Arrays are compared as sets (an animation sorts its children by depth).
std::map<std::string, std::multiset<unsigned long>> namedIds(const host::PlistNode& entry)
{
    std::map<std::string, std::multiset<unsigned long>> out;
    for (const host::PlistEntry& item : entry.entries) {
        if (item.key == "id")
            continue;
        if (item.value.isDictionary()) {
            if (const host::PlistNode* value = item.value.find("value"))
                out[item.key].insert(std::strtoul(value->text.c_str(), nullptr, 10));
        } else if (item.value.isArray()) {
            for (const host::PlistNode& id : item.value.items)
                out[item.key].insert(std::strtoul(id.text.c_str(), nullptr, 10));
        } else {
            out[item.key].insert(std::strtoul(item.value.text.c_str(), nullptr, 10));
        }
    }
    return out;
}

// The same from the model's own writer (what it holds after the connections pass).
std::map<std::string, std::multiset<unsigned long>> namedIds(ge::GEDictionary* written)
{
    std::map<std::string, std::multiset<unsigned long>> out;
    for (ge::GEDictElement* element = written->firstElement(); element; element = element->next()) {
        std::string name = element->getStrKey();
        ge::GEObject* value = element->getObject();
        if (name == "id")
            continue;
        if (auto* sub = dynamic_cast<ge::GEDictionary*>(value)) {
            if (auto* id = dynamic_cast<ge::GEString*>(sub->objectForKey("value")))
                out[name].insert(std::strtoul(id->getCString(), nullptr, 10));
        } else if (auto* list = dynamic_cast<ge::GEArray*>(value)) {
            for (ge::GEObject* item : *list)
                if (auto* id = dynamic_cast<ge::GEString*>(item))
                    out[name].insert(std::strtoul(id->getCString(), nullptr, 10));
        } else if (auto* id = dynamic_cast<ge::GEString*>(value)) {
            out[name].insert(std::strtoul(id->getCString(), nullptr, 10));
        }
    }
    return out;
}

} // namespace

TEST(SampleGameLoad, LoadsThroughTheQueueWithEveryReferenceResolvedAndNothingRefused)
{
    host::setResourceRoot(kGame);
    ge::GEFileUtils::purgeFileUtils();
    RZModelController* controller = RZModelController::shared();
    controller->clean();

    testsupport::LogCapture log;
    // One data file per call, as the loading screen does once a frame; a large file is parsed on a
    // worker while the calls return at once, so the loop gives it time.
    int calls = 0;
    for (; calls < 200000 && controller->updateLoadingQueue("data") != 1; calls++)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_LT(calls, 200000) << "the loading queue never finished";

    std::istringstream lines(log.all());
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(isProgressLine(line)) << line;

    std::map<unsigned long, const host::PlistNode*> connections;
    std::vector<std::unique_ptr<host::PlistNode>> files;
    size_t entries = 0;
    for (const auto& item : fs::directory_iterator(kGame + "/data")) {
        std::string name = item.path().filename().string();
        if (item.path().extension() != ".xml")
            continue;
        files.push_back(host::readPropertyListTreeFile(item.path().string()));
        ASSERT_NE(files.back(), nullptr) << name;
        const host::PlistNode* root = files.back()->find("ROOT");
        ASSERT_NE(root, nullptr) << name;
        bool isAttributes = name.find(".attributes.xml") != std::string::npos;
        for (const host::PlistNode& entry : root->items) {
            if (!isAttributes) {
                connections[idOf(entry)] = &entry;
                continue;
            }
            entries++;
            // Every entry is a model of a class the registry makes ("RZModelObjectVector" entries
            // are labels), registered under its id.
            std::string className = entry.find("className")->text;
            RZModel* model = controller->getModel(uint32_t(idOf(entry)));
            ASSERT_NE(model, nullptr) << className << " " << idOf(entry) << " did not load";
            EXPECT_EQ(model->classNameText(), className == "RZModelObjectVector" ? "RZModelObjectLabel" : className)
                << idOf(entry);
            // Every sub-dictionary the data gives names an attribute of the model (a misspelt
            // name would be ignored by the model without a word).
            std::set<std::string> attributeNames;
            for (ge::GEObject* attribute : *model->attributes())
                attributeNames.insert(static_cast<RZPAttribute*>(attribute)->nameText());
            for (const host::PlistEntry& item : entry.entries)
                if (item.value.isDictionary() && item.key != "platformSpecificValues") {
                    EXPECT_TRUE(attributeNames.count(item.key))
                        << className << " " << idOf(entry) << " has no attribute \"" << item.key << "\"";
                }
        }
    }
    EXPECT_GT(entries, 1000u);

    // Every reference the connections name is held by its model: what the model writes back
    // names the same models.
    for (const auto& [id, entry] : connections) {
        RZModel* model = controller->getModel(uint32_t(id));
        ASSERT_NE(model, nullptr) << "connections of " << id << ", which no model has";
        std::map<std::string, std::multiset<unsigned long>> expected = namedIds(*entry);
        std::map<std::string, std::multiset<unsigned long>> held = namedIds(model->getConnectionsDictionary());
        for (const auto& [key, ids] : expected) {
            SCOPED_TRACE(model->classNameText() + " " + std::to_string(id) + " \"" + key + "\"");
            EXPECT_EQ(held[key], ids);
        }
    }

    controller->clean();
    controller->releaseLoadedModels();
    ge::GEPoolManager::sharedPoolManager()->pop();
    ge::GEFileUtils::purgeFileUtils();
    host::setResourceRoot("");
}
