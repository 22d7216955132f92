#pragma once
// Builders of PVR files and of their compressed containers, shared by the PVR tests.
#include <cstdint>
#include <string>
#include <vector>

namespace rendertest {

// A version-2 file: header (format byte, size, declared data length, alpha mask) then data.
std::vector<unsigned char> pvrV2(uint32_t formatByte, uint32_t width, uint32_t height, uint32_t dataLength,
                                 uint32_t alphaMask, size_t dataBytes);
// A version-3 file with the given 64-bit pixel format, flags, mipmap count and metadata length.
std::vector<unsigned char> pvrV3(uint64_t pixelFormat, uint32_t flags, uint32_t width, uint32_t height,
                                 uint32_t mipmaps, uint32_t metadataLength, size_t dataBytes);
// The version-3 code of an uncompressed format: channel letters and bits per channel.
uint64_t pvrV3Format(const char* channels, std::vector<uint8_t> bits);
// A ".ccz" container around body (zlib-compressed here), with the given header fields.
std::vector<unsigned char> cczContainer(const std::vector<unsigned char>& body, const char* signature = "CCZ!",
                                        uint16_t compressionType = 0, uint16_t version = 2,
                                        int64_t declaredLength = -1);
// A gzip file of data at path.
void writeGzip(const std::string& path, const std::vector<unsigned char>& data);
void writeBytes(const std::string& path, const std::vector<unsigned char>& data);

} // namespace rendertest
