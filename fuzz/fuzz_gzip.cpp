// Feeds arbitrary bytes, written to a file, to the gzip reader: it either fails with nothing
// allocated or returns a buffer of exactly the length it reports, never above its limit.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/render/ZipUtils.h"
#include "host/system/Log.h"

namespace {

std::string s_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::setLogSink([](host::LogStream, const std::string&) {});
    const char* folder = std::getenv("TMPDIR");
    s_path = std::string(folder && *folder ? folder : "/tmp") + "/quorvel-fuzz-gzip-" + std::to_string(getpid()) +
             ".gz";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(s_path.c_str(), "wb");
    if (!file)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    constexpr size_t kLimit = size_t(4) << 20;
    unsigned char* out = nullptr;
    int length = ge::ZipUtils::geInflateGZipFile(s_path.c_str(), &out, kLimit);
    std::remove(s_path.c_str());
    if (length < 0) {
        if (out)
            __builtin_trap();
        return 0;
    }
    if (!out || length == 0 || size_t(length) > kLimit)
        __builtin_trap();
    volatile unsigned sink = out[0] + out[length - 1];
    (void)sink;
    delete[] out;
    return 0;
}
