/*
 * Encodes an RGBA pixel buffer to PNG with libpng and collects the bytes in memory instead of a
 * stream. encode checks the size, creates the write and info structs, and passes one PngSink to
 * pngWrite for output and to pngError for errors. writeRows then emits the header, each row and
 * the end. pngError copies libpng's message into the sink and longjmps back to the setjmp in
 * writeRows, which returns false so encode can destroy the structs, log the message and empty the
 * output. writeFile encodes first and only then hands the bytes to writeFileAtomically.
 */
#include "host/image/PngWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <string_view>

#include <png.h>

#include "host/storage/AtomicFile.h"
#include "host/system/Log.h"

namespace host {
namespace {

// Shared by the write and error callbacks: out receives the encoded bytes, and message keeps
// libpng's last error so encode can log it after the longjmp.
struct PngSink {
    std::vector<unsigned char>* out;
    // pngError truncates longer messages to fit this buffer.
    char message[200];
};

void pngWrite(png_structp png, png_bytep data, size_t length)
{
    PngSink* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    // No exception may cross libpng's C frames: a failed growth becomes a libpng error, raised
    // after the handler has finished.
    bool grown = true;
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (...) {
        grown = false;
    }
    if (!grown)
        png_error(png, "no memory for the encoded image");
}

// Nothing to flush, because the bytes go straight into the vector.
void pngFlush(png_structp) {}

// Must not return to libpng; png_longjmp lands at the setjmp in writeRows.
[[noreturn]] void pngError(png_structp png, png_const_charp message)
{
    PngSink* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof(sink->message), "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are dropped without being logged.
void pngWarning(png_structp, png_const_charp) {}

// Only plain values live here: libpng leaves by longjmp on error. The output vector belongs to
// the caller and grows inside pngWrite, which returns normally before any longjmp.
bool writeRows(png_structp png, png_infop info, const unsigned char* rgba, png_uint_32 width, png_uint_32 height)
{
    // setjmp returns nonzero when an error longjmps back here, so it covers every libpng call
    // below it in this function.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Four bytes per pixel, so a 100-pixel-wide image has 400-byte rows; encode has already
    // checked that width * 4 * height fits in size_t.
    size_t stride = size_t(width) * 4;
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, rgba + y * stride);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool PngWriter::encode(const unsigned char* rgba, size_t width, size_t height, std::vector<unsigned char>& out)
{
    out.clear();
    // Rejects null pixels, empty images, sides beyond PNG's 31-bit limit, and byte counts width *
    // 4 * height that would overflow size_t; the division form tests this without multiplying.
    if (!rgba || width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX ||
        width > SIZE_MAX / 4 / height) {
        platformLog("PngWriter: cannot encode an image of %zux%zu pixels", width, height);
        return false;
    }
    // The same sink serves as error pointer here and as I/O pointer in png_set_write_fn.
    PngSink sink{&out, {0}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngError, pngWarning);
    // A null png skips creating info, so the single check below catches both failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        platformLog("PngWriter: cannot create an encoder");
        return false;
    }
    png_set_write_fn(png, &sink, pngWrite, pngFlush);
    bool ok = writeRows(png, info, rgba, png_uint_32(width), png_uint_32(height));
    // Destroyed on success and failure alike, before the result is looked at; out belongs to the
    // caller and is unaffected.
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        platformLog("PngWriter: %s", sink.message);
        // A failure can leave a partial stream in out, so it is cleared; every false return from
        // encode therefore leaves out empty.
        out.clear();
    }
    return ok;
}

bool PngWriter::writeFile(const std::string& path, const unsigned char* rgba, size_t width, size_t height)
{
    std::vector<unsigned char> bytes;
    if (!encode(rgba, width, height, bytes))
        return false;
    // The vector's bytes are viewed as chars for the atomic write, without converting them.
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace host
