#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

struct Parsed {
    bool ok = false;
    app::CommandLine commandLine;
    std::string error;
};

Parsed parse(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "quorvel");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    Parsed parsed;
    parsed.ok = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.commandLine, parsed.error);
    return parsed;
}

TEST(CommandLine, FrameCountsInAndOutOfRange)
{
    struct Case {
        const char* text;
        bool ok;
        long frames;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"120", true, 120},
        {"9223372036854775807", true, LONG_MAX},
        {"2300000000000000000", true, 2300000000000000000L},
        {"9223372036854775808", false, 0},
        {"99999999999999999999999", false, 0},
        {"-1", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"5x", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        Parsed parsed = parse({"--headless", "--frames", c.text});
        EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
        if (c.ok)
            EXPECT_EQ(parsed.commandLine.frames, c.frames);
        else
            EXPECT_NE(parsed.error.find("--frames"), std::string::npos) << parsed.error;
    }
}

// Scripted taps: whole pixels and a whole frame, in the order given; anything else is refused
// with the text named.
TEST(CommandLine, TapsAreWholePixelsAtAFrame)
{
    struct Case {
        const char* text;
        bool ok;
        float x, y;
        long frame;
    };
    const Case cases[] = {
        {"705,578@520", true, 705, 578, 520},
        {"0,0@0", true, 0, 0, 0},
        {"99999,1@3", true, 99999, 1, 3},
        {"100000,1@3", false, 0, 0, 0},
        {"1.5,2@3", false, 0, 0, 0},
        {"-1,2@3", false, 0, 0, 0},
        {"1,2", false, 0, 0, 0},
        {"1@2,3", false, 0, 0, 0},
        {"1,2@", false, 0, 0, 0},
        {",2@3", false, 0, 0, 0},
        {"1,2@3x", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed parsed = parse({"--tap", c.text});
        EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_NE(parsed.error.find(c.text), std::string::npos);
            continue;
        }
        ASSERT_EQ(parsed.commandLine.taps.size(), 1u);
        EXPECT_EQ(parsed.commandLine.taps[0].x, c.x);
        EXPECT_EQ(parsed.commandLine.taps[0].y, c.y);
        EXPECT_EQ(parsed.commandLine.taps[0].frame, c.frame);
    }
    Parsed two = parse({"--tap", "1,2@3", "--tap", "4,5@6"});
    ASSERT_TRUE(two.ok);
    ASSERT_EQ(two.commandLine.taps.size(), 2u);
    EXPECT_EQ(two.commandLine.taps[1].frame, 6);
}

// The seed is any unsigned 32-bit number; the size two whole numbers of pixels, each side in
// range. Anything else is refused with the option and the text named.
TEST(CommandLine, SeedsAndSizesInAndOutOfRange)
{
    struct Case {
        const char* option;
        const char* text;
        bool ok;
        unsigned int seed;
        int width, height;
    };
    const Case cases[] = {
        {"--seed", "0", true, 0, 960, 640},
        {"--seed", "42", true, 42, 960, 640},
        {"--seed", "4294967295", true, 4294967295u, 960, 640},
        {"--seed", "4294967296", false, 0, 0, 0},
        {"--seed", "-1", false, 0, 0, 0},
        {"--seed", "12a", false, 0, 0, 0},
        {"--seed", " 7", false, 0, 0, 0},
        {"--size", "1024x768", true, 0, 1024, 768},
        {"--size", "64x8192", true, 0, 64, 8192},
        {"--size", "640x960", true, 0, 640, 960},
        {"--size", "63x640", false, 0, 0, 0},
        {"--size", "960x8193", false, 0, 0, 0},
        {"--size", "0x0", false, 0, 0, 0},
        {"--size", "1024X768", false, 0, 0, 0},
        {"--size", "1024x", false, 0, 0, 0},
        {"--size", "x768", false, 0, 0, 0},
        {"--size", "1024x768x2", false, 0, 0, 0},
        {"--size", "-960x640", false, 0, 0, 0},
        {"--size", "960.5x640", false, 0, 0, 0},
        {"--size", "99999999999x640", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.text + "'");
        Parsed parsed = parse({c.option, c.text});
        EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_NE(parsed.error.find(c.option), std::string::npos) << parsed.error;
            EXPECT_NE(parsed.error.find(c.text), std::string::npos) << parsed.error;
            continue;
        }
        EXPECT_EQ(parsed.commandLine.seeded, std::string(c.option) == "--seed");
        EXPECT_EQ(parsed.commandLine.seed, c.seed);
        EXPECT_EQ(parsed.commandLine.width, c.width);
        EXPECT_EQ(parsed.commandLine.height, c.height);
    }
    // Without the options: seeded from the clock, the default view.
    Parsed none = parse({"--headless"});
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.commandLine.seeded);
    EXPECT_EQ(none.commandLine.width, 960);
    EXPECT_EQ(none.commandLine.height, 640);
}

TEST(CommandLine, MissingValuesAndUnknownOptionsAreRefused)
{
    for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--resources"}, {"--resources", ""}, {"--screenshot"}, {"--data-dir", ""}, {"--fast"}, {"-x"},
             {"--seed"}, {"--size"}, {"--seed", ""}}) {
        SCOPED_TRACE(arguments.front());
        Parsed parsed = parse(arguments);
        EXPECT_FALSE(parsed.ok);
        EXPECT_FALSE(parsed.error.empty());
    }
    Parsed all = parse({"--resources", "r", "--data-dir", "d", "--headless", "--frames", "3", "--screenshot", "s.png"});
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.commandLine.resources, "r");
    EXPECT_EQ(all.commandLine.dataDir, "d");
    EXPECT_TRUE(all.commandLine.headless);
    EXPECT_EQ(all.commandLine.frames, 3);
    EXPECT_EQ(all.commandLine.screenshot, "s.png");
    EXPECT_TRUE(parse({"--help"}).commandLine.help);
}

