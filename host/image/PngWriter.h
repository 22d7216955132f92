#pragma once
// Encodes 8-bit RGBA pixels as PNG: screenshots of the last drawn frame and shared pictures.
// Pixels are written as they are (no un-premultiplying), rows top first.
#include <cstddef>
#include <string>
#include <vector>

namespace host {

class PngWriter {
public:
    // PNG bytes of width x height RGBA pixels (rows of width x 4 bytes, top first) into out.
    // False with a logged error for a zero or oversized image or an encoder failure.
    static bool encode(const unsigned char* rgba, size_t width, size_t height, std::vector<unsigned char>& out);

    // Encodes and replaces the file at path atomically (no half-written file is ever left).
    static bool writeFile(const std::string& path, const unsigned char* rgba, size_t width, size_t height);
};

} // namespace host
