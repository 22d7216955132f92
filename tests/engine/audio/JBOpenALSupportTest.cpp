/*
 * Tests the OpenAL audio loaders by writing small audio files with the fixture helpers into a
 * temporary folder, loading them back and checking the OpenAL format, byte size, rate and sample
 * bytes that come out. A load either hands back a buffer with its outputs filled in, or gives null
 * with the size set to zero and an error logged that names the loader that was used. The memory
 * loaders are checked against each other on the same bytes. The Loaded helper owns each returned
 * buffer and frees it with std::free.
 */
#include "engine/audio/JBOpenALSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/AudioFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

// Holds one loader call's outputs. Every output starts at -1, so a field the loader never wrote
// can be told apart from a real zero.
struct Loaded {
    // Released with std::free, the same way MemoryLoadersMatchFileLoaders frees the buffers the
    // memory loaders return.
    std::unique_ptr<void, decltype(&std::free)> data{nullptr, &std::free};
    ALsizei size = -1;
    ALenum format = -1;
    ALsizei rate = -1;
};

Loaded load(const std::string& path)
{
    Loaded result;
    // reset takes ownership of the returned pointer; when the load fails it stores null and
    // nothing is freed.
    result.data.reset(ge::JBGetOpenALAudioData(path, &result.size, &result.format, &result.rate));
    return result;
}

