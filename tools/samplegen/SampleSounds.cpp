/*
 * Builds each music piece and sound effect from tones handed to the synth in Synth.h. Effects list
 * timed hits, render each tone at 44100 Hz and mix them into a mono clip of a set length. The two
 * loops render one steady tone, then shape and filter it so its end meets its start. The songs
 * fill a Song with note strings, voices and drum patterns and pass it to renderSong. The helpers
 * in the anonymous namespace only fill in fields, so each public function is a self-contained
 * recipe.
 */
#include "tools/samplegen/SampleSounds.h"

#include <cmath>
#include <vector>

namespace samplegen::sounds {

namespace {

// Sample rate for every clip here; renderTone, Mixer and the filter coefficient in loop all take
// it, so changing it changes all of them together.
constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// Fills only the fields the effects vary and leaves the rest of Tone at its defaults, which is why
// noise tones set lowpass and seed afterwards; volume defaults to 0.6.
Tone tone(Wave wave, double from, double to, double held, Envelope envelope, float volume = 0.6f)
{
    Tone t;
    t.wave = wave;
    t.frequency = from;
    t.frequencyEnd = to;
    t.duration = held;
    t.envelope = envelope;
    t.volume = volume;
    return t;
}

// Fixes the first and third fields at 0.003 and 0.0 so callers give only decay and release; held
// below fixes every field but release, with 0.8 in the third.
Envelope pluck(double decay, double release = 0.05)
{
    return Envelope{0.003, decay, 0.0, release};
}

Envelope held(double release)
{
    return Envelope{0.004, 0.03, 0.8, release};
}

// One layer of an effect: a tone and its start time, in seconds from the start of the clip.
struct Hit {
    double at;
    Tone tone;
};

// Renders each hit on its own and places it at its own offset into a mono clip. The length comes
// from each caller and must cover the last hit plus its tail: coin's second note starts at 0.06 s
// inside a 0.35 s clip. finish gets 0.8 here and 0.6 in loop.
AudioClip effect(double seconds, const std::vector<Hit>& hits)
{
    Mixer mixer(kRate, 1, seconds);
    for (const Hit& hit : hits)
        mixer.add(hit.at, renderTone(hit.tone, kRate));
    return mixer.finish(0.8f);
}

// A seamless loop of a tone whose partials all complete whole cycles in the clip.
AudioClip loop(double seconds, double base, double wobble, Wave wave, double lowpass)
{
    // The duration is the whole clip, so the tone spans it end to end; the wobble below then
    // multiplies it by a factor between 0.5 and 1.0.
    Tone t = tone(wave, base, 0, seconds, Envelope{0, 0, 1, 0}, 0.5f);
    std::vector<float> samples = renderTone(t, kRate);
    // Pins the length to exactly seconds*kRate samples, whatever renderTone returned (22050 for
    // sawLoop's 0.5 s). The whole-cycle counts in the callers rely on this length.
    samples.resize(size_t(seconds * kRate));
    // At i = 0 the factor is 0.75, and because the wobble completes whole cycles in the clip it is
    // back at 0.75 where the loop restarts.
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] *= float(0.75 + 0.25 * std::sin(kTwoPi * wobble * double(i) / kRate));
    // The low-pass settles within the first cycles; filtering the clip twice over and keeping the
    // second pass leaves no step where the loop starts again.
    std::vector<float> twice(samples);
    // The second copy is filtered starting from the state the first copy left at its end, which is
    // the same state the clip is in when playback wraps around.
    twice.insert(twice.end(), samples.begin(), samples.end());
    // One-pole smoothing coefficient from the cutoff. For sawLoop's 2200 Hz, a = 1 −
    // exp(−2π·2200/44100) ≈ 1 − 0.731 ≈ 0.27, so each output moves about a quarter of the way
    // toward its input. A higher cutoff gives a larger a and less smoothing.
    double a = 1.0 - std::exp(-kTwoPi * lowpass / kRate);
    double y = 0;
    for (float& s : twice) {
        y += a * (s - y);
        s = float(y);
    }
    Mixer mixer(kRate, 1, seconds);
    // Keeps only the second pass: starting at samples.size() skips the first copy and leaves
    // exactly seconds*kRate samples.
    mixer.add(0, std::vector<float>(twice.begin() + long(samples.size()), twice.end()));
    return mixer.finish(0.6f);
}

// Every song voice shares a vibrato rate of 5.5 and varies only its depth; vibrato and lowpass
// default to 0 and the menu bass, run bass and victory chords set a lowpass.
Tone voice(Wave wave, Envelope envelope, float volume, double vibrato = 0, double lowpass = 0)
{
    Tone t = tone(wave, 440, 0, 0.1, envelope, volume);
    t.vibratoRate = 5.5;
    t.vibratoDepth = vibrato;
    t.lowpass = lowpass;
    return t;
}

} // namespace

