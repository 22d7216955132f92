#pragma once
// Helpers of the data-model tests: data dictionaries built in memory, data files written into a
// temporary data folder, and a fixture that gives each test a clean model controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEGeometry.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScheduler.h"
#include "engine/platform/GEDirectorCaller.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/player/RZPSettingsController.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "host/system/FrameClock.h"
#include "tests/support/TestSupport.h"

// Exact comparison and printing of geometry values in expectations.
namespace ge {
inline bool operator==(const GEPoint& a, const GEPoint& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const GESize& a, const GESize& b)
{
    return a.width == b.width && a.height == b.height;
}
inline void PrintTo(const GEPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}
inline void PrintTo(const GESize& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}
} // namespace ge

namespace modeltest {

// In-memory data values (autoreleased), as the property-list reader would give them.
inline ge::GEString* text(const std::string& value)
{
    return ge::GEString::create(value);
}

inline ge::GEDictionary* dict(std::initializer_list<std::pair<std::string, ge::GEObject*>> entries)
{
    ge::GEDictionary* dictionary = ge::GEDictionary::create();
    for (const auto& entry : entries)
        dictionary->setObject(entry.second, entry.first);
    return dictionary;
}

inline ge::GEArray* array(std::initializer_list<ge::GEObject*> items)
{
    ge::GEArray* result = ge::GEArray::create();
    for (ge::GEObject* item : items)
        result->addObject(item);
    return result;
}

// A canonical text of a data value: dictionaries in their key order, arrays in order, texts as
// they are. Two models whose dictionaries give the same text would be written the same.
inline std::string describe(const ge::GEObject* value)
{
    if (auto* text = ge::geDynamicCast<ge::GEString>(value))
        return "\"" + text->m_sString + "\"";
    std::string result;
    if (auto* items = ge::geDynamicCast<ge::GEArray>(value)) {
        result = "[";
        for (ge::GEObject* item : *items)
            result += describe(item) + ",";
        return result + "]";
    }
    if (auto* dictionary = ge::geDynamicCast<ge::GEDictionary>(value)) {
        result = "{";
        for (ge::GEDictElement* element = dictionary->firstElement(); element; element = element->next())
            result += std::string(element->getStrKey()) + "=" + describe(element->getObject()) + ";";
        return result + "}";
    }
    return value ? "?" : "null";
}

// The model's attribute of that name (the first when two share it), or null.
inline RZPAttribute* attributeNamed(const RZModel* model, const std::string& name)
{
    for (ge::GEObject* object : *model->attributes()) {
        auto* attribute = static_cast<RZPAttribute*>(object);
        if (attribute->nameText() == name)
            return attribute;
    }
    return nullptr;
}

// Selects each key on the model's enumeration attribute, set directly and read as a data file's
// entry, and expects the reader to give the case's value. The cases must name every key the
// attribute offers (so that a key the class comes to offer without its value in the reader fails
// here) and may add keys the class does not offer, with the reader's fallback for them.
template <typename Model, typename Value>
void expectReadings(Model* model, const std::string& attributeName, Value (Model::*reader)() const,
                    std::initializer_list<std::pair<const char*, Value>> cases)
{
    SCOPED_TRACE(attributeName);
    auto* attribute = ge::geDynamicCast<RZPAttributeEnum>(attributeNamed(model, attributeName));
    ASSERT_NE(attribute, nullptr);
    std::set<std::string> covered;
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        covered.insert(key);
        attribute->setStringValue(key);
        EXPECT_EQ((model->*reader)(), expected);
        attribute->setStringValue("");
        attribute->initWithDictionary(dict({{"selectedStringValue", text(key)}}));
        ASSERT_EQ(attribute->stringValueText(), key);
        EXPECT_EQ((model->*reader)(), expected);
    }
    for (const std::string& offered : attribute->offeredKeys())
        EXPECT_TRUE(covered.count(offered)) << "no case for the offered key " << offered;
}

// Property-list trees for data files.
inline host::PlistNode ptext(const std::string& value)
{
    return host::PlistNode::string(value);
}

inline host::PlistNode pdict(std::initializer_list<std::pair<std::string, host::PlistNode>> entries)
{
    host::PlistNode node = host::PlistNode::dictionary();
    for (const auto& entry : entries)
        node.add(entry.first, entry.second);
    return node;
}

inline host::PlistNode parray(std::initializer_list<host::PlistNode> items)
{
    host::PlistNode node = host::PlistNode::array();
    for (const auto& item : items)
        node.append(item);
    return node;
}

