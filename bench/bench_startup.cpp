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
//    periods; worst_frame_unqueued_ms and frames_over_33ms_unqueued: the same less the time the
//    main thread waited, ready, for a core (a busy machine's share of the wall time);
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
#include "game/player/screens/RZPScreenGameField.h"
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

// Seconds the calling thread has waited, ready to run, for a core (the kernel's scheduler
// statistics); 0 where the kernel keeps none. On a busy machine a frame's wall time holds such
// waits, which no change of the program can remove.
double runQueueWaitSeconds()
{
    std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return 0.0;
    unsigned long long running = 0, waiting = 0;
    const int read = std::fscanf(file, "%llu %llu", &running, &waiting);
    std::fclose(file);
    return read == 2 ? static_cast<double>(waiting) * 1e-9 : 0.0;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

// Points the program at the bundled sample game, with quiet logs, a software renderer of two
// threads, a null sound device and a new empty data folder, which it returns; empty (the
// benchmark skipped) when the build generated no game.
std::string useSampleGame(benchmark::State& state, const std::string& name)
{
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string game = QUORVEL_SAMPLE_GAME_DIR;
    if (!std::filesystem::exists(game + "/data/RZModelGeneralSettings.0.attributes.xml")) {
        state.SkipWithError("the build generated no sample game");
        return {};
    }
    host::setLogSink([](host::LogStream, const std::string&) {});
    std::string folder = "/tmp/quorvel-bench-" + name + "-XXXXXX";
    if (!::mkdtemp(folder.data()))
        std::abort();
    host::setResourceRoot(game);
    host::setDocumentsFolder(folder);
    return folder;
}

// A headless run of at most `frames` frames that ends the ad networks and the sound engines
// as the program does.
app::RunOptions headlessRun(long frames)
{
    app::RunOptions run;
    run.headless = true;
    run.frames = frames;
    run.willTerminate = [] {
        app::purgeAdNetworks();
        ge::experimental::AudioEngine::end();
        ge::MusicFacade::end();
    };
    return run;
}

void BM_ProgramStartToMenu(benchmark::State& state)
{
    const std::string folder = useSampleGame(state, "startup");
    if (folder.empty())
        return;

    for (auto _ : state) {
        RZPAppDelegate application;
        app::AppController controller;
        controller.setAdSimulation(app::AdSimulationSettings{});
        app::services::PlatformServices services(&controller);
        RZServices::setPlatform(&services);

        // Before each frame: the time the previous frame ended.
        std::vector<double> wall, cpu, queued;
        double processStart = 0, processAtMenu = 0, lastWall = 0, lastCpu = 0, lastQueued = 0, launchSeconds = 0,
               toMenu = 0;
        long loadingCompleteFrame = -1, firstMenuFrame = -1;
        const auto start = std::chrono::steady_clock::now();
        auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        processStart = processCpuSeconds();

        app::RunOptions run = headlessRun(300);
        run.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
            const double nowWall = seconds();
            const double nowCpu = threadCpuSeconds();
            const double nowQueued = runQueueWaitSeconds();
            if (framesRun == 0) {
                launchSeconds = nowWall;
            } else if (firstMenuFrame < 0) {
                // Frame framesRun has just ended.
                wall.push_back(nowWall - lastWall);
                cpu.push_back(nowCpu - lastCpu);
                queued.push_back(nowQueued - lastQueued);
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
            lastQueued = nowQueued;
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
                std::fprintf(stderr, "frame %zu: %.2f ms wall, %.2f ms main-thread CPU, %.2f ms waiting for a core\n", i + 1,
                             wall[i] * 1e3, cpu[i] * 1e3, queued[i] * 1e3);
        }
        // Wall time less the main thread's waits for a core: what the frame would take on a
        // machine with a core to spare.
        std::vector<double> unqueued;
        for (size_t i = 0; i < wall.size(); i++)
            unqueued.push_back(std::max(0.0, wall[i] - queued[i]));
        state.counters["worst_frame_unqueued_ms"] = *std::max_element(unqueued.begin(), unqueued.end()) * 1e3;
        state.counters["frames_over_33ms_unqueued"] =
            static_cast<double>(std::count_if(unqueued.begin(), unqueued.end(), [](double s) { return s > 0.033; }));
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

// The first seconds of a run as the player meets them: the same program road, seeded (so the
// loading takes the same frames every time), the main menu shown for two seconds, then PLAY
// tapped and ten seconds of the run. Reported for the run's frames (from the tap on) and for the
// menu's frames: main-thread CPU per frame (median, p99, worst and where), wall time less the
// main thread's waits for a core, and the frames over 8 ms of main-thread CPU.
void BM_ProgramFirstSecondsOfARun(benchmark::State& state)
{
    const std::string folder = useSampleGame(state, "first-run");
    if (folder.empty())
        return;
    constexpr long kMenuFrames = 120;
    constexpr long kRunFrames = 600;

    for (auto _ : state) {
        RZPAppDelegate application;
        application.setRandomSeed(1);
        app::AppController controller;
        controller.setAdSimulation(app::AdSimulationSettings{});
        app::services::PlatformServices services(&controller);
        RZServices::setPlatform(&services);

        std::vector<double> menuCpu, runCpu, runUnqueued;
        double lastWall = 0, lastCpu = 0, lastQueued = 0;
        long firstMenuFrame = -1, tapFrame = -1;
        bool runStarted = false;
        const auto start = std::chrono::steady_clock::now();
        auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

        app::RunOptions run = headlessRun(2000);
        run.beforeFrame = [&](ge::EAGLView& view, long framesRun) {
            // Frame framesRun has just ended; frame framesRun + 1 is next.
            const double nowWall = seconds();
            const double nowCpu = threadCpuSeconds();
            const double nowQueued = runQueueWaitSeconds();
            if (tapFrame > 0 && framesRun >= tapFrame) {
                runStarted = runStarted || RZPScreenGameField::shared() != nullptr;
                runCpu.push_back(nowCpu - lastCpu);
                runUnqueued.push_back(std::max(0.0, (nowWall - lastWall) - (nowQueued - lastQueued)));
            } else if (firstMenuFrame > 0 && framesRun >= firstMenuFrame) {
                menuCpu.push_back(nowCpu - lastCpu);
            }
            lastWall = nowWall;
            lastCpu = nowCpu;
            lastQueued = nowQueued;

            const std::vector<host::HostTouch> play = {{0, 675, 297}};
            if (firstMenuFrame < 0 && RZPScreenMainMenu::shared()) {
                firstMenuFrame = framesRun + 1;
            } else if (firstMenuFrame > 0 && tapFrame < 0 && framesRun + 1 == firstMenuFrame + kMenuFrames) {
                // PLAY, where the sample game's menu has it in a 960 x 640 view.
                tapFrame = framesRun + 1;
                view.handleEvent(host::HostEvent::makeTouches(host::TouchPhase::began, play));
            } else if (tapFrame > 0 && framesRun == tapFrame) {
                view.handleEvent(host::HostEvent::makeTouches(host::TouchPhase::ended, play));
            } else if (static_cast<long>(runCpu.size()) == kRunFrames) {
                if (auto* events = dynamic_cast<host::QueuedEventSource*>(&view.surface().getEventSource()))
                    events->post(host::HostEvent::make(host::HostEvent::Type::quit));
            }
        };
        app::applicationMain(run, controller);
        RZServices::setPlatform(nullptr);

        if (static_cast<long>(runCpu.size()) < kRunFrames || !runStarted) {
            state.SkipWithError(runStarted ? "the run did not last its frames" : "PLAY started no run");
            break;
        }
        state.SetIterationTime(seconds());
        const auto worstAt = [](const std::vector<double>& v) {
            return static_cast<double>(std::max_element(v.begin(), v.end()) - v.begin() + 1);
        };
        state.counters["run_median_cpu_ms"] = percentile(runCpu, 0.5) * 1e3;
        state.counters["run_p99_cpu_ms"] = percentile(runCpu, 0.99) * 1e3;
        state.counters["run_worst_cpu_ms"] = *std::max_element(runCpu.begin(), runCpu.end()) * 1e3;
        state.counters["run_worst_cpu_at"] = worstAt(runCpu);
        state.counters["run_frames_over_8ms_cpu"] =
            static_cast<double>(std::count_if(runCpu.begin(), runCpu.end(), [](double s) { return s > 0.008; }));
        state.counters["run_worst_unqueued_ms"] = *std::max_element(runUnqueued.begin(), runUnqueued.end()) * 1e3;
        state.counters["menu_median_cpu_ms"] = percentile(menuCpu, 0.5) * 1e3;
        state.counters["menu_worst_cpu_ms"] = *std::max_element(menuCpu.begin(), menuCpu.end()) * 1e3;
        state.counters["menu_worst_cpu_at"] = worstAt(menuCpu);
        if (std::getenv("QUORVEL_BENCH_FRAMES")) {
            for (size_t i = 0; i < runCpu.size(); i++)
                std::fprintf(stderr, "run frame %zu: %.2f ms main-thread CPU\n", i + 1, runCpu[i] * 1e3);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ProgramFirstSecondsOfARun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