// The extension picks the loader: ".wav" in any case or none at all goes to the wave loader
// (plain little-endian PCM of 8 or 16 bits only, taken as stored), anything else is decoded.
TEST(JBOpenALSupport, LoaderChoiceAndFormats)
{
    TempDir dir;
    struct Case {
        const char* name;
        int format;
        int channels;
        bool loads;
        ALenum alFormat;
        ALsizei bytesPerFrame;
    };
    // The byte count a case expects is frames times bytesPerFrame, and bytesPerFrame is channels
    // times bytes per sample. For example, stereo 16-bit is 2 × 2 = 4 bytes, so 1000 frames give
    // 4000 bytes.
    const Case cases[] = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, true, AL_FORMAT_MONO16, 2},
        {"stereo16.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true, AL_FORMAT_STEREO16, 4},
        {"mono8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, true, AL_FORMAT_MONO8, 1},
        {"stereo8.Wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, true, AL_FORMAT_STEREO8, 2},
        {"noextension", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, true, AL_FORMAT_MONO16, 2},
        {"deep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, false, 0, 0},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, false, 0, 0},
        {"bigendian", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, false, 0, 0},
        {"three.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, false, 0, 0},
        // Files that libsndfile reads whatever their name, but whose bytes are not little-endian
        // samples: coded FLAC, big-endian CAF and AU. Refused, never handed over as they are.
        {"coded.wav", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, false, 0, 0},
        {"bigendian.wav", SF_FORMAT_CAF | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 1, false, 0, 0},
        {"sun.wav", SF_FORMAT_AU | SF_FORMAT_PCM_16, 1, false, 0, 0},
        // Any other extension is decoded to 16-bit, whatever the file holds.
        {"deep.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24, 2, true, AL_FORMAT_STEREO16, 4},
        {"float.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 1, true, AL_FORMAT_MONO16, 2},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, true, AL_FORMAT_STEREO16, 4},
        {"three.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 3, false, 0, 0},
    };
    // Captures the error output that the refused cases write, so it does not reach the test log.
    testsupport::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = (dir.path() / c.name).string();
        // Each case writes 1000 frames at 11025 Hz, the numbers checked below.
        ASSERT_TRUE(testsupport::writeSine(path, c.format, 11025, c.channels, 1000));
        Loaded loaded = load(path);
        EXPECT_EQ(loaded.data != nullptr, c.loads);
        if (c.loads) {
            EXPECT_EQ(loaded.format, c.alFormat);
            EXPECT_EQ(loaded.size, 1000 * c.bytesPerFrame);
            EXPECT_EQ(loaded.rate, 11025);
        } else {
            // A refused file still has its size written as 0; the -1 start value would show if the
            // loader left it alone.
            EXPECT_EQ(loaded.size, 0);
        }
    }
}

// The 16-bit data is the file's samples; 8-bit data is unsigned, as OpenAL wants it.
TEST(JBOpenALSupport, SampleValues)
{
    TempDir dir;
    std::string wave16 = (dir.path() / "v16.wav").string();
    std::string wave8 = (dir.path() / "v8.wav").string();
    std::string caf = (dir.path() / "v.caf").string();
    // Full scale is taken as 32768 for 16-bit, so 0.5 gives 16384. For unsigned 8-bit the centre
    // is 128, so 0.5 gives about 192, -0.5 about 64, and 0 gives exactly 128; the tolerance of 1
    // allows for rounding.
    std::vector<float> samples = {0.5f, -0.5f, 0.0f};
    ASSERT_TRUE(testsupport::writeAudioFile(wave16, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, samples));
    ASSERT_TRUE(testsupport::writeAudioFile(wave8, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, samples));
    ASSERT_TRUE(testsupport::writeAudioFile(caf, SF_FORMAT_CAF | SF_FORMAT_PCM_16, 8000, 1, samples));

    Loaded a = load(wave16);
    ASSERT_TRUE(a.data);
    const int16_t* pcm = static_cast<const int16_t*>(a.data.get());
    EXPECT_EQ(pcm[0], 16384);
    EXPECT_EQ(pcm[1], -16384);
    EXPECT_EQ(pcm[2], 0);

    Loaded b = load(wave8);
    ASSERT_TRUE(b.data);
    const unsigned char* bytes = static_cast<const unsigned char*>(b.data.get());
    EXPECT_NEAR(bytes[0], 192, 1);
    EXPECT_NEAR(bytes[1], 64, 1);
    EXPECT_EQ(bytes[2], 128);

    Loaded c = load(caf);
    ASSERT_TRUE(c.data);
    // Six bytes are the three 16-bit samples, so the decoding path must give exactly the wave
    // loader's samples.
    EXPECT_EQ(std::memcmp(c.data.get(), a.data.get(), 6), 0);
}

TEST(JBOpenALSupport, BadInputGivesNull)
{
    TempDir dir;
    testsupport::LogCapture log;
    // The names send the junk bytes down both routes: ".wav" and no extension go to the wave
    // loader, ".caf" and ".mp3" go to the decoder.
    for (const char* name : {"junk.wav", "junk.caf", "junk", "junk.mp3"}) {
        SCOPED_TRACE(name);
        std::string path = dir.write(name, "definitely not audio");
        Loaded loaded = load(path);
        EXPECT_FALSE(loaded.data);
        EXPECT_EQ(loaded.size, 0);
    }
    EXPECT_FALSE(load((dir.path() / "missing.wav").string()).data);
    // The error text names the loader that failed, which shows that both loaders were reached.
    EXPECT_NE(log.err().find("JBloadWaveAudioData"), std::string::npos);
    EXPECT_NE(log.err().find("JBloadCafAudioData"), std::string::npos);
}

// A wave file whose data ends early is read as far as it goes.
TEST(JBOpenALSupport, TruncatedWaveLoadsWhatIsThere)
{
    TempDir dir;
    std::string path = (dir.path() / "cut.wav").string();
    ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4000));
    std::string bytes = testsupport::readFile(path);
    // The file holds 4000 frames × 2 = 8000 data bytes. Cutting 3001 bytes leaves at most 4999, an
    // odd count, so the loader must keep whole 2-byte frames: the size is at most 5000 and even.
    std::string cut = dir.write("cut2.wav", bytes.substr(0, bytes.size() - 3001));
    Loaded loaded = load(cut);
    ASSERT_TRUE(loaded.data);
    EXPECT_GT(loaded.size, 0);
    EXPECT_LE(loaded.size, 8000 - 3000);
    EXPECT_EQ(loaded.size % 2, 0);
}

TEST(JBOpenALSupport, MemoryLoadersMatchFileLoaders)
{
    TempDir dir;
    std::string path = (dir.path() / "m.wav").string();
    ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 300));
    std::string bytes = testsupport::readFile(path);
    ALsizei size = 0;
    ALenum format = 0;
    ALsizei rate = 0;
    // 300 stereo 16-bit frames at 4 bytes each give 1200 bytes.
    void* wave = ge::JBloadWaveAudioDataFromMemory(bytes.data(), bytes.size(), &size, &format, &rate);
    ASSERT_TRUE(wave);
    EXPECT_EQ(size, 1200);
    EXPECT_EQ(format, AL_FORMAT_STEREO16);
    // The decoding loader reads the same wave bytes and must give byte-identical PCM.
    void* decoded = ge::JBloadCafAudioDataFromMemory(bytes.data(), bytes.size(), &size, &format, &rate);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::memcmp(wave, decoded, 1200), 0);
    std::free(wave);
    std::free(decoded);
}

} // namespace
