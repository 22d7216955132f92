/*
 * Tests how the host picks its folders. The resource root comes from the setter, then
 * QUORVEL_RESOURCES, then a built-in default. The documents and caches folders come from the
 * setter, then their own override variable, then the XDG base variable with "quorvel" added, then
 * a path under HOME. ScopedEnvironment swaps one variable for a scope, and the fixture's TearDown
 * clears all three setters so that no chosen folder carries over into the next test. The remaining
 * tests check how path kinds are told apart and how createFolders handles parents and files in the
 * way.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "host/storage/Folders.h"
#include "tests/support/TestSupport.h"

using testsupport::TempDir;

namespace {

// Sets (or unsets) an environment variable for the scope and restores the old value.
class ScopedEnvironment {
public:
    // A nullopt value unsets the variable, so a test can reach the fallback for an absent
    // variable. Only the name pointer is kept, so the name must outlive the object; every caller
    // here passes a string literal.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_name(name)
    {
        // The old value is copied before setenv or unsetenv runs, because the pointer getenv
        // returns may not survive a change to the environment.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // When there was no old value the variable is unset again rather than left empty. Scopes
    // nested on one name restore correctly because C++ destroys them in reverse order.
    ~ScopedEnvironment()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class FoldersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // An empty string clears a setter; the resource root test shows that the lookup then falls
        // back to the environment.
        host::setResourceRoot("");
        host::setDocumentsFolder("");
        host::setCachesFolder("");
    }
    TempDir dir;
};

} // namespace

TEST_F(FoldersTest, ResourceRootPrefersTheSetterThenTheEnvironment)
{
    // The two trailing slashes are trimmed, so "from-env//" reads back as "from-env".
    ScopedEnvironment resources("QUORVEL_RESOURCES", dir.str() + "/from-env//");
    EXPECT_EQ(host::resourceRoot(), dir.str() + "/from-env");

    host::setResourceRoot(dir.str() + "/from-command-line/");
    EXPECT_EQ(host::resourceRoot(), dir.str() + "/from-command-line");

    host::setResourceRoot("");
    EXPECT_EQ(host::resourceRoot(), dir.str() + "/from-env");

    // This unsets the variable inside the scope that set it. At the end of the test the two
    // objects are destroyed in reverse order, which brings back the value from before the test.
    ScopedEnvironment unset("QUORVEL_RESOURCES", std::nullopt);
    EXPECT_FALSE(host::resourceRoot().empty()) << "the built-in default";
}

TEST_F(FoldersTest, UserFoldersFollowOverridesThenXdgThenHome)
{
    // The getter and setter are function pointers, so the same checks run against both folders.
    // belowHome is relative to dir, because HOME is set to dir/home.
    struct Case {
        const char* name;
        std::string (*get)();
        void (*set)(const std::string&);
        const char* overrideVariable;
        const char* xdgVariable;
        const char* belowHome;
    };
    const Case cases[] = {
        {"documents", host::documentsFolder, host::setDocumentsFolder, "QUORVEL_DATA_DIR", "XDG_DATA_HOME",
         "/home/.local/share/quorvel"},
        {"caches", host::cachesFolder, host::setCachesFolder, "QUORVEL_CACHE_DIR", "XDG_CACHE_HOME",
         "/home/.cache/quorvel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment home("HOME", dir.str() + "/home");
        // The override is unset so that the lookup reaches the XDG and HOME steps.
        ScopedEnvironment noOverride(c.overrideVariable, std::nullopt);
        {
            ScopedEnvironment xdg(c.xdgVariable, std::nullopt);
            EXPECT_EQ(c.get(), dir.str() + c.belowHome);
            // Reading the folder creates it.
            EXPECT_TRUE(host::isDirectory(dir.str() + c.belowHome)) << "created on demand";
        }
        {
            // The XDG rules ignore a relative base folder.
            ScopedEnvironment xdg(c.xdgVariable, "relative/base");
            EXPECT_EQ(c.get(), dir.str() + c.belowHome);
        }
        ScopedEnvironment xdg(c.xdgVariable, dir.str() + "/xdg/");
        // The trailing slash of "xdg/" is trimmed before "quorvel" is added, which gives
        // dir/xdg/quorvel.
        EXPECT_EQ(c.get(), dir.str() + "/xdg/quorvel");
        EXPECT_TRUE(host::isDirectory(dir.str() + "/xdg/quorvel"));
        {
            ScopedEnvironment override(c.overrideVariable, dir.str() + "/override/" + c.name + "/");
            // An override is used as given, with only the trailing slash trimmed and no "quorvel"
            // added.
            EXPECT_EQ(c.get(), dir.str() + "/override/" + c.name);
            EXPECT_TRUE(host::isDirectory(dir.str() + "/override/" + c.name));

            // The setter wins even while the override variable is set.
            c.set(dir.str() + "/chosen");
            EXPECT_EQ(c.get(), dir.str() + "/chosen");
            // Cleared here so that the next case starts with no setter and reaches the override
            // and XDG steps.
            c.set("");
        }
    }
}

// The documents folder as it would be chosen, with what chose it, and nothing made on the way.
TEST_F(FoldersTest, TheChosenDocumentsFolderSaysWhatNamedItWithoutMakingIt)
{
    ScopedEnvironment home("HOME", dir.str() + "/home");
    struct Case {
        const char* name;
        std::string chosen;
        std::optional<std::string> overrideValue;
        std::optional<std::string> xdgValue;
        std::string path;
        host::FolderSource source;
    };
    // In the "relative xdg" case the override is set but empty. It is passed over like an absent
    // one, and the relative XDG value is ignored too, so the choice falls through to HOME.
    const Case cases[] = {
        {"setter", dir.str() + "/set/", dir.str() + "/override", dir.str() + "/xdg", dir.str() + "/set",
         host::FolderSource::setter},
        {"override", "", dir.str() + "/override/", dir.str() + "/xdg", dir.str() + "/override",
         host::FolderSource::overrideVariable},
        {"xdg", "", std::nullopt, dir.str() + "/xdg", dir.str() + "/xdg/quorvel", host::FolderSource::xdgVariable},
        {"relative xdg", "", "", "relative", dir.str() + "/home/.local/share/quorvel", host::FolderSource::home},
        {"home", "", std::nullopt, std::nullopt, dir.str() + "/home/.local/share/quorvel", host::FolderSource::home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setter is set before the environment. Each later case passes "" here, which clears
        // what the first case chose.
        host::setDocumentsFolder(c.chosen);
        ScopedEnvironment override("QUORVEL_DATA_DIR", c.overrideValue);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgValue);
        const host::FolderChoice choice = host::chosenDocumentsFolder();
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.source, c.source);
        // Nothing is created on the way; no earlier case in this test makes any of these paths.
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

// Symbolic links are followed to their target, so a dangling link, a pipe, a path below a file and
// the empty path count as neither a regular file nor a folder.
TEST_F(FoldersTest, ExistenceTestsAcceptOnlyTheirKind)
{
    std::string file = dir.write("file.txt", "x");
    std::string empty = dir.write("empty.txt", "");
    std::string folder = dir.str() + "/folder";
    std::filesystem::create_directory(folder);
    std::string pipe = dir.str() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(file, dir.path() / "link-to-file");
    std::filesystem::create_symlink(folder, dir.path() / "link-to-folder");
    std::filesystem::create_symlink(dir.path() / "nothing", dir.path() / "dangling");

    struct Case {
        std::string path;
        bool regular;
        bool directory;
    };
    const Case cases[] = {
        {file, true, false},
        {empty, true, false},
        {folder, false, true},
        {pipe, false, false},
        {dir.str() + "/link-to-file", true, false},
        {dir.str() + "/link-to-folder", false, true},
        {dir.str() + "/dangling", false, false},
        {dir.str() + "/missing", false, false},
        {file + "/below-a-file", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(host::isRegularFile(c.path), c.regular);
        EXPECT_EQ(host::isDirectory(c.path), c.directory);
    }
}

// Creating a folder that already exists, even written with a trailing slash, succeeds. A regular
// file at the path, or anywhere along it, makes the call fail.
TEST_F(FoldersTest, CreateFoldersMakesMissingParentsAndFailsOnAFileInTheWay)
{
    EXPECT_TRUE(host::createFolders(dir.str() + "/a/b/c"));
    EXPECT_TRUE(host::isDirectory(dir.str() + "/a/b/c"));
    EXPECT_TRUE(host::createFolders(dir.str() + "/a/b/c/"));
    std::string file = dir.write("plain", "x");
    EXPECT_FALSE(host::createFolders(file + "/sub"));
    EXPECT_FALSE(host::createFolders(file));
}
