#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <AL/al.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScheduler.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/ThreadStart.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

namespace {

using ge::experimental::AudioCache;
using ge::experimental::AudioEngine;
using ge::experimental::AudioEngineImpl;
using ge::experimental::AudioPlayer;
using testsupport::TempDir;

// Holds back the decode of a sound file: a write lease on the file makes every other open of it
// (the decoding worker's) wait until release() lets go (or the kernel's lease-break time, 45 s by
// default, passes). Released at the latest when it goes.
class HeldSoundFile {
public:
    explicit HeldSoundFile(const std::string& path)
    {
        // The kernel tells a lease holder of a waiting open with SIGIO, which would end the process.
        m_previousHandler = signal(SIGIO, SIG_IGN);
        m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        m_held = m_fd >= 0 && fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
    }
    ~HeldSoundFile()
    {
        release();
        if (m_fd >= 0)
            close(m_fd);
        signal(SIGIO, m_previousHandler);
    }
    HeldSoundFile(const HeldSoundFile&) = delete;
    HeldSoundFile& operator=(const HeldSoundFile&) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            fcntl(m_fd, F_SETLEASE, F_UNLCK);
        m_held = false;
    }

private:
    int m_fd = -1;
    bool m_held = false;
    sighandler_t m_previousHandler = SIG_DFL;
};

// The effect engine on the loopback device: nothing is heard, and sounds advance only while the
// test renders output. Every test ends the engine so that the next one starts afresh.
class AudioEngineTest : public testing::Test {
protected:
    static constexpr int kOutputRate = 44100;

    void SetUp() override { ASSERT_TRUE(m_loopback.ok()); }

    void TearDown() override
    {
        AudioEngine::end();
        testsupport::drainMainThread();
        EXPECT_FALSE(host::OpenALDevice::isOpen()) << "the engine's end releases the shared device";
    }

    std::string writeTone(const std::string& name, double seconds, int rate = 22050, int channels = 1,
                          double frequency = 440.0, double amplitude = 0.5)
    {
        std::string path = (m_dir.path() / name).string();
        EXPECT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels,
                                           static_cast<int64_t>(seconds * rate), frequency, amplitude));
        return path;
    }

    std::string writeFrames(const std::string& name, int64_t frames, int rate, int channels)
    {
        std::string path = (m_dir.path() / name).string();
        EXPECT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels, frames, 300.0, 0.5));
        return path;
    }

    AudioEngineImpl* impl() { return AudioEngine::getImpl(); }

    // Waits (draining the main-thread queue) until the id plays.
    bool waitPlaying(int id)
    {
        return testsupport::waitFor([&] { return AudioEngine::getState(id) == AudioEngine::kStatePlaying; });
    }

    ALint sourceState(int id)
    {
        ALint state = 0;
        alGetSourcei(impl()->getSource(id), AL_SOURCE_STATE, &state);
        return state;
    }

    // Renders seconds of output in slices; returns the frames that carried sound. Before each
    // slice the streams of the given ids have caught up: their refill threads have queued again
    // every buffer the last slice used up (or the stream has stopped). Rendering never outruns
    // a refill thread, however slowly the machine runs it.
    int64_t render(double seconds, const std::vector<int>& streams = {}, double sliceSeconds = 0.02)
    {
        int64_t sounding = 0;
        const int sliceFrames = static_cast<int>(kOutputRate * sliceSeconds);
        for (double done = 0.0; done < seconds; done += sliceSeconds) {
            EXPECT_TRUE(testsupport::waitFor([&] { return streamsCaughtUp(streams); }, 60.0))
                << "a stream's refill thread did not queue its used buffers again";
            std::vector<float> out = testsupport::renderFrames(sliceFrames);
            for (size_t f = 0; f < out.size(); f += 2) {
                if (std::abs(out[f]) > 1e-4f || std::abs(out[f + 1]) > 1e-4f)
                    ++sounding;
            }
        }
        return sounding;
    }

    bool streamsCaughtUp(const std::vector<int>& ids)
    {
        for (int id : ids) {
            const AudioPlayer* player = impl() ? impl()->getPlayer(id) : nullptr;
            if (!player || !player->_streamingSource || player->streamEnded())
                continue;
            ALint state = 0, processed = 0;
            alGetSourcei(player->_alSource, AL_SOURCE_STATE, &state);
            alGetSourcei(player->_alSource, AL_BUFFERS_PROCESSED, &processed);
            if (state == AL_PLAYING && processed > 0)
                return false;
        }
        return true;
    }

    // One scheduler step of the director: the engine's 0.05 s timer fires when it is due.
    void stepScheduler(int steps = 3)
    {
        for (int i = 0; i < steps; ++i) {
            testsupport::drainMainThread();
            ge::GEDirector::sharedDirector()->getScheduler()->update(AudioEngineImpl::kUpdateInterval);
        }
    }

    testsupport::LoopbackScope m_loopback{kOutputRate};
    TempDir m_dir;
};

