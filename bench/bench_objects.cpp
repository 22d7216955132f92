// Cost of the object model's hot path: creating objects, autoreleasing them into the frame's pool
// and draining the pool, as a frame that hands out many temporaries does.
#include <benchmark/benchmark.h>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEObject.h"
#include "engine/base/GEString.h"

namespace {

void BM_CreateAutoreleaseDrain(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ge::GEPoolManager* manager = ge::GEPoolManager::sharedPoolManager();
    manager->push();
    for (auto _ : state) {
        for (int i = 0; i < count; i++)
            (new ge::GEObject())->autorelease();
        manager->pop();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAutoreleaseDrain)->Arg(10000);

// The same with strings, the most common temporary of the game's data code.
void BM_CreateAutoreleaseDrainStrings(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ge::GEPoolManager* manager = ge::GEPoolManager::sharedPoolManager();
    manager->push();
    for (auto _ : state) {
        for (int i = 0; i < count; i++)
            ge::GEString::create("a short value");
        manager->pop();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAutoreleaseDrainStrings)->Arg(10000);

// Retain and release only: the per-reference cost every container pays.
void BM_RetainRelease(benchmark::State& state)
{
    ge::GEObject object;
    for (auto _ : state) {
        object.retain();
        object.release();
        benchmark::DoNotOptimize(object.retainCount());
    }
}
BENCHMARK(BM_RetainRelease);

} // namespace
