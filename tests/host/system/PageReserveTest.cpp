#include "host/system/PageReserve.h"

#include <gtest/gtest.h>

namespace {

TEST(PageReserveTest, TouchesItsBlockInPiecesAndLetsItGo)
{
    struct Case {
        const char* what;
        size_t bytes;
        size_t piece;
        size_t size;  // what it holds
        int calls;    // touch() calls until every page is touched
    };
    const size_t megabyte = size_t(1) << 20;
    const Case cases[] = {
        {"nothing asked", 0, 4096, 0, 1},
        {"one piece", 100 * 1000, 512 * 1024, 100 * 1000, 1},
        {"pieces and a rest", 3 * megabyte + 5, megabyte, 3 * megabyte + 5, 4},
        {"pieces smaller than a page", 4 * 4096, 1000, 4 * 4096, 17},
        {"the largest", host::PageReserve::kMaxBytes, 8 * megabyte, host::PageReserve::kMaxBytes, 3},
        {"over the largest: none", host::PageReserve::kMaxBytes + 1, megabyte, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::PageReserve reserve;
        reserve.reserve(c.bytes);
        EXPECT_EQ(reserve.size(), c.size);
        int calls = 1;
        while (!reserve.touch(c.piece))
            ASSERT_LE(++calls, 1000);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(reserve.touched(), c.size);
        reserve.release();
        EXPECT_EQ(reserve.size(), 0u);
        EXPECT_TRUE(reserve.touch(c.piece));
    }

    // Step by step, as the texture uploads use it: pieces, then released, then nothing.
    host::PageReserve stepped;
    stepped.reserve(host::PageReserve::textureStorageBytes(512, 512));
    EXPECT_EQ(stepped.size(), size_t(512 * 512 * 4 + 512 * 512 * 4 / 16));
    int steps = 0;
    while (stepped.touchNextOrRelease(megabyte))
        ASSERT_LE(++steps, 10);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(stepped.size(), 0u);
    EXPECT_FALSE(stepped.touchNextOrRelease(megabyte));

    // A new reserve replaces the one held; destruction lets it go (ASan would see a leak).
    host::PageReserve reserve;
    reserve.reserve(megabyte);
    reserve.touch(4096);
    reserve.reserve(2 * megabyte);
    EXPECT_EQ(reserve.size(), 2 * megabyte);
    EXPECT_EQ(reserve.touched(), 0u);
}

} // namespace
