// The game field of the bundled sample game, played for 3,600 frames (one minute of play) on the
// manual clock into a 1136 x 640 headless framebuffer, as the loading screen leaves it: every data
// file loaded, the atlases in the sprite-frame cache, the field entered (a run starts). When a run
// ends, the next frame restarts it, as the game-over overlay's restart does.
//
// Reported for every frame (main-thread CPU time, CLOCK_THREAD_CPUTIME_ID): the whole frame, the
// physics step (Box2D's own measure of its Step, contacts reaching the objects included), the
// camera and its objects (the field's camera step: objects, scroll, sections, backgrounds), the
// rest of the field's update (screen, flash, shake, creations, the section builder) and the
// drawing (everything after the update: the scene's visit, the buffer swap, the pool drain).
// Beside the main thread's time, the whole process's CPU time per frame (getrusage of the
// process: the GL driver's rasterizer threads count, and with a software driver they do most of
// the filling): the time from the start of one frame's step to the start of the next, so the
// driver's threads finishing a frame after the step has returned are counted with it.
// Then the floor: the same world, taken out of the runtime (no listener), stepped alone by Box2D
// 3,600 times with the same step. And the heap allocations the main thread makes per frame,
// apart for frames that make objects (a section being built, a restart, a spawn, a collected
// power-up's animation and label, an overlay: new nodes in the scene) and frames that make none.
//
// Goals: median frame within 2x of (Box2D-only median + drawing median); no heap allocation on a
// frame that creates no object; the worst frame under 8 ms.
//
// Run: build/bench/bench/bench_game_field (Release). The table goes to standard output, the
// benchmark's counters repeat the main figures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/resource.h>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GEStatsLabels.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/services/RZAdController.h"
#include "game/services/RZServices.h"
#include "host/storage/Folders.h"
#include "host/storage/UserDefaultsStore.h"
#include "host/system/FrameClock.h"
#include "host/system/Log.h"

namespace {

using namespace ge;

constexpr int kFrames = 3600;
constexpr int kWidth = 1136;
constexpr int kHeight = 640;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time of the whole process, every thread, user and system.
double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Where the time of one frame went (milliseconds of main-thread CPU).
struct FrameTimes {
    double total = 0.0;
    double physics = 0.0;
    double camera = 0.0;
    double update = 0.0;
    // Heap allocations of the field's update (the runtime's own code; the drawing's are mostly the
    // GL driver's).
    unsigned long updateAllocations = 0;
};

// The game field with stopwatches around its update and its camera step.
class MeasuredField : public RZPScreenGameField {
public:
    void update(float dt) override
    {
        const unsigned long allocations = benchsupport::allocationsOnThisThread();
        const double start = threadSeconds();
        RZPScreenGameField::update(dt);
        times.update += (threadSeconds() - start) * 1000.0;
        times.updateAllocations += benchsupport::allocationsOnThisThread() - allocations;
        if (world())
            times.physics += static_cast<double>(world()->GetProfile().step);
    }
    void updateCameraObjects(float dt) override
    {
        const double start = threadSeconds();
        RZPScreenGameField::updateCameraObjects(dt);
        times.camera += (threadSeconds() - start) * 1000.0;
    }

