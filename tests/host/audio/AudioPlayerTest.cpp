#include "host/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <thread>

#include "host/audio/OpenALDevice.h"
#include "host/system/ThreadStart.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::TempDir;

constexpr int kOutputRate = 8000;
// The tones' frequency: at 8000 Hz a sample falls on a zero crossing only once in 400 (a 500 Hz
// tone would have one silent sample in eight), so that the frames that carry sound measure how
// long sound played.
constexpr double kToneFrequency = 510.0;

// The stream player on the loopback device: the test renders the output in small slices, each
// once the refill thread has caught up, as a sound card's mixer thread finds it on a machine that
// keeps up.
class StreamAudioPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_loopback.ok());
        // Holding a reference keeps the device open (and rendering possible) across players.
        ASSERT_TRUE(host::OpenALDevice::acquire());
    }
    void TearDown() override
    {
        testsupport::drainMainThread();
        host::OpenALDevice::release();
    }

    std::string writeTone(const std::string& name, double seconds, int rate = 8000)
    {
        std::string path = (m_dir.path() / name).string();
        EXPECT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1,
                                           static_cast<int64_t>(seconds * rate), kToneFrequency, 0.5));
        return path;
    }

    // Renders seconds of output in 20 ms slices; returns how many of the rendered frames carried
    // sound. Before each slice the player's refill thread has queued again every buffer the last
    // slices used up (and seen a source that played out), however slowly the machine runs it.
    // Main-thread tasks (the finished callback) stay queued until the test drains them.
    int64_t render(const host::AudioPlayer& player, double seconds)
    {
        int64_t sounding = 0;
        int slices = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < slices; ++i) {
            EXPECT_TRUE(testsupport::waitForWithoutDraining([&] { return player.isCaughtUp(); }, 60.0))
                << "the refill thread did not queue its used buffers again";
            std::vector<float> out = testsupport::renderFrames(kOutputRate / 50);
            for (size_t f = 0; f < out.size(); f += 2) {
                if (out[f] != 0.0f || out[f + 1] != 0.0f)
                    ++sounding;
            }
        }
        return sounding;
    }

    testsupport::LoopbackScope m_loopback{kOutputRate};
    TempDir m_dir;
};

TEST_F(StreamAudioPlayerTest, PlaysPausesAndKeepsItsPosition)
{
    long error = -1;
    auto player = host::AudioPlayer::createWithContentsOfFile(writeTone("tone.wav", 2.0), &error);
    ASSERT_TRUE(player) << error;
    EXPECT_EQ(error, 0);
    EXPECT_DOUBLE_EQ(player->duration(), 2.0);
    ASSERT_TRUE(player->prepareToPlay());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0);

    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    render(*player, 0.5);
    double playedTo = player->currentTime();
    EXPECT_GT(playedTo, 0.2);
    EXPECT_LE(playedTo, 0.55);

    player->pause();
    EXPECT_FALSE(player->isPlaying());
    double pausedAt = player->currentTime();
    EXPECT_EQ(render(*player, 0.3), 0) << "a paused player is silent";
    EXPECT_DOUBLE_EQ(player->currentTime(), pausedAt);

    ASSERT_TRUE(player->play());
    render(*player, 0.2);
    EXPECT_GT(player->currentTime(), pausedAt);

    // Stop keeps the position, as the phone's player does; play goes on from there.
    player->stop();
    double stoppedAt = player->currentTime();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(render(*player, 0.1), 0);
    EXPECT_DOUBLE_EQ(player->currentTime(), stoppedAt);

    player->setCurrentTime(1.5);
    EXPECT_DOUBLE_EQ(player->currentTime(), 1.5);
    player->setCurrentTime(-3.0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0.0);
}

TEST_F(StreamAudioPlayerTest, FinishesOnTheMainThreadAfterItsLoops)
{
    auto player = host::AudioPlayer::createWithContentsOfFile(writeTone("short.wav", 0.3), nullptr);
    ASSERT_TRUE(player);
    int finished = 0;
    std::thread::id calledOn;
    player->setFinishedCallback([&](bool successfully) {
        EXPECT_TRUE(successfully);
        calledOn = std::this_thread::get_id();
        ++finished;
    });
    player->setNumberOfLoops(1);
    EXPECT_EQ(player->numberOfLoops(), 1);
    ASSERT_TRUE(player->play());

    // Two passes of 0.3 s: 0.6 s of sound, then silence and the callback.
    int64_t sounding = render(*player, 1.2);
    EXPECT_NEAR(static_cast<double>(sounding) / kOutputRate, 0.6, 0.01);
    ASSERT_TRUE(testsupport::waitFor([&] { return finished > 0; }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id()) << "the callback runs where the queue is drained";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime(), 0.0) << "a finished player is back at its start";
}

