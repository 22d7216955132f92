// The real program's start, frame by frame: the quorvel program's road (the game's engine
// application and the application shell on the run loop, headless, as main() builds them) on the
// bundled sample game, from launch to the first frame that shows the main menu.
//
// Counters (one run per process: the program's road runs once per process, so run the program
// several times for rounds):
//  - launch_ms: from the start of the run to the first frame (making the view, the early data
//    files, the loading screen);
//  - loading_complete_frame: the frame in which the loading queue finished (the main menu was
//    built); first_menu_frame: the first frame that draws it (frames counted from 1);
//  - to_menu_ms: wall time from the start of the run to the end of the first menu frame;
//  - worst_frame_ms / worst_frame_cpu_ms: the slowest frame from launch to the first menu frame,
//    wall time and main-thread CPU; p99 likewise; frames_over_33ms: frames above two display
//    periods;
//  - process_cpu_per_frame_ms: CPU of the whole process (every thread, the GL driver's included)
//    per frame over the same frames.
// QUORVEL_BENCH_FRAMES=1 also lists every frame's times on the standard error.
// Mesa's llvmpipe starts a thread per core: LP_NUM_THREADS=2 is set unless given.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <time.h>

#include "app/AppController.h"
#include "app/EngineRunLoop.h"
#include "app/ads/AdNetworks.h"
#include "app/services/PlatformServices.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "engine/platform/EAGLView.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/services/RZServices.h"
#include "host/gl/GLSurface.h"
#include "host/input/HostEvents.h"
#include "host/storage/Folders.h"
#include "host/system/Log.h"

namespace {

double threadCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_ProgramStartToMenu(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string game = QUORVEL_SAMPLE_GAME_DIR;
    if (!std::filesystem::exists(game + "/data/RZModelGeneralSettings.0.attributes.xml")) {
        state.SkipWithError("the build generated no sample game");
        return;
    }
    host::setLogSink([](host::LogStream, const std::string&) {});
    char folder[] = "/tmp/quorvel-bench-startup-XXXXXX";
    if (!::mkdtemp(folder))
        std::abort();
    host::setResourceRoot(game);
    host::setDocumentsFolder(folder);

    for (auto _ : state) {
        RZPAppDelegate application;
        app::AppController controller;
        controller.setAdSimulation(app::AdSimulationSettings{});
        app::services::PlatformServices services(&controller);
        RZServices::setPlatform(&services);

        // Before each frame: the time the previous frame ended.
        std::vector<double> wall, cpu;
        double processStart = 0, processAtMenu = 0, lastWall = 0, lastCpu = 0, launchSeconds = 0, toMenu = 0;
        long loadingCompleteFrame = -1, firstMenuFrame = -1;
        const auto start = std::chrono::steady_clock::now();
        auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        processStart = processCpuSeconds();

        app::RunOptions run;
        run.headless = true;
        run.frames = 300;
        run.willTerminate = [] {
            app::purgeAdNetworks();
            ge::experimental::AudioEngine::end();
            ge::MusicFacade::end();
        };
        run.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
            const double nowWall = seconds();
            const double nowCpu = threadCpuSeconds();
            if (framesRun == 0) {
                launchSeconds = nowWall;
            } else if (firstMenuFrame < 0) {
                // Frame framesRun has just ended.
                wall.push_back(nowWall - lastWall);
                cpu.push_back(nowCpu - lastCpu);
                if (loadingCompleteFrame > 0) {
                    firstMenuFrame = framesRun;
                    toMenu = nowWall;
                    processAtMenu = processCpuSeconds();
                    // Done: the run ends as closing the window ends it.
                    if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
                        events->post(host::HostEvent::make(host::HostEvent::Type::quit));
                } else if (RZPScreenMainMenu::shared()) {
                    loadingCompleteFrame = framesRun;
                }
            }
            lastWall = nowWall;
            lastCpu = nowCpu;
        };
        app::applicationMain(run, controller);
        RZServices::setPlatform(nullptr);

        if (firstMenuFrame < 0) {
            state.SkipWithError("the main menu did not show within 300 frames");
            break;
        }
        state.SetIterationTime(toMenu);
        state.counters["launch_ms"] = launchSeconds * 1e3;
        state.counters["loading_complete_frame"] = static_cast<double>(loadingCompleteFrame);
        state.counters["first_menu_frame"] = static_cast<double>(firstMenuFrame);
        state.counters["to_menu_ms"] = toMenu * 1e3;
        state.counters["worst_frame_ms"] = *std::max_element(wall.begin(), wall.end()) * 1e3;
        state.counters["worst_frame_cpu_ms"] = *std::max_element(cpu.begin(), cpu.end()) * 1e3;
        // Which frames (counted from 1) were the slowest.
        state.counters["worst_frame_at"] = static_cast<double>(std::max_element(wall.begin(), wall.end()) - wall.begin() + 1);
        state.counters["worst_cpu_frame_at"] = static_cast<double>(std::max_element(cpu.begin(), cpu.end()) - cpu.begin() + 1);
        if (std::getenv("QUORVEL_BENCH_FRAMES")) {
            for (size_t i = 0; i < wall.size(); i++)
                std::fprintf(stderr, "frame %zu: %.2f ms wall, %.2f ms main-thread CPU\n", i + 1, wall[i] * 1e3, cpu[i] * 1e3);
        }
        state.counters["p99_frame_ms"] = percentile(wall, 0.99) * 1e3;
        state.counters["p99_frame_cpu_ms"] = percentile(cpu, 0.99) * 1e3;
        state.counters["frames_over_33ms"] =
            static_cast<double>(std::count_if(wall.begin(), wall.end(), [](double s) { return s > 0.033; }));
        state.counters["process_cpu_per_frame_ms"] =
            (processAtMenu - processStart) / static_cast<double>(firstMenuFrame) * 1e3;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ProgramStartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