TEST_F(AudioEngineTest, TheThirtyThirdPlayIsRefused)
{
    std::string path = writeTone("click.wav", 0.2);
    int first = AudioEngine::play2d(path, true);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(waitPlaying(first));
    std::vector<int> ids = {first};
    for (int i = 1; i < 32; ++i) {
        int id = AudioEngine::play2d(path, true);
        ASSERT_GE(id, 0) << "play " << i + 1;
        // A decoded file starts inside play2d, and its record reads playing at once.
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStatePlaying);
        ids.push_back(id);
    }
    EXPECT_EQ(AudioEngine::getAliveAudioCount(), 32);
    EXPECT_EQ(impl()->getSourcesInUse(), 32);
    EXPECT_EQ(AudioEngine::play2d(path, true), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getAliveAudioCount(), 32);

    AudioEngine::stop(ids[5]);
    int again = AudioEngine::play2d(path, true);
    EXPECT_GT(again, ids.back()) << "ids are never reused";
    EXPECT_EQ(AudioEngine::getState(again), AudioEngine::kStatePlaying);
}

TEST_F(AudioEngineTest, VolumeIsClampedAndUnchangedVolumeMakesNoOpenALCall)
{
    std::string path = writeTone("hum.wav", 0.5);
    int id = AudioEngine::play2d(path, true, 3.0f);
    ASSERT_GE(id, 0);
    EXPECT_EQ(AudioEngine::getVolume(id), 1.0f) << "play2d clamps too";
    ASSERT_TRUE(waitPlaying(id));
    ALuint source = impl()->getSource(id);
    ALfloat gain = -1.0f;

    const struct {
        float asked;
        float expected;
    } cases[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        AudioEngine::setVolume(id, c.asked);
        EXPECT_EQ(AudioEngine::getVolume(id), c.expected);
        alGetSourcef(source, AL_GAIN, &gain);
        EXPECT_EQ(gain, c.expected);
    }

    // Mark the source behind the engine's back: a volume equal to the stored one must not reach
    // OpenAL, so the mark stays.
    alSourcef(source, AL_GAIN, 0.123f);
    AudioEngine::setVolume(id, 1.0f);
    AudioEngine::setVolume(id, 5.0f);
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.123f);
    AudioEngine::setVolume(id, 0.5f);
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.5f);

    AudioEngine::setVolume(id + 1000, 0.3f); // unknown: ignored
}

