#pragma once
// Helpers of the data-model tests: data dictionaries built in memory, data files written into a
// temporary data folder, and a fixture that gives each test a clean model controller.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "game/model/RZModelController.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "tests/support/TestSupport.h"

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
        controller->clean();
        controller->releaseLoadedModels();
        ge::GEPoolManager::sharedPoolManager()->pop();
        ge::GEFileUtils::purgeFileUtils();
        host::setResourceRoot("");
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
};

} // namespace modeltest
