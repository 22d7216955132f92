#pragma once
// Heap accounting shared by the benchmark programs. Every program links AllocationCounter.cpp,
// which replaces malloc, calloc, realloc, free and the aligned forms with wrappers around glibc's
// own allocator (operator new ends in malloc, so C++ allocations count too). The number of
// allocations is always counted; live bytes, their peak and large blocks only while a
// measurement runs. Sanitizer builds keep the sanitizer's allocator and count nothing.
#include <cstddef>
#include <cstdint>
#include <functional>

#include <benchmark/benchmark.h>

namespace benchsupport {

// False in sanitizer builds: every figure below is then 0.
bool countingAllocations();
// Allocations the process has made so far.
uint64_t allocationsSoFar();
// Allocations the calling thread has made so far (the main thread's, apart from workers').
uint64_t allocationsOnThisThread();

struct HeapUse {
    // Allocations made during the work.
    uint64_t allocations = 0;
    // The most bytes live at once above the start, and those still live when the work ended
    // (usable sizes; blocks from before that are freed during the work count against it).
    long long peakBytes = 0;
    long long keptBytes = 0;
    // Allocations of at least the large threshold.
    uint64_t large = 0;
};

// Runs work with byte accounting on. One measurement at a time.
HeapUse measureHeap(const std::function<void()>& work, size_t largeThreshold = SIZE_MAX);

// Reports the allocations made between construction and destruction as an average per iteration
// of the benchmark's loop, under the given counter name ("allocs/frame").
class AllocationsPerIteration {
public:
    AllocationsPerIteration(benchmark::State& state, const char* counterName);
    ~AllocationsPerIteration();
    AllocationsPerIteration(const AllocationsPerIteration&) = delete;
    AllocationsPerIteration& operator=(const AllocationsPerIteration&) = delete;

private:
    benchmark::State& m_state;
    const char* m_counterName;
    uint64_t m_start;
};

} // namespace benchsupport