TEST_F(AudioEngineTest, FinishCallbackRunsOnTheMainThreadWithIdAndPath)
{
    std::string path = writeTone("blip.wav", 0.1);
    int id = AudioEngine::play2d(path, false);
    ASSERT_GE(id, 0);
    std::vector<std::pair<int, std::string>> calls;
    std::thread::id calledOn;
    AudioEngine::setFinishCallback(id, [&](int audioID, const std::string& file) {
        calls.emplace_back(audioID, file);
        calledOn = std::this_thread::get_id();
        // The id is already forgotten while its callback runs.
        EXPECT_EQ(AudioEngine::getState(audioID), -1);
    });
    ASSERT_TRUE(waitPlaying(id));
    EXPECT_TRUE(impl()->isUpdateScheduled());
    render(0.2);
    EXPECT_EQ(sourceState(id), AL_STOPPED);
    EXPECT_TRUE(calls.empty()) << "only the update reports the end";
    stepScheduler();

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, id);
    EXPECT_EQ(calls[0].second, path);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(AudioEngine::getState(id), -1);
    EXPECT_FALSE(impl()->hasPlayer(id));
    EXPECT_EQ(impl()->getSourcesInUse(), 0);
    EXPECT_FALSE(impl()->isUpdateScheduled()) << "the timer stops with the last player";
    AudioEngine::setVolume(id, 0.5f);
    AudioEngine::stop(id);
    stepScheduler();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AudioEngineTest, StopStopAllAndUncacheNeverCallFinishCallbacks)
{
    const char* operations[] = {"stop", "stopAll", "uncache"};
    for (const char* operation : operations) {
        SCOPED_TRACE(operation);
        std::string path = writeTone(std::string(operation) + ".wav", 0.1);
        int calls = 0;
        std::vector<int> ids;
        for (int i = 0; i < 3; ++i) {
            int id = AudioEngine::play2d(path, false);
            ASSERT_GE(id, 0);
            AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
            ids.push_back(id);
        }
        // One of them is stopped while its file still decodes, the others after they started.
        if (std::string(operation) == "stop")
            AudioEngine::stop(ids[0]);
        ASSERT_TRUE(waitPlaying(ids[2]));
        if (std::string(operation) == "stop") {
            AudioEngine::stop(ids[1]);
            AudioEngine::stop(ids[2]);
        } else if (std::string(operation) == "stopAll") {
            AudioEngine::stopAll();
        } else {
            ALuint buffer = impl()->getCache(path)->_alBufferId;
            ASSERT_TRUE(alIsBuffer(buffer));
            AudioEngine::uncache(path);
            EXPECT_EQ(impl()->getCache(path), nullptr);
            // The sources let go of the buffer first, so it could really be deleted.
            EXPECT_FALSE(alIsBuffer(buffer));
        }
        render(0.2);
        stepScheduler();
        EXPECT_EQ(calls, 0);
        for (int id : ids)
            EXPECT_EQ(AudioEngine::getState(id), -1);
        EXPECT_EQ(impl()->getSourcesInUse(), 0);
    }
}

TEST_F(AudioEngineTest, TwoPlaysDuringOneDecodeShareItAndPauseAllLeavesThemAlone)
{
    // The decode is held until both plays and the pause have been made, so that both find it
    // running however the machine schedules its worker.
    std::string path = (m_dir.path() / "shared.flac").string();
    ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 44100 * 5 / 2));
    HeldSoundFile file(path);
    ASSERT_TRUE(file.held());
    int first = AudioEngine::play2d(path, true);
    int second = AudioEngine::play2d(path, true);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(impl()->getCacheCount(), 1u) << "one decode for both";
    // Neither has started yet: the start is handed to the main thread.
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::kStateInitial);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStateInitial);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::kStateInitial);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStateInitial);

    file.release();
    ASSERT_TRUE(waitPlaying(first));
    ASSERT_TRUE(waitPlaying(second));
    EXPECT_EQ(sourceState(first), AL_PLAYING) << "a sound paused while decoding starts when decoded";
    EXPECT_EQ(sourceState(second), AL_PLAYING);
    std::shared_ptr<AudioCache> cache = impl()->getCache(path);
    ASSERT_TRUE(cache);
    EXPECT_TRUE(cache->isReady());
    EXPECT_FALSE(cache->isStreamed());

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::kStatePaused);
    EXPECT_EQ(sourceState(first), AL_PAUSED);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStatePlaying);
    EXPECT_EQ(sourceState(second), AL_PLAYING);
}