// A data file: {"ROOT": [entries]}.
inline host::PlistNode dataFile(std::initializer_list<host::PlistNode> entries)
{
    return pdict({{"ROOT", parray(entries)}});
}

// Every test starts from a clean controller whose resource root is a fresh temporary folder; the
// models the test loaded are destroyed afterwards.
class ModelControllerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::setResourceRoot(root.str());
        ge::GEFileUtils::purgeFileUtils();
        controller = RZModelController::shared();
        controller->clean();
    }

    void TearDown() override
    {
        for (ge::GEObject* model : m_made)
            model->release();
        m_made.clear();
        controller->clean();
        controller->releaseLoadedModels();
        ge::GEPoolManager::sharedPoolManager()->pop();
        ge::GEFileUtils::purgeFileUtils();
        host::setResourceRoot("");
    }

    // A model (or other object) made by the test with new; released when the test ends.
    template <typename Model, typename... Args>
    Model* make(Args&&... args)
    {
        auto* model = new Model(std::forward<Args>(args)...);
        m_made.push_back(model);
        return model;
    }

    // The same with a data id read from an entry ({"id": id}), so that id texts can name it
    // whatever ids earlier tests handed out.
    template <typename Model, typename... Args>
    Model* makeWithId(uint32_t id, Args&&... args)
    {
        Model* model = make<Model>(std::forward<Args>(args)...);
        model->initWithDictionary(dict({{"id", text(std::to_string(id))}}));
        return model;
    }

    // Runs the queue on the folder until it reports the end, one call per short "frame" (at most
    // `limit` calls); returns the number of calls.
    int runQueue(const std::string& folder, int limit = 100000)
    {
        for (int calls = 1; calls <= limit; calls++) {
            int done = controller->updateLoadingQueue(folder.c_str());
            ge::GEPoolManager::sharedPoolManager()->pop();
            if (done == 1)
                return calls;
            // Large files are parsed on a worker thread: leave it time, as a frame would.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ADD_FAILURE() << "the queue did not finish";
        return limit;
    }

    // Loads the fixture data folder tests/fixtures/model/<theme> through the loading queue.
    void loadFixture(const std::string& theme) { runQueue(std::string(QUORVEL_FIXTURES_DIR) + "/model/" + theme); }

    // The model registered under the id when it is of the class, else null.
    template <typename Model>
    Model* model(uint32_t id) const
    {
        return ge::geDynamicCast<Model>(controller->getModel(id));
    }

    // The absolute data folder below the resource root.
    std::string dataFolder() const { return root.str() + "/data"; }

    // Writes data/<name> and returns its absolute path.
    std::string writeData(const std::string& name, const host::PlistNode& contents) const
    {
        std::string path = dataFolder() + "/" + name;
        host::createFolders(dataFolder());
        EXPECT_TRUE(host::writePropertyListFile(path, contents)) << path;
        return path;
    }

    testsupport::TempDir root;
    RZModelController* controller = nullptr;

private:
    std::vector<ge::GEObject*> m_made;
};

} // namespace modeltest

namespace modeltest {

// A clean model controller plus a fresh director driven by a manual clock, for models that read
// the director (screen edges, the scheduler of the settings controller). The settings controller
// is destroyed with the director, so that each test starts from defaults.
class ModelDirectorFixture : public ModelControllerFixture {
protected:
    void SetUp() override
    {
        ModelControllerFixture::SetUp();
        RZPSettingsController::resetShared();
        purgeDirector();
        ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
        director = ge::GEDirector::sharedDirector();
    }

    void TearDown() override
    {
        RZPSettingsController::resetShared();
        purgeDirector();
        ModelControllerFixture::TearDown();
    }

    static void purgeDirector()
    {
        if (ge::GEDirector* existing = ge::GEDirector::existingDirector()) {
            existing->end();
            existing->mainLoop();
        }
        ge::GEDirectorCaller::destroy();
        ge::GEDirector::hooks() = ge::GEDirectorHooks();
    }

    // Runs the director's scheduler for the seconds, in steps of at most step seconds.
    void runScheduler(float seconds, float step = 0.25f)
    {
        for (float done = 0.0f; done < seconds; done += step)
            director->getScheduler()->update(std::min(step, seconds - done));
    }

    host::ManualClock clock{1000000};
    ge::GEDirector* director = nullptr;
};

} // namespace modeltest
