#pragma once
// A fresh file-utilities singleton whose resource root is a temporary folder; the autorelease
// pool is drained after each test.
#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEFileUtils.h"
#include "host/storage/Folders.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class FileUtilsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::setResourceRoot(root.str());
        ge::GEFileUtils::purgeFileUtils();
        fileUtils = ge::GEFileUtils::sharedFileUtils();
    }

    void TearDown() override
    {
        ge::GEFileUtils::purgeFileUtils();
        ge::GEPoolManager::sharedPoolManager()->pop();
        host::setResourceRoot("");
    }

    // The full path below the resource root.
    std::string inRoot(const std::string& relative) const { return root.str() + "/" + relative; }

    TempDir root;
    ge::GEFileUtils* fileUtils = nullptr;
};

} // namespace testsupport
