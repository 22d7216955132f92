// Costs of the data model: the loading queue on a synthetic data folder of a realistic size (one
// settings entry, hundreds of level-section-like entries and thousands of placed-object-like
// entries over many files), and the per-frame reads of attribute values.
//
// Loading reports the slowest single updateLoadingQueue call (the loading screen makes one call
// per frame, so it should stay under half a frame, 8 ms) and the whole queue. Value reads report
// nanoseconds per call and the allocations per call (counted by the global operator new below),
// which must be zero.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <string>
#include <thread>
#include <vector>
#include <time.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZAnimationCurve.h"
#include "game/model/RZModelController.h"
#include "game/model/RZModelGeneralSettings.h"
#include "game/model/RZPAttributeFloat.h"
#include "game/model/RZPAttributePoint.h"
#include "host/Log.h"
#include "host/PropertyList.h"

namespace {
std::atomic<size_t> g_allocations{0};
}

// Every allocation of the program is counted. The operators stay out of line: inlined, the
// compiler would pair their malloc() and free() with new- and delete-expressions and warn.
__attribute__((noinline)) void* operator new(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](size_t size)
{
    return operator new(size);
}
__attribute__((noinline)) void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
__attribute__((noinline)) void operator delete(void* memory) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}
__attribute__((noinline)) void operator delete[](void* memory, size_t) noexcept
{
    std::free(memory);
}

namespace {

using host::PlistNode;

constexpr const char* kClass = "RZModelGeneralSettings";
constexpr int kLevelSections = 400;
constexpr int kPlacedObjects = 4000;
constexpr int kPlacedObjectsPerFile = 500;

PlistNode text(const std::string& value)
{
    return PlistNode::string(value);
}

PlistNode valueDictionary(const std::string& value)
{
    PlistNode node = PlistNode::dictionary();
    node.add("value", text(value));
    return node;
}

std::string number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%f", value);
    return buffer;
}

std::string point(double x, double y)
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "{%.3f,%.3f}", x, y);
    return buffer;
}

PlistNode curveDictionary(int keys, int seed)
{
    PlistNode curve = PlistNode::dictionary();
    PlistNode points = PlistNode::array();
    for (int k = 0; k < keys; k++) {
        double value = (seed % 7) + k * 2.0;
        points.append(text(point(k * 0.5, value)));
        points.append(text(point(value - 0.5, value + 0.5)));
    }
    curve.add("points", points);
    curve.add("preset", text("1"));
    return curve;
}

PlistNode entry(int id)
{
    PlistNode node = PlistNode::dictionary();
    node.add("className", text(kClass));
    node.add("id", text(std::to_string(id)));
    return node;
}

// A level section: a name, a few numbers and flags.
PlistNode levelSection(int id, int index)
{
    PlistNode node = entry(id);
    node.add("Game Preset", valueDictionary("Section " + std::to_string(index)));
    node.add("Jump Timeout", valueDictionary(number(index * 0.01)));
    node.add("Friction", valueDictionary(number(0.2)));
    node.add("Restitution", valueDictionary(number(0.1)));
    node.add("Fixed Position", valueDictionary(index % 2 ? "1" : "0"));
    node.add("Distance", valueDictionary(number(index * 100.0)));
    return node;
}

// A placed object: transform-like points and floats with variations, some with curves, and a
// few sub-dictionaries that this class does not read (as other classes' attributes would be).
PlistNode placedObject(int id, int index)
{
    PlistNode node = entry(id);
    PlistNode move = valueDictionary(point(index % 1000, (index * 7) % 600));
    move.add("variableValue", text(point(5, 5)));
    node.add("Move Speed", move);
    PlistNode jump = valueDictionary(point(0, 12));
    if (index % 5 == 0)
        jump.add("animationCurveX", curveDictionary(4, index));
    node.add("Jump", jump);
    PlistNode timeout = valueDictionary(number(0.25));
    timeout.add("variableValue", text(number(0.05)));
    if (index % 5 == 1)
        timeout.add("animationCurve", curveDictionary(3, index));
    node.add("Jump Timeout", timeout);
    node.add("Gravity", valueDictionary(point(0, -50)));
    node.add("Velocity Scale", valueDictionary(number(1.0)));
    node.add("Rotation Scale", valueDictionary(number(1.0)));
    node.add("Score Multiplier", valueDictionary(number(1.5)));
    node.add("Friction", valueDictionary(number(0.3)));
    node.add("Restitution", valueDictionary(number(0.0)));
    node.add("Fixed Rotation", valueDictionary("1"));
    node.add("Game Preset", valueDictionary("Obstacle " + std::to_string(index)));
    node.add("Transform", valueDictionary(point(1, 1)));
    node.add("Opacity", valueDictionary(number(1.0)));
    node.add("Z Depth", valueDictionary(number(index % 10)));
    return node;
}

