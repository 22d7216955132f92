#pragma once
// A tiny synthesiser for the sample game's sounds: oscillators with envelopes, pitch slides and
// vibrato, drums, a mixer, and a sequencer that plays note lists in time with a tempo; clips are
// written as MP3 through libsndfile. Noise comes from a seeded generator, so every clip is the
// same on every run.
#include <cstdint>
#include <string>
#include <vector>

namespace samplegen {

struct AudioClip {
    int sampleRate = 44100;
    int channels = 1;
    // Interleaved samples, -1 to 1.
    std::vector<float> samples;

    double seconds() const { return channels ? double(samples.size()) / channels / sampleRate : 0; }
};

enum class Wave { sine, square, pulse, saw, triangle, noise };

struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
};

struct Tone {
    Wave wave = Wave::square;
    double frequency = 440;
    // Frequency reached at the end of the tone (a slide); 0 keeps the frequency.
    double frequencyEnd = 0;
    // Held time before the release.
    double duration = 0.1;
    Envelope envelope;
    float volume = 0.5f;
    double vibratoRate = 0;
    double vibratoDepth = 0; // semitones
    // One-pole low-pass cut-off in Hz (0: none).
    double lowpass = 0;
    // Noise seed (noise waves only).
    uint32_t seed = 1;
};

// Mono samples of one tone (duration + release long).
std::vector<float> renderTone(const Tone& tone, int sampleRate);

// Drum voices, mono.
std::vector<float> kick(int sampleRate, float volume = 0.9f);
std::vector<float> snare(int sampleRate, float volume = 0.5f, uint32_t seed = 7);
std::vector<float> hat(int sampleRate, bool open, float volume = 0.25f, uint32_t seed = 11);

// Frequency of a note name such as "C4", "F#5", "Bb3" (A4 = 440 Hz); 0 for "r" (a rest) or a
// name that is not a note.
double noteFrequency(const std::string& name);

class Mixer {
public:
    Mixer(int sampleRate, int channels, double seconds);

    int sampleRate() const { return m_rate; }
    // Adds mono samples at a time in seconds with a gain and a pan (-1 left .. 1 right); samples
    // past the end wrap to the start when `wrap` is set (a seamless loop), else are dropped.
    void add(double at, const std::vector<float>& mono, float gain = 1.0f, float pan = 0.0f, bool wrap = false);
    // A feedback echo over what was mixed so far.
    void echo(double delaySeconds, float feedback, float mixLevel);
    // The clip, scaled so that its peak is `peak`, softly limited.
    AudioClip finish(float peak = 0.89f) const;

private:
    int m_rate;
    int m_channels;
    std::vector<float> m_samples;
};

// One melodic line in a simple text form: notes separated by blanks, each "NAME" or "NAME:BEATS"
// (beats default 1; "r" is a rest), e.g. "E5:0.5 G5:0.5 C6:2 r:1".
struct Line {
    std::string notes;
    Tone voice;       // frequency and duration are taken from each note
    float gain = 1.0f;
    float pan = 0.0f;
    // The fraction of a note's length that it is held (the rest is silence or release).
    double legato = 0.9;
};

// A drum pattern: one character per step ('k' kick, 's' snare, 'h' closed hat, 'o' open hat,
// 'x' kick and hat, '.' nothing), stepsPerBeat steps to a beat, repeated for the whole piece.
struct DrumPattern {
    std::string steps;
    int stepsPerBeat = 2;
    float gain = 1.0f;
};

struct Song {
    double beatsPerMinute = 120;
    double beats = 32;
    int channels = 2;
    std::vector<Line> lines;
    std::vector<DrumPattern> drums;
    double echoBeats = 0.75;
    float echoFeedback = 0.25f;
    float echoLevel = 0.18f;
    // Notes that ring past the end are folded back to the start, so that the piece loops.
    bool loops = true;
};

AudioClip renderSong(const Song& song, int sampleRate = 44100);

// Writes the clip as MPEG layer III; false with error set when libsndfile cannot.
bool writeMp3(const std::string& path, const AudioClip& clip, std::string& error);

} // namespace samplegen
