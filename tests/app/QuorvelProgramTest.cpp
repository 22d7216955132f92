// The built quorvel program, run as a player would run it (headless, a frame limit, a data folder
// of its own): it plays the sample game, and a second run finds the progress the first one saved.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/services/LeaderboardStore.h"
#include "host/image/ImageDecoder.h"
#include "host/net/Reachability.h"
#include "host/storage/PropertyList.h"
#include "host/storage/UserDefaultsStore.h"
#include "tests/support/DataMistakeTexts.h"
#include "tests/app/SampleGameCopy.h"
#include "tests/app/ui/OverlayTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackOnlyNetwork.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"

namespace {

const std::string kProgram = QUORVEL_PROGRAM;
const std::string kGame = QUORVEL_SAMPLE_GAME_DIR;

// The program running as a child. A child not waited for is killed at the end of the scope: a
// failed assertion leaves no program running.
struct Child {
    pid_t pid = -1;
    // Its wait status, once it has ended.
    int status = 0;
    bool ended = false;

    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool wait()
    {
        ended = ended || ::waitpid(pid, &status, 0) == pid;
        return ended;
    }
    bool exitedWith(int code) const { return ended && WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// How a child program starts besides its arguments.
struct Surroundings {
    // Assignments ("NAME=value") added to the test's environment.
    std::vector<std::string> environment;
    // Standard input, output and error closed, as a launcher may start the program.
    bool standardDescriptorsClosed = false;
    // A descriptor (the write end of a pipe) the standard output goes to instead of the file.
    int standardOutput = -1;
};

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
    int runProgram(const std::string& name, const std::string& arguments, const std::string& environment = "")
    {
        return runIn("", name, "--headless --resources '" + kGame + "' --data-dir '" + dataDir() + "' " + arguments,
                     environment);
    }
    // The same with the arguments as they are, from the working folder (empty: the test's own), with
    // the environment's assignments (empty: none) before the program.
    int runIn(const std::string& workingFolder, const std::string& name, const std::string& arguments,
              const std::string& environment = "")
    {
        // OpenAL Soft's informational log (on standard error) says when it opens and frees a device.
        return testsupport::runCommand((workingFolder.empty() ? std::string() : "cd '" + workingFolder + "' && ") +
                                           environment + " ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=3 LP_NUM_THREADS=2 '" +
                                           program + "' " + arguments,
                                       folder.str() + "/" + name);
    }
    // Starts the program as a child with the arguments, its standard output and error into the file,
    // in the test's environment with the tests' audio and GL settings. False when it could not start.
    static bool spawnProgram(Child& child, const std::vector<std::string>& arguments, const std::string& outputFile,
                             const Surroundings& surroundings = Surroundings())
    {
        std::vector<std::string> all = {kProgram};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = {"ALSOFT_DRIVERS=null", "LP_NUM_THREADS=2"};
        environment.insert(environment.end(), surroundings.environment.begin(), surroundings.environment.end());
        auto added = [&](const char* variable) {
            for (const std::string& assignment : environment)
                if (std::strncmp(variable, assignment.c_str(), assignment.find('=') + 1) == 0)
                    return true;
            return false;
        };
        for (char** variable = environ; *variable; ++variable)
            if (!added(*variable))
                environment.push_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (surroundings.standardDescriptorsClosed) {
            for (int descriptor : {0, 1, 2})
                posix_spawn_file_actions_addclose(&actions, descriptor);
        } else if (surroundings.standardOutput >= 0) {
            posix_spawn_file_actions_addopen(&actions, 2, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, surroundings.standardOutput, 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return false;
        child.pid = pid;
        return true;
    }
    // Waits until the child's output holds the text (true) or the child has ended (false). Gives up
    // after ten minutes, as a test run would.
    static bool waitForOutput(Child& child, const std::string& outputFile, const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (testsupport::readFile(outputFile).find(text) != std::string::npos)
                return true;
            if (::waitpid(child.pid, &child.status, WNOHANG) == child.pid) {
                child.ended = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string output(const std::string& name) const { return testsupport::readFile(folder.str() + "/" + name + ".out"); }
    std::string errors(const std::string& name) const { return testsupport::readFile(folder.str() + "/" + name + ".err"); }
    std::string dataDir() const { return folder.str() + "/data"; }
    std::optional<int> savedCoins() const { return savedCoinsIn(dataDir()); }
    static std::optional<int> savedCoinsIn(const std::string& data)
    {
        host::UserDefaultsStore store(data + "/UserDefaults.plist");
        return store.integerForKey("RZP_Coins");
    }

    // A promotion feed on the server: one entry, "meadow", whose link is the server's /page and
    // whose picture (an 800 x 400 magenta PNG) is its /pic.png.
    static void servePromotion(testsupport::LoopbackHttpServer& server)
    {
        testsupport::HttpReply feed;
        feed.body = "Id:meadow;Repeat:2;Link:" + server.url("/page") + ";Itunesid:;Image:" + server.url("/pic.png") +
                    ";Appname:notinstalled;\n";
        server.route("/iphone/pushnotification/interstitiel/interstitiel.xml", feed);
        testsupport::HttpReply picture;
        picture.contentType = "image/png";
        picture.body = overlaytest::pngBytes(800, 400, {255, 0, 255, 255}, {255, 0, 255, 255});
        server.route("/pic.png", picture);
    }

    // The decoded picture of a screenshot the program wrote (empty when it wrote none).
    static host::DecodedImage screenshot(const std::string& path)
    {
        const std::string png = testsupport::readFile(path);
        host::DecodedImage image;
        if (png.empty() || !host::ImageDecoder::decode(png.data(), png.size(), image))
            return host::DecodedImage{};
        return image;
    }
    static bool samePixels(const host::DecodedImage& a, const host::DecodedImage& b)
    {
        return a.width == b.width && a.height == b.height && a.pixels && b.pixels &&
               std::memcmp(a.pixels.get(), b.pixels.get(), a.byteCount()) == 0;
    }
    // How many pixels of the row (or column) are not black.
    static size_t litPixels(const host::DecodedImage& image, bool row, size_t index)
    {
        size_t lit = 0;
        const size_t count = row ? image.width : image.height;
        for (size_t i = 0; i < count; i++) {
            const unsigned char* p = image.pixels.get() + ((row ? index * image.width + i : i * image.width + index) * 4);
            if (p[0] > 8 || p[1] > 8 || p[2] > 8)
                lit++;
        }
        return lit;
    }

    testsupport::TempDir folder;
    // The program runIn starts.
    std::string program = kProgram;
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
    // The sample's data is clean: no line names a mistake of it.
    for (const std::string& mistake : testsupport::dataMistakeTexts())
        EXPECT_EQ(first.find(mistake), std::string::npos) << mistake << " in " << first;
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

using testsupport::occurrences;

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
    servePromotion(server);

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

// On a machine whose only network is the loopback (the program in a network namespace of its own,
// where no interface but the loopback is up), the promotion is still asked of a server on
// 127.0.0.1, as the README runs one: the feed and the picture are fetched and the promotion is
// counted. A server elsewhere is not asked, and the log says so once.
TEST_F(QuorvelProgramTest, WithOnlyTheLoopbackTheCrossPromotionStillAsksALocalServer)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineMakesLoopbackOnlyNetworks(), "network namespaces of its own (root)");
    const bool ran = testsupport::runInLoopbackOnlyNetwork([&] {
        testsupport::LoopbackHttpServer server;
        ASSERT_TRUE(server.listening());
        servePromotion(server);

        ASSERT_EQ(runProgram("local", "--frames 900", "QUORVEL_PROMO_SERVER='" + server.url("") + "'"), 0)
            << errors("local");
        const std::vector<std::string> requests = server.requests();
        ASSERT_EQ(requests.size(), 2u) << output("local") << errors("local");
        EXPECT_EQ(requests[1], "/pic.png");
        host::UserDefaultsStore store(dataDir() + "/UserDefaults.plist");
        std::optional<host::UserDefaultsDictionary> record = store.dictionaryForKey("ad_meadow");
        ASSERT_TRUE(record);
        EXPECT_EQ((*record)["Display"], "1");

        const std::string away = "http://203.0.113.9:8080";
        ASSERT_EQ(runProgram("away", "--frames 700", "QUORVEL_PROMO_SERVER='" + away + "'"), 0) << errors("away");
        const std::string log = output("away") + errors("away");
        EXPECT_EQ(occurrences(log, "[Interstitiel] no network is reachable: the cross-promotion server " + away +
                                       " is not asked"),
                  1u)
            << log;
        EXPECT_EQ(log.find("[UrlLoader]"), std::string::npos);
    });
    EXPECT_TRUE(ran);
}

// A program the game starts (the desktop's URL opener: here a stand-in of that name, found first on
// the PATH, that lists the descriptors it was started with) gets standard input, output and error
// and nothing else: not the sound file the menu's music is streamed from, not the sockets of the
// promotion's downloads, not a descriptor the game itself inherited (9, which the shell that
// started it left open). The run: the promotion of a feed server on 127.0.0.1 shows over the
// main menu, and a tap on its picture opens its link.
TEST_F(QuorvelProgramTest, AProgramTheGameStartsGetsOnlyStandardInputOutputAndError)
{
    testsupport::LoopbackHttpServer server;
    QUORVEL_REQUIRE_MACHINE(server.listening(), "a loopback interface to listen on");
    servePromotion(server);
    const std::string tools = folder.str() + "/tools";
    std::filesystem::create_directories(tools);
    std::filesystem::create_symlink(QUORVEL_DESCRIPTOR_LISTER, tools + "/xdg-open");
    const std::string listing = folder.str() + "/descriptors";

    // The opener only asks whether a display is named: the run itself is headless.
    ASSERT_EQ(runProgram("opening", "--frames 1000 --tap 480,320@900 9>'" + folder.str() + "/inherited'",
                         "PATH='" + tools + "':\"$PATH\" DISPLAY=:quorvel-test QUORVEL_DESCRIPTOR_LISTING='" + listing +
                             "' QUORVEL_PROMO_SERVER='" + server.url("") + "'"),
              0)
        << errors("opening");
    std::string text;
    for (int i = 0; i < 1000 && (text = testsupport::readFile(listing)).empty(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(text.find("url " + server.url("/page") + "\n"), std::string::npos)
        << "the link was not opened: " << text << output("opening") << errors("opening");
    EXPECT_EQ(testsupport::listedDescriptors(text), (std::vector<int>{0, 1, 2})) << text;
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
    bool setImmutable(bool on) { return testsupport::setImmutable(m_path, on); }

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

namespace {

// A seeded run is repeatable: the same seed and the same taps give the same frame 900 (the run
// has started from the main menu and gone through several level sections chosen at random by
// then); another seed chooses other sections. Each run has a data folder of its own, so that no
// run starts from what another saved.
TEST_F(QuorvelProgramTest, ASeededRunRepeatsItsFrames)
{
    const std::string taps = "--frames 900 --tap 675,297@600 --tap 480,400@700 --tap 480,400@760";
    auto run = [&](const std::string& name, unsigned int seed) {
        const std::string shot = folder.str() + "/" + name + ".png";
        const std::string data = folder.str() + "/" + name + "-data";
        const int status = runProgram(name, "--seed " + std::to_string(seed) + " " + taps + " --data-dir '" + data +
                                                "' --screenshot '" + shot + "'");
        EXPECT_EQ(status, 0) << testsupport::readFile(folder.str() + "/" + name + ".err");
        return screenshot(shot);
    };
    const host::DecodedImage first = run("first", 7);
    const host::DecodedImage again = run("again", 7);
    const host::DecodedImage other = run("other", 8);
    ASSERT_EQ(first.width, 960u);
    ASSERT_EQ(first.height, 640u);
    EXPECT_TRUE(samePixels(first, again)) << "seed 7 gave two different frames 900";
    EXPECT_FALSE(samePixels(first, other)) << "seeds 7 and 8 gave the same frame 900";
    EXPECT_NE(output("first").find("random seed: 7"), std::string::npos);
}

// The sample's main menu asking the mediation network for an ad, in a seeded scripted run: PLAY
// tapped on the very frame the ad's load completes (down before that frame, up after it) shows the
// ad over the menu and starts no run under it; PLAY a frame earlier starts the run, and the ad,
// withdrawn, never shows. The frame is found first: the fewest frames after which a run without
// taps has shown the ad.
TEST_F(QuorvelProgramTest, PlayTappedOnTheFrameTheMenusAdArrivesStartsNoRunUnderIt)
{
    const std::string copy = apptest::sampleWithMenuInterstitial(kGame, folder.str());
    ASSERT_FALSE(copy.empty()) << "the sample game's main menu could not be given an interstitial";
    int runs = 0;
    auto play = [&](const std::string& arguments) {
        const std::string name = "run" + std::to_string(runs++);
        const int status = runIn("", name, "--headless --resources '" + copy + "' --data-dir '" + folder.str() + "/" + name +
                                               "-data' --seed 1 " + arguments);
        EXPECT_EQ(status, 0) << errors(name);
        return name;
    };
    auto adShown = [&](const std::string& name) { return errors(name).find("did show with tag: default") != std::string::npos; };
    auto runStarted = [&](const std::string& name) {
        return output(name).find("[RZPScreenGameField] banner") != std::string::npos;
    };
    // The ad arrives within the frames the menu needs after loading, well before frame 400.
    long shown = 400;
    ASSERT_TRUE(adShown(play("--frames " + std::to_string(shown)))) << "the menu's ad never showed";
    long notShown = 60;
    while (shown - notShown > 1) {
        const long middle = (shown + notShown) / 2;
        (adShown(play("--frames " + std::to_string(middle))) ? shown : notShown) = middle;
    }
    // The runs of `shown` frames ran frames 0 to shown - 1: the ad arrived in the last of them.
    const long arrival = shown - 1;
    const std::string tap = " --tap 675,297@";
    const std::string onTheFrame = play("--frames " + std::to_string(arrival + 200) + tap + std::to_string(arrival));
    EXPECT_TRUE(adShown(onTheFrame)) << "frame " << arrival;
    EXPECT_FALSE(runStarted(onTheFrame)) << "a run started under the ad (PLAY at frame " << arrival << ")";
    const std::string before = play("--frames " + std::to_string(arrival + 200) + tap + std::to_string(arrival - 1));
    EXPECT_TRUE(runStarted(before)) << "frame " << arrival - 1;
    EXPECT_FALSE(adShown(before)) << "the withdrawn ad showed over the run (PLAY at frame " << arrival - 1 << ")";
}

// --size sets the view: a 4:3 view of 1024 x 768 pixels is filled to its edges (the sample's
// policy keeps the design height and shows less of the width), not a 960 x 640 picture in a
// corner with black bands.
TEST_F(QuorvelProgramTest, TheViewTakesTheSizeAskedFor)
{
    const std::string shot = folder.str() + "/four-three.png";
    ASSERT_EQ(runProgram("sized", "--seed 3 --size 1024x768 --frames 400 --screenshot '" + shot + "'"), 0)
        << testsupport::readFile(folder.str() + "/sized.err");
    const host::DecodedImage image = screenshot(shot);
    ASSERT_EQ(image.width, 1024u);
    ASSERT_EQ(image.height, 768u);
    for (bool row : {true, false}) {
        const size_t last = (row ? image.height : image.width) - 1;
        for (size_t index : {size_t(0), last}) {
            SCOPED_TRACE(std::string(row ? "row " : "column ") + std::to_string(index));
            EXPECT_GT(litPixels(image, row, index), (row ? image.width : image.height) / 2);
        }
    }
}

// --size with the other orientation's shape: the landscape sample given 800 x 900 shows a 900 x 800
// view, and one line of the log says the sides were turned; a shape of the game's own orientation
// says nothing.
TEST_F(QuorvelProgramTest, ASizeOfTheOtherOrientationIsTurnedAndSaysSo)
{
    struct Case {
        const char* size;
        unsigned width;
        unsigned height;
        size_t said;
    };
    const Case cases[] = {{"800x900", 900, 800, 1}, {"900x800", 900, 800, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string name = std::string("size-") + c.size;
        const std::string shot = folder.str() + "/" + name + ".png";
        ASSERT_EQ(runProgram(name, std::string("--size ") + c.size + " --frames 30 --screenshot '" + shot + "'"), 0)
            << errors(name);
        const host::DecodedImage image = screenshot(shot);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(occurrences(output(name) + errors(name),
                              "[AppController] the screen of 800x900 is turned to 900x800: the game is laid out in "
                              "landscape"),
                  c.said)
            << errors(name);
    }
}

// A screenshot that could not be written is refused before the run (status 2, with the usage and
// the system's reason), not found out after the whole run: a folder that does not exist, and
// names that only the file system refuses (/proc, /sys, a name past its limit), which the program
// tries for real.
TEST_F(QuorvelProgramTest, AScreenshotThatCannotBeWrittenIsRefusedAtTheStart)
{
    struct Case {
        std::string path;
        std::string said;
    };
    // Root may write into any folder: only trying the name tells (others are stopped by access()).
    const std::string tried = ::geteuid() == 0 ? "no file can be made under that name: " : "cannot be written: ";
    const Case cases[] = {
        {folder.str() + "/missing/shot.png", "the folder " + folder.str() + "/missing does not exist"},
        {"/proc/x.png", tried},
        {"/sys/x.png", tried},
        {folder.str() + "/" + std::string(256, 'n'), "no file can have that name: File name too long"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string name = "shot-" + std::to_string(index++);
        EXPECT_EQ(runProgram(name, "--frames 100000 --screenshot '" + c.path + "'"), 2) << errors(name);
        EXPECT_NE(errors(name).find("quorvel: --screenshot " + c.path + ": " + c.said), std::string::npos)
            << errors(name);
        EXPECT_NE(errors(name).find("usage: quorvel"), std::string::npos);
        EXPECT_EQ(output(name).find("GL_VENDOR"), std::string::npos) << "the run was started";
    }
}

// A sound that cannot be opened: the line of the failed open keeps its form and the next line names
// the file and why. The game: the sample with every sound file replaced by noise.
TEST_F(QuorvelProgramTest, ASoundThatCannotBeOpenedIsNamed)
{
    const std::string game = folder.str() + "/noisy";
    std::filesystem::copy(kGame, game, std::filesystem::copy_options::recursive);
    std::vector<std::string> sounds;
    for (const auto& entry : std::filesystem::directory_iterator(game + "/data/sounds"))
        sounds.push_back(entry.path().filename().string());
    ASSERT_FALSE(sounds.empty());
    for (const std::string& sound : sounds)
        folder.write("noisy/data/sounds/" + sound, std::string(4096, 'Z'));
    ASSERT_EQ(runIn("", "noisy",
                    "--headless --resources '" + game + "' --data-dir '" + dataDir() +
                        "' --seed 1 --frames 460 --tap 350,578@400"),
              0)
        << errors("noisy");
    const std::string out = output("noisy");
    const std::string failed = "void ge::experimental::AudioCache::readDataTask(): ExtAudioFileOpenURL FAILED, Error = ";
    size_t lines = 0;
    for (size_t at = out.find(failed); at != std::string::npos; at = out.find(failed, at + 1)) {
        lines++;
        const size_t next = out.find('\n', at) + 1;
        const std::string line = out.substr(next, out.find('\n', next) - next);
        EXPECT_EQ(line.rfind("void ge::experimental::AudioCache::readDataTask(): cannot open the sound file " + game +
                                 "/data/sounds/RZModelSound_ID",
                             0),
                  0u)
            << line;
        EXPECT_NE(line.find(".mp3: "), std::string::npos) << line;
    }
    EXPECT_GT(lines, 0u) << out;
}

// Edits the text of the data file within the entry of the id.
void editEntry(const std::string& file, const std::string& id, const std::string& from, const std::string& to)
{
    std::string text = testsupport::readFile(file);
    const size_t at = text.find("<key>id</key>\n\t\t\t<string>" + id + "</string>");
    ASSERT_NE(at, std::string::npos) << id << " not in " << file;
    const size_t start = text.rfind("\t\t<dict>\n", at);
    const size_t end = text.find("\n\t\t</dict>\n", at);
    const size_t found = text.find(from, start);
    ASSERT_TRUE(start != std::string::npos && found != std::string::npos && found < end) << from << " not in " << id;
    text.replace(found, from.size(), to);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

// Mistakes a game maker makes in the sample's data files, each in a copy of the sample: the log
// names each once at load, with its file, its model and what to write, and the game plays as it
// did without the line (PLAY starts a run, except where the mistake took PLAY's id).
TEST_F(QuorvelProgramTest, MistakesInTheSamplesDataAreNamedOnceAndPlayAsBefore)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& data)> spoil;
        std::vector<std::string> said;
        bool runStarts;
        std::vector<std::string> unsaid;
    };
    const std::string tag = "[Quorvel] - [RZModelController] ";
    const Case cases[] = {
        {"the Continue button's class name misspelt",
         [](const std::string& data) {
             editEntry(data + "/RZModelObjectButton.0.attributes.xml", "6005", "<string>RZModelObjectButton</string>",
                       "<string>RZModelObjectButon</string>");
         },
         {tag + "the entry RZModelObjectButon 6005 \"Continue\" of data/RZModelObjectButton.0.attributes.xml is skipped: "
                "\"RZModelObjectButon\" is no class name of the game; write one of \"RZModelObjectButton\" (the nearest), "
                "\"RZModelObjectVector\" as its \"className\"\n"},
         true,
         {}},
        {"the Info button given PLAY's id",
         [](const std::string& data) {
             editEntry(data + "/RZModelObjectButton.0.attributes.xml", "6006", "<string>6006</string>", "<string>6004</string>");
         },
         {tag + "id 6004 is used twice, by RZModelObjectButton 6004 \"Play\" in data/RZModelObjectButton.0.attributes.xml "
                "and by RZModelObjectButton 6004 \"Info\" in data/RZModelObjectButton.0.attributes.xml: the game keeps the "
                "later, RZModelObjectButton 6004 \"Info\", for the id (its connections entry and every reference to 6004 "
                "reach it alone); give one of them an id of its own\n"},
         false,
         {"is not one the class reads"}},
        {"a light's red 300 and green -40",
         [](const std::string& data) {
             const std::string lights = data + "/RZModelObjectAssetLight.0.attributes.xml";
             editEntry(lights, "17016", "<key>r</key>\n\t\t\t\t<string>255.000000</string>",
                       "<key>r</key>\n\t\t\t\t<string>300</string>");
             editEntry(lights, "17016", "<key>g</key>\n\t\t\t\t<string>214.000000</string>",
                       "<key>g</key>\n\t\t\t\t<string>-40</string>");
         },
         {tag + "RZModelObjectAssetLight 17016 \"Untitled\": \"Color\" \"r\" 300 is outside 0 to 255, the range of a "
                "colour's components: read as 300, which counts as 255; write a number from 0 to 255 in "
                "data/RZModelObjectAssetLight.0.attributes.xml\n",
          tag + "RZModelObjectAssetLight 17016 \"Untitled\": \"Color\" \"g\" -40 is outside 0 to 255, the range of a "
                "colour's components: read as -40, which counts as 0; write a number from 0 to 255 in "
                "data/RZModelObjectAssetLight.0.attributes.xml\n"},
         true,
         {}},
        {"the Jump sound's file removed",
         [](const std::string& data) { std::filesystem::remove(data + "/sounds/RZModelSound_ID110.mp3"); },
         {"[Quorvel] - [RZModelSound] RZModelSound 110 \"Jump\": its sound file data/sounds/RZModelSound_ID110.mp3 is "
          "missing: it plays nothing; add it (an MP3 file named after the model's id)\n"},
         true,
         {}},
        {"the atlas's width with its unit",
         [](const std::string& data) {
             editEntry(data + "/RZModelAtlas.0.attributes.xml", "20", "<string>2048.000000</string>", "<string>2304 pt</string>");
         },
         {tag + "RZModelAtlas 20 \"Atlas\": \"width\" \"value\" \"2304 pt\" has text after its number: read as 2304; "
                "write \"2304\" in data/RZModelAtlas.0.attributes.xml\n"},
         true,
         {}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "spoilt" + std::to_string(++number);
        const std::string game = folder.str() + "/" + name + "-game";
        std::filesystem::copy(kGame, game, std::filesystem::copy_options::recursive);
        c.spoil(game + "/data");
        ASSERT_EQ(runIn("", name,
                        "--headless --resources '" + game + "' --data-dir '" + folder.str() + "/" + name +
                            "-data' --seed 1 --frames 700 --tap 675,297@600"),
                  0)
            << errors(name);
        const std::string out = output(name);
        for (const std::string& line : c.said)
            EXPECT_EQ(occurrences(out, line), 1u) << line << " in " << out;
        for (const std::string& text : c.unsaid)
            EXPECT_EQ(out.find(text), std::string::npos) << text << " in " << out;
        EXPECT_EQ(out.find("[RZPScreenGameField] banner") != std::string::npos, c.runStarts) << out;
    }
}

} // namespace

namespace {

// The resource folder may be named in any form: relative to the working folder (with or without
// "./", a trailing slash, a detour through "..") plays the game exactly as the absolute path does.
TEST_F(QuorvelProgramTest, RelativeResourcePathsPlayTheGameAsTheAbsolutePathDoes)
{
    const std::filesystem::path game(kGame);
    const std::string parent = game.parent_path().string();
    const std::string base = game.filename().string();
    const std::string common = "--headless --seed 5 --frames 420 --tap 675,297@330";
    struct Form {
        std::string name;
        std::string workingFolder;
        std::string resources;
    };
    const Form forms[] = {
        {"absolute", folder.str(), kGame},
        {"plain", parent, base},
        {"dotted", parent, "./" + base + "/"},
        {"detour", game.string(), "../" + base},
    };
    host::DecodedImage reference;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const std::string shot = folder.str() + "/" + form.name + ".png";
        ASSERT_EQ(runIn(form.workingFolder, form.name,
                        common + " --resources '" + form.resources + "' --data-dir '" + folder.str() + "/" + form.name +
                            "-data' --screenshot '" + shot + "'"),
                  0)
            << errors(form.name);
        EXPECT_NE(output(form.name).find("loading complete"), std::string::npos);
        host::DecodedImage image = screenshot(shot);
        ASSERT_EQ(image.width, 960u);
        if (!reference.pixels)
            reference = std::move(image);
        else
            EXPECT_TRUE(samePixels(reference, image)) << form.name << " shows another frame than the absolute path";
    }
}

// What cannot be played or kept is refused before any window opens: a resource folder that does
// not exist, holds no data folder or no screen ends the program with what is missing (status 1);
// a data folder that is a regular file is a bad option (status 2, with the usage).
TEST_F(QuorvelProgramTest, FoldersThatHoldNoGameOrCannotKeepProgressAreRefused)
{
    const std::string empty = folder.str() + "/empty";
    const std::string noScreens = folder.str() + "/no-screens";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(noScreens + "/data");
    std::filesystem::copy_file(kGame + "/data/RZModelGeneralSettings.0.attributes.xml",
                               noScreens + "/data/RZModelGeneralSettings.0.attributes.xml");
    const std::string regularFile = folder.write("progress.txt", "not a folder");
    // A data folder in a circle of links: a folder that cannot be read, for root as for anyone.
    const std::string looping = folder.str() + "/looping";
    std::filesystem::create_directories(looping);
    std::filesystem::create_symlink(looping + "/data", looping + "/data");
    struct Case {
        std::string name;
        std::string arguments;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"missing", "--resources '" + folder.str() + "/nowhere'", 1, folder.str() + "/nowhere does not exist"},
        {"empty", "--resources '" + empty + "'", 1, "holds no data/ folder"},
        {"no-screens", "--resources '" + noScreens + "'", 1, "holds no readable screen"},
        {"looping-data", "--resources '" + looping + "'", 1,
         "the data folder " + looping + "/data cannot be read: Too many levels of symbolic links"},
        {"file-data", "--resources '" + kGame + "' --data-dir '" + regularFile + "'", 2, "it is a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runIn("", c.name, "--headless --frames 30 " + c.arguments), c.status) << errors(c.name);
        EXPECT_NE(errors(c.name).find(c.said), std::string::npos) << errors(c.name);
        // Nothing was started: no GL context, no run.
        EXPECT_EQ(output(c.name).find("GL_VENDOR"), std::string::npos) << output(c.name);
    }
    EXPECT_EQ(testsupport::readFile(regularFile), "not a folder");
}

// A resource folder that an ordinary user cannot look into: the program says what the system said
// ("Permission denied") and ends with status 1, where it said the folder held no data/ folder. As
// root, whom no permission stops, the program (a copy any user may run) runs as the user "nobody".
TEST_F(QuorvelProgramTest, AnUnreadableResourceFolderSaysPermissionDenied)
{
    const bool root = ::geteuid() == 0;
    QUORVEL_REQUIRE_MACHINE(!root || testsupport::machineHasProgram("setpriv"),
                            "setpriv (to run a program as another user)");
    ASSERT_EQ(::chmod(folder.str().c_str(), 0755), 0);
    program = folder.str() + "/quorvel";
    std::filesystem::copy_file(kProgram, program);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    const std::string closed = folder.str() + "/closed";
    std::filesystem::create_directories(closed + "/data");
    std::filesystem::copy_file(kGame + "/data/RZModelScreen.0.attributes.xml",
                               closed + "/data/RZModelScreen.0.attributes.xml");
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
    const std::string asUser = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The machine's answer, independent of the program: that user can run the copy and cannot
    // look into the folder.
    const bool counts = std::system((asUser + "sh -c \"test -x '" + program + "' && ! test -x '" + closed +
                                     "'\" 2>/dev/null")
                                        .c_str()) == 0;
    // The run ends before anything is loaded; a sanitizer build's leak check is off for it, since
    // its suppressions file need not be readable by that user.
    const int status = counts ? runIn("", "closed", "--headless --frames 30 --resources '" + closed + "'",
                                      (root ? asUser + "env" : std::string()) + " ASAN_OPTIONS=detect_leaks=0 LSAN_OPTIONS=")
                              : -1;
    ::chmod(closed.c_str(), 0755);
    QUORVEL_REQUIRE_MACHINE(counts, "a user whom permissions stop (root here runs as nobody)");
    EXPECT_EQ(status, 1) << errors("closed");
    EXPECT_NE(errors("closed").find("quorvel: no game to play: the data folder " + closed +
                                    "/data cannot be read: Permission denied"),
              std::string::npos)
        << errors("closed");
}

// SIGTERM during a run leaves the way closing the window does: the coins of a run that has ended
// in a game over (which itself saves nothing) are saved, and the program ends with status 0.
TEST_F(QuorvelProgramTest, SigtermSavesTheRunsCoinsAndEndsNormally)
{
    const std::string out = folder.str() + "/signalled.out";
    Child child;
    ASSERT_TRUE(spawnProgram(child, {"--headless", "--resources", kGame, "--data-dir", dataDir(), "--seed", "7", "--frames",
                                     "1000000", "--tap", "675,297@600", "--tap", "480,400@700", "--tap", "480,400@760"},
                             out));
    // Seed 7 with these taps: PLAY, two jumps that collect coins, then a fall that ends the run
    // on the game-over screen, where the program waits for the player.
    ASSERT_TRUE(waitForOutput(child, out, "[RZPScreenGameOver]")) << "no game over: " << testsupport::readFile(out);
    ::kill(child.pid, SIGTERM);
    ASSERT_TRUE(child.wait());
    ASSERT_TRUE(WIFEXITED(child.status)) << "ended by signal " << (WIFSIGNALED(child.status) ? WTERMSIG(child.status) : 0);
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    EXPECT_NE(testsupport::readFile(out).find("SIGTERM received"), std::string::npos);
    const std::optional<int> coins = savedCoins();
    ASSERT_TRUE(coins) << "nothing saved";
    EXPECT_GT(*coins, 0);
}

} // namespace

namespace {

// Every file below the folder, by its path relative to the folder, with its bytes.
std::map<std::string, std::string> filesBelow(const std::string& root)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root).string()] = testsupport::readFile(entry.path().string());
    return files;
}

// A seeded headless run reads the date and time from its frames, not from the machine's clock: two
// runs of a script that leans on the date draw the same last frame and save the same files byte
// for byte, though one of them is stopped for two seconds of wall time on the way. The script
// (seed 1): PLAY; each power-up button (shield, bomb, magnet) twice, which starts their refill
// timers; the run ends in a pit (the score goes to the leaderboards with its date); SHARE on the
// game-over screen (a picture and a text in the data folder, named by the date); RETRY, and the
// new run shows the timers counting down beside the buttons in the last frame.
TEST_F(QuorvelProgramTest, ASeededRunDrawsAndSavesTheSameWhateverTheMachinesClockDoes)
{
    const std::vector<std::string> script = {
        "--headless", "--resources", kGame, "--seed", "1", "--frames", "900",
        "--tap", "762,300@240", "--tap", "60,192@300", "--tap", "60,282@312", "--tap", "60,372@324",
        "--tap", "60,192@400", "--tap", "60,282@412", "--tap", "60,372@424",
        "--tap", "570,520@760", "--tap", "480,428@800"};
    auto run = [&](const std::string& name, bool pause) {
        std::vector<std::string> arguments = script;
        for (const std::string& more : {std::string("--data-dir"), folder.str() + "/" + name + "-data",
                                        std::string("--screenshot"), folder.str() + "/" + name + ".png"})
            arguments.push_back(more);
        const std::string out = folder.str() + "/" + name + ".out";
        Child child;
        if (!spawnProgram(child, arguments, out))
            return false;
        // Stopped once the first power-up is in use (or wherever the run is by the time the signal
        // lands): the pause is two seconds of the machine's clock that the run must not see.
        if (pause && waitForOutput(child, out, "Activate Powerup")) {
            ::kill(child.pid, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            ::kill(child.pid, SIGCONT);
        }
        return child.wait() && child.exitedWith(0);
    };
    ASSERT_TRUE(run("first", false)) << output("first");
    ASSERT_TRUE(run("paused", true)) << output("paused");

    const std::string first = testsupport::readFile(folder.str() + "/first.png");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == testsupport::readFile(folder.str() + "/paused.png")) << "the last frames differ";
    const std::map<std::string, std::string> saved = filesBelow(folder.str() + "/first-data");
    const std::map<std::string, std::string> savedPaused = filesBelow(folder.str() + "/paused-data");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : saved)
        names.push_back(name);
    ASSERT_EQ(names.size(), 4u) << testing::PrintToString(names);
    EXPECT_EQ(names[0], "UserDefaults.plist");
    EXPECT_EQ(names[1], "leaderboards.plist");
    ASSERT_EQ(savedPaused.size(), saved.size());
    for (const auto& [name, bytes] : saved) {
        SCOPED_TRACE(name);
        ASSERT_EQ(savedPaused.count(name), 1u);
        EXPECT_TRUE(savedPaused.at(name) == bytes) << "the saved file differs";
    }
    // The timers started at the run's own date, early on 1 January 2020.
    host::UserDefaultsStore store(folder.str() + "/first-data/UserDefaults.plist");
    EXPECT_EQ(store.integerForKey("RZP_RefillPowerup_count"), 3);
    const std::optional<std::string> timer = store.stringForKey("RZP_RefillPowerup_0");
    ASSERT_TRUE(timer);
    const long long start = std::atoll(timer->substr(timer->rfind(':') + 1).c_str());
    EXPECT_GE(start, 1577836800LL) << *timer;
    EXPECT_LT(start, 1577836800LL + 3600) << *timer;
}

// After a first end signal the program saves and ends as when the window closes; a second one, of
// whatever kind, ends it at once, without waiting for the save. Both signals reach the program
// together (it is stopped while they are sent), which is when the second must not be taken for a
// first one.
TEST_F(QuorvelProgramTest, ASecondEndSignalOfAnyKindEndsTheProgramAtOnce)
{
    const std::pair<int, int> pairs[] = {{SIGINT, SIGTERM}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}};
    for (const auto& [first, second] : pairs) {
        const std::string name = std::string(strsignal(first)) + " then " + strsignal(second);
        SCOPED_TRACE(name);
        const std::string out = folder.str() + "/signals-" + std::to_string(first) + "-" + std::to_string(second) + ".out";
        Child child;
        ASSERT_TRUE(spawnProgram(child, {"--headless", "--resources", kGame, "--data-dir", dataDir(), "--frames", "1000000"},
                                 out));
        ASSERT_TRUE(waitForOutput(child, out, "loading complete")) << testsupport::readFile(out);
        ::kill(child.pid, SIGSTOP);
        ::kill(child.pid, first);
        ::kill(child.pid, second);
        ::kill(child.pid, SIGCONT);
        ASSERT_TRUE(child.wait());
        EXPECT_TRUE(WIFSIGNALED(child.status)) << "exited with status " << WEXITSTATUS(child.status) << "\n"
                                               << testsupport::readFile(out);
        if (WIFSIGNALED(child.status)) {
            EXPECT_TRUE(WTERMSIG(child.status) == first || WTERMSIG(child.status) == second) << WTERMSIG(child.status);
        }
    }
}

// A run ended by a signal counts its distance for the best distance, as a game over would have:
// here a first run (seed 7) paused a second after PLAY, when the signal comes.
TEST_F(QuorvelProgramTest, ARunEndedByASignalCountsItsDistanceForTheBest)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string data = folder.str() + "/best-" + std::to_string(signal);
        const std::string out = data + ".out";
        Child child;
        ASSERT_TRUE(spawnProgram(child, {"--headless", "--resources", kGame, "--data-dir", data, "--seed", "7",
                                         "--frames", "1000000", "--tap", "675,297@600", "--tap", "912,44@660"},
                                 out));
        ASSERT_TRUE(waitForOutput(child, out, "[RZPScreenPause]")) << testsupport::readFile(out);
        ::kill(child.pid, signal);
        ASSERT_TRUE(child.wait());
        ASSERT_TRUE(child.exitedWith(0)) << testsupport::readFile(out);
        EXPECT_EQ(testsupport::readFile(out).find("[RZPScreenGameOver]"), std::string::npos) << "the run ended first";
        host::UserDefaultsStore store(data + "/UserDefaults.plist");
        const std::optional<float> best = store.floatForKey("RZP_BestDistance");
        ASSERT_TRUE(best) << "nothing saved";
        EXPECT_GT(*best, 0.0f);
    }
}

// A data folder named by the environment is refused as --data-dir refuses the same folder: a
// regular file, or a name under one, ends the program with a message (status 2) before anything
// starts, and the file is left as it was.
TEST_F(QuorvelProgramTest, DataFoldersNamedByTheEnvironmentAreRefusedAsTheOptionIs)
{
    const std::string file = folder.write("progress.txt", "not a folder");
    const std::string xdg = folder.str() + "/xdg";
    folder.write("xdg/quorvel", "not a folder either");
    const std::string home = folder.str() + "/home";
    folder.write("home/.local/share", "nor this");
    struct Case {
        std::string name;
        std::string environment;
        std::string said;
    };
    const Case cases[] = {
        {"QUORVEL_DATA_DIR a file", "QUORVEL_DATA_DIR='" + file + "'",
         "QUORVEL_DATA_DIR " + file + ": it is a regular file"},
        {"XDG_DATA_HOME a file", "env -u QUORVEL_DATA_DIR XDG_DATA_HOME='" + file + "'",
         "XDG_DATA_HOME, " + file + "/quorvel: it is under a regular file"},
        {"XDG_DATA_HOME/quorvel a file", "env -u QUORVEL_DATA_DIR XDG_DATA_HOME='" + xdg + "'",
         "XDG_DATA_HOME, " + xdg + "/quorvel: it is a regular file"},
        {"HOME/.local/share a file", "env -u QUORVEL_DATA_DIR -u XDG_DATA_HOME HOME='" + home + "'",
         "HOME, " + home + "/.local/share/quorvel: it is under a regular file"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "environment-" + std::to_string(index++);
        EXPECT_EQ(runIn("", name, "--headless --frames 30 --resources '" + kGame + "'", c.environment), 2)
            << errors(name);
        EXPECT_NE(errors(name).find(c.said), std::string::npos) << errors(name);
        EXPECT_EQ(output(name).find("GL_VENDOR"), std::string::npos) << output(name);
    }
    EXPECT_EQ(testsupport::readFile(file), "not a folder");
    EXPECT_EQ(testsupport::readFile(xdg + "/quorvel"), "not a folder either");
    EXPECT_EQ(testsupport::readFile(home + "/.local/share"), "nor this");
}

// The property-list files of a folder (temporary files of their writes included) by name, with
// their bytes.
std::map<std::string, std::string> propertyListFilesIn(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.find(".plist") != std::string::npos)
            files[name] = testsupport::readFile(entry.path().string());
    }
    return files;
}

// What the system may refuse, refused by the program itself at chosen points (the test runs'
// QUORVEL_REFUSE_... settings), the same on every machine and under every build: without a single
// thread of its own it plays a run to its end, each thread it does without named in the log; an
// allocation that fails while it loads, plays or shows the game over ends it with status 1 and the
// line, never an abort, and leaves the progress and the leaderboards as they were.
TEST_F(QuorvelProgramTest, WithoutThreadsItPlaysOnAndWithoutMemoryItEndsWithALineKeepingItsProgress)
{
    // Progress and leaderboards of earlier runs.
    ASSERT_EQ(runProgram("first", "--seed 1 --frames 200"), 0) << errors("first");
    ASSERT_TRUE(app::services::LeaderboardStore(dataDir() + "/leaderboards.plist")
                    .report("meadowdash.distance", {"Pip", 120, 1}));
    const std::map<std::string, std::string> before = propertyListFilesIn(dataDir());
    ASSERT_EQ(before.count("UserDefaults.plist") + before.count("leaderboards.plist"), 2u);

    // PLAY at frame 240, a power-up at 300; the runner drops into a pit at frame 568, and the game
    // over saves its score.
    const std::string run = "--seed 1 --tap 762,300@240 --tap 60,190@300 --frames 800";
    struct Case {
        const char* name;
        int frame;
        // Whether nothing was saved before that frame.
        bool unsaved;
    };
    const Case cases[] = {
        {"while loading", 60, true},
        {"in the main menu", 200, true},
        {"during a run", 320, true},
        {"at the game over", 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = folder.str() + "/refused-" + std::to_string(c.frame);
        std::filesystem::copy(dataDir(), data);
        const std::string name = "refused-" + std::to_string(c.frame);
        EXPECT_EQ(runIn("", name, "--headless --resources '" + kGame + "' --data-dir '" + data + "' " + run,
                        "QUORVEL_REFUSE_MEMORY_AT_FRAME=" + std::to_string(c.frame)),
                  1)
            << output(name) << errors(name);
        EXPECT_NE(errors(name).find("quorvel: out of memory: could not get memory; the program ends, with the progress "
                                    "as it was last saved\n"),
                  std::string::npos)
            << errors(name);
        const std::map<std::string, std::string> after = propertyListFilesIn(data);
        if (c.unsaved) {
            EXPECT_EQ(after, before) << "the progress or the leaderboards changed";
            continue;
        }
        // The game over's own saves, whole.
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [file, bytes] : after) {
            SCOPED_TRACE(file);
            host::PlistStatus read = host::PlistStatus::ok;
            EXPECT_TRUE(host::readPropertyListTreeFile(data + "/" + file, &read)) << bytes;
        }
        EXPECT_NE(after.at("leaderboards.plist"), before.at("leaderboards.plist")) << "the game over's score is gone";
    }

    // No thread of its own: the run is played to its game over and saved as ever.
    EXPECT_EQ(runProgram("threadless", run, "QUORVEL_REFUSE_THREADS=1"), 0) << output("threadless")
                                                                            << errors("threadless");
    EXPECT_NE(errors("threadless").find("[Threads] "), std::string::npos) << errors("threadless");
    EXPECT_NE(output("threadless").find("died at frame"), std::string::npos) << output("threadless");
    for (const auto& [file, bytes] : propertyListFilesIn(dataDir())) {
        SCOPED_TRACE(file);
        host::PlistStatus read = host::PlistStatus::ok;
        EXPECT_TRUE(host::readPropertyListTreeFile(dataDir() + "/" + file, &read)) << bytes;
    }
    EXPECT_NE(propertyListFilesIn(dataDir()).at("UserDefaults.plist"), before.at("UserDefaults.plist"))
        << "the run saved nothing";
}

} // namespace