PlistNode connection(int id, const PlistNode* children)
{
    PlistNode node = PlistNode::dictionary();
    node.add("id", text(std::to_string(id)));
    node.add("Icon", valueDictionary(""));
    if (children)
        node.add("children", *children);
    return node;
}

void writeFile(const std::string& folder, const std::string& name, PlistNode root)
{
    if (!host::writePropertyListFile(folder + "/" + name, root))
        std::abort();
}

PlistNode fileOf(PlistNode entries)
{
    PlistNode root = PlistNode::dictionary();
    root.add("ROOT", std::move(entries));
    return root;
}

// Writes the data folder; placed objects go into files of `perFile` entries.
std::string makeDataFolder(const char* name, int perFile)
{
    std::string folder = (std::filesystem::temp_directory_path() / name).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    PlistNode settings = entry(1);
    settings.add("orientation", text("RZPScreenOrientationLandscape"));
    settings.add("gameSpeedMin", text("3"));
    settings.add("gameSpeedMax", text("10"));
    PlistNode platforms = PlistNode::dictionary();
    PlistNode store = PlistNode::dictionary();
    store.add("reviewLink", text("https://example.invalid/review"));
    platforms.add("Apple iOS App Store", store);
    settings.add("platformSpecificValues", platforms);
    PlistNode settingsEntries = PlistNode::array();
    settingsEntries.append(settings);
    writeFile(folder, std::string(kClass) + ".0.attributes.xml", fileOf(settingsEntries));
    // The connections files are numbered from 0 like the attributes files.
    PlistNode settingsConnections = PlistNode::array();
    settingsConnections.append(connection(1, nullptr));
    writeFile(folder, std::string(kClass) + ".0.connections.xml", fileOf(settingsConnections));

    PlistNode sections = PlistNode::array();
    PlistNode sectionConnections = PlistNode::array();
    for (int i = 0; i < kLevelSections; i++) {
        sections.append(levelSection(1000 + i, i));
        PlistNode children = PlistNode::array();
        for (int c = 0; c < kPlacedObjects / kLevelSections; c++)
            children.append(text(std::to_string(10000 + i * (kPlacedObjects / kLevelSections) + c)));
        sectionConnections.append(connection(1000 + i, &children));
    }
    writeFile(folder, std::string(kClass) + ".1.attributes.xml", fileOf(sections));
    writeFile(folder, std::string(kClass) + ".1.connections.xml", fileOf(sectionConnections));

    int fileNumber = 2;
    for (int first = 0; first < kPlacedObjects; first += perFile, fileNumber++) {
        PlistNode objects = PlistNode::array();
        PlistNode objectConnections = PlistNode::array();
        for (int i = first; i < first + perFile && i < kPlacedObjects; i++) {
            objects.append(placedObject(10000 + i, i));
            objectConnections.append(connection(10000 + i, nullptr));
        }
        std::string stem = std::string(kClass) + "." + std::to_string(fileNumber);
        writeFile(folder, stem + ".attributes.xml", fileOf(objects));
        writeFile(folder, stem + ".connections.xml", fileOf(objectConnections));
    }
    return folder;
}

