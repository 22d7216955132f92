/*
 * Tests the reader that turns sound files into 16-bit samples: files in many libsndfile formats
 * are written into a temporary directory, opened with AudioFileReader from a path or from memory,
 * and their decoded samples, header facts and error codes are compared with what was written. A
 * reader is opened first, then readFrames fills interleaved int16 frames, seek moves the read
 * position and info() reports rate, channels, frame count and raw PCM layout. A failed open leaves
 * the reader closed with a nonzero lastError and a message. Lossless formats are checked sample by
 * sample, lossy ones by signal level.
 */
#include "host/audio/AudioFileReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include <sndfile.h>

#include "tests/support/AudioFixtures.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

using host::AudioFileReader;
using testsupport::TempDir;

// One format to round-trip: the extension used for file and test name, the libsndfile format
// flags, and whether samples must come back exactly.
struct FormatCase {
    const char* name;
    int format;
    bool lossless;
};

class AudioFileReaderFormats : public testing::TestWithParam<FormatCase> {};

// Every format the game's sounds may come in decodes to 16-bit samples close to what was written
// (exactly for the lossless ones, within the codec's error for the others).
TEST_P(AudioFileReaderFormats, DecodesToSixteenBit)
{
    const FormatCase& param = GetParam();
    // Writability is checked at the same rate and channel count the tone is written with below.
    QUORVEL_REQUIRE_MACHINE(testsupport::canWriteFormat(param.format, 44100, 2),
                            std::string("libsndfile writing ") + param.name);
    TempDir dir;
    const int rate = 44100;
    // Half a second: 22050 stereo frames, 44100 interleaved floats of amplitude 0.5.
    const int64_t frames = rate / 2;
    std::vector<float> written = testsupport::sineSamples(rate, 2, frames, 440.0, 0.5);
    std::string path = (dir.path() / (std::string("tone.") + param.name)).string();
    ASSERT_TRUE(testsupport::writeAudioFile(path, param.format, rate, 2, written));

    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.lastErrorText();
    EXPECT_EQ(reader.info().sampleRate, rate);
    EXPECT_EQ(reader.info().channels, 2);
    ASSERT_GT(reader.info().frames, 0);

    // The buffer is sized from the header's frame count, since a lossy file need not decode to
    // exactly the frames written.
    std::vector<int16_t> pcm(static_cast<size_t>(reader.info().frames) * 2);
    int64_t got = reader.readFrames(pcm.data(), reader.info().frames);
    // More than 90 % of the frames must come back, here more than 19845 of 22050.
    ASSERT_GT(got, frames * 9 / 10);

    if (param.lossless) {
        ASSERT_EQ(got, frames);
        // Every 97th interleaved sample is checked, a stride that alternates between the channels;
        // 0.5 maps to 16384, and one step of tolerance allows for rounding.
        for (size_t i = 0; i < written.size(); i += 97)
            EXPECT_NEAR(pcm[i], written[i] * 32768.0, 1.0) << "sample " << i;
    } else {
        // Lossy codecs shift and smear the signal: compare the level instead.
        double sum = 0.0;
        for (int64_t i = 0; i < got * 2; ++i)
            sum += static_cast<double>(pcm[static_cast<size_t>(i)]) * pcm[static_cast<size_t>(i)];
        // RMS over all decoded interleaved samples, scaled back so full scale is 1.0.
        double level = std::sqrt(sum / static_cast<double>(got * 2)) / 32768.0;
        // A sine of amplitude 0.5 has RMS 0.5/√2 ≈ 0.354; lossy codecs may miss it by 0.05.
        EXPECT_NEAR(level, 0.5 / std::sqrt(2.0), 0.05);
    }
}

