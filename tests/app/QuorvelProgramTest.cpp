// The built quorvel program, run as a player would run it (headless, a frame limit, a data folder
// of its own): it plays the sample game, and a second run finds the progress the first one saved.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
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
                                           kProgram + "' " + arguments,
                                       folder.str() + "/" + name);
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

// SIGTERM during a run leaves the way closing the window does: the coins of a run that has ended
// in a game over (which itself saves nothing) are saved, and the program ends with status 0.
TEST_F(QuorvelProgramTest, SigtermSavesTheRunsCoinsAndEndsNormally)
{
    const std::string out = folder.str() + "/signalled.out";
    const std::string data = dataDir();
    std::vector<std::string> arguments = {kProgram, "--headless", "--resources", kGame, "--data-dir", data,
                                          "--seed", "7", "--frames", "1000000", "--tap", "675,297@600",
                                          "--tap", "480,400@700", "--tap", "480,400@760"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"ALSOFT_DRIVERS=null", "LP_NUM_THREADS=2"};
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "ALSOFT_DRIVERS=", 15) != 0 && std::strncmp(*variable, "LP_NUM_THREADS=", 15) != 0)
            environment.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    // Seed 7 with these taps: PLAY, two jumps that collect coins, then a fall that ends the run
    // on the game-over screen, where the program waits for the player.
    int status = 0;
    bool exited = false;
    bool gameOver = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (!gameOver && !exited && std::chrono::steady_clock::now() < deadline) {
        gameOver = testsupport::readFile(out).find("[RZPScreenGameOver]") != std::string::npos;
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!gameOver && !exited)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(exited) << "the run ended by itself: " << testsupport::readFile(out);
    EXPECT_TRUE(gameOver) << testsupport::readFile(out);
    ::kill(pid, SIGTERM);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(testsupport::readFile(out).find("SIGTERM received"), std::string::npos);
    const std::optional<int> coins = savedCoins();
    ASSERT_TRUE(coins) << "nothing saved";
    EXPECT_GT(*coins, 0);
}

} // namespace
