// The platform services on the host layer, reached through the game's RZServices as the runtime
// calls them: sharing into the share folder, the warning dialog's answers, the memory report,
// opening URLs, and the local game services with their leaderboard view.
#include "app/services/PlatformServices.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "app/services/LeaderboardView.h"
#include "engine/base/GEObject.h"
#include "game/services/RZServices.h"
#include "host/image/ImageDecoder.h"
#include "host/services/AlertPresenter.h"
#include "host/services/ShareService.h"
#include "host/services/UrlOpener.h"
#include "host/storage/Folders.h"
#include "host/system/MainThreadQueue.h"
#include "tests/app/ui/OverlayTestSupport.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

using app::services::PlatformServices;
using app::services::PlatformServicesEnvironment;

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Sharing writes the last drawn frame as a PNG and the text beside it in the share folder, and
// puts the text on the clipboard.
class PlatformServicesShareTest : public overlaytest::OverlayTest {};

TEST_F(PlatformServicesShareTest, AShareWritesTheLastFrameAndTheTextIntoTheShareFolder)
{
    testsupport::TempDir folder;
    std::vector<std::string> clipboard;
    PlatformServicesEnvironment environment;
    environment.share = std::make_shared<host::FolderShareService>(folder.str() + "/shared", [&](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });
    PlatformServices services(nullptr, environment);
    services.shareTextWithScreenshot("I dashed 123 m through the meadow!");

    const auto files = filesIn(folder.path() / "shared");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].extension(), ".png");
    EXPECT_EQ(files[1].extension(), ".txt");
    EXPECT_EQ(testsupport::readFile(files[1].string()), "I dashed 123 m through the meadow!");
    const std::string png = testsupport::readFile(files[0].string());
    host::DecodedImage image;
    ASSERT_TRUE(host::ImageDecoder::decode(png.data(), png.size(), image));
    EXPECT_EQ(image.width, size_t(kWidth));
    EXPECT_EQ(image.height, size_t(kHeight));
    EXPECT_EQ(clipboard, std::vector<std::string>{"I dashed 123 m through the meadow!"});
}

// The share folder of the data folder replaced by a link to a folder elsewhere: the share is
// refused and nothing lands where the link points, nor in the data folder.
TEST_F(PlatformServicesShareTest, ALinkInPlaceOfTheShareFolderIsRefused)
{
    testsupport::TempDir data;
    testsupport::TempDir elsewhere;
    std::filesystem::create_symlink(elsewhere.path(), data.path() / "shared");
    host::setDocumentsFolder(data.str());
    PlatformServicesEnvironment environment;
    environment.share = std::make_shared<host::FolderShareService>(std::string(), [](const std::string&) {
        return false;
    });
    PlatformServices services(nullptr, environment);
    testsupport::LogCapture log;
    services.shareTextWithScreenshot("I dashed 123 m through the meadow!");
    host::setDocumentsFolder("");
    EXPECT_TRUE(filesIn(elsewhere.path()).empty());
    EXPECT_TRUE(std::filesystem::is_symlink(data.path() / "shared"));
    EXPECT_NE(log.err().find("is a symbolic link: nothing is shared"), std::string::npos);
}

// A target of the warning dialog, as the info screen is.
class WarningTarget : public ge::GEObject {
public:
    void answered(bool ok) { answers.push_back(ok); }
    std::vector<bool> answers;
};

class PlatformServicesTest : public testing::Test {
protected:
    void SetUp() override { host::MainThreadQueue::shared().clear(); }
    void TearDown() override
    {
        RZServices::setPlatform(nullptr);
        RZServices::purgeShared();
        host::MainThreadQueue::shared().clear();
    }
    void drainMainThread() { host::MainThreadQueue::shared().drain(host::steadyMicroseconds() + 1000000); }

    testsupport::TempDir folder;
};

