#pragma once
// Readers of compressed texture files: the ".ccz" container (a 16-byte header, then a zlib
// stream) and gzip files. Both return the uncompressed length with a new buffer (free it with
// delete[]), or -1 with nothing allocated. Both refuse to produce more than a limit (256 MiB by
// default), so that a small hostile file cannot ask for an unbounded allocation.
#include <cstddef>

namespace ge {

class ZipUtils {
public:
    static constexpr size_t kMaxInflatedLength = size_t(256) << 20;

    // A ".ccz" file read through the file utilities. The enciphered variant ("CCZp") needs a key
    // that this system does not have: it always fails.
    static int geInflateCCZFile(const char* path, unsigned char** out);
    // The same for a ".ccz" container already in memory.
    static int geInflateCCZBuffer(const unsigned char* data, size_t length, unsigned char** out,
                                  size_t maxLength = kMaxInflatedLength);
    // A gzip file: read in requests of 512 KiB, doubling each time a request is filled.
    static int geInflateGZipFile(const char* path, unsigned char** out, size_t maxLength = kMaxInflatedLength);
};

} // namespace ge
