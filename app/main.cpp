// The quorvel program. The game's start-up road (application shell, loading screen, screens) is
// not built yet, so for now the program reports what it finds in the resource folder's data files
// and then runs the engine's demo scene (examples/) in a window (or headless), honestly saying so.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/EngineRunLoop.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "examples/DemoScene.h"
#include "examples/DemoSound.h"
#include "host/storage/Folders.h"

namespace {

void printHelp()
{
    std::printf(
        "usage: quorvel [options]\n"
        "\n"
        "  --resources DIR     folder that holds the game's data/ folder (default: the bundled sample game)\n"
        "  --data-dir DIR      folder for saved progress and settings (default: $XDG_DATA_HOME/quorvel)\n"
        "  --headless          run without a window (no display needed)\n"
        "  --frames N          stop after N frames\n"
        "  --screenshot FILE   write the last frame to FILE as PNG\n"
        "  --help              show this text\n");
}

struct Options {
    std::string resources;
    std::string dataDir;
    bool headless = false;
    long frames = -1;
    std::string screenshot;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorvel: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            printHelp();
            std::exit(0);
        } else if (arg == "--resources") {
            const char* v = value("--resources");
            if (!v)
                return false;
            options.resources = v;
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v)
                return false;
            options.dataDir = v;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v)
                return false;
            char* end = nullptr;
            options.frames = std::strtol(v, &end, 10);
            if (!end || *end || options.frames < 0) {
                std::fprintf(stderr, "quorvel: --frames takes a number of frames\n");
                return false;
            }
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v)
                return false;
            options.screenshot = v;
        } else {
            std::fprintf(stderr, "quorvel: unknown option %s (see --help)\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// Data files are named "<class>.<number>.attributes.xml", "<class>.<number>.connections.xml" or
// "<class>.<number>.xml"; the class is the text before the first dot.
std::string classOfDataFile(const std::string& fileName)
{
    return fileName.substr(0, fileName.find('.'));
}

int reportDataFolder(const std::string& root)
{
    namespace fs = std::filesystem;
    fs::path dataDir = fs::path(root) / "data";
    std::error_code error;
    if (!fs::is_directory(dataDir, error)) {
        std::printf("quorvel: no data folder at %s\n", dataDir.c_str());
        return 1;
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dataDir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());

    struct ClassSummary {
        int files = 0;
        int entries = 0;
        int unreadable = 0;
    };
    std::map<std::string, ClassSummary> classes;
    for (const std::string& name : files) {
        ClassSummary& summary = classes[classOfDataFile(name)];
        summary.files++;
        std::string relative = "data/" + name;
        ge::GEDictionary* file = ge::GEDictionary::createWithContentsOfFile(relative.c_str());
        if (!file) {
            summary.unreadable++;
            continue;
        }
        if (ge::GEArray* entries = file->arrayForKey("ROOT"))
            summary.entries += static_cast<int>(entries->count());
        ge::GEPoolManager::sharedPoolManager()->pop();
    }

    std::printf("quorvel: resource folder %s\n", root.c_str());
    std::printf("quorvel: %zu data files in %zu classes\n", files.size(), classes.size());
    for (const auto& [className, summary] : classes) {
        std::printf("  %-36s %3d files %6d entries", className.c_str(), summary.files, summary.entries);
        if (summary.unreadable)
            std::printf("  (%d unreadable)", summary.unreadable);
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    if (!options.resources.empty())
        host::setResourceRoot(options.resources);
    if (!options.dataDir.empty())
        host::setDocumentsFolder(options.dataDir);

    int status = reportDataFolder(host::resourceRoot());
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
