// DEMO, TO BE REPLACED (see DemoSound.h).
#include "examples/DemoSound.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"
#include "host/system/Log.h"

namespace examples {
namespace {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Both paths are empty until startDemoSound writes both files and are cleared again if either
// write fails; playDemoBlip plays only while the blip path is set.
std::string s_blipPath;
std::string s_tunePath;

// Least significant byte first: 0x1234 with bytes 2 appends 0x34, then 0x12.
void appendLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV file.
std::string waveFile(const std::vector<int16_t>& samples)
{
    // The header is 44 bytes: 100 samples give 200 data bytes, a RIFF size of 36 + 200 = 236, and
    // a file of 244 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    appendLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2); // PCM
    appendLittleEndian(out, 1, 2); // mono
    appendLittleEndian(out, kSampleRate, 4);
    appendLittleEndian(out, kSampleRate * 2, 4);
    appendLittleEndian(out, 2, 2);
    appendLittleEndian(out, 16, 2);
    out += "data";
    appendLittleEndian(out, dataBytes, 4);
    for (int16_t sample : samples)
        appendLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return out;
}

// Adds a note with a soft attack and an exponential decay.
void addNote(std::vector<int16_t>& samples, double startSeconds, double seconds, double frequency, double volume)
{
    // Positions truncate: a note at 0.05 s starts at sample 1102 (from 1102.5), and one of 0.12 s
    // lasts 2646 samples; the buffer grows to fit, and notes add onto what is already there.
    const size_t first = static_cast<size_t>(startSeconds * kSampleRate);
    const size_t count = static_cast<size_t>(seconds * kSampleRate);
    if (samples.size() < first + count)
        samples.resize(first + count, 0);
    for (size_t i = 0; i < count; i++) {
        double t = static_cast<double>(i) / kSampleRate;
        // The attack ramps up over the first 10 ms, and the decay falls to e^-4 (about 0.018) by
        // the note's end; the sum is clamped to 32767 either way, so overlapping notes saturate
        // instead of wrapping.
        double envelope = std::min(1.0, t / 0.01) * std::exp(-4.0 * t / seconds);
        double value = samples[first + i] + volume * 32767.0 * envelope * std::sin(2.0 * kPi * frequency * t);
        samples[first + i] = static_cast<int16_t>(std::max(-32767.0, std::min(32767.0, value)));
    }
}

std::string blipFile()
{
    // The second note starts inside the first, so the blip lasts 1102 + 2646 = 3748 samples.
    std::vector<int16_t> samples;
    addNote(samples, 0.0, 0.12, 880.0, 0.5);
    addNote(samples, 0.05, 0.12, 1320.0, 0.3);
    return waveFile(samples);
}

// Four bars of a slow arpeggio (A minor, F, C, G) that loops cleanly.
std::string tuneFile()
{
    const double chords[4][3] = {
        {220.00, 261.63, 329.63}, {174.61, 220.00, 261.63}, {261.63, 329.63, 392.00}, {196.00, 246.94, 293.66}};
    const double step = 0.25;
    std::vector<int16_t> samples(static_cast<size_t>(16 * step * kSampleRate), 0);
    for (int bar = 0; bar < 4; bar++) {
        for (int beat = 0; beat < 4; beat++) {
            // Beats 0 to 2 play the chord's three notes, and beat 3 repeats its first an octave
            // up: bar 0 plays 220, 261.63, 329.63, then 440 Hz.
            double frequency = chords[bar][beat % 3] * (beat == 3 ? 2.0 : 1.0);
            // Each note lasts 0.5 s, two beats, so it overlaps the next one, and the last notes
            // run past the four seconds.
            addNote(samples, (bar * 4 + beat) * step, 0.5, frequency, 0.18);
        }
    }
    // Cut back to 16 beats of 0.25 s, 88200 samples, dropping the tail the last notes added.
    samples.resize(static_cast<size_t>(16 * step * kSampleRate));
    return waveFile(samples);
}

} // namespace

bool startDemoSound()
{
    std::string folder = host::cachesFolder();
    if (folder.empty() || !host::createFolders(folder)) {
        host::platformLog("demo: no cache folder for the demo sounds; playing silently");
        return false;
    }
    if (folder.back() != '/')
        folder.push_back('/');
    s_blipPath = folder + "demo-blip.wav";
    s_tunePath = folder + "demo-tune.wav";
    // After a failed write neither path stays set, so no blip is attempted later.
    if (!host::writeFileAtomically(s_blipPath, blipFile()) || !host::writeFileAtomically(s_tunePath, tuneFile())) {
        host::platformLog("demo: could not write the demo sounds to %s", folder.c_str());
        s_blipPath.clear();
        s_tunePath.clear();
        return false;
    }
    // Without a music engine the tune is skipped, yet the start still returns true.
    if (ge::MusicFacade* music = ge::MusicFacade::sharedEngine()) {
        music->setBackgroundMusicVolume(0.6f);
        music->playBackgroundMusic(s_tunePath, true);
    }
    return true;
}

void playDemoBlip()
{
    if (!s_blipPath.empty())
        ge::experimental::AudioEngine::play2d(s_blipPath, false, 0.8f);
}

void pauseDemoSound()
{
    // Both engines are paused, so going to the background stops the tune and any blip.
    if (ge::MusicFacade* music = ge::MusicFacade::sharedEngine())
        music->pauseBackgroundMusic();
    ge::experimental::AudioEngine::pauseAll();
}

void resumeDemoSound()
{
    if (ge::MusicFacade* music = ge::MusicFacade::sharedEngine())
        music->resumeBackgroundMusic();
    ge::experimental::AudioEngine::resumeAll();
}

void endDemoSound()
{
    ge::experimental::AudioEngine::end();
    ge::MusicFacade::end();
}

} // namespace examples
