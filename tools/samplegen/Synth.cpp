/*
 * Renders the sample game's sounds as float samples and writes them out as MP3. Tones come from
 * oscillators shaped by an envelope and an optional low-pass, and drum voices from decaying sines
 * and filtered noise. A Mixer sums mono voices into one interleaved buffer with gain, pan and
 * optional wrap-around, then applies echo and peak scaling. renderSong parses each Line's note
 * text and each DrumPattern's steps into timed Mixer::add calls, then calls echo and finish in
 * that order, and writeMp3 hands the resulting clip to libsndfile.
 */
#include "tools/samplegen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <sndfile.h>

namespace samplegen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// xorshift32: a small, seeded noise source.
struct Noise {
    uint32_t state;
    // A zero seed becomes 1 because xorshift maps a zero state to zero forever.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing the 32-bit state by 2^31 gives 0 to under 2, so the result lies in [-1, 1).
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// Band-limited step correction at a discontinuity (polyBLEP).
double blep(double t, double dt)
{
    // t is the phase in cycles and dt the phase step per sample; only the sample just after (t <
    // dt) or just before (t > 1 - dt) a jump gets a correction, which smooths the step and cuts
    // aliasing.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// ADSR level at time t for a note held for `held` seconds. A zero attack or decay jumps straight
// to the next stage. After release, the level reached at `held` falls along (1 - r)^2 and is 0
// once r reaches 1.
double envelopeAt(const Envelope& e, double t, double held)
{
    auto sustained = [&](double x) {
        if (x < e.attack)
            return e.attack > 0 ? x / e.attack : 1.0;
        x -= e.attack;
        if (x < e.decay)
            return 1.0 - (1.0 - e.sustain) * (e.decay > 0 ? x / e.decay : 1.0);
        return e.sustain;
    };
    if (t < held)
        return sustained(t);
    if (e.release <= 0)
        return 0.0;
    double level = sustained(held);
    double r = (t - held) / e.release;
    return r >= 1 ? 0.0 : level * (1.0 - r) * (1.0 - r);
}

void lowpassInPlace(std::vector<float>& samples, double cutoff, int rate)
{
    // One-pole smoothing coefficient; e.g. a 1200 Hz cut-off at 44100 Hz gives a ≈ 1 - e^-0.171 ≈
    // 0.157.
    double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
    double y = 0;
    for (float& s : samples) {
        y += a * (s - y);
        s = float(y);
    }
}

void highpassInPlace(std::vector<float>& samples, double cutoff, int rate)
{
    double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
    double y = 0;
    for (float& s : samples) {
        y += a * (s - y);
        // Keeps what the low-pass removed: the input minus its smoothed copy.
        s = float(s - y);
    }
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    // Empty parts are dropped, so repeated separators such as double blanks are ignored.
    while (std::getline(stream, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

} // namespace

std::vector<float> renderTone(const Tone& tone, int rate)
{
    // The buffer covers the held time plus the release, e.g. (0.1 + 0.05) s at 44100 Hz gives 6615
    // + 1 = 6616 samples.
    size_t count = size_t((tone.duration + tone.envelope.release) * rate) + 1;
    std::vector<float> out(count);
    Noise noise(tone.seed);
    double phase = 0;
    double end = tone.frequencyEnd > 0 ? tone.frequencyEnd : tone.frequency;
    for (size_t i = 0; i < count; i++) {
        double t = double(i) / rate;
        double progress = tone.duration > 0 ? std::min(t / tone.duration, 1.0) : 1.0;
        // The slide is exponential in pitch: halfway from 440 to 880 Hz the frequency is 440·√2 ≈
        // 622 Hz.
        double f = tone.frequency * std::pow(end / tone.frequency, progress);
        if (tone.vibratoDepth > 0)
            f *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t));
        double dt = f / rate;
        double v = 0;
        switch (tone.wave) {
        case Wave::sine:
            v = std::sin(kTwoPi * phase);
            break;
        case Wave::square:
        case Wave::pulse: {
            double width = tone.wave == Wave::square ? 0.5 : 0.25;
            v = phase < width ? 1.0 : -1.0;
            v += blep(phase, dt);
            // The falling edge sits at phase `width`, so the second correction is taken at the
            // phase shifted by 1 - width.
            v -= blep(std::fmod(phase + 1.0 - width, 1.0), dt);
            v *= 0.7;
            break;
        }
        case Wave::saw:
            v = (2.0 * phase - 1.0 - blep(phase, dt)) * 0.6;
            break;
        case Wave::triangle:
            v = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case Wave::noise:
            v = noise.next();
            break;
        }
        phase += dt;
        // Keeps phase in [0, 1) while the frequency changes from sample to sample, so the waveform
        // stays continuous.
        phase -= std::floor(phase);
        out[i] = float(v * envelopeAt(tone.envelope, t, tone.duration) * tone.volume);
    }
    if (tone.lowpass > 0)
        lowpassInPlace(out, tone.lowpass, rate);
    return out;
}

std::vector<float> kick(int rate, float volume)
{
    size_t count = size_t(0.32 * rate);
    std::vector<float> out(count);
    double phase = 0;
    for (size_t i = 0; i < count; i++) {
        double t = double(i) / rate;
        // The pitch sweeps from 160 Hz down toward 40 Hz; accumulating phase instead of using
        // sin(f·t) keeps the sweep free of jumps.
        double f = 40.0 + 120.0 * std::exp(-t * 28.0);
        phase += f / rate;
        double body = std::sin(kTwoPi * phase) * std::exp(-t * 9.0);
        double click = std::exp(-t * 400.0) * 0.5;
        out[i] = float((body + click) * volume);
    }
    return out;
}

std::vector<float> snare(int rate, float volume, uint32_t seed)
{
    size_t count = size_t(0.22 * rate);
    std::vector<float> noise(count);
    Noise source(seed);
    for (float& s : noise)
        s = source.next();
    // A 1200 Hz high-pass leaves the bright part of the noise, and a 185 Hz sine decaying faster
    // than it supplies the body.
    highpassInPlace(noise, 1200, rate);
    std::vector<float> out(count);
    double phase = 0;
    for (size_t i = 0; i < count; i++) {
        double t = double(i) / rate;
        phase += 185.0 / rate;
        double tone = std::sin(kTwoPi * phase) * std::exp(-t * 30.0) * 0.6;
        out[i] = float((noise[i] * std::exp(-t * 18.0) + tone) * volume);
    }
    return out;
}

std::vector<float> hat(int rate, bool open, float volume, uint32_t seed)
{
    size_t count = size_t((open ? 0.28 : 0.06) * rate);
    std::vector<float> out(count);
    Noise source(seed);
    for (float& s : out)
        s = source.next();
    // A second pass at the same cut-off makes the roll-off below 7 kHz steeper.
    highpassInPlace(out, 7000, rate);
    highpassInPlace(out, 7000, rate);
    double decay = open ? 12.0 : 70.0;
    for (size_t i = 0; i < count; i++)
        out[i] = float(out[i] * std::exp(-double(i) / rate * decay) * volume);
    return out;
}

double noteFrequency(const std::string& name)
{
    if (name.size() < 2)
        return 0;
    // Indexed by letter - 'A', so only upper-case A to G are accepted.
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    char letter = name[0];
    if (letter < 'A' || letter > 'G')
        return 0;
    int semitone = semitones[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        semitone++;
        at++;
    } else if (name[at] == 'b') {
        semitone--;
        at++;
    }
    if (at >= name.size())
        return 0;
    int octave = std::atoi(name.c_str() + at);
    // MIDI numbering puts A4 at 69: "A4" gives 5·12 + 9 = 69 → 440 Hz, "C4" gives 60 → about 261.6
    // Hz, and "Bb3" gives 4·12 + 10 = 58.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Mixer::Mixer(int sampleRate, int channels, double seconds)
    : m_rate(sampleRate), m_channels(channels), m_samples(size_t(seconds * sampleRate) * size_t(channels), 0.0f)
{
}

void Mixer::add(double at, const std::vector<float>& mono, float gain, float pan, bool wrap)
{
    size_t frames = m_samples.size() / size_t(m_channels);
    if (frames == 0)
        return;
    size_t start = size_t(std::llround(at * m_rate));
    // Equal-power pan: pan -1 gives angle 0, so left √2 and right 0; pan 0 gives π/4, so both are
    // 1; pan 1 gives left 0 and right √2.
    double angle = (double(pan) + 1.0) * kTwoPi / 8.0; // equal power
    float left = m_channels == 2 ? float(std::cos(angle) * std::sqrt(2.0)) : 1.0f;
    float right = m_channels == 2 ? float(std::sin(angle) * std::sqrt(2.0)) : 1.0f;
    for (size_t i = 0; i < mono.size(); i++) {
        size_t frame = start + i;
        if (frame >= frames) {
            if (!wrap)
                break;
            // Wrapping folds the tail onto the start, so a looping clip has no gap at its seam.
            frame %= frames;
        }
        float v = mono[i] * gain;
        if (m_channels == 2) {
            m_samples[frame * 2] += v * left;
            m_samples[frame * 2 + 1] += v * right;
        } else {
            m_samples[frame] += v;
        }
    }
}

void Mixer::echo(double delaySeconds, float feedback, float mixLevel)
{
    // The delay is counted in interleaved samples, so each channel echoes into itself.
    size_t delay = size_t(delaySeconds * m_rate) * size_t(m_channels);
    if (delay == 0 || delay >= m_samples.size())
        return;
    std::vector<float> wet(m_samples.size(), 0.0f);
    for (size_t i = delay; i < m_samples.size(); i++)
        wet[i] = m_samples[i - delay] + wet[i - delay] * feedback;
    for (size_t i = 0; i < m_samples.size(); i++)
        m_samples[i] += wet[i] * mixLevel;
}

AudioClip Mixer::finish(float peak) const
{
    AudioClip clip;
    clip.sampleRate = m_rate;
    clip.channels = m_channels;
    clip.samples = m_samples;
    float loudest = 0;
    for (float s : clip.samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent buffer is left at zero rather than divided by zero.
    if (loudest > 0) {
        float scale = peak / loudest;
        for (float& s : clip.samples)
            s *= scale;
    }
    return clip;
}

AudioClip renderSong(const Song& song, int rate)
{
    // Seconds per beat: 120 bpm gives 0.5 s, so the default 32 beats make a 16 s buffer.
    double beat = 60.0 / song.beatsPerMinute;
    Mixer mixer(rate, song.channels, song.beats * beat);
    for (const Line& line : song.lines) {
        double at = 0;
        for (const std::string& token : split(line.notes, ' ')) {
            size_t colon = token.find(':');
            // With no ':' the token lasts one beat and the whole token is the name; "C6:2" lasts
            // two beats.
            double beats = colon == std::string::npos ? 1.0 : std::atof(token.c_str() + colon + 1);
            std::string names = token.substr(0, colon);
            for (const std::string& name : split(names, '+')) {
                double frequency = noteFrequency(name);
                // Rests and unreadable names make no sound, but time still advances past them.
                if (frequency <= 0)
                    continue;
                Tone tone = line.voice;
                tone.frequency = frequency;
                // Only the legato fraction is held, e.g. 0.9 of a 0.5 s beat is 0.45 s, and the
                // release follows.
                tone.duration = beats * beat * line.legato;
                mixer.add(at, renderTone(tone, rate), line.gain, line.pan, song.loops);
            }
            at += beats * beat;
        }
    }
    // Each drum voice is rendered once and mixed at every step that uses it.
    std::vector<float> kickVoice = kick(rate);
    std::vector<float> snareVoice = snare(rate);
    std::vector<float> closedHat = hat(rate, false);
    std::vector<float> openHat = hat(rate, true);
    for (const DrumPattern& pattern : song.drums) {
        if (pattern.steps.empty())
            continue;
        double step = beat / pattern.stepsPerBeat;
        // With stepsPerBeat 2 and 32 beats this makes 64 steps of 0.25 s at 120 bpm, and the
        // pattern repeats through them.
        long steps = long(std::llround(song.beats * pattern.stepsPerBeat));
        for (long i = 0; i < steps; i++) {
            char c = pattern.steps[size_t(i) % pattern.steps.size()];
            double at = double(i) * step;
            if (c == 'k' || c == 'x')
                mixer.add(at, kickVoice, pattern.gain, 0, song.loops);
            if (c == 's')
                mixer.add(at, snareVoice, pattern.gain, 0.1f, song.loops);
            if (c == 'h' || c == 'x')
                mixer.add(at, closedHat, pattern.gain, -0.3f, song.loops);
            if (c == 'o')
                mixer.add(at, openHat, pattern.gain, -0.3f, song.loops);
        }
    }
    // The echo is applied after every note and drum has been mixed, and finish scales the result
    // last.
    if (song.echoLevel > 0)
        mixer.echo(song.echoBeats * beat, song.echoFeedback, song.echoLevel);
    return mixer.finish();
}

bool writeMp3(const std::string& path, const AudioClip& clip, std::string& error)
{
    SF_INFO info{};
    info.samplerate = clip.sampleRate;
    info.channels = clip.channels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // With a null handle, sf_strerror reports the error of the failed open.
        error = "cannot write " + path + " as MP3: " + sf_strerror(nullptr);
        return false;
    }
    int constant = SF_BITRATE_MODE_CONSTANT;
    sf_command(file, SFC_SET_BITRATE_MODE, &constant, sizeof constant);
    double level = 0.4; // 0 is the highest bit rate, 1 the lowest
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    sf_count_t frames = sf_count_t(clip.samples.size() / size_t(clip.channels));
    sf_count_t written = sf_writef_float(file, clip.samples.data(), frames);
    int closed = sf_close(file);
    // A short write and a failed close are both reported, since close is where remaining encoded
    // data is written out.
    if (written != frames || closed != 0) {
        error = "cannot write " + path + " as MP3";
        return false;
    }
    return true;
}

} // namespace samplegen