// Exactly 1 MiB of 16-bit PCM is one static buffer; one frame more is streamed.
TEST_F(AudioEngineTest, OneMebibyteIsStaticAndOneFrameMoreIsStreamed)
{
    const struct {
        const char* name;
        int64_t frames;
        bool streamed;
    } cases[] = {{"exact.wav", 524288, false}, {"over.wav", 524289, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeFrames(c.name, c.frames, 44100, 1);
        int id = AudioEngine::play2d(path, false);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(waitPlaying(id));
        std::shared_ptr<AudioCache> cache = impl()->getCache(path);
        ASSERT_TRUE(cache);
        EXPECT_EQ(cache->_dataSize, c.frames * 2);
        EXPECT_EQ(cache->isStreamed(), c.streamed);
        if (c.streamed) {
            EXPECT_EQ(cache->_queBufferFrames, 4410);
            EXPECT_EQ(cache->_queBufferSize[2], 4410 * 2);
        } else {
            EXPECT_EQ(cache->_bytesOfRead, static_cast<uint64_t>(c.frames * 2));
        }
        AudioEngine::stop(id);
    }
}

// An MP3 of variable bit rate without its tag frame: libsndfile then guesses the length from the
// first frame's bit rate, here a frame of silence, and claims about twice the real length.
// Returns the frames that really decode (0 when MP3 cannot be written here).
int64_t writeUntaggedVbrMp3(const std::string& path)
{
    const int rate = 22050;
    if (!testsupport::canWriteFormat(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, 1))
        return 0;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return 0;
    int mode = SF_BITRATE_MODE_VARIABLE;
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
    std::vector<float> samples(static_cast<size_t>(rate) * 3, 0.0f);
    uint32_t noise = 1;
    for (size_t i = static_cast<size_t>(rate); i < samples.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        samples[i] = 0.8f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    std::string bytes = testsupport::readFile(path);
    // The first frame holds the tag: MPEG-2 layer III at 22050 Hz, 72 x bit rate / rate bytes.
    static const int kBitRates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    const unsigned char* header = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t tagFrame = static_cast<size_t>(72 * kBitRates[header[2] >> 4] * 1000 / rate + ((header[2] >> 1) & 1));
    std::string untagged = bytes.substr(tagFrame);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(untagged.data(), 1, untagged.size(), out);
    std::fclose(out);
    SF_INFO readInfo{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &readInfo);
    if (!in)
        return 0;
    std::vector<float> block(4096);
    int64_t decoded = 0;
    for (sf_count_t got; (got = sf_readf_float(in, block.data(), 4096)) > 0;)
        decoded += got;
    sf_close(in);
    EXPECT_GT(readInfo.frames, decoded + rate / 2) << "the fixture must claim more than it holds";
    return decoded;
}

// The cache's length is the decoded one, not the header's claim padded with silence.
TEST_F(AudioEngineTest, LengthIsWhatDecodesNotWhatTheHeaderClaims)
{
    std::string path = (m_dir.path() / "untagged.mp3").string();
    int64_t decoded = writeUntaggedVbrMp3(path);
    QUORVEL_REQUIRE_MACHINE(decoded != 0, "libsndfile writing MP3");
    int id = AudioEngine::play2d(path, false);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(waitPlaying(id));
    std::shared_ptr<AudioCache> cache = impl()->getCache(path);
    ASSERT_TRUE(cache);
    ASSERT_FALSE(cache->isStreamed());
    EXPECT_EQ(cache->_dataSize, decoded * 2);
    EXPECT_EQ(cache->_bytesOfRead, static_cast<uint64_t>(decoded * 2));
    EXPECT_NEAR(cache->_duration, static_cast<double>(decoded) / 22050.0, 1e-3);
    AudioEngine::stop(id);
}

// Every format the game's sounds may come in decodes and plays (the game ships MP3).
TEST_F(AudioEngineTest, PlaysEveryFormat)
{
    const struct {
        const char* name;
        int format;
    } formats[] = {{"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16}, {"a.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
                   {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}, {"a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                   {"a.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        if (!testsupport::canWriteFormat(f.format, 22050, 2))
            continue;
        std::string path = (m_dir.path() / f.name).string();
        ASSERT_TRUE(testsupport::writeSine(path, f.format, 22050, 2, 22050 / 2));
        int id = AudioEngine::play2d(path, true);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(waitPlaying(id));
        EXPECT_EQ(sourceState(id), AL_PLAYING);
        testsupport::renderFrames(441);
        EXPECT_GT(testsupport::rms(testsupport::renderFrames(4410)), 0.05);
        AudioEngine::stop(id);
    }
}

// A streamed file is one of 0.68 s (stereo at 384 kHz makes 1 MiB short). Looping, it keeps
// sounding well past its end; not looping, it stops after about its length and reports its end.
TEST_F(AudioEngineTest, StreamedSoundsLoopAndEnd)
{
    const int rate = 384000;
    const int64_t frames = 262145; // one frame more than 1 MiB of stereo 16-bit
    const double length = static_cast<double>(frames) / rate;
    std::string path = writeFrames("long.wav", frames, rate, 2);

    int looping = AudioEngine::play2d(path, true);
    ASSERT_GE(looping, 0);
    ASSERT_TRUE(waitPlaying(looping));
    ASSERT_TRUE(impl()->getCache(path)->isStreamed());
    int64_t sounding = render(length * 3, {looping});
    stepScheduler();
    EXPECT_GT(static_cast<double>(sounding) / kOutputRate, length * 1.5);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::kStatePlaying);
    AudioEngine::stop(looping);

    int once = AudioEngine::play2d(path, false);
    ASSERT_GE(once, 0);
    int finished = 0;
    AudioEngine::setFinishCallback(once, [&](int, const std::string&) { ++finished; });
    ASSERT_TRUE(waitPlaying(once));
    // The end is seen by the stream's refill thread, which polls on the wall clock while the
    // loopback renders far faster than real time: render until the end is reported, or a
    // generous deadline passes (what sounds after the end adds nothing).
    sounding = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (finished == 0 && std::chrono::steady_clock::now() < deadline) {
        sounding += render(0.1, {once});
        stepScheduler(1);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(static_cast<double>(sounding) / kOutputRate, length, 0.25);
    EXPECT_EQ(AudioEngine::getState(once), -1);
}

// A sine rendered through the loopback device comes out at the level it was written with: a
// mono source in the middle of a stereo output gets the same level on both sides.
TEST_F(AudioEngineTest, RenderedSineHasTheExpectedLevel)
{
    std::string path = writeTone("sine.wav", 1.0, 44100, 1, 441.0, 0.5);
    int id = AudioEngine::play2d(path, true);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(waitPlaying(id));
    testsupport::renderFrames(441); // past the start
    std::vector<float> out = testsupport::renderFrames(4410);
    std::vector<float> left, right;
    for (size_t i = 0; i < out.size(); i += 2) {
        left.push_back(out[i]);
        right.push_back(out[i + 1]);
    }
    double leftLevel = testsupport::rms(left);
    double rightLevel = testsupport::rms(right);
    EXPECT_NEAR(leftLevel, rightLevel, 0.01);
    // The sine's own level is 0.5 / sqrt(2) = 0.354; OpenAL Soft's stereo mix puts a centred mono
    // source at about 0.6 of it on each side (0.21). A silent, clipped or doubled output misses.
    EXPECT_GT(leftLevel, 0.17);
    EXPECT_LT(leftLevel, 0.36);

    AudioEngine::setVolume(id, 0.5f);
    testsupport::renderFrames(441);
    std::vector<float> half = testsupport::renderFrames(4410);
    EXPECT_NEAR(testsupport::rms(half), testsupport::rms(out) * 0.5, 0.02);
}

// A file that cannot be decoded still gets an id; its end comes as soon as the decode has
// failed (finish callback, source freed, cache dropped so that a later play decodes again).
TEST_F(AudioEngineTest, FailedDecodeEndsItsPlaysAtOnce)
{
    testsupport::LogCapture log;
    std::string junk = m_dir.write("junk.wav", "RIFF....WAVE but not really");
    std::string surround = (m_dir.path() / "surround.wav").string();
    ASSERT_TRUE(testsupport::writeSine(surround, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 3, 800));

    for (const std::string& path : {junk, surround}) {
        SCOPED_TRACE(path);
        std::vector<int> ended;
        int a = AudioEngine::play2d(path, false);
        int b = AudioEngine::play2d(path, true);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        for (int id : {a, b})
            AudioEngine::setFinishCallback(id, [&](int audioID, const std::string&) { ended.push_back(audioID); });
        ASSERT_TRUE(testsupport::waitFor([&] { return ended.size() == 2; }));
        std::sort(ended.begin(), ended.end());
        EXPECT_EQ(ended, (std::vector<int>{a, b}));
        EXPECT_EQ(AudioEngine::getAliveAudioCount(), 0);
        EXPECT_EQ(impl()->getSourcesInUse(), 0);
        EXPECT_EQ(impl()->getCache(path), nullptr);

        // Tried again from the start, not stuck on the failed cache.
        int c = AudioEngine::play2d(path, false);
        ASSERT_GE(c, 0);
        EXPECT_TRUE(testsupport::waitFor([&] { return AudioEngine::getState(c) == -1; }));
    }
    std::string out = log.out();
    const std::string failed = "void ge::experimental::AudioCache::readDataTask(): ExtAudioFileOpenURL FAILED, Error = ";
    const size_t failedAt = out.find(failed);
    ASSERT_NE(failedAt, std::string::npos) << out;
    // The next line names the file that could not be opened, and why.
    const size_t next = out.find('\n', failedAt) + 1;
    EXPECT_EQ(out.substr(next, out.find('\n', next) - next)
                  .rfind("void ge::experimental::AudioCache::readDataTask(): cannot open the sound file " + junk + ": ", 0),
              0u)
        << out;
    EXPECT_NE(out.find("void ge::experimental::AudioCache::readDataTask(): Unsupported Format, channel count is "
                       "greater than stereo\n"),
              std::string::npos)
        << out;
}

TEST_F(AudioEngineTest, MissingFilesAreRefusedWithoutAnId)
{
    EXPECT_EQ(AudioEngine::play2d((m_dir.path() / "absent.wav").string()), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(m_dir.str()), AudioEngine::INVALID_AUDIO_ID) << "a folder is not a file";
    EXPECT_EQ(AudioEngine::getAliveAudioCount(), 0);
}

TEST_F(AudioEngineTest, ProfilesLimitInstancesAndDelay)
{
    std::string path = writeTone("p.wav", 0.2);
    ge::experimental::AudioProfile profile;
    profile.name = "ui";
    profile.maxInstances = 2;
    EXPECT_GE(AudioEngine::play2d(path, true, 1.0f, &profile), 0);
    EXPECT_GE(AudioEngine::play2d(path, true, 1.0f, &profile), 0);
    EXPECT_EQ(AudioEngine::play2d(path, true, 1.0f, &profile), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_GE(AudioEngine::play2d(path, true), 0) << "no profile, no limit";

    ge::experimental::AudioProfile slow;
    slow.name = "slow";
    slow.minDelay = 3600.0;
    EXPECT_GE(AudioEngine::play2d(path, true, 1.0f, &slow), 0);
    EXPECT_EQ(AudioEngine::play2d(path, true, 1.0f, &slow), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, DecodingThreadsGrowWhenAllAreBusy)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    EXPECT_EQ(impl()->getDecodeThreadCount(), 6);
    for (int i = 0; i < 10; ++i) {
        std::string path = (m_dir.path() / ("f" + std::to_string(i) + ".flac")).string();
        ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 44100 * 2));
        ASSERT_GE(AudioEngine::play2d(path, false), 0);
    }
    EXPECT_GE(impl()->getDecodeThreadCount(), 6);
    EXPECT_LE(impl()->getDecodeThreadCount(), 10);
    EXPECT_TRUE(testsupport::waitFor([] { return AudioEngine::getAliveAudioCount() == 10 && [] {
        for (int id = 0; id < 10; ++id)
            if (AudioEngine::getState(id) != AudioEngine::kStatePlaying)
                return false;
        return true;
    }(); }));
}

// A pool whose starting threads the system refuses keeps none: each play decodes its sound itself,
// so the sound plays when play2d returns; later plays do the same (no thread is asked for again).
TEST_F(AudioEngineTest, WithoutDecodingThreadsEachPlayDecodesItsOwnSound)
{
    testsupport::LogCapture log;
    {
        host::ThreadStartRefusal refusal;
        ASSERT_TRUE(AudioEngine::lazyInit());
        EXPECT_EQ(refusal.refusedStarts(), 1);
    }
    EXPECT_EQ(impl()->getDecodeThreadCount(), 0);
    EXPECT_EQ(testsupport::occurrences(log.err(), "[Threads] an audio decoding thread could not be started (Resource "
                                                  "temporarily unavailable): sounds are decoded on the thread that "
                                                  "plays them\n"),
              1u);
    for (const char* name : {"first.wav", "second.wav"}) {
        SCOPED_TRACE(name);
        const int id = AudioEngine::play2d(writeTone(name, 0.5), false);
        ASSERT_GE(id, 0);
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStatePlaying);
        EXPECT_GT(render(0.1), 0);
        AudioEngine::stop(id);
    }
    EXPECT_EQ(impl()->getDecodeThreadCount(), 0);
}

TEST(AudioEngineWithoutDevice, EveryPlayFailsAndRetries)
{
    // No output driver: OpenAL Soft reads its driver list once a process, so asked directly it
    // still opens a device when an earlier test of this process read the list already. Without
    // the silent output either, there is no device at all.
    testsupport::ScopedEnvironment drivers("ALSOFT_DRIVERS", "no-such-driver");
    if (testsupport::openALOpensADevice())
        GTEST_SKIP() << "OpenAL Soft read its driver list before this test (run it alone, as ctest does)";
    host::OpenALDevice::allowSilentOutput(false);
    struct Restore {
        ~Restore() { host::OpenALDevice::allowSilentOutput(true); }
    } restore;
    TempDir dir;
    std::string path = (dir.path() / "x.wav").string();
    ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800));
    EXPECT_FALSE(AudioEngine::lazyInit());
    EXPECT_EQ(AudioEngine::getImpl(), nullptr);
    EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stopAll();
    AudioEngine::pauseAll();
    AudioEngine::uncache(path);
    EXPECT_EQ(AudioEngine::getAliveAudioCount(), 0);
}

