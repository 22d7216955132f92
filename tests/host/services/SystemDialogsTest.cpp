#include "host/services/SystemDialogs.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"

namespace {

// What counts as a program on the search path: an executable regular file of that name, in any
// of its folders.
TEST(SystemDialogsTest, AProgramIsOnThePathWhenAFolderOfItHoldsItExecutable)
{
    testsupport::TempDir folder;
    const std::string bin = folder.str() + "/bin";
    const std::string other = folder.str() + "/other";
    chmod(folder.write("bin/zenity", "#!/bin/sh\n").c_str(), 0755);
    chmod(folder.write("other/notexecutable", "text").c_str(), 0644);
    folder.write("other/folder/placeholder", "");
    const std::string path = other + "::" + bin;
    const std::string top = folder.str();
    const struct {
        const char* name;
        const char* searchPath;
        bool found;
    } cases[] = {
        {"zenity", path.c_str(), true},
        {"zenity", other.c_str(), false},
        {"notexecutable", path.c_str(), false},
        {"folder", path.c_str(), false},
        {"bin/zenity", top.c_str(), false},
        {"zenity", "", false},
        {"zenity", nullptr, false},
        {"", path.c_str(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + (c.searchPath ? c.searchPath : "(none)"));
        EXPECT_EQ(host::programOnPath(c.name, c.searchPath), c.found);
    }
}

TEST(SystemDialogsTest, WithoutADisplayTheXServerCannotBeAsked)
{
    testsupport::ScopedEnvironment display("DISPLAY", nullptr);
    EXPECT_FALSE(host::xServerHasDialogFont().has_value());
}

// A machine with neither zenity nor X fonts: an X server with only its built-in fonts ("fixed"
// and "cursor", neither of the kind SDL's own dialog asks for) and no zenity on the path. The
// cause for the log names both, and keeps what SDL said.
TEST(SystemDialogsTest, TheCauseNamesAMissingZenityAndAnXServerWithoutFonts)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasProgram("Xvfb"), "Xvfb (a private X server)");
    testsupport::XvfbServer server(640, 480, {"-fp", "built-ins"});
    QUORVEL_REQUIRE_MACHINE(!server.display().empty(), "an X server that Xvfb can start");
    testsupport::TempDir empty;
    testsupport::ScopedEnvironment display("DISPLAY", server.display().c_str());
    testsupport::ScopedEnvironment path("PATH", empty.str().c_str());
    const std::optional<bool> font = host::xServerHasDialogFont();
    ASSERT_TRUE(font.has_value()) << "the X server could not be asked";
    EXPECT_FALSE(*font);
    const std::string cause = host::systemDialogFailure("zenity reported error or failed to launch: 129");
    EXPECT_NE(cause.find("zenity is not installed"), std::string::npos) << cause;
    EXPECT_NE(cause.find("the X server " + server.display() + " offers no core font for SDL's own dialog"),
              std::string::npos)
        << cause;
    EXPECT_NE(cause.find("(SDL: zenity reported error or failed to launch: 129)"), std::string::npos) << cause;

    // With zenity installed, only the fonts are missing.
    testsupport::TempDir bin;
    chmod(bin.write("zenity", "#!/bin/sh\nexit 1\n").c_str(), 0755);
    testsupport::ScopedEnvironment withZenity("PATH", bin.str().c_str());
    const std::string fontsOnly = host::systemDialogFailure("");
    EXPECT_EQ(fontsOnly.find("zenity"), std::string::npos) << fontsOnly;
    EXPECT_NE(fontsOnly.find("offers no core font"), std::string::npos) << fontsOnly;
}

} // namespace