namespace {

// The scripted run of the tests below (seed 1): PLAY at frame 240, the three power-ups twice, the
// game over in a pit at about frame 568 (a score for the leaderboards), SHARE at frame 700 (a
// picture and a text into the data folder), 800 frames in all.
const std::vector<std::string> kRunWithAShare = {
    "--headless", "--seed", "1", "--tap", "762,300@240", "--tap", "60,190@300", "--tap", "60,282@310",
    "--tap", "60,372@320", "--tap", "60,190@420", "--tap", "60,282@430", "--tap", "570,518@700", "--frames", "800"};

std::vector<std::string> withData(std::vector<std::string> arguments, const std::string& resources,
                                  const std::string& data)
{
    for (const std::string& more : {std::string("--resources"), resources, std::string("--data-dir"), data})
        arguments.push_back(more);
    return arguments;
}

// Started with its standard input, output and error closed (as a launcher or a service manager
// may start it), the program opens them on /dev/null before anything else: no file of its own
// takes descriptor 1 or 2, where the log would have written into the leaderboards.
TEST_F(QuorvelProgramTest, StartedWithItsStandardDescriptorsClosedItWritesNoLogIntoItsFiles)
{
    Surroundings closed;
    closed.standardDescriptorsClosed = true;
    Child child;
    ASSERT_TRUE(spawnProgram(child, withData(kRunWithAShare, kGame, dataDir()), folder.str() + "/closed.out", closed));
    // What the descriptors lead to once the program has opened them (before that they do not exist).
    // Read from 2 down: the program opens them from 0 up, so once 2 is there, 1 and 0 are too.
    std::vector<std::string> targets(3);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline && targets[2].empty() && !child.ended) {
        for (int descriptor = 2; descriptor >= 0; descriptor--) {
            std::error_code error;
            const auto target = std::filesystem::read_symlink(
                "/proc/" + std::to_string(child.pid) + "/fd/" + std::to_string(descriptor), error);
            targets[descriptor] = error ? std::string() : target.string();
        }
        if (::waitpid(child.pid, &child.status, WNOHANG) == child.pid)
            child.ended = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int descriptor = 0; descriptor < 3; descriptor++)
        EXPECT_EQ(targets[descriptor], "/dev/null") << "descriptor " << descriptor;
    ASSERT_TRUE(child.wait());
    ASSERT_TRUE(child.exitedWith(0));
    // Every file it wrote is its own, whole: no log line in any of them.
    for (const auto& [name, bytes] : filesBelow(dataDir())) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bytes.find("[Quorvel]"), std::string::npos);
        if (name.size() > 6 && name.substr(name.size() - 6) == ".plist") {
            EXPECT_EQ(bytes.substr(bytes.size() - 9), "</plist>\n");
        }
    }
    app::services::LeaderboardStore leaderboards(dataDir() + "/leaderboards.plist");
    size_t scores = 0;
    for (const auto& [board, list] : leaderboards.allScores())
        scores += list.size();
    EXPECT_EQ(scores, 1u);
}