    FrameTimes times;
};

// The nodes of the tree under the node (itself included).
size_t countNodes(GENode* node)
{
    size_t count = 1;
    if (GEArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); i++)
            count += countNodes(static_cast<GENode*>(children->objectAtIndex(i)));
    return count;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

struct Summary {
    double median;
    double p99;
    double worst;
};

Summary summarise(const std::vector<double>& values)
{
    return {percentile(values, 0.5), percentile(values, 0.99),
            values.empty() ? 0.0 : *std::max_element(values.begin(), values.end())};
}

void printRow(const char* name, const Summary& s)
{
    std::printf("  %-28s median %7.3f ms   p99 %7.3f ms   worst %7.3f ms\n", name, s.median, s.p99, s.worst);
}

void BM_GameField(benchmark::State& state)
{
    const std::string game = QUORVEL_SAMPLE_GAME_DIR;
    if (!std::filesystem::exists(game + "/data")) {
        state.SkipWithError(("no sample game at " + game).c_str());
        return;
    }
    // The runtime's log lines would cost more than the frames themselves.
    host::setLogSink([](host::LogStream, const std::string&) {});

    const std::filesystem::path documents = std::filesystem::temp_directory_path() / "quorvel-bench-game-field";
    std::filesystem::create_directories(documents);
    host::setResourceRoot(game);
    host::setDocumentsFolder(documents.string());
    host::UserDefaultsStore::resetStandard();
    GEFileUtils::purgeFileUtils();
    GEUserDefault::purgeSharedUserDefault();

    host::ManualClock clock;
    geConnectRendererToDirector();
    geConnectTextToDirector();
    GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
    GEDirector* director = GEDirector::sharedDirector();
    host::GLSurfaceOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    EAGLView::setSurfaceOptions(options);
    std::unique_ptr<EAGLView> view = EAGLView::viewWithFrame(GERect(0, 0, float(kWidth), float(kHeight)),
                                                             kEAGLColorFormatRGBA8, kGLDepthComponent16);
    if (!view) {
        state.SkipWithError("no headless GL surface");
        return;
    }
    director->setOpenGLView(GEEGLView::sharedOpenGLView());
    GEEGLView::sharedOpenGLView()->setDesignResolutionSize(float(kWidth), float(kHeight), kPolicyCover);
    GEConfiguration::sharedConfiguration()->gatherGPUInfo();

    // Loading as the loading screen does it, then the atlases.
    RZModelController* models = RZModelController::shared();
    models->clean();
    while (models->updateLoadingQueue("data") != 1) {
    }
    RZPSettingsController::resetShared();
    RZPSettingsController::shared()->load();
    RZPSettingsController::shared()->setCheckpointPosition(GEPointZero);
    if (GEArray* atlases = models->getModelArray("RZModelAtlas"))
        for (unsigned int i = 0; i < atlases->count(); i++)
            GESpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
                ("data/atlases/atlas_ID" + std::to_string(static_cast<RZModel*>(atlases->objectAtIndex(i))->id()) +
                 ".plist")
                    .c_str());

    auto* field = new MeasuredField();
    if (!field->init()) {
        field->release();
        state.SkipWithError("the sample game's field cannot be made");
        return;
    }
    GEScene* scene = GEScene::create();
    scene->addChild(field);
    field->release();
    director->runWithScene(scene);
    clock.step();

