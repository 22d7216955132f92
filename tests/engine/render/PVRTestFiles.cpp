/*
 * Builds PVR version-2 and version-3 files and CCZ containers as byte vectors, and writes raw
 * bytes or gzip streams to disk, for the PVR tests. The PVR headers are written little-endian
 * through put32 into a zero-filled vector sized for header plus data, while the CCZ header is
 * written big-endian by hand. Header fields are set independently of the data actually appended,
 * so tests can make the two disagree.
 */
#include "tests/engine/render/PVRTestFiles.h"

#include <cstdio>
#include <cstring>

#include <zlib.h>

namespace rendertest {

namespace {

// Stores value little-endian at offset; the vector must already hold offset + 4 bytes.
void put32(std::vector<unsigned char>& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        out[offset + size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

std::vector<unsigned char> pvrV2(uint32_t formatByte, uint32_t width, uint32_t height, uint32_t dataLength,
                                 uint32_t alphaMask, size_t dataBytes)
{
    // 52 header bytes, then dataBytes of data; dataLength goes only into the header, so it may
    // differ from what follows.
    std::vector<unsigned char> file(52 + dataBytes, 0);
    put32(file, 0, 52);
    put32(file, 4, height);
    put32(file, 8, width);
    put32(file, 16, formatByte);
    put32(file, 20, dataLength);
    put32(file, 40, alphaMask);
    std::memcpy(file.data() + 44, "PVR!", 4);
    put32(file, 48, 1);
    // Data bytes are i * 7 cut to a byte, so level contents are not all zero.
    for (size_t i = 0; i < dataBytes; i++)
        file[52 + i] = static_cast<unsigned char>(i * 7);
    return file;
}

std::vector<unsigned char> pvrV3(uint64_t pixelFormat, uint32_t flags, uint32_t width, uint32_t height,
                                 uint32_t mipmaps, uint32_t metadataLength, size_t dataBytes)
{
    // Metadata and data are left zero; their sizes only set the vector length, and the field at
    // offset 48 tells a reader how many metadata bytes follow the header.
    std::vector<unsigned char> file(52 + metadataLength + dataBytes, 0);
    put32(file, 0, 0x03525650);
    put32(file, 4, flags);
    put32(file, 8, static_cast<uint32_t>(pixelFormat));
    put32(file, 12, static_cast<uint32_t>(pixelFormat >> 32));
    put32(file, 24, height);
    put32(file, 28, width);
    put32(file, 32, 1);
    put32(file, 36, 1);
    put32(file, 40, 1);
    put32(file, 44, mipmaps);
    put32(file, 48, metadataLength);
    return file;
}

uint64_t pvrV3Format(const char* channels, std::vector<uint8_t> bits)
{
    // Channel letters fill the low four bytes and bit counts the high four. For example, "rgb"
    // with 5, 6, 5 puts 'r', 'g', 'b' in bytes 0 to 2 and 5, 6, 5 in bytes 4 to 6. At most four
    // letters are read, stopping at the string's end.
    uint64_t value = 0;
    for (size_t i = 0; i < 4 && channels[i]; i++)
        value |= uint64_t(static_cast<unsigned char>(channels[i])) << (8 * i);
    for (size_t i = 0; i < bits.size(); i++)
        value |= uint64_t(bits[i]) << (32 + 8 * i);
    return value;
}

std::vector<unsigned char> cczContainer(const std::vector<unsigned char>& body, const char* signature,
                                        uint16_t compressionType, uint16_t version, int64_t declaredLength)
{
    // Compresses into a buffer of compressBound size, then trims it to the length compress
    // reports.
    uLongf compressedLength = compressBound(static_cast<uLong>(body.size()));
    std::vector<unsigned char> compressed(compressedLength);
    compress(compressed.data(), &compressedLength, body.data(), static_cast<uLong>(body.size()));
    compressed.resize(compressedLength);

    // -1 means the body's true size; any other value is cut to 32 bits, so 0xF0000000 passes
    // unchanged.
    auto length = static_cast<uint32_t>(declaredLength < 0 ? int64_t(body.size()) : declaredLength);
    // The 16-byte header holds the signature at 0, a big-endian compression type at 4, the version
    // at 6, zero bytes 8 to 11, and a big-endian length at 12; the compressed stream follows it.
    std::vector<unsigned char> file(16, 0);
    std::memcpy(file.data(), signature, 4);
    file[4] = static_cast<unsigned char>(compressionType >> 8);
    file[5] = static_cast<unsigned char>(compressionType);
    file[6] = static_cast<unsigned char>(version >> 8);
    file[7] = static_cast<unsigned char>(version);
    file[12] = static_cast<unsigned char>(length >> 24);
    file[13] = static_cast<unsigned char>(length >> 16);
    file[14] = static_cast<unsigned char>(length >> 8);
    file[15] = static_cast<unsigned char>(length);
    file.insert(file.end(), compressed.begin(), compressed.end());
    return file;
}

void writeGzip(const std::string& path, const std::vector<unsigned char>& data)
{
    gzFile file = gzopen(path.c_str(), "wb");
    // Empty data skips the write, so the file holds only an empty gzip stream.
    if (!data.empty())
        gzwrite(file, data.data(), static_cast<unsigned>(data.size()));
    gzclose(file);
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& data)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // Empty data skips the write and leaves an empty file.
    if (!data.empty())
        std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
}

} // namespace rendertest
