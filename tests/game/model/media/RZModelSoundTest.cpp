// The sound model on the real effect engine and music stack, over OpenAL Soft's loopback device
// (nothing is heard; sounds advance while the test renders output).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/JBAudioManager.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "game/model/media/RZModelSound.h"
#include "game/player/RZPSettingsController.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/AudioFixtures.h"

using namespace ge;
using ge::experimental::AudioEngine;
using ge::experimental::AudioEngineImpl;

namespace {

class RZModelSoundTest : public modeltest::ModelDirectorFixture {
protected:
    void SetUp() override
    {
        ModelDirectorFixture::SetUp();
        ASSERT_TRUE(loopback.ok());
        std::filesystem::create_directories(root.path() / "data/sounds");
        // Short effects and a long one; the game's names say mp3, the decoder reads what is there.
        writeTone(7, 0.05);
        writeTone(8, 2.0);
        click = makeWithId<RZModelSound>(7);
        loop = makeWithId<RZModelSound>(8);
    }

    void TearDown() override
    {
        AudioEngine::end();
        MusicFacade::end();
        JBAudioManager::end();
        testsupport::drainMainThread();
        ModelDirectorFixture::TearDown();
    }

    void writeTone(uint32_t id, double seconds)
    {
        std::string path = (root.path() / ("data/sounds/RZModelSound_ID" + std::to_string(id) + ".mp3")).string();
        ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1,
                                           static_cast<int64_t>(seconds * 22050)));
    }

    bool playing(int id)
    {
        return testsupport::waitFor([&] { return AudioEngine::getState(id) == AudioEngine::kStatePlaying; }, 5.0);
    }

    // Renders output and runs the engine's finish timer until the condition holds.
    bool runUntil(const std::function<bool()>& condition)
    {
        return testsupport::waitFor([&] {
            testsupport::renderFrames(2205);
            director->getScheduler()->update(AudioEngineImpl::kUpdateInterval);
            return condition();
        });
    }

    testsupport::LoopbackScope loopback{22050};
    RZModelSound* click = nullptr;
    RZModelSound* loop = nullptr;
};

TEST_F(RZModelSoundTest, FinishedEffectsForgetOnlyTheirOwnId)
{
    EXPECT_EQ(click->filePath(), "data/sounds/RZModelSound_ID7.mp3");
    int first = click->play(false);
    ASSERT_GE(first, 0);
    ASSERT_TRUE(playing(first));
    int second = click->play(false);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(click->audioId(), second);
    // Both end; the second's end forgets the remembered id, the first's did not.
    ASSERT_TRUE(runUntil([&] { return AudioEngine::getState(first) == -1 && AudioEngine::getState(second) == -1; }));
    EXPECT_EQ(click->audioId(), -1);
    // A looping effect keeps its id until it is stopped.
    int looping = loop->play(true);
    ASSERT_TRUE(playing(looping));
    EXPECT_EQ(loop->audioId(), looping);
}

// Units of one obstacle share its sound model: one unit's end must not stop another's loop.
TEST_F(RZModelSoundTest, StopEndsOnlyWhatTheCallerStarted)
{
    int first = loop->play(true);
    int second = loop->play(true);
    ASSERT_TRUE(playing(first) && playing(second));
    // A unit that never got an id (it started while muted) stops nothing.
    EXPECT_EQ(loop->stop(-1), 0);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStatePlaying);
    EXPECT_EQ(loop->audioId(), second);
    // Stopping the first unit's loop keeps the remembered id of the second.
    loop->stop(first);
    ASSERT_TRUE(runUntil([&] { return AudioEngine::getState(first) == -1; }));
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStatePlaying);
    EXPECT_EQ(loop->audioId(), second);
    // The volume of the remembered effect.
    loop->setVolume(-1, 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(second), 0.25f);
    loop->stop(second);
    EXPECT_EQ(loop->audioId(), -1);
}

TEST_F(RZModelSoundTest, BackgroundMusicAndEffectsStopEachOther)
{
    Jukebox::MusicFacade* music = Jukebox::MusicFacade::sharedEngine();
    ASSERT_NE(music, nullptr);
    loop->playAsBackground(true);
    EXPECT_TRUE(loop->isBackground());
    EXPECT_TRUE(testsupport::waitFor([&] { return music->isBackgroundMusicPlaying(); }));
    // An effect of the same sound ends the music.
    int effect = loop->play(false);
    EXPECT_GE(effect, 0);
    EXPECT_FALSE(loop->isBackground());
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    // And music again forgets the effect.
    loop->playAsBackground(false);
    EXPECT_EQ(loop->audioId(), -1);
    EXPECT_TRUE(loop->isBackground());
    // stop(-1) stops this sound's music, with no effect to stop.
    loop->stop(-1);
    EXPECT_FALSE(loop->isBackground());
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
}

TEST_F(RZModelSoundTest, MutedSoundStartsNothingButStillStops)
{
    int running = loop->play(true);
    ASSERT_TRUE(playing(running));
    RZPSettingsController::shared()->setMuteSound(true);
    EXPECT_EQ(click->play(false), -1);
    EXPECT_EQ(click->audioId(), -1);
    click->playAsBackground(true);
    EXPECT_FALSE(click->isBackground());
    loop->preload();
    loop->stop(running);
    ASSERT_TRUE(runUntil([&] { return AudioEngine::getState(running) == -1; }));
}

} // namespace
