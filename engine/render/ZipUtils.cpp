/*
 * Unpacks compressed texture data in two ways. A ".ccz" container is read whole through the file
 * utilities, and its zlib body is inflated by one uncompress call into a buffer of the length its
 * header declares. A gzip file is streamed through zlib's gz functions into a growing vector, then
 * copied out. On any failure *out stays null (when out is given); on success it owns a new[]
 * buffer of the returned length.
 */
#include "engine/render/ZipUtils.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <zlib.h>

#include "engine/base/GEFileUtils.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Header layout, all big-endian: bytes 0-3 are the magic, 4-5 the compression type, 6-7 the
// version, and 12-15 the uncompressed length; bytes 8-11 are not read.
constexpr size_t kCCZHeaderLength = 16;
// Deflate cannot expand by more than about 1032 to 1: a longer declared length is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;

uint16_t readBigEndian16(const unsigned char* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Most significant byte first: 0x00 0x00 0x01 0x00 gives 256.
uint32_t readBigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

int ZipUtils::geInflateCCZBuffer(const unsigned char* data, size_t length, unsigned char** out, size_t maxLength)
{
    if (!out)
        return -1;
    *out = nullptr;
    // The length check comes first so that the reads at offsets 4 to 15 below stay inside the
    // data.
    if (!data || length < kCCZHeaderLength || data[0] != 'C' || data[1] != 'C') {
        host::platformLog("engine: not a .ccz container");
        return -1;
    }
    uint16_t compressionType = readBigEndian16(data + 4);
    uint16_t version = readBigEndian16(data + 6);
    if (data[2] == 'Z' && data[3] == '!') {
        if (compressionType != 0 || version > 2) {
            host::platformLog("engine: unsupported .ccz container (compression %u, version %u)", compressionType,
                              version);
            return -1;
        }
    } else if (data[2] == 'Z' && data[3] == 'p') {
        // The body would be deciphered with a key set by the game; no key is ever set here.
        host::platformLog("engine: enciphered .ccz container, and no key is set");
        return -1;
    } else {
        host::platformLog("engine: not a .ccz container");
        return -1;
    }

    uint32_t declared = readBigEndian32(data + 12);
    size_t compressedLength = length - kCCZHeaderLength;
    // Worked bound: 100 compressed bytes allow at most 100 * 1032 + 64 = 103264 declared bytes; a
    // declared 0 is refused too.
    if (declared == 0 || declared > maxLength || declared > compressedLength * kMaxDeflateRatio + 64) {
        host::platformLog("engine: .ccz container declares %u bytes from %zu compressed bytes; refused", declared,
                          compressedLength);
        return -1;
    }
    auto* buffer = new (std::nothrow) unsigned char[declared];
    if (!buffer) {
        host::platformLog("engine: no memory for %u bytes of a .ccz container", declared);
        return -1;
    }
    uLongf destinationLength = declared;
    // uncompress fails when the body inflates to more than declared, and lowers destinationLength
    // when it inflates to less, so the returned length is what was really produced.
    int result = uncompress(buffer, &destinationLength, data + kCCZHeaderLength, static_cast<uLong>(compressedLength));
    if (result != Z_OK) {
        host::platformLog("engine: .ccz container does not inflate (zlib error %d)", result);
        delete[] buffer;
        return -1;
    }
    *out = buffer;
    return static_cast<int>(destinationLength);
}

int ZipUtils::geInflateCCZFile(const char* path, unsigned char** out)
{
    if (!out)
        return -1;
    *out = nullptr;
    if (!path)
        return -1;
    unsigned long size = 0;
    unsigned char* data = GEFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (!data || size == 0) {
        delete[] data;
        host::platformLog("engine: cannot read .ccz file %s", path);
        return -1;
    }
    int length = geInflateCCZBuffer(data, size, out);
    // The compressed bytes are freed whether inflation worked or not; this path uses the default
    // limit.
    delete[] data;
    return length;
}

int ZipUtils::geInflateGZipFile(const char* path, unsigned char** out, size_t maxLength)
{
    if (!out)
        return -1;
    *out = nullptr;
    if (!path)
        return -1;
    gzFile file = gzopen(path, "rb");
    if (!file) {
        host::platformLog("engine: cannot open gzip file %s", path);
        return -1;
    }

    // Requests start small and double: a small file (most are) costs little, a large one few calls.
    constexpr size_t kFirstRequest = 0x4000;
    std::vector<unsigned char> buffer;
    size_t total = 0;
    // Requests are 16 KiB, then 32 KiB, 64 KiB and so on while each is filled, so after n full
    // reads the buffer holds 16 KiB times (2^n - 1).
    size_t request = kFirstRequest;
    bool failed = false;
    for (;;) {
        // One byte beyond the limit is enough to tell that the file is too long.
        size_t allowed = maxLength + 1 - total;
        // total never exceeds maxLength here, since the check below ends the loop, so allowed is
        // at least 1; with maxLength 100 the first request is 101 bytes, and reading all 101
        // refuses the file.
        size_t thisRequest = request < allowed ? request : allowed;
        try {
            buffer.resize(total + thisRequest);
        } catch (const std::bad_alloc&) {
            host::platformLog("engine: no memory to read gzip file %s", path);
            failed = true;
            break;
        }
        // gzread returns -1 on error, else the bytes inflated, which are fewer than asked only at
        // the end of the data or on a fault.
        int read = gzread(file, buffer.data() + total, static_cast<unsigned>(thisRequest));
        if (read < 0) {
            host::platformLog("engine: gzip file %s does not inflate", path);
            failed = true;
            break;
        }
        total += static_cast<size_t>(read);
        if (total > maxLength) {
            host::platformLog("engine: gzip file %s inflates to more than %zu bytes; refused", path, maxLength);
            failed = true;
            break;
        }
        if (static_cast<size_t>(read) < thisRequest) {
            // A short read is the end of the data, unless the stream was cut short or corrupt.
            int error = Z_OK;
            gzerror(file, &error);
            if (error != Z_OK) {
                host::platformLog("engine: gzip file %s is damaged (zlib error %d)", path, error);
                failed = true;
            }
            break;
        }
        request *= 2;
    }
    gzclose(file);
    if (failed || total == 0) {
        if (!failed)
            host::platformLog("engine: gzip file %s is empty", path);
        return -1;
    }

    // The vector's storage cannot be handed out, so the bytes are copied into an exact-size new[]
    // buffer for the caller to delete[].
    auto* result = new (std::nothrow) unsigned char[total];
    if (!result)
        return -1;
    std::memcpy(result, buffer.data(), total);
    *out = result;
    return static_cast<int>(total);
}

} // namespace ge
