// The quorvel program. The game's start-up road (application shell, loading screen, screens) is
// not built yet, so for now the program reports what it finds in the resource folder's data files
// and then runs the engine's demo scene (examples/) in a window (or headless), honestly saying so.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolderReport.h"
#include "app/EngineRunLoop.h"
#include "examples/DemoScene.h"
#include "examples/DemoSound.h"
#include "host/storage/Folders.h"

int main(int argc, char** argv)
{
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
    if (!options.dataDir.empty())
        host::setDocumentsFolder(options.dataDir);

    int status = app::reportDataFolder(host::resourceRoot(), stdout, stderr);
    std::printf("quorvel: the game's screens are not built yet: showing the engine's demo scene instead.\n");

    app::RunOptions run;
    run.headless = options.headless;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.willTerminate = examples::endDemoSound;
    examples::DemoApplication application;
    int runStatus = app::runApplication(application, run);
    return runStatus != 0 ? runStatus : status;
}