// Plays, stops, uncaches and stop-alls in a random order over good and failing files, with the
// main-thread queue, the scheduler and the output running in between. Nothing may crash, leak,
// race or leave a source held by an id that is gone.
TEST_F(AudioEngineTest, PlayStopUncacheStorm)
{
    std::vector<std::string> paths = {
        writeTone("a.wav", 0.05),
        writeTone("b.wav", 0.3, 44100, 2),
        writeFrames("c.wav", 262145, 384000, 2), // streamed
        m_dir.write("bad.wav", "not a sound"),
        (m_dir.path() / "missing.wav").string(),
    };
    std::string flac = (m_dir.path() / "d.flac").string();
    ASSERT_TRUE(testsupport::writeSine(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 22050));
    paths.push_back(flac);
    std::string surround = (m_dir.path() / "e.wav").string();
    ASSERT_TRUE(testsupport::writeSine(surround, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 3, 800));
    paths.push_back(surround);

    testsupport::LogCapture quiet;
    std::mt19937 random(1234);
    std::vector<int> live;
    int finished = 0;
    for (int step = 0; step < 600; ++step) {
        int action = static_cast<int>(random() % 100);
        const std::string& path = paths[random() % paths.size()];
        if (action < 50) {
            int id = AudioEngine::play2d(path, random() % 3 == 0, 0.5f);
            if (id >= 0) {
                AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finished; });
                live.push_back(id);
            }
        } else if (action < 70 && !live.empty()) {
            AudioEngine::stop(live[random() % live.size()]);
        } else if (action < 80) {
            AudioEngine::uncache(path);
        } else if (action < 83) {
            AudioEngine::stopAll();
        } else if (action < 86) {
            AudioEngine::pauseAll();
        } else if (action < 89) {
            AudioEngine::resumeAll();
        } else if (action < 95) {
            testsupport::renderFrames(kOutputRate / 50);
        } else {
            stepScheduler(1);
        }
        if (step % 7 == 0)
            testsupport::drainMainThread();
        ASSERT_LE(AudioEngine::getAliveAudioCount(), 32);
    }
    // Let everything settle: decodes end (however slowly a loaded machine runs them), failed
    // ones are reaped. An id that never leaves its first state is stuck.
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            for (int id : live)
                if (AudioEngine::getState(id) == AudioEngine::kStateInitial)
                    return false;
            return true;
        },
        60.0));
    for (int i = 0; i < 20; ++i) {
        render(0.05, live);
        stepScheduler(1);
    }
    // What is left is looping sounds: each holds exactly one source, none waits for a decode.
    EXPECT_EQ(impl()->getSourcesInUse(), AudioEngine::getAliveAudioCount());
    for (int id : live)
        EXPECT_NE(AudioEngine::getState(id), AudioEngine::kStateInitial) << "id " << id << " is stuck";
    AudioEngine::stopAll();
    EXPECT_EQ(impl()->getSourcesInUse(), 0);
    EXPECT_EQ(AudioEngine::getAliveAudioCount(), 0);
    EXPECT_GT(finished, 0) << "short and failing sounds ended through their callbacks";
}

} // namespace