// The warning dialog has "Cancel" at index 0 and "OK" at 1: cancel answers false, OK true, and
// the answer arrives later on the main thread.
TEST_F(PlatformServicesTest, WarningDialogAnswersReachTheTarget)
{
    auto alerts = std::make_shared<host::ScriptedAlertPresenter>(std::vector<int>{0, 1});
    PlatformServicesEnvironment environment;
    environment.alerts = alerts;
    PlatformServices services(nullptr, environment);
    RZServices::setPlatform(&services);
    auto* target = new WarningTarget();
    const auto callback = static_cast<RZServices::WarningFunction>(&WarningTarget::answered);
    RZServices::shared()->showWarningMessage("Reset all progress?", target, callback);
    EXPECT_TRUE(target->answers.empty());
    drainMainThread();
    RZServices::shared()->showWarningMessage("Reset all progress?", target, callback);
    drainMainThread();
    // Past the script: closing the dialog answers cancel.
    RZServices::shared()->showWarningMessage("Again?", target, callback);
    drainMainThread();
    EXPECT_EQ(target->answers, (std::vector<bool>{false, true, false}));
    ASSERT_EQ(alerts->shown.size(), 3u);
    EXPECT_EQ(alerts->shown[0].title, "Warning");
    EXPECT_EQ(alerts->shown[0].message, "Reset all progress?");
    EXPECT_EQ(alerts->shown[0].buttons, (std::vector<std::string>{"Cancel", "OK"}));
    EXPECT_EQ(alerts->shown[0].cancelButton, 0);
    RZServices::shared()->clearWarningTarget(target);
    target->release();
}

// Headless, a dialog is logged and answered with cancel.
TEST_F(PlatformServicesTest, HeadlessDialogsAreLoggedAndCancelled)
{
    testsupport::LogCapture log;
    PlatformServicesEnvironment environment;
    environment.alerts = std::make_shared<host::SDLAlertPresenter>(false);
    PlatformServices services(nullptr, environment);
    std::vector<int> answers;
    services.showAlert("Warning", "Reset?", "Cancel", "OK", [&](int index) { answers.push_back(index); });
    drainMainThread();
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_NE(log.err().find("Reset?"), std::string::npos);
}