// The data folders live as long as the program.
struct DataFolder {
    DataFolder(const char* name, int perFile) : path(makeDataFolder(name, perFile)) {}
    ~DataFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& splitFolder()
{
    static const DataFolder folder("quorvel-bench-model-split", kPlacedObjectsPerFile);
    return folder.path;
}

const std::string& singleFileFolder()
{
    static const DataFolder folder("quorvel-bench-model-single", kPlacedObjects);
    return folder.path;
}

void silenceLog()
{
    static bool silenced = false;
    if (!silenced) {
        host::setLogSink([](host::LogStream, const std::string&) {});
        silenced = true;
    }
}

double threadCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the whole queue once per iteration, one call per "frame": the autorelease pool is drained
// after each call, as the main loop does, and the rest of the frame is a 1 ms pause (short
// enough to keep the benchmark quick). The iteration's
// time is the sum of the calls' wall times; the slowest call is reported both as wall time and
// as the main thread's CPU time (which a busy machine's preemption does not inflate).
void runLoadingQueue(benchmark::State& state, const std::string& folder)
{
    silenceLog();
    RZModelController* controller = RZModelController::shared();
    std::vector<double> wallTimes;
    std::vector<double> cpuTimes;
    double total = 0.0;
    int calls = 0;
    size_t heapPerModel = 0;
    for (auto _ : state) {
        controller->clean();
        controller->releaseLoadedModels();
        ge::GEPoolManager::sharedPoolManager()->pop();
        // Hand the previous iteration's freed heap back now, outside the timed calls; otherwise
        // the first call pays for it, which a freshly started game never does.
        malloc_trim(0);
        size_t heapBefore = mallinfo2().uordblks;
        double queue = 0.0;
        calls = 0;
        for (;;) {
            auto start = std::chrono::steady_clock::now();
            double cpuStart = threadCpuSeconds();
            int done = controller->updateLoadingQueue(folder.c_str());
            ge::GEPoolManager::sharedPoolManager()->pop();
            double cpu = threadCpuSeconds() - cpuStart;
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            queue += seconds;
            wallTimes.push_back(seconds);
            cpuTimes.push_back(cpu);
            calls++;
            if (done)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        total += queue;
        state.SetIterationTime(queue);
        ge::GEArray* models = controller->getModelArray(kClass);
        if (models && models->count() > 0)
            heapPerModel = (mallinfo2().uordblks - heapBefore) / models->count();
    }
    std::sort(wallTimes.begin(), wallTimes.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    auto percentile = [](const std::vector<double>& sorted, double p) {
        return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1))] * 1e3;
    };
    state.counters["slowest_call_ms"] = wallTimes.back() * 1e3;
    state.counters["slowest_call_cpu_ms"] = cpuTimes.back() * 1e3;
    state.counters["p99_call_ms"] = percentile(wallTimes, 0.99);
    state.counters["p99_call_cpu_ms"] = percentile(cpuTimes, 0.99);
    state.counters["calls_total_ms"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["calls"] = calls;
    state.counters["models"] = controller->getModelArray(kClass) ? controller->getModelArray(kClass)->count() : 0;
    // Heap in use after loading, per model: what the models keep (the files are gone by then).
    state.counters["heap_per_model_bytes"] = static_cast<double>(heapPerModel);
    controller->clean();
    controller->releaseLoadedModels();
}

void BM_LoadingQueue_FilesOf500(benchmark::State& state)
{
    runLoadingQueue(state, splitFolder());
}
BENCHMARK(BM_LoadingQueue_FilesOf500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LoadingQueue_OneFileOf4000(benchmark::State& state)
{
    runLoadingQueue(state, singleFileFolder());
}
BENCHMARK(BM_LoadingQueue_OneFileOf4000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same on a busy machine: three spinning threads per core compete with the loading thread,
// as other programs would. The calls' slowest and 99th-percentile wall times show what a frame
// of the loading screen costs then; their CPU times show the work itself.
class BusyMachine {
public:
    BusyMachine()
    {
        unsigned int threads = 3 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned int i = 0; i < threads; i++)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyMachine()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

void BM_LoadingQueue_FilesOf500_Busy(benchmark::State& state)
{
    const std::string& folder = splitFolder();
    BusyMachine busy;
    runLoadingQueue(state, folder);
}
BENCHMARK(BM_LoadingQueue_FilesOf500_Busy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

ge::GEDictionary* curveOf(int keys)
{
    ge::GEDictionary* curve = ge::GEDictionary::create();
    ge::GEArray* points = ge::GEArray::create();
    for (int k = 0; k < keys; k++) {
        points->addObject(ge::GEString::create(point(k, k * 2.0)));
        points->addObject(ge::GEString::create(point(k * 2.0 - 0.5, k * 2.0 + 0.5)));
    }
    curve->setObject(points, "points");
    return curve;
}

// value(t) of a float attribute with a curve of `keys` keys (0: no curve).
void BM_FloatValue(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    RZPAttributeFloat attribute(nullptr);
    ge::GEDictionary* subDictionary = ge::GEDictionary::create();
    subDictionary->setObject(ge::GEString::create("7"), "value");
    if (keys > 0)
        subDictionary->setObject(curveOf(keys), "animationCurve");
    attribute.initWithDictionary(subDictionary);
    ge::GEPoolManager::sharedPoolManager()->pop();

    float t = 0.0f;
    size_t before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(attribute.value(t));
        t += 0.001f;
        if (t > static_cast<float>(keys))
            t = 0.0f;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FloatValue)->Arg(0)->Arg(4)->Arg(16);

// value(t) of a point attribute with curves on both axes (0: no curves).
void BM_PointValue(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    RZPAttributePoint attribute(nullptr);
    ge::GEDictionary* subDictionary = ge::GEDictionary::create();
    subDictionary->setObject(ge::GEString::create("{1,2}"), "value");
    if (keys > 0) {
        subDictionary->setObject(curveOf(keys), "animationCurveX");
        subDictionary->setObject(curveOf(keys), "animationCurveY");
    }
    attribute.initWithDictionary(subDictionary);
    ge::GEPoolManager::sharedPoolManager()->pop();

    float t = 0.0f;
    size_t before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(attribute.value(t));
        t += 0.001f;
        if (t > static_cast<float>(keys))
            t = 0.0f;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointValue)->Arg(0)->Arg(4);

// The settings accessors the game field reads every frame.
void BM_SettingsAccessors(benchmark::State& state)
{
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    size_t before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings->gravity());
        benchmark::DoNotOptimize(settings->simulationTimeScale());
        benchmark::DoNotOptimize(settings->backDeletionThreshold());
        benchmark::DoNotOptimize(settings->gameplayDirection());
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SettingsAccessors);

} // namespace
