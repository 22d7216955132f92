#include "host/system/PageReserve.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace host {

namespace {

void keepLargeBlocksInTheHeap()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // glibc's largest threshold; blocks from it up get their own mapping.
        constexpr int kThreshold = 32 * 1024 * 1024;
        static_assert(PageReserve::kMaxBytes < size_t(kThreshold));
        mallopt(M_MMAP_THRESHOLD, kThreshold);
        mallopt(M_TRIM_THRESHOLD, 2 * kThreshold);
    });
}

size_t pageSize()
{
    static const size_t size = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<size_t>(page) : size_t(4096);
    }();
    return size;
}

} // namespace

void PageReserve::reserve(size_t bytes)
{
    release();
    if (bytes == 0 || bytes > kMaxBytes)
        return;
    keepLargeBlocksInTheHeap();
    m_block = static_cast<char*>(std::malloc(bytes));
    if (m_block)
        m_size = bytes;
}

bool PageReserve::touch(size_t maxBytes)
{
    const size_t end = std::min(m_size, m_touched + std::max(maxBytes, size_t(1)));
    // One write per page maps it; volatile, so that the writes are not dropped as dead stores
    // before the free.
    volatile char* block = m_block;
    for (size_t at = m_touched; at < end; at += pageSize())
        block[at] = 0;
    m_touched = end;
    return m_touched >= m_size;
}

bool PageReserve::touchNextOrRelease(size_t maxBytes)
{
    if (m_touched < m_size) {
        touch(maxBytes);
        return true;
    }
    release();
    return false;
}

void PageReserve::release()
{
    std::free(m_block);
    m_block = nullptr;
    m_size = 0;
    m_touched = 0;
}

} // namespace host