    std::vector<double> processStarts;
    processStarts.reserve(kFrames + 1);
    std::vector<double> total, physics, camera, otherUpdate, drawing, wholeUpdate;
    std::vector<double> allocationsQuiet, allocationsCreating, updateAllocationsQuiet;
    std::vector<bool> madeObjects;
    unsigned long worstQuietAllocations = 0;
    int restarts = 0;
    int quietFrames = 0;
    std::unordered_set<const RZPObject*> known;
    known.reserve(4096);
    for (RZPObject* object : field->camera()->objectList())
        known.insert(object);

    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; frame++) {
            bool restarting = false;
            if (field->isGameOver()) {
                field->scheduleGameRestart();
                restarting = true;
                restarts++;
            }
            const bool queuedBefore = !field->creationQueue().empty();
            field->times = FrameTimes();
            const size_t nodesBefore = countNodes(director->getRunningScene());

            processStarts.push_back(processSeconds());
            const unsigned long allocationsBefore = benchsupport::allocationsOnThisThread();
            const double start = threadSeconds();
            clock.step();
            const double elapsed = (threadSeconds() - start) * 1000.0;
            const unsigned long allocations = benchsupport::allocationsOnThisThread() - allocationsBefore;

            // Level objects, or more nodes in the scene (a reward label, an overlay, an
            // animation's sprites).
            bool created = restarting || queuedBefore || !field->creationQueue().empty() ||
                           countNodes(director->getRunningScene()) > nodesBefore;
            for (RZPObject* object : field->camera()->objectList())
                created = known.insert(object).second || created;

            const FrameTimes& times = field->times;
            madeObjects.push_back(created);
            total.push_back(elapsed);
            physics.push_back(times.physics);
            camera.push_back(times.camera);
            otherUpdate.push_back(std::max(0.0, times.update - times.camera - times.physics));
            wholeUpdate.push_back(times.update);
            drawing.push_back(std::max(0.0, elapsed - times.update));
            if (created) {
                allocationsCreating.push_back(static_cast<double>(allocations));
            } else {
                quietFrames++;
                allocationsQuiet.push_back(static_cast<double>(allocations));
                updateAllocationsQuiet.push_back(static_cast<double>(times.updateAllocations));
                worstQuietAllocations = std::max(worstQuietAllocations, allocations);
            }
        }
    }

    // The last frame's filling ends when the driver has finished every command.
    glFinish();
    processStarts.push_back(processSeconds());
    std::vector<double> wholeProcess;
    for (size_t i = 0; i + 1 < processStarts.size(); i++)
        wholeProcess.push_back((processStarts[i + 1] - processStarts[i]) * 1000.0);
    const double processMean =
        processStarts.size() > 1 ? (processStarts.back() - processStarts.front()) * 1000.0 / double(processStarts.size() - 1) : 0.0;

    // The floor: the same world alone, without the runtime's listeners, with the same step.
    b2World* world = field->world();
    const int bodies = world->GetBodyCount();
    const int contacts = world->GetContactCount();
    world->SetContactListener(nullptr);
    world->SetDestructionListener(nullptr);
    std::vector<double> floor;
    const float step = 1.0f / 60.0f;
    for (int frame = 0; frame < kFrames; frame++) {
        const double start = threadSeconds();
        world->Step(step, 6, 6);
        floor.push_back((threadSeconds() - start) * 1000.0);
    }

    const Summary totalSummary = summarise(total);
    const Summary floorSummary = summarise(floor);
    const Summary drawingSummary = summarise(drawing);
    std::printf("\nGame field of the sample game, %d frames (%d making objects, %d restarts)\n", kFrames,
                kFrames - quietFrames, restarts);
    std::printf("  world at the end: %d bodies, %d contacts\n", bodies, contacts);
    printRow("whole frame", totalSummary);
    const Summary processSummary = summarise(wholeProcess);
    printRow("whole process (all threads)", processSummary);
    const size_t worstProcessFrame = static_cast<size_t>(
        std::max_element(wholeProcess.begin(), wholeProcess.end()) - wholeProcess.begin());
    std::printf("  %-28s worst at frame %zu\n", "whole process (all threads)", worstProcessFrame);
    std::printf("  %-28s mean   %7.3f ms\n", "whole process (all threads)", processMean);
    printRow("physics step (in game)", summarise(physics));
    printRow("camera and objects", summarise(camera));
    printRow("rest of the update", summarise(otherUpdate));
    printRow("the field's whole update", summarise(wholeUpdate));
    printRow("drawing", drawingSummary);
    printRow("Box2D alone (floor)", floorSummary);
    const double goal = 2.0 * (floorSummary.median + drawingSummary.median);
    std::printf("  goal: median %.3f ms <= 2 x (floor %.3f + drawing %.3f) = %.3f ms: %s\n", totalSummary.median,
                floorSummary.median, drawingSummary.median, goal, totalSummary.median <= goal ? "met" : "missed");
    std::printf("  goal: worst frame %.3f ms < 8 ms: %s\n", totalSummary.worst, totalSummary.worst < 8.0 ? "met" : "missed");
    // The slowest frames and where their time went.
    std::vector<size_t> order(total.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return total[a] > total[b]; });
    for (size_t k = 0; k < std::min<size_t>(5, order.size()); k++) {
        const size_t i = order[k];
        std::printf("    frame %4zu: %7.3f ms = physics %.3f + camera %.3f + rest %.3f + drawing %.3f%s\n", i, total[i],
                    physics[i], camera[i], otherUpdate[i], drawing[i], madeObjects[i] ? " (makes objects)" : "");
    }
    const Summary quiet = summarise(allocationsQuiet);
    const Summary creating = summarise(allocationsCreating);
    std::printf("  heap allocations per frame, no object made:    median %.0f, p99 %.0f, worst %lu (%d frames)\n",
                quiet.median, quiet.p99, worstQuietAllocations, quietFrames);
    std::printf("  heap allocations per frame, objects made:      median %.0f, p99 %.0f, worst %.0f (%d frames)\n",
                creating.median, creating.p99, creating.worst, kFrames - quietFrames);
    const Summary quietUpdate = summarise(updateAllocationsQuiet);
    std::printf("    of which in the field's update (no object made): median %.0f, p99 %.0f, worst %.0f;\n"
                "    the rest is the drawing, nearly all inside the GL driver's draw calls\n\n",
                quietUpdate.median, quietUpdate.p99, quietUpdate.worst);

    state.counters["median ms"] = totalSummary.median;
    state.counters["p99 ms"] = totalSummary.p99;
    state.counters["worst ms"] = totalSummary.worst;
    state.counters["process median ms"] = processSummary.median;
    state.counters["process mean ms"] = processMean;
    state.counters["floor ms"] = floorSummary.median;
    state.counters["draw ms"] = drawingSummary.median;
    state.counters["quiet allocs worst"] = static_cast<double>(worstQuietAllocations);
    state.counters["quiet update allocs worst"] = quietUpdate.worst;

    world->SetContactListener(nullptr);
    director->end();
    director->mainLoop();
    GEDirectorCaller::destroy();
    RZPInputController::destroy();
    view.reset();
    host::setLogSink(nullptr);
}
BENCHMARK(BM_GameField)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