TEST_F(StreamAudioPlayerTest, LoopsForeverWithMinusOne)
{
    auto player = host::AudioPlayer::createWithContentsOfFile(writeTone("loop.wav", 0.25), nullptr);
    ASSERT_TRUE(player);
    bool finished = false;
    player->setFinishedCallback([&](bool) { finished = true; });
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    int64_t sounding = render(*player, 1.5);
    testsupport::drainMainThread();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(finished);
    EXPECT_NEAR(static_cast<double>(sounding) / kOutputRate, 1.5, 0.01) << "six passes of the file without a gap";
}

TEST_F(StreamAudioPlayerTest, VolumeReachesTheOutput)
{
    auto player = host::AudioPlayer::createWithContentsOfFile(writeTone("vol.wav", 3.0), nullptr);
    ASSERT_TRUE(player);
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    render(*player, 0.2);
    double loud = testsupport::rms(testsupport::renderFrames(800));
    player->setVolume(0.0f);
    EXPECT_EQ(player->volume(), 0.0f);
    render(*player, 0.05);
    double quiet = testsupport::rms(testsupport::renderFrames(800));
    EXPECT_GT(loud, 0.1);
    EXPECT_LT(quiet, 0.001);
    player->setVolume(7.0f);
    EXPECT_EQ(player->volume(), 1.0f);
}

// A stream that nobody refills would stop after its first buffers: when the system refuses the
// refill thread no player is made (the error says why) and the device reference is let go; the
// same file plays once threads can be had again.
TEST_F(StreamAudioPlayerTest, WithoutARefillThreadNoPlayerIsMade)
{
    const std::string path = writeTone("tone.wav", 1.0);
    const int references = host::OpenALDevice::references();
    testsupport::LogCapture log;
    long error = 0;
    {
        host::ThreadStartRefusal refusal;
        EXPECT_EQ(host::AudioPlayer::createWithContentsOfFile(path, &error), nullptr);
        EXPECT_EQ(refusal.refusedStarts(), 1);
    }
    EXPECT_EQ(error, AL_OUT_OF_MEMORY);
    EXPECT_EQ(host::OpenALDevice::references(), references);
    EXPECT_NE(log.err().find("[Threads] an audio stream's refill thread could not be started (Resource temporarily "
                             "unavailable): the stream is not played\n"),
              std::string::npos);

    auto player = host::AudioPlayer::createWithContentsOfFile(path, &error);
    ASSERT_TRUE(player) << error;
    ASSERT_TRUE(player->play());
    EXPECT_GT(render(*player, 0.2), 0);
}

TEST_F(StreamAudioPlayerTest, DestroyedWhilePlayingAndWithACallbackPending)
{
    int calls = 0;
    {
        auto player = host::AudioPlayer::createWithContentsOfFile(writeTone("gone.wav", 0.1), nullptr);
        ASSERT_TRUE(player);
        player->setFinishedCallback([&](bool) { ++calls; });
        ASSERT_TRUE(player->play());
        render(*player, 0.4);
        // The end has most likely been posted by now; the player goes before the queue drains.
    }
    testsupport::drainMainThread();
    EXPECT_EQ(calls, 0);
}

TEST(AudioPlayerFactory, MissingAndBadFilesMakeNoPlayer)
{
    TempDir dir;
    long error = 0;
    EXPECT_FALSE(host::AudioPlayer::createWithContentsOfFile((dir.path() / "none.mp3").string(), &error));
    EXPECT_NE(error, 0);
    std::string junk = dir.write("junk.mp3", "not audio");
    EXPECT_FALSE(host::AudioPlayer::createWithContentsOfFile(junk, &error));
    std::string surround = (dir.path() / "surround.wav").string();
    ASSERT_TRUE(testsupport::writeSine(surround, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 4, 100));
    EXPECT_FALSE(host::AudioPlayer::createWithContentsOfFile(surround, &error));
    EXPECT_FALSE(host::OpenALDevice::isOpen()) << "a refused file leaves no device reference behind";
}

TEST(AudioPlayerFactory, InstalledFactoryIsUsed)
{
    std::string asked;
    auto previous = host::AudioPlayer::setFactory([&](const std::string& path, long* error) {
        asked = path;
        if (error)
            *error = 42;
        return std::unique_ptr<host::AudioPlayer>();
    });
    long error = 0;
    EXPECT_FALSE(host::AudioPlayer::createWithContentsOfFile("/some/file.mp3", &error));
    EXPECT_EQ(asked, "/some/file.mp3");
    EXPECT_EQ(error, 42);
    host::AudioPlayer::setFactory(previous);
}

} // namespace