AudioClip menuTheme()
{
    // 96 beats a minute, eight bars of four: twenty seconds. C, Am, F, G.
    Song song;
    song.beatsPerMinute = 96;
    song.beats = 32;
    song.lines.push_back({"C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:4 G3+B3+D4:4 C4+E4+G4:4 A3+C4+E4:4 F3+A3+C4:2 G3+B3+D4:2 "
                          "C4+E4+G4:4",
                          voice(Wave::triangle, Envelope{0.12, 0.3, 0.6, 0.4}, 0.16f), 1.0f, -0.2f, 0.95});
    song.lines.push_back({"C2 C3 G2 C3 A1 A2 E2 A2 F1 F2 C2 F2 G1 G2 D2 G2 C2 C3 G2 C3 A1 A2 E2 A2 F1 F2 G1 G2 C2 G2 C3:2",
                          voice(Wave::triangle, pluck(0.35, 0.08), 0.5f, 0, 900), 1.0f, 0.0f, 0.85});
    song.lines.push_back({"E5 G5 C6 B5:0.5 A5:0.5 A5:1.5 E5:0.5 C5:2 F5 A5 C6 A5 G5:2 r D5 E5 G5 C6 D6:0.5 E6:0.5 "
                          "C6:1.5 B5:0.5 A5:2 A5 F5 G5 B5 C6:3 r",
                          voice(Wave::pulse, Envelope{0.01, 0.15, 0.55, 0.12}, 0.24f, 0.15), 1.0f, 0.2f, 0.88});
    song.lines.push_back({"r:0.5 G6:0.25 r:3.25 r:4 r:0.5 A6:0.25 r:3.25 r:4 r:0.5 G6:0.25 r:3.25 r:4 r:4 r:2.5 C7:0.25 r:1.25",
                          voice(Wave::sine, pluck(0.4, 0.2), 0.18f), 1.0f, 0.5f, 0.9});
    song.drums.push_back({"k.h.s.h.k.hhs.h.", 2, 0.55f});
    song.echoLevel = 0.22f;
    return renderSong(song);
}

AudioClip runTheme()
{
    // 120 beats a minute, ten bars of four: twenty seconds. Am, F, C, G.
    Song song;
    song.beatsPerMinute = 120;
    song.beats = 40;
    const char* bass =
        "A1:0.5 A2:0.5 A1:0.5 A2:0.5 A1:0.5 A2:0.5 G1:0.5 G2:0.5 "
        "F1:0.5 F2:0.5 F1:0.5 F2:0.5 F1:0.5 F2:0.5 E1:0.5 E2:0.5 "
        "C2:0.5 C3:0.5 C2:0.5 C3:0.5 C2:0.5 C3:0.5 B1:0.5 B2:0.5 "
        "G1:0.5 G2:0.5 G1:0.5 G2:0.5 G1:0.5 G2:0.5 G1:0.5 B1:0.5 ";
    // Each pattern is 32 notes of 0.5, sixteen beats. Two copies plus the 16-note tail give 40
    // beats, the value of song.beats; the arpeggio below is built the same way.
    std::string bassLine = std::string(bass) + bass +
                           "F1:0.5 F2:0.5 F1:0.5 F2:0.5 F1:0.5 F2:0.5 F1:0.5 F2:0.5 "
                           "G1:0.5 G2:0.5 G1:0.5 G2:0.5 G1:0.5 G2:0.5 E2:0.5 G2:0.5";
    song.lines.push_back({bassLine, voice(Wave::saw, pluck(0.18, 0.04), 0.42f, 0, 700), 1.0f, 0.0f, 0.8});
    const char* arpeggio =
        "A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 "
        "F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 "
        "C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5:0.5 E5:0.5 G5:0.5 E5:0.5 "
        "G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5 ";
    std::string arpeggioLine = std::string(arpeggio) + arpeggio +
                               "F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 "
                               "G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5";
    song.lines.push_back({arpeggioLine, voice(Wave::pulse, pluck(0.12, 0.05), 0.13f), 1.0f, -0.35f, 0.7});
    song.lines.push_back({"r:4 r:4 "
                          "E5 G5 C6 G5 D6:1.5 B5:0.5 G5:2 E5 A5 B5 C6 C6:1.5 A5:0.5 F5:2 "
                          "E5 G5 C6 E6 D6:2 B5:2 A5 C6 F6 E6 D6 B5 G5 B5",
                          voice(Wave::square, Envelope{0.01, 0.12, 0.6, 0.1}, 0.2f, 0.2), 1.0f, 0.25f, 0.9});
    song.drums.push_back({"k.h.s.h.k.khs.hh", 2, 0.7f});
    song.drums.push_back({"....h.......h...", 4, 0.5f});
    song.echoLevel = 0.12f;
    song.echoBeats = 0.5;
    return renderSong(song);
}

