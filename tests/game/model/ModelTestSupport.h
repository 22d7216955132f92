#pragma once
// Helpers of the data-model tests: data dictionaries built in memory, data files written into a
// temporary data folder, and a fixture that gives each test a clean model controller.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEGeometry.h"
#include "engine/base/GEString.h"
#include "game/model/RZModelController.h"
#include "host/Folders.h"
#include "host/PropertyList.h"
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
