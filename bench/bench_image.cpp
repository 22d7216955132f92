// Image loading costs: a 2048 x 2048 PNG sprite atlas and a 1024 x 1024 JPEG, both made here,
// decoded from memory through GEImage (the path every texture takes), with libpng's simplified
// reader and a bare libturbojpeg call as the floor. Besides time, each benchmark reports what one
// decode allocates, counted by the benchmarks' allocation counter: the number of allocations, the peak of live
// bytes above the start, and how many allocations were as large as the pixel buffer (one means
// the pixels were written straight into their final buffer, with no copy).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>
#include <turbojpeg.h>

#include "bench/support/AllocationCounter.h"
#include "engine/platform/GEImage.h"
#include "host/system/Log.h"
#include "tests/support/TestImages.h"

namespace {

using testsupport::Bytes;

// ---- Test images --------------------------------------------------------------------------------

// A sprite atlas: 16 x 16 cells of 128 pixels, each holding a soft-edged disc of its own colour
// on a transparent background, with a faint texture inside: compresses like real sprite sheets.
const Bytes& pngAtlas()
{
    static const Bytes file = [] {
        const int side = 2048;
        const int cell = 128;
        Bytes rgba(size_t(side) * side * 4);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                int cx = x / cell;
                int cy = y / cell;
                float dx = float(x % cell) - cell / 2.0f + 0.5f;
                float dy = float(y % cell) - cell / 2.0f + 0.5f;
                float radius = 40.0f + float((cx * 7 + cy * 3) % 20);
                float edge = radius - std::sqrt(dx * dx + dy * dy);
                float alpha = edge >= 1 ? 1 : edge <= 0 ? 0 : edge;
                unsigned char* p = rgba.data() + (size_t(y) * side + x) * 4;
                unsigned char shade = static_cast<unsigned char>(((x ^ y) & 15) * 3);
                p[0] = static_cast<unsigned char>(cx * 16 + shade);
                p[1] = static_cast<unsigned char>(cy * 16 + shade);
                p[2] = static_cast<unsigned char>(255 - cx * 8);
                p[3] = static_cast<unsigned char>(alpha * 255.0f + 0.5f);
                if (p[3] == 0)
                    p[0] = p[1] = p[2] = 0;
            }
        }
        return testsupport::makeRgbaPng(side, side, rgba);
    }();
    return file;
}

// A photograph stand-in: smooth gradients with some grain, 4:2:0 at quality 90.
const Bytes& jpegPicture()
{
    static const Bytes file = [] {
        const int side = 1024;
        Bytes rgb(size_t(side) * side * 3);
        uint32_t noise = 12345;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                noise = noise * 1664525u + 1013904223u;
                int grain = int(noise >> 28) - 8;
                unsigned char* p = rgb.data() + (size_t(y) * side + x) * 3;
                auto clamp = [](int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
                p[0] = clamp(x / 4 + grain);
                p[1] = clamp(y / 4 + grain);
                p[2] = clamp(int(128 + 100 * std::sin(x * 0.01) * std::cos(y * 0.013)) + grain);
            }
        }
        return testsupport::makeJpeg(rgb, side, side, false, 90, TJSAMP_420);
    }();
    return file;
}

void reportAllocations(benchmark::State& state, size_t pixelBytes, const benchsupport::HeapUse& stats)
{
    state.counters["pixel_MiB"] = double(pixelBytes) / (1 << 20);
    if (!benchsupport::countingAllocations())
        return;
    state.counters["allocations"] = double(stats.allocations);
    state.counters["peak_MiB"] = double(stats.peakBytes) / (1 << 20);
    state.counters["pixel_sized_allocs"] = double(stats.large);
}

// ---- Benchmarks ---------------------------------------------------------------------------------

void decodeThroughGEImage(benchmark::State& state, const Bytes& file)
{
    host::setLogSink([](host::LogStream, const std::string&) {});
    size_t pixelBytes = 0;
    for (auto _ : state) {
        ge::GEImage image;
        if (!image.initWithImageData(file.data(), long(file.size()))) {
            state.SkipWithError("decode failed");
            return;
        }
        pixelBytes = image.getDataLen();
        benchmark::DoNotOptimize(image.getData());
    }
    benchsupport::HeapUse stats = benchsupport::measureHeap([&] {
        ge::GEImage image;
        image.initWithImageData(file.data(), long(file.size()));
        benchmark::DoNotOptimize(image.getData());
    }, pixelBytes);
    state.SetBytesProcessed(int64_t(state.iterations() * pixelBytes));
    reportAllocations(state, pixelBytes, stats);
    state.counters["file_KiB"] = double(file.size()) / 1024;
}

void BM_GEImagePngAtlas2048(benchmark::State& state)
{
    decodeThroughGEImage(state, pngAtlas());
}
BENCHMARK(BM_GEImagePngAtlas2048)->Unit(benchmark::kMillisecond);

void BM_GEImageJpeg1024(benchmark::State& state)
{
    decodeThroughGEImage(state, jpegPicture());
}
BENCHMARK(BM_GEImageJpeg1024)->Unit(benchmark::kMillisecond);

// Floor: libpng's simplified reader into a caller buffer, straight RGBA (no premultiplying).
void BM_PeerLibpngSimplifiedAtlas2048(benchmark::State& state)
{
    const Bytes& file = pngAtlas();
    auto decode = [&] {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
            return size_t(0);
        image.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
        bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
        return ok ? pixels.size() : size_t(0);
    };
    size_t pixelBytes = 0;
    for (auto _ : state) {
        pixelBytes = decode();
        if (!pixelBytes) {
            state.SkipWithError("decode failed");
            return;
        }
    }
    benchsupport::HeapUse stats = benchsupport::measureHeap(decode, pixelBytes);
    state.SetBytesProcessed(int64_t(state.iterations() * pixelBytes));
    reportAllocations(state, pixelBytes, stats);
    state.counters["file_KiB"] = double(file.size()) / 1024;
}
BENCHMARK(BM_PeerLibpngSimplifiedAtlas2048)->Unit(benchmark::kMillisecond);

// Floor: one tjDecompress2 call into a caller buffer.
void BM_PeerTurboJpeg1024(benchmark::State& state)
{
    const Bytes& file = jpegPicture();
    auto decode = [&] {
        tjhandle handle = tjInitDecompress();
        int width = 0;
        int height = 0;
        int subsampling = 0;
        int colorspace = 0;
        unsigned char* bytes = const_cast<unsigned char*>(file.data());
        tjDecompressHeader3(handle, bytes, file.size(), &width, &height, &subsampling, &colorspace);
        std::vector<unsigned char> pixels(size_t(width) * height * 4);
        int result = tjDecompress2(handle, bytes, file.size(), pixels.data(), width, width * 4, height, TJPF_RGBA, 0);
        tjDestroy(handle);
        benchmark::DoNotOptimize(pixels.data());
        return result == 0 ? pixels.size() : size_t(0);
    };
    size_t pixelBytes = 0;
    for (auto _ : state) {
        pixelBytes = decode();
        if (!pixelBytes) {
            state.SkipWithError("decode failed");
            return;
        }
    }
    benchsupport::HeapUse stats = benchsupport::measureHeap(decode, pixelBytes);
    state.SetBytesProcessed(int64_t(state.iterations() * pixelBytes));
    reportAllocations(state, pixelBytes, stats);
    state.counters["file_KiB"] = double(file.size()) / 1024;
}
BENCHMARK(BM_PeerTurboJpeg1024)->Unit(benchmark::kMillisecond);

} // namespace