// A reader of the log that goes away (the program's output piped into `head -1`, or into a grep
// that stops at its first match) never ends the game: the log stops there, the run goes on, and
// the program saves and ends as it would have.
TEST_F(QuorvelProgramTest, ALogReaderThatGoesAwayNeitherEndsTheGameNorLosesItsProgress)
{
    struct Case {
        const char* name;
        // The reader stops after the line that holds this text.
        const char* lastLineRead;
    };
    const Case cases[] = {{"after the first line", ""}, {"in the middle of a run", "Activate Powerup"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = folder.str() + "/reader-" + std::to_string(&c - cases);
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        Surroundings piped;
        piped.standardOutput = ends[1];
        Child child;
        const bool started = spawnProgram(child, withData(kRunWithAShare, kGame, data), data + ".err", piped);
        ::close(ends[1]);
        ASSERT_TRUE(started);
        // Read line by line until the line looked for, then the reader goes.
        std::string read;
        bool found = false;
        char byte = 0;
        while (!found && ::read(ends[0], &byte, 1) == 1) {
            read.push_back(byte);
            found = byte == '\n' && read.substr(read.rfind('\n', read.size() - 2) + 1).find(c.lastLineRead) !=
                                        std::string::npos;
        }
        ::close(ends[0]);
        EXPECT_TRUE(found) << read;
        ASSERT_TRUE(child.wait());
        EXPECT_TRUE(child.exitedWith(0)) << (WIFSIGNALED(child.status) ? strsignal(WTERMSIG(child.status)) : "")
                                         << testsupport::readFile(data + ".err");
        // The run's coins and distance, counted at its game over and saved at the end.
        const std::optional<int> coins = savedCoinsIn(data);
        ASSERT_TRUE(coins) << "nothing saved";
        EXPECT_GT(*coins, 0);
    }
}

// Under a limit on the size of the files it writes (ulimit -f), the share picture that passes the
// limit fails as on a full disk, said in the log, with no temporary file left; the run's coins and
// best distance are saved and the program ends normally.
TEST_F(QuorvelProgramTest, AFileSizeLimitFailsTheShareAsAFullDiskAndKeepsTheProgress)
{
    std::string arguments;
    for (const std::string& argument : withData(kRunWithAShare, kGame, dataDir()))
        arguments += "'" + argument + "' ";
    // 100 blocks of 1 KiB: the progress and the leaderboards fit, the share picture does not.
    ASSERT_EQ(runIn("", "limited", arguments, "ulimit -f 100 &&"), 0) << errors("limited");
    EXPECT_NE(errors("limited").find("write failed: File too large"), std::string::npos) << errors("limited");
    EXPECT_NE(errors("limited").find("[Share] cannot write the picture"), std::string::npos);
    for (const auto& [name, bytes] : filesBelow(dataDir())) {
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".png"), std::string::npos) << name;
    }
    const std::optional<int> coins = savedCoins();
    ASSERT_TRUE(coins) << "nothing saved";
    EXPECT_GT(*coins, 0);
    host::UserDefaultsStore store(dataDir() + "/UserDefaults.plist");
    EXPECT_GT(store.floatForKey("RZP_BestDistance").value_or(0.0f), 0.0f);
}

