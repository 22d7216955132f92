#pragma once
// Audio helpers shared by the test programs: sound files written with libsndfile into a test's
// temporary folder, OpenAL Soft's loopback device (nothing is played; time passes for the sources
// only when the test renders samples) and the main-thread queue.
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/OpenALDevice.h"
#include "host/system/MainThreadQueue.h"

namespace testsupport {

// Interleaved float samples of a sine of the given frequency and amplitude on every channel.
inline std::vector<float> sineSamples(int sampleRate, int channels, int64_t frames, double frequency,
                                      double amplitude)
{
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (int64_t frame = 0; frame < frames; ++frame) {
        float value = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * frame / sampleRate));
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(frame * channels + channel)] = value;
    }
    return samples;
}

// Writes interleaved float samples in a libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16 etc.).
inline bool writeAudioFile(const std::string& path, int format, int sampleRate, int channels,
                           const std::vector<float>& interleaved)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels));
    sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    sf_close(file);
    return written == frames;
}

inline bool writeSine(const std::string& path, int format, int sampleRate, int channels, int64_t frames,
                      double frequency = 440.0, double amplitude = 0.5)
{
    return writeAudioFile(path, format, sampleRate, channels,
                          sineSamples(sampleRate, channels, frames, frequency, amplitude));
}

inline bool canWriteFormat(int format, int sampleRate = 44100, int channels = 1)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    return sf_format_check(&info) != 0;
}

// Opens the shared OpenAL device as a loopback device for the scope (the device must be closed
// when the scope starts and is expected to be closed again when it ends).
class LoopbackScope {
public:
    explicit LoopbackScope(int sampleRate = 44100) : m_ok(host::OpenALDevice::useLoopback(sampleRate)) {}
    ~LoopbackScope() { host::OpenALDevice::useDefaultDevice(); }
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

// Mixes frames on the loopback device and returns them (interleaved stereo).
inline std::vector<float> renderFrames(int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    host::OpenALDevice::renderSamples(out.data(), frames);
    return out;
}

inline double rms(const std::vector<float>& samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Runs the main-thread tasks that are due now.
inline size_t drainMainThread()
{
    host::MainThreadQueue& queue = host::MainThreadQueue::shared();
    return queue.drain(queue.now());
}

// Polls condition until it holds or the wall-time limit passes, without running main-thread
// tasks (for tests that decide when those run). Returns whether it held.
inline bool waitForWithoutDraining(const std::function<bool()>& condition, double limitSeconds = 10.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (true) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Polls condition (draining the main-thread queue between polls) until it holds or the wall-time
// limit passes. Returns whether it held.
inline bool waitFor(const std::function<bool()>& condition, double limitSeconds = 10.0)
{
    return waitForWithoutDraining(
        [&] {
            drainMainThread();
            return condition();
        },
        limitSeconds);
}

} // namespace testsupport