AudioClip victoryTheme()
{
    // 120 beats a minute, ten bars: a bright fanfare, then its answer. C, F, G, C.
    Song song;
    song.beatsPerMinute = 120;
    song.beats = 40;
    song.lines.push_back({"C4+E4+G4:4 F4+A4+C5:4 G4+B4+D5:4 C4+E4+G4:4 F4+A4+C5:2 G4+B4+D5:2 "
                          "A3+C4+E4:4 F4+A4+C5:4 G4+B4+D5:4 C4+E4+G4:2 G4+B4+D5:2 C4+E4+G4:4",
                          voice(Wave::saw, Envelope{0.05, 0.3, 0.5, 0.3}, 0.1f, 0, 1800), 1.0f, -0.2f, 0.95});
    song.lines.push_back({"C2 G2 C3 G2 F2 C3 F3 C3 G2 D3 G3 D3 C2 G2 C3 G2 F2 C3 G2 D3 "
                          "A1 E2 A2 E2 F2 C3 F3 C3 G2 D3 G3 D3 C2 G2 G2 D3 C2 G2 C3:2",
                          voice(Wave::triangle, pluck(0.3, 0.06), 0.5f), 1.0f, 0.0f, 0.85});
    song.lines.push_back({"G5:0.5 G5:0.5 G5:0.5 C6:2.5 A5:0.5 A5:0.5 A5:0.5 F6:2.5 D6:0.5 E6:0.5 F6:0.5 G6:2.5 "
                          "E6 C6 G5 C6 A5 C6 B5 D6 "
                          "C6:1.5 B5:0.5 A5:2 C6:1.5 D6:0.5 F6:2 G6 F6 E6 D6 E6 D6 C6 B5 C6:3 r",
                          voice(Wave::square, Envelope{0.01, 0.1, 0.65, 0.1}, 0.22f, 0.18), 1.0f, 0.2f, 0.9});
    song.drums.push_back({"x.h.s.hhx.hks.ho", 2, 0.7f});
    return renderSong(song);
}

AudioClip gameOverJingle()
{
    Song song;
    song.beatsPerMinute = 100;
    song.beats = 5;
    // Plays once. Every line adds up to the five beats set above: the bass is 2 + 1 + 2, the
    // melody 4 × 0.5 + 1 + 2.
    song.loops = false;
    song.lines.push_back({"G5:0.5 E5:0.5 C5:0.5 D5:0.5 B4:1 C5:2", voice(Wave::square, held(0.15), 0.25f, 0.2), 1.0f,
                          0.1f, 0.85});
    song.lines.push_back({"C4+E4+G4:2 G3+B3+D4:1 C4+E4+G4:2", voice(Wave::triangle, held(0.5), 0.14f), 1.0f, -0.1f, 0.95});
    song.lines.push_back({"C2:2 G1:1 C2:2", voice(Wave::triangle, held(0.4), 0.4f), 1.0f, 0.0f, 0.9});
    song.echoLevel = 0.15f;
    return renderSong(song);
}

AudioClip jump()
{
    // A single square tone gliding from 280 to 760 Hz over 0.12 s; the 0.3 s clip leaves room for
    // its tail.
    return effect(0.3, {{0, tone(Wave::square, 280, 760, 0.12, pluck(0.16, 0.08), 0.5f)}});
}