// A program holds its data folder while it runs: a second one started on it says which folder
// is in use and by which process, and ends (status 2) before it opens anything, whatever was done
// to the files in the folder (the lock file of earlier versions a link or a folder, or deleted
// while held); once the holder has died (killed, saving nothing), the folder is taken over at once.
TEST_F(QuorvelProgramTest, ASecondProgramOnAHeldDataFolderIsRefusedUntilTheHolderHasGone)
{
    struct Case {
        const char* name;
        // Done to the folder before the holder starts, and while it holds the folder.
        std::function<void(const std::string& data)> before;
        std::function<void(const std::string& data)> whileHeld;
    };
    const auto nothing = [](const std::string&) {};
    const Case cases[] = {
        {"nothing done", nothing, nothing},
        {"quorvel.lock a symbolic link",
         [](const std::string& data) {
             std::filesystem::create_directories(data);
             std::filesystem::create_symlink("/nowhere", data + "/quorvel.lock");
         },
         nothing},
        {"quorvel.lock a folder",
         [](const std::string& data) { std::filesystem::create_directories(data + "/quorvel.lock"); }, nothing},
        {"every file deleted while held", nothing,
         [](const std::string& data) {
             for (const auto& entry : std::filesystem::directory_iterator(data))
                 std::filesystem::remove_all(entry.path());
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::to_string(index++);
        const std::string data = folder.str() + "/data-" + name;
        c.before(data);
        Child holder;
        const std::string holderOut = folder.str() + "/holder-" + name + ".out";
        ASSERT_TRUE(spawnProgram(holder, {"--headless", "--resources", kGame, "--data-dir", data, "--frames", "1000000"},
                                 holderOut));
        ASSERT_TRUE(waitForOutput(holder, holderOut, "GL_VENDOR")) << testsupport::readFile(holderOut);
        c.whileHeld(data);
        const std::string second = "second-" + name;
        EXPECT_EQ(runIn("", second, "--headless --frames 30 --resources '" + kGame + "' --data-dir '" + data + "'"), 2)
            << errors(second);
        EXPECT_NE(errors(second).find("the data folder " + data + " is in use by another program (process " +
                                      std::to_string(holder.pid) + ")"),
                  std::string::npos)
            << errors(second);
        EXPECT_EQ(output(second).find("GL_VENDOR"), std::string::npos) << output(second);
        EXPECT_EQ(output(second).find("[RZPSettingsController] - save"), std::string::npos) << output(second);

        ::kill(holder.pid, SIGKILL);
        ASSERT_TRUE(holder.wait());
        const std::string third = "third-" + name;
        EXPECT_EQ(runIn("", third, "--headless --frames 30 --resources '" + kGame + "' --data-dir '" + data + "'"), 0)
            << errors(third);
        EXPECT_NE(output(third).find("GL_VENDOR"), std::string::npos);
    }
}

// A folder held by root is held for every other user too: the lock needs only the right to read
// the folder, which a second user who could do harm there has.
TEST_F(QuorvelProgramTest, AFolderHeldByOneUserIsRefusedToAnother)
{
    QUORVEL_REQUIRE_MACHINE(::geteuid() == 0 && testsupport::machineHasProgram("setpriv"),
                            "root and setpriv, to start the second program as another user");
    // Where the other user can reach the folder and the game.
    ASSERT_EQ(::chmod(folder.str().c_str(), 0755), 0);
    std::filesystem::create_directories(dataDir());
    ASSERT_EQ(::chmod(dataDir().c_str(), 0777), 0);
    Child holder;
    const std::string holderOut = folder.str() + "/holder.out";
    ASSERT_TRUE(spawnProgram(holder, {"--headless", "--resources", kGame, "--data-dir", dataDir(), "--frames", "1000000"},
                             holderOut));
    ASSERT_TRUE(waitForOutput(holder, holderOut, "GL_VENDOR")) << testsupport::readFile(holderOut);
    EXPECT_EQ(runProgram("other", "--frames 30", "setpriv --reuid=65534 --regid=65534 --clear-groups env"), 2)
        << output("other") << errors("other");
    EXPECT_NE(errors("other").find("the data folder " + dataDir() + " is in use by another program (process " +
                                   std::to_string(holder.pid) + ")"),
              std::string::npos)
        << errors("other");
    EXPECT_EQ(output("other").find("GL_VENDOR"), std::string::npos) << output("other");
}

// Once it holds its data folder, the program removes at its start whatever temporary files saves
// cut short left there (the progress store's, the leaderboards', the shared pictures' and texts'),
// however young, and says how many in one line; anything that only looks like one stays.
TEST_F(QuorvelProgramTest, TheTemporaryFilesOfSavesCutShortAreRemovedAtTheStart)
{
    const std::string data = dataDir();
    const std::vector<std::string> leftovers = {
        "UserDefaults.plist.tmp-a1B2c3", "leaderboards.plist.tmp-ZZZZZZ",
        "shared/share-20200101-000000-1.png.tmp-abc123", "shared/share-20200101-000000-1.txt.tmp-xyz789"};
    const std::vector<std::string> lookAlikes = {
        "UserDefaults.plist.tmp-a1B2c3d", "UserDefaults.plist.tmp-a1B2c", "Other.plist.tmp-a1B2c3",
        "shared/picture.png.tmp-abc123", "UserDefaults.plist.tmp-link12", "leaderboards.plist.tmp-folder"};
    for (const std::string& name : leftovers)
        folder.write("data/" + name, "half");
    for (const std::string& name : lookAlikes) {
        if (name.find("link") != std::string::npos)
            std::filesystem::create_symlink(data + "/" + leftovers[0], data + "/" + name);
        else if (name.find("folder") != std::string::npos)
            std::filesystem::create_directories(data + "/" + name);
        else
            folder.write("data/" + name, "not a leftover");
    }
    ASSERT_EQ(runProgram("start", "--frames 30"), 0) << errors("start");
    EXPECT_NE(errors("start").find("[DataFolder] removed 4 temporary files of interrupted saves: 2 from " + data +
                                   ", 2 from " + data + "/shared\n"),
              std::string::npos)
        << errors("start");
    for (const std::string& name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(data + "/" + name)) << name;
    for (const std::string& name : lookAlikes)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(data + "/" + name))) << name;

    // Nothing left: nothing said.
    ASSERT_EQ(runProgram("again", "--frames 30"), 0) << errors("again");
    EXPECT_EQ(errors("again").find("[DataFolder]"), std::string::npos) << errors("again");
}

