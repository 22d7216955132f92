/*
 * Replaces glibc's allocation entry points with wrappers that count every successful allocation
 * process-wide and per thread. While measureHeap runs, they also track live and peak bytes and
 * blocks at or above a threshold. All figures live in globals shared by every thread, so byte
 * accounting covers whatever any thread allocates or frees during the work. Sanitizer builds
 * compile the wrappers out.
 */
#include "bench/support/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

namespace benchsupport {
namespace {

std::atomic<uint64_t> g_allocations{0};
// Trivially initialised, so reading it inside malloc allocates nothing.
thread_local uint64_t t_allocations = 0;

// Byte accounting of the measurement in progress.
std::atomic<bool> g_measuring{false};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
std::atomic<size_t> g_largeThreshold{SIZE_MAX};
std::atomic<uint64_t> g_large{0};

// Marked maybe_unused because sanitizer builds drop the wrappers, its only callers; a null result
// (failed allocation) counts nothing.
[[maybe_unused]] void noteAllocation(void* pointer)
{
    if (!pointer)
        return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (!g_measuring.load(std::memory_order_relaxed))
        return;
    // Bytes are usable sizes, so a 20-byte request may add 24 and a block just under the threshold
    // can count as large.
    size_t size = malloc_usable_size(pointer);
    if (size >= g_largeThreshold.load(std::memory_order_relaxed))
        g_large.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the old total, so size is added again to get the total including this
    // block.
    long long live = g_live.fetch_add(static_cast<long long>(size), std::memory_order_relaxed) +
                     static_cast<long long>(size);
    long long peak = g_peak.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads peak, so the loop ends once another thread has
    // stored a peak at least as high; e.g. live 300 against peak 200 stores 300.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

[[maybe_unused]] void noteRelease(void* pointer)
{
    // A block allocated before the measurement and freed during it lowers g_live below the start,
    // so keptBytes can go negative.
    if (pointer && g_measuring.load(std::memory_order_relaxed))
        g_live.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)), std::memory_order_relaxed);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
bool countingAllocations()
{
    return false;
}
#else
bool countingAllocations()
{
    return true;
}
#endif

uint64_t allocationsSoFar()
{
    return g_allocations.load(std::memory_order_relaxed);
}

uint64_t allocationsOnThisThread()
{
    return t_allocations;
}

HeapUse measureHeap(const std::function<void()>& work, size_t largeThreshold)
{
    // Counters and threshold are reset before g_measuring turns on, so the first noted block
    // already sees them; concurrent measurements would share these globals.
    g_live = 0;
    g_peak = 0;
    g_large = 0;
    g_largeThreshold = largeThreshold;
    uint64_t before = allocationsSoFar();
    g_measuring = true;
    work();
    g_measuring = false;
    HeapUse use;
    // The difference of the process counter includes allocations by other threads during work.
    use.allocations = allocationsSoFar() - before;
    use.peakBytes = g_peak.load();
    use.keptBytes = g_live.load();
    use.large = g_large.load();
    return use;
}

AllocationsPerIteration::AllocationsPerIteration(benchmark::State& state, const char* counterName)
    : m_state(state), m_counterName(counterName), m_start(allocationsSoFar())
{
}

AllocationsPerIteration::~AllocationsPerIteration()
{
    double made = static_cast<double>(allocationsSoFar() - m_start);
    // With zero iterations the divisor is 1, so the counter is the raw count; e.g. 600 allocations
    // over 200 iterations report 3.
    double iterations = static_cast<double>(m_state.iterations() ? m_state.iterations() : 1);
    m_state.counters[m_counterName] = benchmark::Counter(made / iterations);
}

} // namespace benchsupport

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// glibc's own allocator entry points, under the wrappers.
extern "C" {
// The wrappers call these directly, so counting never re-enters itself.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);

void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    benchsupport::noteAllocation(pointer);
    return pointer;
}

void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    benchsupport::noteAllocation(pointer);
    return pointer;
}

void* realloc(void* old, size_t size)
{
    // The release is noted before realloc because old may be freed by it. On failure with a
    // nonzero size, old is noted again, restoring its bytes and adding one to the count. A zero
    // size returning null notes nothing.
    benchsupport::noteRelease(old);
    void* pointer = __libc_realloc(old, size);
    // A failed realloc keeps the old block.
    benchsupport::noteAllocation(pointer ? pointer : (size ? old : nullptr));
    return pointer;
}

void free(void* pointer)
{
    benchsupport::noteRelease(pointer);
    __libc_free(pointer);
}

void* memalign(size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    benchsupport::noteAllocation(pointer);
    return pointer;
}

void* aligned_alloc(size_t alignment, size_t size)
{
    // Goes through the memalign wrapper, so the block is noted once there.
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    // A null result returns ENOMEM and leaves *out untouched.
    void* pointer = memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *out = pointer;
    return 0;
}
} // extern "C"
#endif