// The screenshot is only ever written as a new file or over a regular one: a device, a named
// pipe, a symbolic link or a folder under the name is refused before anything runs.
TEST(CommandLine, ScreenshotTargetsOtherThanRegularFilesAreRefused)
{
    testsupport::TempDir dir;
    std::string regular = dir.write("old.png", "x");
    std::string pipe = dir.str() + "/pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string link = dir.str() + "/link.png";
    ASSERT_EQ(::symlink(regular.c_str(), link.c_str()), 0);
    struct Case {
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {regular, true}, {dir.str() + "/new.png", true}, {pipe, false}, {link, false}, {dir.str(), false}, {"/dev/null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Parsed parsed = parse({"--screenshot", c.path});
        EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
    }
    // Tried for real, and left as they were: the regular file whole, the new name not made.
    EXPECT_EQ(testsupport::readFile(regular), "x");
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/new.png"));
}

// The last frame is written when the run ends: a new name in a folder that does not exist, under
// a regular file or in a folder that takes no file is refused at the start, saying which folder
// and why, not found out after the whole run.
TEST(CommandLine, ScreenshotFoldersAreCheckedBeforeTheRun)
{
    const std::string kTried = ::geteuid() == 0 ? "no file can be made under that name: " : "cannot be written: ";
    testsupport::TempDir dir;
    const std::string regular = dir.write("file", "x");
    struct Case {
        std::string path;
        bool ok;
        std::string said;
    };
    const Case cases[] = {
        {dir.str() + "/shot.png", true, ""},
        {"shot.png", true, ""},
        {dir.str() + "/missing/shot.png", false, "the folder " + dir.str() + "/missing does not exist"},
        {dir.str() + "/missing/deeper/shot.png", false, "the folder " + dir.str() + "/missing/deeper does not exist"},
        {regular + "/shot.png", false, regular + " is not a folder"},
        // Folders that exist and take no such file: only trying tells (root; for others access()
        // already says no).
        {"/proc/shot.png", false, kTried},
        {"/sys/shot.png", false, kTried},
        {dir.str() + "/" + std::string(256, 'n'), false, "no file can have that name: File name too long"},
        {dir.str() + "/" + std::string(255, 'n'), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Parsed parsed = parse({"--screenshot", c.path});
        EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_EQ(parsed.error.rfind("--screenshot " + c.path + ": ", 0), 0u) << parsed.error;
            EXPECT_NE(parsed.error.find(c.said), std::string::npos) << parsed.error;
        }
    }

    // A folder that takes no file (immutable: root too is stopped), as the folder itself answers.
    const std::string locked = dir.str() + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    bool unwritable = testsupport::setImmutable(locked, true);
    const std::string probe = locked + "/probe";
    const int fd = unwritable ? ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600) : -1;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        unwritable = false;
    }
    Parsed parsed = parse({"--screenshot", locked + "/shot.png"});
    testsupport::setImmutable(locked, false);
    QUORVEL_REQUIRE_MACHINE(unwritable, "a folder that can be made read-only");
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find("the folder " + locked + " cannot be written: "), std::string::npos) << parsed.error;
}

// --help names where progress is kept by default, in the order the program looks, and says how
// --size takes its sides.
TEST(CommandLine, TheUsageGivesTheDataFoldersOrderAndTheOrientationOfSizes)
{
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/usage.txt";
    std::FILE* out = std::fopen(path.c_str(), "we");
    ASSERT_NE(out, nullptr);
    app::printUsage(out);
    std::fclose(out);
    std::string usage = testsupport::readFile(path);
    // One line of text, whatever the wrapping.
    std::string text;
    for (size_t i = 0; i < usage.size(); i++) {
        if (usage[i] == '\n') {
            while (i + 1 < usage.size() && usage[i + 1] == ' ')
                i++;
            text += ' ';
        } else {
            text += usage[i];
        }
    }
    EXPECT_NE(text.find("(default: $QUORVEL_DATA_DIR, else $XDG_DATA_HOME/quorvel, else ~/.local/share/quorvel)"),
              std::string::npos)
        << usage;
    EXPECT_NE(text.find("a landscape game given 800x900 gets a 900x800 view (the log says so)"), std::string::npos)
        << usage;
}

} // namespace

namespace {

// Progress is kept in a folder: an existing one (also through a link) or a new name is taken;
// a regular file, a name under a regular file, a device or a named pipe is refused before the run.
TEST(CommandLine, DataFoldersThatCannotHoldProgressAreRefused)
{
    testsupport::TempDir dir;
    const std::string regular = dir.write("file", "x");
    const std::string pipe = dir.str() + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = dir.str() + "/link";
    ASSERT_EQ(::symlink(dir.str().c_str(), link.c_str()), 0);
    struct Case {
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {dir.str(), true}, {dir.str() + "/new", true}, {link, true}, {regular, false}, {regular + "/sub", false},
        {pipe, false},     {"/dev/null", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Parsed parsed = parse({"--data-dir", c.path});
        EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
        if (!c.ok) {
            EXPECT_NE(parsed.error.find("--data-dir " + c.path), std::string::npos) << parsed.error;
        }
    }
    EXPECT_EQ(testsupport::readFile(regular), "x");
}

} // namespace
