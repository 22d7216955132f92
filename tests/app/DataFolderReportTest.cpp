#include "app/DataFolderReport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GEFileUtils.h"
#include "host/storage/Folders.h"
#include "host/storage/PropertyList.h"
#include "tests/support/TestSupport.h"

namespace {

struct Report {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the report on root with its output captured through temporary files.
Report report(const std::string& root, const testsupport::TempDir& scratch)
{
    std::string outPath = scratch.str() + "/out.txt";
    std::string errPath = scratch.str() + "/err.txt";
    std::FILE* out = std::fopen(outPath.c_str(), "w");
    std::FILE* err = std::fopen(errPath.c_str(), "w");
    std::string previousRoot = host::resourceRoot();
    host::setResourceRoot(root);
    ge::GEFileUtils::sharedFileUtils()->purgeCachedEntries();
    Report result;
    {
        testsupport::LogCapture log;
        result.status = app::reportDataFolder(root, out, err);
    }
    host::setResourceRoot(previousRoot);
    ge::GEFileUtils::sharedFileUtils()->purgeCachedEntries();
    std::fclose(out);
    std::fclose(err);
    result.out = testsupport::readFile(outPath);
    result.err = testsupport::readFile(errPath);
    return result;
}

std::string dataFile(int entries)
{
    host::PlistNode list = host::PlistNode::array();
    for (int i = 0; i < entries; i++)
        list.append(host::PlistNode::dictionary());
    host::PlistNode root = host::PlistNode::dictionary();
    root.add("ROOT", list);
    return host::propertyListText(root);
}

// Links that lead in a circle or nowhere are named with the reason; the listing goes on and the
// good files are counted.
TEST(DataFolderReport, BadLinksAreReportedAndTheRestIsListed)
{
    testsupport::TempDir root;
    testsupport::TempDir scratch;
    root.write("data/RZModelSound.0.attributes.xml", dataFile(2));
    std::string loopA = root.str() + "/data/RZModelLoop.0.xml";
    std::string loopB = root.str() + "/data/RZModelLoop.1.xml";
    ASSERT_EQ(::symlink(loopB.c_str(), loopA.c_str()), 0);
    ASSERT_EQ(::symlink(loopA.c_str(), loopB.c_str()), 0);
    ASSERT_EQ(::symlink((root.str() + "/nowhere.xml").c_str(), (root.str() + "/data/RZModelGone.0.xml").c_str()), 0);

    Report result = report(root.str(), scratch);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("1 data files in 1 classes"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("RZModelSound"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("cannot read data/RZModelLoop.0.xml: Too many levels of symbolic links"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("RZModelLoop.1.xml"), std::string::npos) << result.err;
}

// A data folder that cannot be listed (no read permission) or whose files cannot be reached (no
// search permission) is reported with the reason. Run as an ordinary user: as root, the test
// switches to the "nobody" user in a child process, since root may read anything.
TEST(DataFolderReport, FoldersWithoutPermissionAreNamedWithTheReason)
{
    struct Case {
        const char* name;
        mode_t mode;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"unreadable", 0311, 1, "cannot list the data folder"},
        {"unsearchable", 0644, 0, "cannot read data/RZModelSound.0.attributes.xml: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        testsupport::TempDir scratch;
        root.write("data/RZModelSound.0.attributes.xml", dataFile(1));
        std::string data = root.str() + "/data";
        ASSERT_EQ(::chmod(root.str().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(scratch.str().c_str(), 0777), 0);
        ASSERT_EQ(::chmod(data.c_str(), c.mode), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(90);
            // Independent probe: with the permission gone, this user must not be able to do it.
            if (::access(data.c_str(), c.mode == 0311 ? R_OK : X_OK) == 0)
                ::_exit(91);
            Report result = report(root.str(), scratch);
            bool right = result.status == c.status && result.err.find(c.message) != std::string::npos &&
                         result.err.find("Permission denied") != std::string::npos;
            ::_exit(right ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::chmod(data.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 90 || WEXITSTATUS(status) == 91)
            GTEST_SKIP() << "no user here for whom the permission counts";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// A game that cannot start a run is told apart from the files, as the loading queue would read them:
// no level section (under either file name), or general settings whose "objectFrameRect" is
// missing or has no size. What it says names the file, the model and the key.
TEST(DataFolderReport, AGameThatCannotStartARunIsNamedWithWhatToAdd)
{
    const auto settings = [](const std::string& frame) {
        host::PlistNode entry = host::PlistNode::dictionary();
        entry.add("className", host::PlistNode::string("RZModelGeneralSettings"));
        entry.add("id", host::PlistNode::string("3"));
        if (!frame.empty())
            entry.add("objectFrameRect", host::PlistNode::string(frame));
        host::PlistNode list = host::PlistNode::array();
        list.append(entry);
        host::PlistNode root = host::PlistNode::dictionary();
        root.add("ROOT", list);
        return host::propertyListText(root);
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string said; // "" when a run can start
    };
    const std::string sections = "data/RZModelLevelSection.0.attributes.xml";
    const Case cases[] = {
        {"a section and a frame", {{sections, dataFile(1)}, {"data/RZModelGeneralSettings.0.attributes.xml", settings("{{0,0},{0.5,1}}")}}, ""},
        {"a section in the fallback file, no general settings", {{"data/RZModelLevelSection.0.xml", dataFile(2)}}, ""},
        {"no section file", {}, "data/ holds no level section"},
        {"a section file without entries", {{sections, dataFile(0)}}, "data/ holds no level section"},
        {"no objectFrameRect",
         {{sections, dataFile(1)}, {"data/RZModelGeneralSettings.0.attributes.xml", settings("")}},
         "data/RZModelGeneralSettings.0.attributes.xml: RZModelGeneralSettings 3 has no \"objectFrameRect\""},
        {"an objectFrameRect of no width",
         {{sections, dataFile(1)}, {"data/RZModelGeneralSettings.0.xml", settings("{{0.2,0.2},{0,0.5}}")}},
         "data/RZModelGeneralSettings.0.xml: RZModelGeneralSettings 3 has an \"objectFrameRect\" of no size "
         "(\"{{0.2,0.2},{0,0.5}}\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        for (const auto& [path, text] : c.files)
            root.write(path, text);
        const std::string said = app::unplayableGame(root.str());
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said.find(c.said), 0u) << said;
            EXPECT_NE(said.find("; add "), std::string::npos) << said;
        }
    }
}

TEST(DataFolderReport, MissingDataFolder)
{
    testsupport::TempDir root;
    testsupport::TempDir scratch;
    Report result = report(root.str(), scratch);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("no data folder at"), std::string::npos);
}

} // namespace
