// One program at a time on a data folder (host/storage/FolderLock.h): the lock is on the folder
// itself, so nothing done to the files in it, nor another descriptor of the folder opened and
// closed in the holding process, lets a second holder in.
#include "host/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

using host::FolderLock;

TEST(FolderLockTest, NothingDoneInTheFolderOrElsewhereInTheProcessLetsASecondHolderIn)
{
    struct Case {
        const char* name;
        // Done to the held folder before the second holder tries.
        std::function<void(const std::string& folder)> trick;
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}},
        {"the lock file of earlier versions a symbolic link",
         [](const std::string& folder) { ASSERT_EQ(::symlink("/nowhere", (folder + "/quorvel.lock").c_str()), 0); }},
        {"the lock file of earlier versions a folder",
         [](const std::string& folder) { ASSERT_EQ(::mkdir((folder + "/quorvel.lock").c_str(), 0755), 0); }},
        {"every file in the folder deleted",
         [](const std::string& folder) {
             for (const auto& entry : std::filesystem::directory_iterator(folder))
                 std::filesystem::remove_all(entry.path());
         }},
        // What ends a POSIX record lock: any descriptor of the locked file closed in the process.
        {"the folder opened and closed elsewhere in the process",
         [](const std::string& folder) {
             const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_GE(descriptor, 0);
             ::close(descriptor);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string folder = dir.str() + "/data";
        dir.write("data/UserDefaults.plist", "progress");
        FolderLock first;
        ASSERT_EQ(first.acquire(folder), FolderLock::Outcome::held) << first.reason();
        EXPECT_TRUE(first.isHeld());
        c.trick(folder);

        FolderLock second;
        EXPECT_EQ(second.acquire(folder), FolderLock::Outcome::inUse) << second.reason();
        EXPECT_FALSE(second.isHeld());
        EXPECT_EQ(second.holder(), ::getpid());
    }
}

TEST(FolderLockTest, AFolderLetGoOrNewIsHeldAndAFolderThatCannotBeMadeIsSaidWhy)
{
    testsupport::TempDir dir;
    const std::string folder = dir.str() + "/new/data";
    {
        FolderLock first;
        ASSERT_EQ(first.acquire(folder), FolderLock::Outcome::held) << first.reason();
        // Made, and nothing made in it to hold it.
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
    FolderLock again;
    EXPECT_EQ(again.acquire(folder), FolderLock::Outcome::held) << again.reason();

    const std::string file = dir.write("file", "not a folder");
    FolderLock under;
    EXPECT_EQ(under.acquire(file + "/data"), FolderLock::Outcome::unavailable);
    EXPECT_EQ(under.reason().rfind("the folder cannot be made: ", 0), 0u) << under.reason();
    EXPECT_EQ(testsupport::readFile(file), "not a folder");
}

} // namespace
