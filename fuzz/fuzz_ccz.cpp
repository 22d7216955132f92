// Feeds arbitrary bytes to the ".ccz" container reader: it either fails with nothing allocated
// or returns a buffer of exactly the length it reports, never above its limit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/ZipUtils.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::setLogSink([](host::LogStream, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kLimit = size_t(16) << 20;
    std::vector<unsigned char> bytes(data, data + size);
    unsigned char* out = nullptr;
    int length = ge::ZipUtils::geInflateCCZBuffer(bytes.data(), bytes.size(), &out, kLimit);
    if (length < 0) {
        if (out)
            __builtin_trap();
        return 0;
    }
    if (!out || size_t(length) > kLimit)
        __builtin_trap();
    volatile unsigned sink = 0;
    for (int i = 0; i < length; i += 4096)
        sink = sink + out[i];
    if (length > 0)
        sink = sink + out[length - 1];
    delete[] out;
    return 0;
}