AudioClip land()
{
    Tone thump = tone(Wave::sine, 150, 55, 0.08, pluck(0.12, 0.05), 0.9f);
    // A noise layer darkened by the 1200 Hz low-pass; it starts at 0 with the thump, so the two
    // sound as one landing.
    Tone dust = tone(Wave::noise, 1, 0, 0.05, pluck(0.06, 0.04), 0.3f);
    dust.lowpass = 1200;
    return effect(0.22, {{0, thump}, {0, dust}});
}

AudioClip shoot()
{
    Tone zap = tone(Wave::square, 1400, 260, 0.1, pluck(0.12, 0.04), 0.45f);
    Tone hiss = tone(Wave::noise, 1, 0, 0.04, pluck(0.05, 0.03), 0.25f);
    hiss.seed = 3;
    return effect(0.2, {{0, zap}, {0, hiss}});
}

AudioClip coin()
{
    // Two square notes, 988 and then 1319 Hz; the second starts at 0.06 s, just after the first's
    // 0.05 s hold.
    return effect(0.35, {{0, tone(Wave::square, 988, 0, 0.05, held(0.02), 0.35f)},
                         {0.06, tone(Wave::square, 1319, 0, 0.12, pluck(0.2, 0.08), 0.35f)}});
}

AudioClip gem()
{
    std::vector<Hit> hits;
    const double notes[] = {1047, 1319, 1568, 2093};
    // The four sine notes start at 0, 0.05, 0.10 and 0.15 s, and the triangle overtone follows at
    // 0.2 s.
    for (int i = 0; i < 4; i++)
        hits.push_back({0.05 * i, tone(Wave::sine, notes[i], 0, 0.05, pluck(0.3, 0.15), 0.4f)});
    hits.push_back({0.2, tone(Wave::triangle, 2637, 0, 0.1, pluck(0.25, 0.1), 0.25f)});
    return effect(0.6, hits);
}

AudioClip powerUp()
{
    std::vector<Hit> hits;
    const double notes[] = {523, 659, 784, 1047, 1319};
    for (int i = 0; i < 5; i++)
        hits.push_back({0.07 * i, tone(Wave::square, notes[i], notes[i] * 1.02, 0.07, held(0.05), 0.3f)});
    hits.push_back({0.35, tone(Wave::triangle, 1047, 1568, 0.2, pluck(0.3, 0.1), 0.35f)});
    return effect(0.75, hits);
}

AudioClip powerDown()
{
    std::vector<Hit> hits;
    const double notes[] = {1047, 784, 659, 523};
    for (int i = 0; i < 4; i++)
        hits.push_back({0.08 * i, tone(Wave::square, notes[i], notes[i] * 0.97, 0.07, held(0.05), 0.28f)});
    return effect(0.5, hits);
}

AudioClip squish()
{
    Tone splat = tone(Wave::noise, 1, 0, 0.08, pluck(0.15, 0.06), 0.6f);
    splat.lowpass = 900;
    splat.seed = 19;
    return effect(0.35, {{0, splat}, {0, tone(Wave::square, 420, 90, 0.18, pluck(0.22, 0.05), 0.35f)}});
}

AudioClip alert()
{
    return effect(0.3, {{0, tone(Wave::triangle, 600, 1200, 0.08, held(0.03), 0.45f)},
                        {0.11, tone(Wave::triangle, 800, 1500, 0.08, pluck(0.12, 0.05), 0.45f)}});
}

AudioClip defeat()
{
    std::vector<Hit> hits;
    const double notes[] = {659, 622, 587, 440};
    for (int i = 0; i < 4; i++) {
        // Only the last note (i == 3) differs: it starts at 0.42 s, glides from 440 down to 308 Hz
        // over 0.3 s with vibrato depth 0.6, and ends at 0.72 s, inside the 0.85 s clip. The
        // earlier notes drop just 2% and use depth 0.2.
        Tone t = tone(Wave::square, notes[i], notes[i] * (i == 3 ? 0.7 : 0.98), i == 3 ? 0.3 : 0.12, held(0.06), 0.32f);
        t.vibratoRate = 9;
        t.vibratoDepth = i == 3 ? 0.6 : 0.2;
        hits.push_back({0.14 * i, t});
    }
    return effect(0.85, hits);
}

AudioClip sawLoop()
{
    // 0.5 s: 110 Hz makes 55 whole cycles and the 8 Hz wobble four.
    return loop(0.5, 110, 8, Wave::saw, 2200);
}

AudioClip buzzLoop()
{
    // 0.4 s: 220 Hz makes 88 cycles and the 10 Hz flutter four.
    return loop(0.4, 220, 10, Wave::saw, 1400);
}

