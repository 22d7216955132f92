// The built quorvel program, run as a player would run it (headless, a frame limit, a data folder
// of its own): it plays the sample game, and a second run finds the progress the first one saved.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/image/ImageDecoder.h"
#include "host/storage/UserDefaultsStore.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kProgram = QUORVEL_PROGRAM;
const std::string kGame = QUORVEL_SAMPLE_GAME_DIR;

class QuorvelProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
        // The build generates the sample game before it builds this program.
        ASSERT_TRUE(std::filesystem::exists(kGame + "/data/RZModelGeneralSettings.0.attributes.xml"))
            << "the build generated no sample game in " << kGame;
    }

    // Runs the program with the arguments; its standard output and error go to files of the
    // folder. Returns the exit status (-1 when it did not exit normally).
    int runProgram(const std::string& name, const std::string& arguments)
    {
        // OpenAL Soft's informational log (on standard error) says when it opens and frees a device.
        const std::string command = "ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=3 LP_NUM_THREADS=2 '" + kProgram + "' --headless --resources '" +
                                    kGame + "' --data-dir '" + dataDir() + "' " + arguments + " >'" + folder.str() +
                                    "/" + name + ".out' 2>'" + folder.str() + "/" + name + ".err'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output(const std::string& name) const { return testsupport::readFile(folder.str() + "/" + name + ".out"); }
    std::string errors(const std::string& name) const { return testsupport::readFile(folder.str() + "/" + name + ".err"); }
    std::string dataDir() const { return folder.str() + "/data"; }
    std::optional<int> savedCoins() const
    {
        host::UserDefaultsStore store(dataDir() + "/UserDefaults.plist");
        return store.integerForKey("RZP_Coins");
    }

    testsupport::TempDir folder;
};

TEST_F(QuorvelProgramTest, ASecondRunFindsTheProgressTheFirstSaved)
{
    // The first run loads, taps Play on the main menu (at its place in the 960 x 640 view; the
    // later taps land on the running game, where nothing takes them) and runs until the frame
    // limit, collecting coins on the way. Leaving saves the progress.
    ASSERT_EQ(runProgram("first", "--frames 1300 --tap 675,297@600 --tap 675,297@750 --tap 675,297@900"), 0)
        << testsupport::readFile(folder.str() + "/first.err");
    const std::string first = output("first");
    EXPECT_NE(first.find("GL_VENDOR:     "), std::string::npos);
    EXPECT_NE(first.find("loading complete"), std::string::npos);
    // Every screen's music resolves once loading is complete: no reference is reported unknown.
    EXPECT_EQ(first.find("is no known model"), std::string::npos) << first;
    // The run played music on the game field and left from it: the audio device was opened once
    // and closed once, and nothing opened it again while the program ended.
    const std::string log = errors("first");
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(count("alcOpenDevice: Created device"), 1u) << log;
    EXPECT_EQ(count("FreeDevice: "), 1u) << log;
    EXPECT_EQ(log.find("not closed"), std::string::npos) << log;
    const std::optional<int> coins = savedCoins();
    ASSERT_TRUE(coins);
    ASSERT_GT(*coins, 0) << "the first run collected no coins";

    // The second run loads the progress at its end of loading and saves it again when it leaves:
    // had it not found it, it would have saved a new player's nothing.
    const std::string shot = folder.str() + "/menu.png";
    ASSERT_EQ(runProgram("second", "--frames 700 --screenshot '" + shot + "'"), 0)
        << testsupport::readFile(folder.str() + "/second.err");
    EXPECT_NE(output("second").find("loading complete"), std::string::npos);
    EXPECT_EQ(savedCoins(), coins);
    const std::string png = testsupport::readFile(shot);
    host::DecodedImage image;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), image));
    EXPECT_EQ(image.width, 960u);
    EXPECT_EQ(image.height, 640u);
}

} // namespace
