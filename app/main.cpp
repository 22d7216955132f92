// The quorvel program: the game's engine application (the one RZPAppDelegate) and the application
// shell (AppController) run on the SDL run loop, in a window or headless. The runtime reaches the
// platform through the services installed here.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/AppController.h"
#include "app/CommandLine.h"
#include "app/DataFolderReport.h"
#include "app/EngineRunLoop.h"
#include "app/LeftoverFiles.h"
#include "app/ads/AdNetworks.h"
#include "app/services/PlatformServices.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "game/player/RZPAppDelegate.h"
#include "game/services/RZServices.h"
#include "host/storage/FolderLock.h"
#include "host/storage/Folders.h"
#include "host/system/OutOfMemory.h"
#include "host/system/ProcessSetup.h"
#include "host/system/ThreadStart.h"

int main(int argc, char** argv)
{
    // Before anything is opened: a closed standard descriptor would be taken by the first file
    // the program opens (the leaderboards, say), and the log would write into it.
    if (!host::openClosedStandardDescriptors()) {
        std::fprintf(stderr, "quorvel: /dev/null cannot be opened for the closed standard input, output or error\n");
        return 2;
    }
    // What the program was started with beyond those is its starter's: no program it starts gets it.
    host::closeInheritedDescriptorsOnExec();
    // A log reader that goes away, or a file-size limit, fails the write instead of ending the run.
    host::catchWriteFailureSignals();
    // Memory or a thread the system cannot give ends the program with a line and status 1.
    host::installOutOfMemoryExit("quorvel");

    app::CommandLine options;
    std::string error;
    if (!app::parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "quorvel: %s\n\n", error.c_str());
        app::printUsage(stderr);
        return 2;
    }
    if (options.help) {
        app::printUsage(stdout);
        return 0;
    }
    if (!options.resources.empty())
        host::setResourceRoot(options.resources);
    // The engine finds its files under an absolute root: a relative one (from the command line or
    // the environment) is taken from the working folder now.
    {
        std::error_code error;
        const std::filesystem::path root = std::filesystem::absolute(host::resourceRoot(), error);
        if (!error)
            host::setResourceRoot(root.lexically_normal().string());
    }
    if (!options.dataDir.empty()) {
        host::setDocumentsFolder(options.dataDir);
    } else if (!app::checkDataFolderOfEnvironment(error)) {
        // Refused as the same folder given with --data-dir is, before anything is started.
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
        return 2;
    }

    // What the resource folder holds, for the log. A folder that holds no game, or a game that
    // cannot start a run, ends the program here, before any window opens.
    const std::string missing = app::missingGame(host::resourceRoot());
    if (!missing.empty()) {
        std::fprintf(stderr, "quorvel: no game to play: %s (--resources names the folder that holds the game's data/ folder)\n",
                     missing.c_str());
        return 1;
    }
    const std::string unplayable = app::unplayableGame(host::resourceRoot());
    if (!unplayable.empty()) {
        std::fprintf(stderr, "quorvel: the game cannot start a run: %s\n", unplayable.c_str());
        return 1;
    }
    // One program at a time on a data folder: a second one would overwrite what the first saves.
    // The lock (on the folder itself) lasts as long as the process.
    host::FolderLock dataFolderLock;
    const std::string dataFolder = host::documentsFolder();
    switch (dataFolderLock.acquire(dataFolder)) {
    case host::FolderLock::Outcome::held:
        break;
    case host::FolderLock::Outcome::inUse:
        if (dataFolderLock.holder() > 0)
            std::fprintf(stderr, "quorvel: the data folder %s is in use by another program (process %ld)",
                         dataFolder.c_str(), static_cast<long>(dataFolderLock.holder()));
        else
            std::fprintf(stderr, "quorvel: the data folder %s is in use by another program", dataFolder.c_str());
        std::fprintf(stderr, "; one program at a time keeps its progress there: end that one, or give this one "
                             "another folder with --data-dir\n");
        return 2;
    case host::FolderLock::Outcome::unavailable:
        std::fprintf(stderr, "quorvel: the data folder %s cannot be held for this program alone (%s); a second "
                             "program on it would overwrite what this one saves\n",
                     dataFolder.c_str(), dataFolderLock.reason().c_str());
        break;
    }
    // Held: no other program writes there now, so whatever temporary file a save left is a
    // leftover of one cut short.
    if (dataFolderLock.isHeld())
        app::removeLeftoverTemporaryFiles(dataFolder);
    app::reportDataFolder(host::resourceRoot(), stdout, stderr);

    // The engine application exists before the shell launches: the shell runs it.
    RZPAppDelegate application;
    if (options.seeded)
        application.setRandomSeed(options.seed);
    app::AppController controller;
    // Simulated ads (no ad network can be reached from here): every load fills after half a
    // second, rewarded videos play five seconds, and the draws change from run to run (unless
    // the run is seeded).
    app::AdSimulationSettings adSimulation;
    if (options.seeded)
        adSimulation.seed = options.seed;
    controller.setAdSimulation(adSimulation);
    app::services::PlatformServices services(&controller);
    RZServices::setPlatform(&services);

    // Test runs: what the system may refuse, refused at a chosen point whatever the machine.
    // QUORVEL_REFUSE_THREADS=1 refuses every thread the program would start; with
    // QUORVEL_REFUSE_MEMORY_AT_FRAME=N an allocation fails before frame N as it fails when the
    // system has no memory left to give.
    std::optional<host::ThreadStartRefusal> threadsRefused;
    if (const char* refuse = std::getenv("QUORVEL_REFUSE_THREADS"); refuse && std::strcmp(refuse, "1") == 0)
        threadsRefused.emplace();
    long memoryRefusedAtFrame = -1;
    if (const char* frame = std::getenv("QUORVEL_REFUSE_MEMORY_AT_FRAME"); frame && *frame)
        memoryRefusedAtFrame = std::strtol(frame, nullptr, 10);

    app::RunOptions run;
    run.headless = options.headless;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.taps = options.taps;
    if (memoryRefusedAtFrame >= 0) {
        run.beforeFrame = [memoryRefusedAtFrame](ge::EAGLView&, long framesRun) {
            if (framesRun == memoryRefusedAtFrame)
                host::refuseAllocation();
        };
    }
    run.repeatable = options.seeded;
    run.width = options.width;
    run.height = options.height;
    // The ad networks hold views over the GL view, and the sound engines live in the director's
    // scheduler: they end before the view and the director do.
    run.willTerminate = [] {
        app::purgeAdNetworks();
        ge::experimental::AudioEngine::end();
        ge::MusicFacade::end();
    };
    // A lost display ends the program at once: the scores its worker still writes are written first.
    run.displayLost = [&services] { services.leaderboards().finishWriting(); };
    const int status = app::applicationMain(run, controller);

    RZServices::setPlatform(nullptr);
    return status;
}
