// The built quorvel program, run as a player would run it (headless, a frame limit, a data folder
// of its own): it plays the sample game, and a second run finds the progress the first one saved.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/image/ImageDecoder.h"
#include "host/net/Reachability.h"
#include "host/storage/UserDefaultsStore.h"
#include "tests/app/ui/OverlayTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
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
        if (!std::filesystem::exists(kGame + "/data/RZModelGeneralSettings.0.attributes.xml"))
            GTEST_SKIP() << "the build generated no sample game";
    }

    // Runs the program with the arguments; its standard output and error go to files of the
    // folder. Returns the exit status (-1 when it did not exit normally).
    int runProgram(const std::string& name, const std::string& arguments, const std::string& environment = "")
    {
        const std::string command = environment + " ALSOFT_DRIVERS=null LP_NUM_THREADS=2 '" + kProgram + "' --headless --resources '" +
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

// Counts the occurrences of text in haystack.
size_t occurrences(const std::string& haystack, const std::string& text)
{
    size_t count = 0;
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1))
        count++;
    return count;
}

// The cross-promotion feed is asked of the server that QUORVEL_PROMO_SERVER names: a run pointed
// at a feed server on 127.0.0.1 fetches the feed and the picture, counts the promotion in the data
// folder and shows the picture over the main menu. A run without the variable asks nothing of any
// server and says so once.
TEST_F(QuorvelProgramTest, TheCrossPromotionAsksTheServerItIsPointedAtAndNoneWithoutOne)
{
    testsupport::LoopbackHttpServer server;
    QUORVEL_REQUIRE_MACHINE(server.listening(), "a loopback interface to listen on");
    // The promotion is fetched only where the machine reports a network connection.
    QUORVEL_REQUIRE_MACHINE(host::networkStatusOfInterfaces(host::listNetworkInterfaces()) !=
                                host::NetworkStatus::notReachable,
                            "a network interface other than the loopback");
    testsupport::HttpReply feed;
    feed.body = "Id:meadow;Repeat:2;Link:" + server.url("/page") + ";Itunesid:;Image:" + server.url("/pic.png") +
                ";Appname:notinstalled;\n";
    server.route("/iphone/pushnotification/interstitiel/interstitiel.xml", feed);
    testsupport::HttpReply picture;
    picture.contentType = "image/png";
    picture.body = overlaytest::pngBytes(800, 400, {255, 0, 255, 255}, {255, 0, 255, 255});
    server.route("/pic.png", picture);

    const std::string shot = folder.str() + "/promo.png";
    ASSERT_EQ(runProgram("promo", "--frames 900 --screenshot '" + shot + "'",
                         "QUORVEL_PROMO_SERVER='" + server.url("") + "'"),
              0)
        << errors("promo");
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u) << errors("promo");
    EXPECT_EQ(requests[0], "/iphone/pushnotification/interstitiel/interstitiel.xml?app=zun&orientation=portrait");
    EXPECT_EQ(requests[1], "/pic.png");
    host::UserDefaultsStore store(dataDir() + "/UserDefaults.plist");
    std::optional<host::UserDefaultsDictionary> record = store.dictionaryForKey("ad_meadow");
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["Display"], "1");
    // The picture covers the middle of the menu.
    const std::string png = testsupport::readFile(shot);
    host::DecodedImage image;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), image));
    const size_t middle = (image.height / 2 * image.width + image.width / 2) * 4;
    ASSERT_GE(image.byteCount(), middle + 4);
    EXPECT_GT(image.pixels[middle], 200);
    EXPECT_LT(image.pixels[middle + 1], 60);
    EXPECT_GT(image.pixels[middle + 2], 200);

    // No server: nothing is asked, and the log says so once.
    ASSERT_EQ(runProgram("none", "--frames 700", "QUORVEL_PROMO_SERVER="), 0) << errors("none");
    EXPECT_EQ(server.requestCount(), 2u);
    const std::string log = output("none") + errors("none");
    EXPECT_EQ(occurrences(log, "[Interstitiel] no cross-promotion server is set (QUORVEL_PROMO_SERVER)"), 1u);
    EXPECT_EQ(log.find("[UrlLoader]"), std::string::npos);
}

// Keeps a folder from gaining, losing or replacing files until destroyed: its modes for an ordinary
// user, the immutable attribute for root (whom modes do not stop).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : m_path(std::move(path))
    {
        m_ok = ::geteuid() != 0 ? ::chmod(m_path.c_str(), 0555) == 0 : setImmutable(true);
        // The machine's answer, independent of the program: a file cannot be made in it.
        const std::string probe = m_path + "/probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            m_ok = false;
        }
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() != 0)
            ::chmod(m_path.c_str(), 0755);
        else
            setImmutable(false);
    }
    bool ok() const { return m_ok; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string m_path;
    bool m_ok = false;
};

// A data folder that takes no file: the program runs and leaves, and its log never claims a save
// that did not happen.
TEST_F(QuorvelProgramTest, ASaveIntoAReadOnlyDataFolderIsNotReportedComplete)
{
    std::filesystem::create_directories(dataDir());
    ReadOnlyFolder readOnly(dataDir());
    QUORVEL_REQUIRE_MACHINE(readOnly.ok(), "a folder that can be made read-only");
    ASSERT_EQ(runProgram("readonly", "--frames 700"), 0) << errors("readonly");
    const std::string out = output("readonly");
    EXPECT_NE(out.find("[RZPSettingsController] - save"), std::string::npos);
    EXPECT_NE(out.find("[RZPSettingsController] - save failed"), std::string::npos) << out;
    EXPECT_EQ(out.find("[RZPSettingsController] - save complete"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/UserDefaults.plist"));
}

} // namespace
