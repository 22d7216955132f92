#pragma once
// Memory touched ahead, a few pages at a time, for a large block that somebody else will allocate
// later in one call: the GL driver's storage for a big texture. A fresh block of 16 MB costs about
// 4,000 first-touch page faults (40-60 ms of one frame on a virtual machine); a block made from
// pages the heap already holds costs about 1 ms. So the reserve is allocated untouched, touched
// over several calls, and released just before the driver's allocation, which then reuses it.
//
// For that, the first reserve sets the process heap's policy (glibc): blocks under 32 MB come
// from the heap, not from their own mapping, and freed memory at the heap's top is kept up to
// 64 MB instead of being handed back at once (the process's peak is unchanged; what it holds
// after a peak may be higher). Reserves over kMaxBytes are not made (touch() does nothing).
// Under a sanitizer's allocator the reserve still works but saves nothing.
#include <cstddef>

namespace host {

class PageReserve {
public:
    // The largest reserve: a 2048 x 2048 texture's storage with room to spare, under the size
    // from which blocks come from their own mapping whatever is done.
    static constexpr size_t kMaxBytes = size_t(24) * 1024 * 1024;

    PageReserve() = default;
    ~PageReserve() { release(); }
    PageReserve(const PageReserve&) = delete;
    PageReserve& operator=(const PageReserve&) = delete;

    // Allocates `bytes` untouched (none when over kMaxBytes or out of memory); replaces a held one.
    void reserve(size_t bytes);
    // Touches up to `maxBytes` more of the reserve. True once every page is touched (or there is
    // nothing to touch).
    bool touch(size_t maxBytes);
    // Frees the reserve into the heap (its pages stay mapped for the next large allocation).
    void release();
    // One step of the pattern above: while pages are left, touches up to `maxBytes` more and is
    // true (call again next frame); then releases the reserve and is false, so that the caller
    // makes its large allocation at once. False at once when nothing is reserved.
    bool touchNextOrRelease(size_t maxBytes);

    // What the GL driver's storage for a texture of that size takes: at most four bytes a pixel,
    // and a little more for its padding.
    static size_t textureStorageBytes(size_t width, size_t height)
    {
        const size_t bytes = width * height * 4;
        return bytes + bytes / 16;
    }

    size_t size() const { return m_size; }
    size_t touched() const { return m_touched; }

private:
    char* m_block = nullptr;
    size_t m_size = 0;
    size_t m_touched = 0;
};

} // namespace host