// The display going away under the program in a window (the X server killed), at the loading
// screen, the menu, during a run, at the game over and while the game over's score is written:
// the program saves what an end signal saves (the live run counted, the leaderboards written),
// touches nothing of the window, its overlays or the ads on the way (no pause overlay, no ad asked
// for), and ends with status 1 and a line that says so, never an abort.
TEST_F(QuorvelProgramTest, ALostDisplaySavesTheProgressAndNothingElseAndEndsWithStatusOne)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasProgram("Xvfb"), "Xvfb (a private X server)");
    struct Case {
        const char* name;
        // The X server is killed once the program's output holds this.
        const char* after;
        // Whether a live run is counted, and a score is in the leaderboards.
        bool runCounted;
        bool scored;
    };
    const Case cases[] = {
        {"loading", "[RZPScreenLoading] init", false, false},
        {"the main menu", "[RZPScreenMainMenu] banner", false, false},
        {"a run", "Activate Powerup", true, false},
        {"the game over", "[RZPScreenGameOver] banner", true, true},
        {"the score's write", "Submitting score for identifier", true, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::XvfbServer server(1280, 800);
        QUORVEL_REQUIRE_MACHINE(!server.display().empty(), "an X server that Xvfb can start");
        const std::string data = folder.str() + "/lost-" + std::to_string(index);
        const std::string out = folder.str() + "/lost-" + std::to_string(index++) + ".out";
        Surroundings window;
        window.environment = {"DISPLAY=" + server.display()};
        Child child;
        ASSERT_TRUE(spawnProgram(child, {"--resources", kGame, "--data-dir", data, "--seed", "1", "--tap", "762,300@240",
                                         "--tap", "60,190@300"},
                                 out, window));
        ASSERT_TRUE(waitForOutput(child, out, c.after)) << testsupport::readFile(out);
        server.stop();
        ASSERT_TRUE(child.wait());
        const std::string log = testsupport::readFile(out);
        ASSERT_TRUE(child.exitedWith(1)) << (WIFSIGNALED(child.status) ? strsignal(WTERMSIG(child.status)) : "") << log;
        const size_t lost = log.find("quorvel: the connection to the display was lost");
        ASSERT_NE(lost, std::string::npos) << log;
        const std::string afterwards = log.substr(lost);
        for (const char* untouched : {"send game to pause", "[RZPScreenPause]", "show banner", "show interstitial"})
            EXPECT_EQ(afterwards.find(untouched), std::string::npos) << untouched << "\n" << afterwards;
        EXPECT_EQ(afterwards.find("the save after the display was lost failed"), std::string::npos) << afterwards;

        host::UserDefaultsStore store(data + "/UserDefaults.plist");
        if (c.runCounted)
            EXPECT_GT(store.floatForKey("RZP_BestDistance").value_or(0.0f), 5.0f) << afterwards;
        app::services::LeaderboardStore leaderboards(data + "/leaderboards.plist");
        size_t scores = 0;
        for (const auto& [board, list] : leaderboards.allScores())
            scores += list.size();
        EXPECT_EQ(scores, c.scored ? 1u : 0u);
    }
}