// Memory figures come from the two files: used = active + inactive + unevictable, free = free,
// in millions of bytes. Files that cannot be read or parsed give false and zeros, never garbage,
// and the report says it failed.
TEST_F(PlatformServicesTest, MemoryFiguresParseFromTheFilesAndFailCleanly)
{
    const std::string meminfo = folder.write("meminfo", "MemTotal:       16000000 kB\n"
                                                        "MemFree:         1000000 kB\n"
                                                        "Active:          2000000 kB\n"
                                                        "Inactive:        3000000 kB\n"
                                                        "Unevictable:        4000 kB\n");
    const std::string status = folder.write("status", "Name:\tquorvel\nVmRSS:\t  123456 kB\n");
    const std::string garbage = folder.write("garbage", "Active: lots\n\x01\x02 MemFree -3 kB\n");
    struct Case {
        const char* name;
        std::string meminfo;
        std::string status;
        bool complete;
        double used;
        double free;
    };
    // Page-rounded: each kB figure is a whole number of 4 kB pages here.
    const Case cases[] = {
        {"good", meminfo, status, true, (2000000.0 + 3000000.0 + 4000.0) * 1024 / 1e6, 1000000.0 * 1024 / 1e6},
        {"bad meminfo", garbage, status, false, 0, 0},
        {"missing meminfo", folder.str() + "/none", status, false, 0, 0},
        {"missing status", meminfo, folder.str() + "/none", false, (2000000.0 + 3000000.0 + 4000.0) * 1024 / 1e6,
         1000000.0 * 1024 / 1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformServicesEnvironment environment;
        environment.meminfoPath = c.meminfo;
        environment.processStatusPath = c.status;
        PlatformServices services(nullptr, environment);
        double used = -1;
        double free = -1;
        EXPECT_EQ(services.memoryStatistics(&used, &free), c.complete);
        EXPECT_NEAR(used, c.used, 0.01);
        EXPECT_NEAR(free, c.free, 0.01);

        RZServices::setPlatform(&services);
        testsupport::LogCapture log;
        RZServices::shared()->printMemoryStat();
        char line[64];
        std::snprintf(line, sizeof(line), "[ mem ] used %.03f free:%.03f", c.used, c.free);
        EXPECT_NE(log.out().find(line), std::string::npos) << log.out();
        EXPECT_EQ(log.err().find("Failed to fetch vm statistics") != std::string::npos, !c.complete);
        RZServices::setPlatform(nullptr);
    }
}

// Only http and https are opened; headless the opening is only logged. "Can open" answers from
// the configured schemes, so the social page falls back to its web address.
TEST_F(PlatformServicesTest, OnlyWebAddressesOpenAndHeadlessOnlyLogs)
{
    host::SystemUrlOpenerOptions options;
    options.displayAvailable = false;
    PlatformServicesEnvironment environment;
    environment.opener = std::make_shared<host::SystemUrlOpener>(options);
    PlatformServices services(nullptr, environment);
    testsupport::LogCapture log;
    EXPECT_TRUE(services.openUrl("https://example.com/meadow-dash/review"));
    EXPECT_NE(log.err().find("no display: not opening https://example.com/meadow-dash/review"), std::string::npos);
    log.clear();
    for (const char* url : {"fb://profile/42", "file:///etc/passwd", "javascript:alert(1)", "xdg-open; rm -rf ~"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(services.openUrl(url));
    }
    EXPECT_NE(log.err().find("refused"), std::string::npos);
    EXPECT_TRUE(services.canOpenUrl("http://example.com"));
    EXPECT_TRUE(services.canOpenUrl("HTTPS://example.com"));
    EXPECT_FALSE(services.canOpenUrl("fb://"));

    auto recording = std::make_shared<host::RecordingUrlOpener>();
    environment.opener = recording;
    PlatformServices recorded(nullptr, environment);
    RZServices::setPlatform(&recorded);
    RZServices::shared()->showFacebookPage("https://example.com/meadowdash", "42");
    EXPECT_EQ(recording->opened(), std::vector<std::string>{"https://example.com/meadowdash"});
}

// The local player signs in at once; scores go to the leaderboard file, best first, each told once
// it is written, and a second services object (the next run) reads them back.
TEST_F(PlatformServicesTest, ScoresRoundTripThroughTheLeaderboardFile)
{
    PlatformServicesEnvironment environment;
    environment.leaderboardFile = folder.str() + "/data/leaderboards.plist";
    environment.playerName = "Pip";
    {
        PlatformServices services(nullptr, environment);
        std::vector<std::string> results;
        services.authenticateLocalPlayer([&](bool ok, const std::string&) { results.push_back(ok ? "in" : "out"); });
        for (int64_t score : std::initializer_list<int64_t>{120, 5000000000LL, -3, 120})
            services.reportScore("meadowdash.distance", score,
                                 [&](bool ok, const std::string& error) { results.push_back(ok ? "ok" : error); });
        services.reportScore("other", 7, {});
        // Scores are written on a worker; their outcomes come once written.
        services.leaderboards().finishPendingWork();
        EXPECT_EQ(results, (std::vector<std::string>{"in", "ok", "ok", "ok", "ok"}));
    }
    environment.playerName = "Someone";
    PlatformServices nextRun(nullptr, environment);
    const auto scores = nextRun.leaderboards().scores("meadowdash.distance");
    ASSERT_EQ(scores.size(), 4u);
    std::vector<int64_t> values;
    for (const auto& score : scores) {
        values.push_back(score.value);
        EXPECT_EQ(score.player, "Pip");
        EXPECT_GT(score.date, 0);
    }
    EXPECT_EQ(values, (std::vector<int64_t>{5000000000LL, 120, 120, -3}));
    EXPECT_EQ(nextRun.leaderboards().scores("other").size(), 1u);
    EXPECT_TRUE(nextRun.leaderboards().scores("unknown").empty());
}

// Without a name given, the local player is the user running the game: $USER, or the login name
// when the environment has no $USER (as under services and scripted runs), never a stand-in.
TEST_F(PlatformServicesTest, TheLocalPlayerIsTheUsersLoginName)
{
    const passwd* entry = getpwuid(getuid());
    ASSERT_TRUE(entry && entry->pw_name && *entry->pw_name);
    const std::string login = entry->pw_name;
    const char* saved = std::getenv("USER");
    const std::string savedUser = saved ? saved : "";
    struct Case {
        const char* user; // null: unset
        std::string expected;
    };
    for (const Case& c : {Case{"pip", "pip"}, Case{"", login}, Case{nullptr, login}}) {
        if (c.user)
            setenv("USER", c.user, 1);
        else
            unsetenv("USER");
        EXPECT_EQ(PlatformServices(nullptr, {}).playerName(), c.expected) << (c.user ? c.user : "(unset)");
    }
    if (saved)
        setenv("USER", savedUser.c_str(), 1);
    else
        unsetenv("USER");
}

// A file the store cannot write to (its folder is a file) reports the failure to the caller and
// keeps the score in memory.
TEST_F(PlatformServicesTest, AnUnwritableLeaderboardFileReportsTheError)
{
    folder.write("blocked", "a file, not a folder");
    PlatformServicesEnvironment environment;
    environment.leaderboardFile = folder.str() + "/blocked/leaderboards.plist";
    PlatformServices services(nullptr, environment);
    testsupport::LogCapture log;
    std::string error;
    bool ok = true;
    services.reportScore("board", 10, [&](bool success, const std::string& why) {
        ok = success;
        error = why;
    });
    services.leaderboards().finishPendingWork();
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("could not be written"), std::string::npos);
    EXPECT_EQ(services.leaderboards().scores("board").size(), 1u);
}

// The bytes the calling thread has read and written through system calls so far.
struct ThreadIo {
    uint64_t read = 0;
    uint64_t written = 0;
};
ThreadIo threadIo()
{
    ThreadIo io;
    std::istringstream text(testsupport::readFile("/proc/thread-self/io"));
    std::string name;
    uint64_t value = 0;
    while (text >> name >> value) {
        if (name == "rchar:")
            io.read = value;
        else if (name == "wchar:")
            io.written = value;
    }
    return io;
}

// The leaderboards file is read and written on a worker, never on the thread that reports a score
// at a game over or shows the leaderboard: with a file near its size cap (hundreds of leaderboards),
// the main thread reads and writes next to nothing of it, while the score is there at once and on
// disk once the services end, beside every leaderboard the file held.
TEST_F(PlatformServicesTest, TheLeaderboardFileIsReadAndWrittenOffTheMainThread)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineCountsThreadIo(), "per-thread counts of reads and writes");
    std::string boards;
    int boardCount = 0;
    while (boards.size() < app::services::LeaderboardStore::kMaxFileSize * 3 / 4) {
        boards += "<key>board." + std::to_string(boardCount++) + "</key><array>";
        for (int score = 0; score < 10; score++)
            boards += "<dict><key>player</key><string>A player with a long name</string><key>score</key><integer>" +
                      std::to_string(1000 + score) + "</integer><key>date</key><integer>1700000000</integer></dict>";
        boards += "</array>";
    }
    const std::string path = folder.write("data/leaderboards.plist",
                                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" +
                                              boards + "</dict>\n</plist>\n");
    const uint64_t fileSize = std::filesystem::file_size(path);
    PlatformServicesEnvironment environment;
    environment.leaderboardFile = path;
    environment.playerName = "Pip";
    {
        PlatformServices services(nullptr, environment);
        const ThreadIo before = threadIo();
        services.loadingDidComplete();
        services.reportScore("board.0", 5000, {});
        const std::vector<app::services::LeaderboardScore> scores = services.leaderboards().scores("board.0");
        const ThreadIo after = threadIo();
        EXPECT_LT(after.read - before.read, fileSize / 16);
        EXPECT_LT(after.written - before.written, fileSize / 16);
        ASSERT_EQ(scores.size(), app::services::LeaderboardStore::kMaxScores);
        EXPECT_EQ(scores.front().value, 5000);
        EXPECT_EQ(scores.front().player, "Pip");
    }
    app::services::LeaderboardStore reread(path);
    EXPECT_EQ(reread.scores("board.0").front().value, 5000);
    EXPECT_EQ(reread.scores("board." + std::to_string(boardCount - 1)).size(), app::services::LeaderboardStore::kMaxScores);
}

// Without a shell there is no view to show the leaderboard over: said in the log.
TEST_F(PlatformServicesTest, ALeaderboardWithoutAViewIsLogged)
{
    PlatformServices services(nullptr, {});
    testsupport::LogCapture log;
    services.showLeaderboard("board");
    EXPECT_NE(log.err().find("no view to show the leaderboard board over"), std::string::npos);
    EXPECT_EQ(services.leaderboardView(), nullptr);
}

} // namespace
