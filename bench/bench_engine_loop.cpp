// Per-frame cost of the engine loop: one scheduler step with 1,000 per-frame update targets and
// 1,000 timers, one visit of a 2,000-node tree in which a few nodes moved, and one whole director
// frame over both. Besides the time, every benchmark reports the heap allocations made per
// steady-state frame ("allocs/frame"), counted by the benchmarks' allocation counter (malloc and
// operator new; the engine's arrays and uthash tables use malloc). The goal is zero.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/math/kmGL.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENode.h"
#include "engine/nodes/GEScheduler.h"
#include "engine/platform/GEDirectorCaller.h"
#include "host/system/FrameClock.h"

namespace {

using namespace ge;

class Ticker : public GEObject {
public:
    void update(float dt) override { total += dt; }
    void tick(float elapsed) { total += elapsed; }
    float total = 0.0f;
};

// Frames run on a manual clock; each benchmark starts from a fresh director and purges it.
class Engine {
public:
    Engine()
    {
        GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
        director = GEDirector::sharedDirector();
    }
    ~Engine()
    {
        director->end();
        director->mainLoop();
        GEDirectorCaller::destroy();
    }
    host::ManualClock clock;
    GEDirector* director;
};

// 1,000 per-frame updates over the three priority lists, and 1,000 timers on 250 targets (four
// each; a mix of every-frame, interval and delayed timers, all running forever).
std::vector<Ticker*> scheduleWork(GEScheduler* scheduler)
{
    std::vector<Ticker*> targets;
    for (int i = 0; i < 1000; i++) {
        auto* target = new Ticker();
        scheduler->scheduleUpdateForTarget(target, (i % 3) - 1 + (i % 5 == 0 ? 7 : 0), false);
        targets.push_back(target);
    }
    const ScheduleFunction tick = schedule_selector(Ticker::tick);
    for (int i = 0; i < 250; i++) {
        auto* target = new Ticker();
        scheduler->scheduleSelector(tick, target, 0.0f, false);
        scheduler->scheduleSelector(static_cast<ScheduleFunction>(&Ticker::update), target, 0.05f, false);
        targets.push_back(target);
        auto* second = new Ticker();
        scheduler->scheduleSelector(tick, second, 0.0f, kTimerRepeatForever, 0.5f, false);
        scheduler->scheduleSelector(static_cast<ScheduleFunction>(&Ticker::update), second, 1.0f, false);
        targets.push_back(second);
    }
    return targets;
}

void BM_SchedulerStep(benchmark::State& state)
{
    uint64_t before = benchsupport::allocationsSoFar();
    auto* scheduler = new GEScheduler();
    std::vector<Ticker*> targets = scheduleWork(scheduler);
    // Shows that the counting works: building the work allocates plenty.
    state.counters["setup allocs"] = static_cast<double>(benchsupport::allocationsSoFar() - before);
    for (int i = 0; i < 10; i++)
        scheduler->update(1.0f / 60.0f); // arm the timers
    {
        benchsupport::AllocationsPerIteration meter(state, "allocs/frame");
        for (auto _ : state)
            scheduler->update(1.0f / 60.0f);
    }
    scheduler->release();
    for (Ticker* target : targets)
        target->release();
}
BENCHMARK(BM_SchedulerStep);

// A 2,000-node tree: 40 branches of 49 leaves under the root, with varied z orders and transforms.
GENode* buildTree(std::vector<GENode*>& all)
{
    GENode* root = GENode::create();
    root->retain();
    for (int b = 0; b < 40; b++) {
        GENode* branch = GENode::create();
        branch->setPosition(static_cast<float>(b * 10), static_cast<float>(b));
        branch->setRotation(static_cast<float>(b));
        root->addChild(branch, b % 3 - 1);
        all.push_back(branch);
        for (int l = 0; l < 49; l++) {
            GENode* leaf = GENode::create();
            leaf->setContentSize(GESize(16.0f, 16.0f));
            leaf->setAnchorPoint(GEPoint(0.5f, 0.5f));
            leaf->setPosition(static_cast<float>(l), static_cast<float>(l * 2));
            leaf->setScale(1.0f + static_cast<float>(l % 4) * 0.25f);
            branch->addChild(leaf, l % 5 - 2);
            all.push_back(leaf);
        }
    }
    return root;
}

void BM_VisitTree(benchmark::State& state)
{
    Engine engine;
    std::vector<GENode*> all;
    GENode* root = buildTree(all);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    root->visit(); // sorts the children once
    size_t next = 0;
    {
        benchsupport::AllocationsPerIteration meter(state, "allocs/frame");
        for (auto _ : state) {
            // A few nodes move every frame; one is reordered.
            for (int i = 0; i < 5; i++) {
                GENode* node = all[(next + static_cast<size_t>(i) * 397) % all.size()];
                node->setPosition(node->getPositionX() + 1.0f, node->getPositionY());
            }
            GENode* reordered = all[(next * 7) % all.size()];
            reordered->setZOrder(reordered->getZOrder());
            next++;
            root->visit();
        }
    }
    state.counters["nodes"] = static_cast<double>(all.size() + 1);
    root->release();
}
BENCHMARK(BM_VisitTree);

// A whole director frame: the scheduler step over the same work, the 2,000-node scene's visit and
// the autorelease pool's drain, driven by the manual clock.
void BM_DirectorFrame(benchmark::State& state)
{
    Engine engine;
    std::vector<Ticker*> targets = scheduleWork(engine.director->getScheduler());
    std::vector<GENode*> all;
    GENode* scene = buildTree(all);
    engine.director->runWithScene(scene);
    for (int i = 0; i < 10; i++)
        engine.clock.step();
    size_t next = 0;
    {
        benchsupport::AllocationsPerIteration meter(state, "allocs/frame");
        for (auto _ : state) {
            for (int i = 0; i < 5; i++) {
                GENode* node = all[(next + static_cast<size_t>(i) * 397) % all.size()];
                node->setPosition(node->getPositionX() + 1.0f, node->getPositionY());
            }
            next++;
            engine.clock.step();
        }
    }
    scene->release();
    engine.director->getScheduler()->unscheduleAll();
    for (Ticker* target : targets)
        target->release();
}
BENCHMARK(BM_DirectorFrame);

} // namespace