// What the program was started with goes to no program it starts, also where a library starts it
// (SDL's dialog helper, zenity, for the reset warning in a window): the signals of failed writes,
// which the program catches, have their default action there, and descriptors the program was
// given beyond 0, 1 and 2 are not passed on.
TEST_F(QuorvelProgramTest, AProgramALibraryStartsGetsNeitherTheCaughtSignalsNorTheInheritedDescriptors)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasProgram("Xvfb"), "Xvfb (a private X server)");
    testsupport::XvfbServer server(1280, 800);
    QUORVEL_REQUIRE_MACHINE(!server.display().empty(), "an X server that Xvfb can start");
    // A zenity that writes what it was started with and answers Cancel.
    const std::string seen = folder.str() + "/zenity-saw";
    const std::string bin = folder.str() + "/bin";
    folder.write("bin/zenity", "#!/bin/sh\n"
                                            "{ grep -E '^SigIgn:' /proc/$$/status; ls /proc/$$/fd; } > '" + seen + ".part'\n"
                                            "mv '" + seen + ".part' '" + seen + "'\nexit 1\n");
    ASSERT_EQ(::chmod((bin + "/zenity").c_str(), 0755), 0);
    // The information screen at frame 600 (the menu is up well before, however slow the machine),
    // its Reset button at 660 (960 x 640). A sanitizer build's leak check is off: the window's
    // libraries keep blocks of their own to the end.
    EXPECT_EQ(runIn("", "dialog",
                    "--resources '" + kGame + "' --data-dir '" + dataDir() +
                        "' --frames 800 --tap 410,580@600 --tap 332,490@660 9>'" + folder.str() + "/inherited'",
                    "ASAN_OPTIONS=detect_leaks=0 PATH='" + bin + "':\"$PATH\" DISPLAY=" + server.display()),
              0)
        << errors("dialog");
    ASSERT_NE(output("dialog").find("[RZPScreenInfo]"), std::string::npos) << "the information screen was not shown";
    const std::string text = testsupport::readFile(seen);
    ASSERT_EQ(text.rfind("SigIgn:", 0), 0u) << "the dialog was not shown\n" << output("dialog") << errors("dialog");
    const unsigned long long ignored = std::strtoull(text.c_str() + 7, nullptr, 16);
    for (int signal : {SIGPIPE, SIGXFSZ})
        EXPECT_EQ(ignored & (1ull << (signal - 1)), 0u) << strsignal(signal) << " ignored\n" << text;
    // The shell's own descriptors are 0 to 2 and those of its script (10 and up); 9 was the game's.
    std::istringstream descriptors(text.substr(text.find('\n') + 1));
    for (int descriptor = 0; descriptors >> descriptor;)
        EXPECT_TRUE(descriptor <= 2 || descriptor >= 10) << "descriptor " << descriptor << " passed on\n" << text;
}

} // namespace