// The last argument names each instance after its extension, so a failure reads as …/wav, …/mp3
// and so on.
INSTANTIATE_TEST_SUITE_P(Formats, AudioFileReaderFormats,
                         testing::Values(FormatCase{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
                                         FormatCase{"caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, true},
                                         FormatCase{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
                                         FormatCase{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
                                         FormatCase{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Float files are scaled, not truncated: reading them as shorts directly would give near silence.
// Values past full scale clip instead of wrapping around.
TEST(AudioFileReader, FloatSamplesAreScaledAndClipped)
{
    TempDir dir;
    std::string path = (dir.path() / "float.wav").string();
    std::vector<float> samples = {0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 0.0f, 0.25f};
    ASSERT_TRUE(testsupport::writeAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, samples));
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.lastErrorText();
    std::vector<int16_t> pcm(samples.size());
    ASSERT_EQ(reader.readFrames(pcm.data(), static_cast<int64_t>(pcm.size())), 8);
    // Scaling is by 32768: 0.5 gives 16384 and 0.25 gives 8192; +1.0 would be 32768, which does
    // not fit, so it and 1.7 clip to 32767, while -1.0 is exactly -32768 and -3.0 clips there.
    std::vector<int16_t> expected = {16384, -16384, 32767, -32768, 32767, -32768, 0, 8192};
    EXPECT_EQ(pcm, expected);
}

TEST(AudioFileReader, FloatToSampleEdgeValues)
{
    // NaN reads as silence, infinities clip to the ends of the range, and one step, 1/32768, comes
    // back as exactly 1.
    EXPECT_EQ(AudioFileReader::floatToSample(std::nanf("")), 0);
    EXPECT_EQ(AudioFileReader::floatToSample(INFINITY), 32767);
    EXPECT_EQ(AudioFileReader::floatToSample(-INFINITY), -32768);
    EXPECT_EQ(AudioFileReader::floatToSample(1.0f / 32768.0f), 1);
}

// A read past the end returns what there was and zero-fills the rest of the buffer.
TEST(AudioFileReader, ShortReadZeroFills)
{
    TempDir dir;
    std::string path = (dir.path() / "short.wav").string();
    ASSERT_TRUE(testsupport::writeAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                            std::vector<float>(10, 0.5f)));
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path));
    // The 0x5555 fill makes any slot the reader leaves untouched show up instead of passing for a
    // zero.
    std::vector<int16_t> pcm(32, 0x5555);
    EXPECT_EQ(reader.readFrames(pcm.data(), 32), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pcm[i], 16384);
    for (int i = 10; i < 32; ++i)
        EXPECT_EQ(pcm[i], 0) << i;
    EXPECT_EQ(reader.readFrames(pcm.data(), 4), 0);

    // Seeking to frame 8 of 10 leaves two frames: slots 0 and 1 get sound, slots 2 and 3 are
    // zeroed.
    ASSERT_TRUE(reader.seek(8));
    pcm.assign(4, 0x5555);
    EXPECT_EQ(reader.readFrames(pcm.data(), 4), 2);
    EXPECT_EQ(pcm[1], 16384);
    EXPECT_EQ(pcm[2], 0);
}

// Rates that would make empty 0.1 s chunks (and spin a decode loop) or huge buffers, and
// channel counts past what anything here plays, are refused at open.
TEST(AudioFileReader, ValidatesHeaderValues)
{
    struct Case {
        int rate;
        int channels;
        bool accepted;
        long error;
    };
    // Both bounds are inclusive: 1000 Hz and 384000 Hz open, one below or above is refused; up to
    // 8 channels open, 9 is refused.
    const Case cases[] = {
        {999, 1, false, AudioFileReader::kErrorBadSampleRate},
        {1000, 1, true, 0},
        {384000, 1, true, 0},
        {384001, 1, false, AudioFileReader::kErrorBadSampleRate},
        {8000, 3, true, 0},
        {8000, 8, true, 0},
        {8000, 9, false, AudioFileReader::kErrorBadChannelCount},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        std::string path = (dir.path() / "case.wav").string();
        // The same path is rewritten for each case, 16 frames of 0.1.
        ASSERT_TRUE(testsupport::writeAudioFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.rate, c.channels,
                                                std::vector<float>(static_cast<size_t>(c.channels) * 16, 0.1f)));
        AudioFileReader reader;
        EXPECT_EQ(reader.open(path), c.accepted);
        // A refusal must leave the reader closed with both a code and a message; accepted files
        // are checked only for the open result.
        if (!c.accepted) {
            EXPECT_EQ(reader.lastError(), c.error);
            EXPECT_FALSE(reader.lastErrorText().empty());
            EXPECT_FALSE(reader.isOpen());
        }
    }
}

TEST(AudioFileReader, BadFilesFailCleanly)
{
    TempDir dir;
    // A wave header cut off after 16 bytes; the explicit length keeps the embedded zero bytes a C
    // string would stop at.
    const std::string wavHeader("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all"},
        {"truncated wave header", wavHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.write(std::string(c.name) + ".wav", c.bytes);
        AudioFileReader reader;
        EXPECT_FALSE(reader.open(path));
        EXPECT_NE(reader.lastError(), 0);
        // After a failed open, readFrames returns 0 even for a two-frame request.
        int16_t pcm[4] = {1, 2, 3, 4};
        EXPECT_EQ(reader.readFrames(pcm, 2), 0);
        AudioFileReader memoryReader;
        // The same bytes given to openMemory must fail too, so both ways of opening agree on bad
        // input.
        EXPECT_FALSE(memoryReader.openMemory(c.bytes.data(), c.bytes.size()));
    }
    AudioFileReader missing;
    EXPECT_FALSE(missing.open((dir.path() / "missing.wav").string()));
}

// The file stays open while it is read, close-on-exec: a program started meanwhile (the URL
// opener) does not inherit it. Each container the games use; a file that is no sound at all is
// still refused as before.
TEST(AudioFileReader, TheOpenFileIsCloseOnExec)
{
    struct Case {
        const char* name;
        int format;
    } cases[] = {
        {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"a.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        {"a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"a.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / c.name).string();
        ASSERT_TRUE(testsupport::writeAudioFile(path, c.format, 22050, 1, std::vector<float>(4410, 0.25f)));
        // Whatever descriptors open() adds to the process are the ones that must carry
        // close-on-exec.
        const std::vector<int> before = testsupport::openDescriptors();
        AudioFileReader reader;
        ASSERT_TRUE(reader.open(path)) << reader.lastErrorText();
        const std::vector<int> opened = testsupport::descriptorsOpenedSince(before, testsupport::openDescriptors());
        // At least one new descriptor is required, since the check relies on the file still being
        // held after open() returns.
        ASSERT_FALSE(opened.empty());
        for (int fd : opened)
            EXPECT_TRUE(testsupport::isCloseOnExec(fd)) << "descriptor " << fd;
        // 4410 frames is 0.2 s at 22050 Hz; a correct count shows each container opened normally.
        EXPECT_EQ(reader.info().frames, 4410);
    }
    AudioFileReader noSound;
    // 4096 copies of one byte under an .mp3 name must still be refused.
    EXPECT_FALSE(noSound.open(dir.write("noise.mp3", std::string(4096, '\x5a'))));
    EXPECT_NE(noSound.lastError(), 0);
}

TEST(AudioFileReader, ReadsFromMemoryLikeFromFile)
{
    TempDir dir;
    std::string path = (dir.path() / "mem.flac").string();
    // The whole 1000-frame mono FLAC file is loaded into memory, so both readers decode the same
    // bytes.
    ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 1000));
    std::string bytes = testsupport::readFile(path);

    AudioFileReader fromFile;
    AudioFileReader fromMemory;
    ASSERT_TRUE(fromFile.open(path));
    ASSERT_TRUE(fromMemory.openMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(fromMemory.info().frames, 1000);
    std::vector<int16_t> a(1000), b(1000);
    EXPECT_EQ(fromFile.readFrames(a.data(), 1000), 1000);
    EXPECT_EQ(fromMemory.readFrames(b.data(), 1000), 1000);
    EXPECT_EQ(a, b);
}

// Integer samples come out the same whatever the container, width and byte order.
TEST(AudioFileReader, IntegerFilesReadAsTheirSamplesInAnyByteOrder)
{
    TempDir dir;
    const struct {
        const char* name;
        int format;
    } cases[] = {
        {"le.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},      {"be.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG},
        {"be.au", SF_FORMAT_AU | SF_FORMAT_PCM_16},        {"be.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"s.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},     {"deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},      {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
    };
    // These values are exact even in 8-bit unsigned, so every container, including u8, must give
    // 16384, -16384, 8192 and 0 with no tolerance.
    const std::vector<float> samples = {0.5f, -0.5f, 0.25f, 0.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = (dir.path() / c.name).string();
        ASSERT_TRUE(testsupport::writeAudioFile(path, c.format, 8000, 1, samples));
        AudioFileReader reader;
        ASSERT_TRUE(reader.open(path));
        std::vector<int16_t> read(4, 123);
        ASSERT_EQ(reader.readFrames(read.data(), 4), 4);
        EXPECT_EQ(read, (std::vector<int16_t>{16384, -16384, 8192, 0}));
    }
}

// Samples wider than 16 bits round to the nearest 16-bit value (half up) in every container that
// stores them, instead of losing their low bits (which leaves negative fractions one step low).
TEST(AudioFileReader, WideIntegerSamplesRoundToSixteenBits)
{
    TempDir dir;
    // Left-aligned 32-bit values, each exact in 24 bits, and the 16-bit value they round to.
    const std::vector<int> written = {0x0000FF00, -256,        0x00008000, 0x00007F00,
                                      0x12345600, -0x12345600, 0x7FFFFF00, INT32_MIN};
    // Dividing by 65536: 0x0000FF00 is 0.996 of a step and rounds to 1; -256 is -0.004 and rounds
    // to 0, where dropping the low bits gives -1; 0x00008000 is exactly one half and goes up to 1;
    // 0x7FFFFF00 would round to 32768 and clips to 32767.
    const std::vector<int16_t> expected = {1, 0, 1, 0, 4660, -4660, 32767, -32768};
    const struct {
        const char* name;
        int format;
    } cases[] = {
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},   {"s24x.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24},
        {"s32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32},   {"s32x.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_32},
        {"s24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24}, {"s24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = (dir.path() / c.name).string();
        // libsndfile is called directly because the shared helper writes floats, and these cases
        // need exact left-aligned ints.
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 2;
        info.format = c.format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // sf_writef_int counts frames: four stereo frames carry all eight values.
        ASSERT_EQ(sf_writef_int(file, written.data(), 4), 4);
        sf_close(file);

        AudioFileReader reader;
        ASSERT_TRUE(reader.open(path));
        std::vector<int16_t> read(8, 123);
        ASSERT_EQ(reader.readFrames(read.data(), 4), 4);
        EXPECT_EQ(read, expected);
    }
}

// Plain PCM is also readable as the raw bytes the file stores (the wave loader's path), with the
// facts needed to judge them.
TEST(AudioFileReader, RawPcmFacts)
{
    TempDir dir;
    struct Case {
        const char* name;
        int format;
        int bits;
        bool unsignedPcm;
        bool bigEndian;
    };
    // pcmBitsPerSample is 0 where the stored bytes are not 8- or 16-bit samples, as in 24-bit wave
    // and FLAC; by this table AIFF and AU are big-endian, and CAF follows the endian flag it was
    // written with.
    const Case cases[] = {
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8, true, false},
        {"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16, false, false},
        {"s16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16, false, true},
        {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0, false, false},
        // Coded files report a PCM subtype, but their raw bytes are not samples.
        {"s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0, false, false},
        {"be16.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 16, false, true},
        {"le16.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 16, false, false},
        {"s16.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 16, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = (dir.path() / c.name).string();
        ASSERT_TRUE(testsupport::writeAudioFile(path, c.format, 8000, 1, {0.5f, -0.5f}));
        AudioFileReader reader;
        ASSERT_TRUE(reader.open(path));
        EXPECT_EQ(reader.info().pcmBitsPerSample, c.bits);
        EXPECT_EQ(reader.info().unsignedPcm, c.unsignedPcm);
        EXPECT_EQ(reader.info().bigEndian, c.bigEndian);
    }
}

} // namespace
