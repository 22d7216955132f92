// The quorvel program: the game's engine application (the one RZPAppDelegate) and the application
// shell (AppController) run on the SDL run loop, in a window or headless. The runtime reaches the
// platform through the services installed here.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppController.h"
#include "app/CommandLine.h"
#include "app/DataFolderReport.h"
#include "app/EngineRunLoop.h"
#include "app/ads/AdNetworks.h"
#include "app/services/PlatformServices.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "game/player/RZPAppDelegate.h"
#include "game/services/RZServices.h"
#include "host/storage/Folders.h"
#include "host/system/OutOfMemory.h"

int main(int argc, char** argv)
{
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

    app::RunOptions run;
    run.headless = options.headless;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.taps = options.taps;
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
    const int status = app::applicationMain(run, controller);

    RZServices::setPlatform(nullptr);
    return status;
}