AudioClip unlock()
{
    std::vector<Hit> hits;
    const double notes[] = {784, 1047, 1319, 1568};
    for (int i = 0; i < 4; i++) {
        hits.push_back({0.06 * i, tone(Wave::sine, notes[i], 0, 0.05, pluck(0.45, 0.15), 0.35f)});
        // Each note is paired with a quieter sine at 2.76 times its frequency (784 gives about
        // 2164 Hz), starting at the same moment.
        hits.push_back({0.06 * i, tone(Wave::sine, notes[i] * 2.76, 0, 0.02, pluck(0.2, 0.1), 0.08f)});
    }
    return effect(0.8, hits);
}

AudioClip denied()
{
    return effect(0.4, {{0, tone(Wave::square, 190, 180, 0.1, held(0.03), 0.4f)},
                        {0.14, tone(Wave::square, 150, 140, 0.16, held(0.05), 0.4f)}});
}

AudioClip cashRegister()
{
    Tone clank = tone(Wave::noise, 1, 0, 0.03, pluck(0.06, 0.03), 0.4f);
    clank.seed = 29;
    clank.lowpass = 5000;
    return effect(0.7, {{0, clank},
                        {0.05, tone(Wave::sine, 1568, 0, 0.05, pluck(0.5, 0.2), 0.4f)},
                        {0.05, tone(Wave::sine, 2349, 0, 0.05, pluck(0.45, 0.2), 0.3f)},
                        {0.05, tone(Wave::sine, 3136, 0, 0.05, pluck(0.35, 0.15), 0.15f)}});
}

AudioClip explosion()
{
    Tone boom = tone(Wave::noise, 1, 0, 0.25, Envelope{0.002, 0.5, 0.0, 0.2}, 0.9f);
    boom.lowpass = 600;
    boom.seed = 41;
    Tone crack = tone(Wave::noise, 1, 0, 0.04, pluck(0.08, 0.04), 0.5f);
    // Both layers are noise but get different seeds, 41 and 43, so the boom and the crack are not
    // drawn from the same sequence.
    crack.seed = 43;
    return effect(0.85, {{0, boom}, {0, crack}, {0, tone(Wave::sine, 90, 35, 0.3, pluck(0.5, 0.1), 0.7f)}});
}

AudioClip bell()
{
    std::vector<Hit> hits;
    for (int i = 0; i < 2; i++) {
        // Two strikes 0.16 s apart, each with partials at 2.4 and 3.9 times its frequency, each
        // quieter than the last (880 gives 2112 and 3432 Hz).
        double at = 0.16 * i;
        double f = i == 0 ? 880 : 1175;
        hits.push_back({at, tone(Wave::sine, f, 0, 0.02, pluck(0.5, 0.2), 0.4f)});
        hits.push_back({at, tone(Wave::sine, f * 2.4, 0, 0.02, pluck(0.25, 0.1), 0.12f)});
        hits.push_back({at, tone(Wave::sine, f * 3.9, 0, 0.02, pluck(0.12, 0.06), 0.06f)});
    }
    return effect(0.8, hits);
}

AudioClip fanfare()
{
    std::vector<Hit> hits;
    const double notes[] = {523, 659, 784};
    for (int i = 0; i < 3; i++)
        hits.push_back({0.1 * i, tone(Wave::square, notes[i], 0, 0.07, held(0.04), 0.28f)});
    // The closing note starts at 0.3 s, after the third note starts at 0.2 s: a square at 1047
    // over a quieter saw at 523, about half its frequency.
    hits.push_back({0.3, tone(Wave::square, 1047, 0, 0.35, held(0.12), 0.3f)});
    hits.push_back({0.3, tone(Wave::saw, 523, 0, 0.35, held(0.12), 0.12f)});
    return effect(0.85, hits);
}

AudioClip whoosh()
{
    Tone air = tone(Wave::noise, 1, 0, 0.3, Envelope{0.12, 0.1, 0.6, 0.15}, 0.7f);
    air.lowpass = 2500;
    air.seed = 53;
    // A filtered noise swell and a sine gliding from 300 to 1200 Hz, both lasting 0.3 s from the
    // start.
    return effect(0.55, {{0, air}, {0, tone(Wave::sine, 300, 1200, 0.3, held(0.1), 0.2f)}});
}

} // namespace samplegen::sounds
