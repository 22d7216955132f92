// Audio costs: starting and stopping a short sound that is already decoded (what every sound
// effect of the game costs the main thread), decoding throughput of a three-minute file in each
// format the game may ship (as a multiple of real time, one core), and the CPU one streamed music
// track takes per second of playback.
//
// Output goes to OpenAL Soft's loopback device for the first (nothing is mixed unless asked) and
// to its null backend for the streamed track (a real-time mixer thread without a sound card).
#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "host/audio/AudioFileReader.h"
#include "host/audio/AudioPlayer.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/MainThreadQueue.h"

namespace {

// OpenAL Soft reads its driver list once, when the first device is opened: the null output must
// be chosen before any benchmark runs (the loopback device needs no driver), or a run of the
// whole program finds the default output already tried, or missing on a machine without sound.
const bool g_nullOutputChosen = [] { return ::setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// The generated sounds (tens of MB) live in a folder that is removed when the program ends.
struct ScratchFolder {
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& scratchFolder()
{
    static ScratchFolder folder;
    return folder.path;
}

// A few notes over each other, so that lossy coders have something real to code.
bool writeMusic(const std::string& path, int format, double seconds, int rate = 44100)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const int64_t frames = static_cast<int64_t>(seconds * rate);
    std::vector<float> block(4096 * 2);
    for (int64_t start = 0; start < frames; start += 4096) {
        int64_t count = std::min<int64_t>(4096, frames - start);
        for (int64_t i = 0; i < count; ++i) {
            double t = static_cast<double>(start + i) / rate;
            double note = 0.2 * std::sin(2 * M_PI * 220.0 * t) + 0.15 * std::sin(2 * M_PI * 329.6 * t) +
                          0.1 * std::sin(2 * M_PI * 440.0 * t * (1.0 + 0.01 * std::sin(t)));
            block[static_cast<size_t>(i * 2)] = static_cast<float>(note);
            block[static_cast<size_t>(i * 2 + 1)] = static_cast<float>(note * 0.8);
        }
        sf_writef_float(file, block.data(), count);
    }
    sf_close(file);
    return true;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_Play2dCachedShortSound(benchmark::State& state)
{
    using ge::experimental::AudioEngine;
    host::OpenALDevice::useLoopback(44100);
    std::string path = scratchFolder() + "/click.wav";
    writeMusic(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.25);
    int warm = AudioEngine::play2d(path, false);
    while (AudioEngine::getState(warm) != AudioEngine::kStatePlaying) {
        host::MainThreadQueue::shared().drain(host::MainThreadQueue::shared().now());
        std::this_thread::yield();
    }
    AudioEngine::stop(warm);
    for (auto _ : state) {
        int id = AudioEngine::play2d(path, false);
        AudioEngine::stop(id);
    }
    state.SetLabel("ns per play2d + stop");
    AudioEngine::end();
    host::MainThreadQueue::shared().clear();
    host::OpenALDevice::useDefaultDevice();
}
BENCHMARK(BM_Play2dCachedShortSound);

void BM_DecodeThreeMinutes(benchmark::State& state, int format, const char* name)
{
    const double seconds = 180.0;
    std::string path = scratchFolder() + "/three-minutes." + name;
    if (!std::filesystem::exists(path) && !writeMusic(path, format, seconds)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    std::vector<int16_t> chunk(4410 * 2);
    double decodedSeconds = 0.0;
    for (auto _ : state) {
        host::AudioFileReader reader;
        if (!reader.open(path)) {
            state.SkipWithError("cannot read the file");
            return;
        }
        int64_t frames = 0;
        while (int64_t got = reader.readFrames(chunk.data(), 4410))
            frames += got;
        decodedSeconds += static_cast<double>(frames) / reader.info().sampleRate;
        benchmark::DoNotOptimize(chunk.data());
    }
    // Audio seconds decoded per wall second: a multiple of real time.
    state.counters["x_realtime"] = benchmark::Counter(decodedSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_DecodeThreeMinutes, mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "mp3")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DecodeThreeMinutes, ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, "ogg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DecodeThreeMinutes, flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "flac")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DecodeThreeMinutes, wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// CPU of the whole process per second of playback of one streamed MP3 track on the null output,
// minus the CPU of the same second with the device open and nothing playing (the mixer's own).
void BM_StreamedMusicCpuPerSecond(benchmark::State& state)
{
    benchmark::DoNotOptimize(g_nullOutputChosen);
    std::string path = scratchFolder() + "/three-minutes.mp3";
    if (!std::filesystem::exists(path) && !writeMusic(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 180.0)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    if (!host::OpenALDevice::acquire()) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    auto measure = [](const std::function<void()>& during) {
        double before = processCpuSeconds();
        during();
        return processCpuSeconds() - before;
    };
    double idle = 0.0;
    double playing = 0.0;
    for (auto _ : state) {
        idle += measure([] { std::this_thread::sleep_for(std::chrono::seconds(1)); });
        auto player = host::AudioPlayer::createWithContentsOfFile(path, nullptr);
        if (!player) {
            state.SkipWithError("cannot open the track");
            break;
        }
        player->setNumberOfLoops(-1);
        player->play();
        playing += measure([] { std::this_thread::sleep_for(std::chrono::seconds(1)); });
    }
    host::OpenALDevice::release();
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_s_track"] = (playing - idle) / runs * 1000.0;
    state.counters["cpu_ms_per_s_mixer_idle"] = idle / runs * 1000.0;
}
BENCHMARK(BM_StreamedMusicCpuPerSecond)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
