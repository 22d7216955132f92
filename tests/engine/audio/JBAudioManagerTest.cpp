/*
 * Tests the audio manager singleton, its background-music source and the music facade, using a
 * loopback OpenAL device and a fake platform player. The fixture installs a player factory that
 * records every FakePlayer it builds, so tests can move its time, check its gain and loop count,
 * and fire its end-of-playback callback; paths containing "missing" make the factory fail. Each
 * test drives the manager or the facade, then checks the fake player's fields, the shared audio
 * session's category and activation attempts, and the current OpenAL context. Teardown ends the
 * facade and the manager, restores the factory and retry delay, and requires the device to be
 * closed again.
 */
#include "engine/audio/JBAudioManager.h"

#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <thread>

#include "engine/audio/JBLongAudioSource.h"
#include "engine/audio/JBNotifications.h"
#include "engine/audio/JBSoundEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEFileUtils.h"
#include "host/audio/AudioPlayer.h"
#include "host/audio/AudioSession.h"
#include "host/audio/OpenALDevice.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using ge::JBAudioManager;
using testsupport::TempDir;

// Stands in for the platform's audio player where the test needs to see and steer it.
class FakePlayer : public host::AudioPlayer {
public:
    // The path is kept so tests can check which file the manager asked to open, such as the full
    // path the file utilities resolve.
    explicit FakePlayer(std::string path) : path(std::move(path)) {}
    // Preparation always succeeds and is only recorded, so a test can tell a loaded source from
    // one that was never prepared.
    bool prepareToPlay() override { return prepared = true; }
    bool play() override
    {
        // Counting play calls lets tests prove that a reload, a mute or other audio did not start
        // playback again.
        ++plays;
        return playing = true;
    }
    void pause() override { playing = false; }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    double currentTime() const override { return time; }
    void setCurrentTime(double seconds) override { time = seconds; }
    double duration() const override { return 60.0; }
    float volume() const override { return gain; }
    void setVolume(float value) override { gain = value; }
    int numberOfLoops() const override { return loops; }
    void setNumberOfLoops(int value) override { loops = value; }
    // The callback is stored so finish() can raise it the way the platform player would at the end
    // of a file.
    void setFinishedCallback(FinishedCallback callback) override { finished = std::move(callback); }

    // Playback ends by itself.
    void finish()
    {
        // Playback ends and the position returns to zero before the callback runs, so the listener
        // sees a stopped player.
        playing = false;
        time = 0.0;
        // With no callback registered, finish only stops the player.
        if (finished)
            finished(true);
    }

    std::string path;
    bool prepared = false;
    bool playing = false;
    int plays = 0;
    double time = 0.0;
    float gain = 1.0f;
    // Tests expect -1 here when music is asked to loop and 0 when it plays once.
    int loops = 0;
    FinishedCallback finished;
};

class JBAudioManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The loopback device must be open before any test builds the audio stack; if it cannot
        // open, the test stops here.
        ASSERT_TRUE(m_loopback.ok());
        // Objects autoreleased during the test are released when TearDown pops this pool.
        ge::GEPoolManager::sharedPoolManager()->push();
        // Resetting the shared session clears other-audio, activation failures and attempt counts
        // left by an earlier test.
        host::AudioSession::shared().reset();
        // The previous factory is kept so TearDown can put it back.
        m_previousFactory = host::AudioPlayer::setFactory([this](const std::string& path, long* error) {
            // A path containing "missing" makes opening fail: the error code is written only when
            // a pointer is given, and no player is returned.
            if (path.find("missing") != std::string::npos) {
                if (error)
                    *error = 2;
                return std::unique_ptr<host::AudioPlayer>();
            }
            auto player = std::make_unique<FakePlayer>(path);
            // The fixture keeps only a raw pointer; the unique_ptr hands ownership to the caller.
            m_players.push_back(player.get());
            return std::unique_ptr<host::AudioPlayer>(std::move(player));
        });
        // A tiny retry delay lets the interruption test run through up to eleven activation
        // attempts quickly.
        JBAudioManager::setActivationRetryDelay(0.001);
    }

    void TearDown() override
    {
        // TearDown runs even after a failed assertion, so each test begins with no facade and no
        // manager.
        ge::MusicFacade::end();
        JBAudioManager::end();
        host::AudioPlayer::setFactory(m_previousFactory);
        host::AudioSession::shared().reset();
        // Restores the delay of 0.5 seconds used outside this fixture.
        JBAudioManager::setActivationRetryDelay(0.5);
        ge::GEPoolManager::sharedPoolManager()->pop();
        // Queued main-thread work runs here, so releases posted during the test happen before the
        // device check.
        testsupport::drainMainThread();
        // Every test must leave the OpenAL device closed.
        EXPECT_FALSE(host::OpenALDevice::isOpen());
    }

    // Returns the most recently built player, or null when the factory has built none.
    FakePlayer* lastPlayer() { return m_players.empty() ? nullptr : m_players.back(); }

    testsupport::LoopbackScope m_loopback{8000};
    host::AudioPlayer::Factory m_previousFactory;
    // Non-owning pointers, in the order the factory built them.
    std::vector<FakePlayer*> m_players;
};

// Each row gives a mode and whether other audio is playing, then the category and music decision
// the manager must make; modes 2 and 7 fall back to Ambient with no music when other audio plays,
// while mode 1 keeps SoloAmbient and music.
TEST_F(JBAudioManagerTest, ModesSetTheCategoryAndWhetherMusicPlays)
{
    struct Case {
        int mode;
        bool otherAudio;
        const char* category;
        bool music;
    };
    const Case cases[] = {
        {0, false, host::kAudioSessionCategoryAmbient, false},
        {1, true, host::kAudioSessionCategorySoloAmbient, true},
        {2, false, host::kAudioSessionCategorySoloAmbient, true},
        {2, true, host::kAudioSessionCategoryAmbient, false},
        {3, true, host::kAudioSessionCategoryPlayback, true},
        {4, false, host::kAudioSessionCategoryPlayAndRecord, true},
        {7, true, host::kAudioSessionCategoryAmbient, false},
        {7, false, host::kAudioSessionCategorySoloAmbient, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.otherAudio ? " with" : " without")
                                        << " other audio");
        host::AudioSession::shared().setOtherAudioPlaying(c.otherAudio);
        JBAudioManager::configure(c.mode);
        JBAudioManager* manager = JBAudioManager::sharedManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(JBAudioManager::sharedManagerState(), ge::kAMStateInitialised);
        EXPECT_EQ(manager->audioSessionCategory(), c.category);
        EXPECT_EQ(host::AudioSession::shared().category(), c.category);
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.music);
        // Ending after each row makes the next configure build a fresh manager.
        JBAudioManager::end();
    }
}

// The first sharedManager call builds the manager and posts the initialised notification; the
// second call returns the same manager and posts nothing more, so the count stays at 1.
TEST_F(JBAudioManagerTest, StartsTheSoundEngineAndAnnouncesItself)
{
    struct Counter : ge::GEObject {
        void seen(ge::GEObject*) { ++count; }
        int count = 0;
    };
    Counter* counter = new Counter();
    ge::JBAddObserver(counter, object_selector(Counter::seen), ge::kJBN_AudioManagerInitialised);
    JBAudioManager* manager = JBAudioManager::sharedManager();
    EXPECT_EQ(JBAudioManager::sharedManager(), manager);
    EXPECT_EQ(counter->count, 1);
    ASSERT_NE(manager->soundEngine(), nullptr);
    EXPECT_TRUE(manager->soundEngine()->functioning());
    // The left channel's source is the background music, the right channel's source is not, and
    // channel 2 has no source.
    EXPECT_EQ(manager->backgroundMusic(), manager->audioSourceForChannel(ge::kASC_Left));
    EXPECT_TRUE(manager->backgroundMusic()->backgroundMusic());
    EXPECT_FALSE(manager->audioSourceForChannel(ge::kASC_Right)->backgroundMusic());
    EXPECT_EQ(manager->audioSourceForChannel(2), nullptr);
    // The observer is removed before release so it is not left registered after the object is
    // freed.
    ge::JBRemoveObserver(counter, ge::kJBN_AudioManagerInitialised);
    counter->release();
}

// With other audio playing, music is opened, prepared and set to loop (-1) but never started:
// neither pause and resume nor loading the same file again calls play.
TEST_F(JBAudioManagerTest, WithOtherAudioPlayingMusicLoadsButStaysSilent)
{
    host::AudioSession::shared().setOtherAudioPlaying(true);
    JBAudioManager* manager = JBAudioManager::sharedManager();
    manager->playBackgroundMusic("/music/theme.mp3", true);
    FakePlayer* player = lastPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->path, "/music/theme.mp3");
    EXPECT_TRUE(player->prepared);
    EXPECT_EQ(player->loops, -1);
    EXPECT_EQ(manager->backgroundMusic()->state(), ge::JBLongAudioSource::kStateLoaded);
    EXPECT_FALSE(player->playing);
    manager->pauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(player->playing);
    // The same file again must not start it either.
    manager->playBackgroundMusic("/music/theme.mp3", true);
    EXPECT_FALSE(player->playing);
    EXPECT_EQ(player->plays, 0);
}

// Loading the same path again reuses the player, rewinds it and takes the new loop flag; a
// different path builds a second player.
TEST_F(JBAudioManagerTest, SameFileAgainRestartsFromTheBeginning)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    manager->playBackgroundMusic("/music/a.mp3", false);
    FakePlayer* player = lastPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->playing);
    EXPECT_EQ(player->loops, 0);
    // The player is put mid-file to prove the reload restarts it from zero.
    player->time = 12.5;
    manager->playBackgroundMusic("/music/a.mp3", true);
    EXPECT_EQ(m_players.size(), 1u) << "the file is not opened again";
    EXPECT_TRUE(player->playing);
    EXPECT_EQ(player->time, 0.0);
    EXPECT_EQ(player->loops, -1);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());

    manager->playBackgroundMusic("/music/b.mp3", true);
    ASSERT_EQ(m_players.size(), 2u);
    EXPECT_EQ(lastPlayer()->path, "/music/b.mp3");
    EXPECT_TRUE(lastPlayer()->playing);
}

TEST_F(JBAudioManagerTest, PauseResumeKeepsThePlaceAndStopStaysSilent)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    manager->playBackgroundMusic("/music/a.mp3", true);
    FakePlayer* player = lastPlayer();
    ASSERT_NE(player, nullptr);
    // A non-zero position shows whether pause and resume keep the place.
    player->time = 5.0;
    manager->pauseBackgroundMusic();
    EXPECT_FALSE(player->playing);
    EXPECT_TRUE(manager->backgroundMusic()->paused());
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(player->playing);
    EXPECT_EQ(player->time, 5.0);

    // After a stop, neither the manager's resume nor the source's own resume plays; only rewind
    // starts it again from zero.
    manager->stopBackgroundMusic();
    EXPECT_FALSE(player->playing);
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(player->playing) << "a stopped source does not resume";
    manager->backgroundMusic()->resume();
    EXPECT_FALSE(player->playing);
    manager->rewindBackgroundMusic();
    EXPECT_TRUE(player->playing) << "rewind plays from the start";
    EXPECT_EQ(player->time, 0.0);
}

// Muting silences the player (volume 0) and keeps the volume for the unmute; while muted, music
// neither starts nor resumes, and loading the playing file again does not restart it.
TEST_F(JBAudioManagerTest, MuteSilencesAndRestores)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    manager->playBackgroundMusic("/music/a.mp3", true);
    FakePlayer* player = lastPlayer();
    ASSERT_NE(player, nullptr);
    // A volume set while unmuted reaches the player directly.
    manager->backgroundMusic()->setVolume(0.6f);
    EXPECT_EQ(player->gain, 0.6f);
    manager->setMute(true);
    EXPECT_TRUE(manager->mute());
    EXPECT_EQ(player->gain, 0.0f);
    EXPECT_TRUE(manager->soundEngine()->mute());
    // A volume set while muted is kept but not applied, so the unmute below restores 0.4 rather
    // than 0.6.
    manager->backgroundMusic()->setVolume(0.4f);
    EXPECT_EQ(player->gain, 0.0f);

    manager->pauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(player->playing);
    // The play count is taken so the reload that follows can be shown not to call play.
    int plays = player->plays;
    manager->playBackgroundMusic("/music/a.mp3", true);
    EXPECT_FALSE(player->playing);
    EXPECT_EQ(player->plays, plays);
    EXPECT_EQ(player->gain, 0.0f) << "a reload keeps the mute";

    manager->setMute(false);
    EXPECT_EQ(player->gain, 0.4f);
    EXPECT_FALSE(manager->soundEngine()->mute());
    // Once unmuted, loading the same file again starts it.
    manager->playBackgroundMusic("/music/a.mp3", true);
    EXPECT_TRUE(player->playing);
}

TEST_F(JBAudioManagerTest, DisablingPausesAndRewinds)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    manager->playBackgroundMusic("/music/a.mp3", true);
    FakePlayer* player = lastPlayer();
    player->time = 3.0;
    // Disabling pauses the player and rewinds it from 3.0 to 0.0, and also disables the sound
    // engine; resume is ignored until the manager is enabled again.
    manager->setEnabled(false);
    EXPECT_FALSE(player->playing);
    EXPECT_EQ(player->time, 0.0);
    EXPECT_FALSE(manager->soundEngine()->enabled());
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(player->playing) << "a disabled source stays silent";
    manager->setEnabled(true);
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(player->playing);
}

TEST_F(JBAudioManagerTest, UnopenableMusicLeavesNoPlayer)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    // The capture collects the error output so the test can check the failing file was named.
    testsupport::LogCapture log;
    manager->playBackgroundMusic("/music/missing.mp3", true);
    // The source still reaches the loaded state, with no player behind it; the controls below must
    // cope with that.
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
    EXPECT_EQ(manager->backgroundMusic()->state(), ge::JBLongAudioSource::kStateLoaded);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->pauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    manager->backgroundMusic()->setVolume(0.2f);
    EXPECT_NE(log.err().find("missing.mp3"), std::string::npos);
}

TEST_F(JBAudioManagerTest, InterruptionsDropAndRestoreTheContext)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    ALCcontext* context = host::OpenALDevice::context();
    ASSERT_NE(context, nullptr);
    // The session is activated first so the interruption has something to deactivate.
    manager->audioSessionSetActive(true);

    host::AudioSession::shared().beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(host::AudioSession::shared().isActive());
    // A second begin before the end changes nothing.
    int attempts = host::AudioSession::shared().activationAttempts();
    host::AudioSession::shared().beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    EXPECT_EQ(host::AudioSession::shared().activationAttempts(), attempts);

    // The session refuses twice, then comes back; the context is made current again.
    host::AudioSession::shared().setActivationFailures(2);
    host::AudioSession::shared().endInterruption();
    EXPECT_FALSE(manager->interrupted());
    EXPECT_EQ(host::AudioSession::shared().activationAttempts(), attempts + 3);
    EXPECT_TRUE(manager->audioSessionActive());
    EXPECT_EQ(alcGetCurrentContext(), context);
    host::AudioSession::shared().endInterruption(); // not interrupted: nothing
    EXPECT_EQ(host::AudioSession::shared().activationAttempts(), attempts + 3);

    // A session that never comes back is tried eleven times, then the manager goes on.
    host::AudioSession::shared().beginInterruption();
    // With 100 refusals the retries run out after eleven attempts, and the context is made current
    // again although the session never activated.
    host::AudioSession::shared().setActivationFailures(100);
    host::AudioSession::shared().endInterruption();
    EXPECT_EQ(host::AudioSession::shared().activationAttempts(), attempts + 3 + 11);
    EXPECT_EQ(alcGetCurrentContext(), context);
}

// A play that fails for want of a context reports it, and the manager restores its context.
TEST_F(JBAudioManagerTest, BadContextNotificationRestoresTheContext)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    ge::JBSoundEngine* engine = manager->soundEngine();
    // 800 constant 16-bit mono samples are 1600 bytes, the size passed to the load.
    std::vector<int16_t> pcm(800, 1000);
    ASSERT_TRUE(engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, 1600, 8000));
    // The interruption clears the current context, so the next play has none.
    host::AudioSession::shared().beginInterruption();
    ASSERT_EQ(alcGetCurrentContext(), nullptr);
    // The failed play returns kJBSoundIdNoSource; its notification makes the manager resume at
    // once, as the two checks that follow show.
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), ge::kJBSoundIdNoSource);
    EXPECT_FALSE(manager->interrupted()) << "the notification ran the resume";
    EXPECT_EQ(alcGetCurrentContext(), host::OpenALDevice::context());
    // With the context restored, a second play gets a real id, below kJBSoundIdNotPlayed.
    EXPECT_LT(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), ge::kJBSoundIdNotPlayed);
}

TEST_F(JBAudioManagerTest, CompletionListenerHearsTheEnd)
{
    struct Listener : ge::GEObject {
        void done() { ++count; }
        int count = 0;
    };
    Listener* listener = new Listener();
    JBAudioManager* manager = JBAudioManager::sharedManager();
    // The manager forwards the player's finished callback to this listener and selector.
    manager->setBackgroundMusicCompletionListener(listener, void_selector(Listener::done));
    manager->playBackgroundMusic("/music/a.mp3", false);
    ASSERT_NE(lastPlayer(), nullptr);
    // finish() raises the stored callback, as the platform would at the end of a file played once.
    lastPlayer()->finish();
    EXPECT_EQ(listener->count, 1);
    // The listener is cleared before release so the manager keeps no pointer to a freed object.
    manager->setBackgroundMusicCompletionListener(nullptr, nullptr);
    listener->release();
}

// The resign handling (not used by the game) pauses what plays and brings it back where it was.
TEST_F(JBAudioManagerTest, ResignAndBecomeActiveResumeThePlace)
{
    JBAudioManager* manager = JBAudioManager::sharedManager();
    // The stop-play resign behaviour is what makes resigning pause the music.
    manager->setResignBehavior(ge::kAMRBStopPlay, false);
    manager->playBackgroundMusic("/music/a.mp3", true);
    FakePlayer* player = lastPlayer();
    player->time = 7.0;
    // Resigning pauses the player and switches the session category to Ambient.
    manager->applicationWillResignActive();
    EXPECT_FALSE(player->playing);
    EXPECT_EQ(host::AudioSession::shared().category(), host::kAudioSessionCategoryAmbient);
    // The position is zeroed here to prove that becoming active restores the saved 7.0 instead of
    // reading the player.
    player->time = 0.0;
    manager->applicationDidBecomeActive();
    EXPECT_TRUE(player->playing);
    EXPECT_EQ(player->time, 7.0);
    EXPECT_EQ(host::AudioSession::shared().category(), host::kAudioSessionCategorySoloAmbient);
}

// The facade: clamping, the type hash, paths passed on as the file utilities give them.
TEST_F(JBAudioManagerTest, FacadeForwardsAndClamps)
{
    ge::Jukebox::MusicFacade* facade = ge::Jukebox::MusicFacade::sharedEngine();
    ASSERT_NE(facade, nullptr);
    // The type value is checked as given.
    EXPECT_EQ(facade->getClassTypeInfo(), 0xD35CEF63u);

    const char* name = "no/such/music.mp3";
    facade->playBackgroundMusic(name, true);
    FakePlayer* player = lastPlayer();
    ASSERT_NE(player, nullptr);
    // No such file exists, yet the fake factory still builds a player; the path is the one the
    // file utilities resolve for the name.
    EXPECT_EQ(player->path, ge::GEFileUtils::sharedFileUtils()->fullPathForFilename(name));
    EXPECT_TRUE(facade->isBackgroundMusicPlaying());
    EXPECT_TRUE(facade->willPlayBackgroundMusic());

    // Volumes are clamped to 0..1: 1.7 becomes 1.0, -0.2 becomes 0.0 and 0.3 stays. Music volume
    // reaches the player's gain, and effects volume is compared as a float.
    const struct {
        float asked;
        float sent;
    } volumes[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}};
    for (const auto& v : volumes) {
        SCOPED_TRACE(v.asked);
        facade->setBackgroundMusicVolume(v.asked);
        EXPECT_EQ(player->gain, v.sent);
        EXPECT_EQ(facade->getBackgroundMusicVolume(), v.sent);
        facade->setEffectsVolume(v.asked);
        EXPECT_FLOAT_EQ(facade->getEffectsVolume(), v.sent);
    }
    // Effects volume goes back to full after the clamping cases.
    facade->setEffectsVolume(1.0f);

    facade->pauseBackgroundMusic();
    EXPECT_FALSE(player->playing);
    facade->resumeBackgroundMusic();
    EXPECT_TRUE(player->playing);
    // Each pass resumes and rewinds, since a stopped source only plays again after a rewind; then
    // stop leaves the source stopped, with release set or not.
    for (bool release : {true, false}) {
        facade->resumeBackgroundMusic();
        facade->rewindBackgroundMusic();
        EXPECT_TRUE(player->playing);
        facade->stopBackgroundMusic(release);
        EXPECT_FALSE(player->playing);
        EXPECT_TRUE(ge::JBAudioManager::sharedManager()->backgroundMusic()->stopped());
    }
}

// Stopping, pausing, resuming or rewinding music once the audio stack has ended (a screen
// destroyed at exit stops its music) finds nothing playing and builds no stack: the device stays
// closed. Playing builds it again.
TEST_F(JBAudioManagerTest, MusicControlsAfterTheEndBuildNothing)
{
    ge::Jukebox::MusicFacade* facade = ge::Jukebox::MusicFacade::sharedEngine();
    ASSERT_NE(facade, nullptr);
    facade->playBackgroundMusic("no/such/music.mp3", true);
    // Queued main-thread work runs before the stack is ended, so nothing from the play is still
    // pending.
    testsupport::drainMainThread();
    ASSERT_NE(ge::MusicFacade::existingEngine(), nullptr);
    ge::MusicFacade::end();
    JBAudioManager::end();
    testsupport::drainMainThread();
    ASSERT_FALSE(host::OpenALDevice::isOpen());

    // After the end, each control finds no engine and must not build a manager or open the device.
    facade->stopBackgroundMusic(true);
    facade->pauseBackgroundMusic();
    facade->resumeBackgroundMusic();
    facade->rewindBackgroundMusic();
    testsupport::drainMainThread();
    EXPECT_EQ(ge::MusicFacade::existingEngine(), nullptr);
    EXPECT_FALSE(host::OpenALDevice::isOpen());

    // Playing is the call that builds the stack again.
    facade->playBackgroundMusic("no/such/music.mp3", true);
    EXPECT_NE(ge::MusicFacade::existingEngine(), nullptr);
}

// Once the audio stack has ended, no call of the facade but loading or playing builds it again:
// neither the music's controls, nor the queries, the volumes or the effects' controls (a screen
// destroyed at exit may call any of them). Volumes set meanwhile wait for the next stack.
TEST_F(JBAudioManagerTest, OnlyLoadingAndPlayingBuildTheStackAfterItsEnd)
{
    ge::Jukebox::MusicFacade* facade = ge::Jukebox::MusicFacade::sharedEngine();
    ASSERT_NE(facade, nullptr);
    facade->playBackgroundMusic("no/such/music.mp3", true);
    // This volume is set on the live stack, which is then ended; the check below expects 1.0
    // afterwards, so it does not carry past the end.
    facade->setBackgroundMusicVolume(0.5f);
    testsupport::drainMainThread();
    ge::MusicFacade::end();
    JBAudioManager::end();
    testsupport::drainMainThread();
    ASSERT_FALSE(host::OpenALDevice::isOpen());

    using Facade = ge::Jukebox::MusicFacade;
    // Each entry runs one facade call against no stack; queries must answer the defaults (not
    // playing, volumes 1.0) and setters must only store clamped values. The effect ids and file
    // names are arbitrary.
    const struct {
        const char* call;
        void (*run)(Facade*);
    } calls[] = {
        {"stopBackgroundMusic", [](Facade* f) { f->stopBackgroundMusic(false); }},
        {"pauseBackgroundMusic", [](Facade* f) { f->pauseBackgroundMusic(); }},
        {"resumeBackgroundMusic", [](Facade* f) { f->resumeBackgroundMusic(); }},
        {"rewindBackgroundMusic", [](Facade* f) { f->rewindBackgroundMusic(); }},
        {"willPlayBackgroundMusic", [](Facade* f) { EXPECT_FALSE(f->willPlayBackgroundMusic()); }},
        {"isBackgroundMusicPlaying", [](Facade* f) { EXPECT_FALSE(f->isBackgroundMusicPlaying()); }},
        {"getBackgroundMusicVolume", [](Facade* f) { EXPECT_EQ(f->getBackgroundMusicVolume(), 1.0f); }},
        {"getEffectsVolume", [](Facade* f) { EXPECT_EQ(f->getEffectsVolume(), 1.0f); }},
        {"setBackgroundMusicVolume", [](Facade* f) { f->setBackgroundMusicVolume(1.7f); }},
        {"setEffectsVolume", [](Facade* f) { f->setEffectsVolume(-0.2f); }},
        {"pauseEffect", [](Facade* f) { f->pauseEffect(1); }},
        {"pauseAllEffects", [](Facade* f) { f->pauseAllEffects(); }},
        {"resumeEffect", [](Facade* f) { f->resumeEffect(1); }},
        {"resumeAllEffects", [](Facade* f) { f->resumeAllEffects(); }},
        {"stopEffect", [](Facade* f) { f->stopEffect(1); }},
        {"stopAllEffects", [](Facade* f) { f->stopAllEffects(); }},
        {"unloadEffect", [](Facade* f) { f->unloadEffect("no/such/effect.wav"); }},
    };
    // After each call, and after queued work has run, there must still be no engine, no manager
    // and no open device.
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        c.run(facade);
        testsupport::drainMainThread();
        EXPECT_EQ(ge::MusicFacade::existingEngine(), nullptr);
        EXPECT_EQ(JBAudioManager::sharedManagerIfMade(), nullptr);
        EXPECT_FALSE(host::OpenALDevice::isOpen());
    }
    // The volumes set without a stack, clamped as ever, are what the getters answer and what the
    // next stack plays at.
    EXPECT_EQ(facade->getBackgroundMusicVolume(), 1.0f);
    // The -0.2 set in the table was clamped to 0.0, just as the 1.7 became 1.0.
    EXPECT_EQ(facade->getEffectsVolume(), 0.0f);
    facade->setBackgroundMusicVolume(0.25f);
    facade->setEffectsVolume(0.5f);
    EXPECT_EQ(facade->getBackgroundMusicVolume(), 0.25f);
    EXPECT_EQ(ge::MusicFacade::existingEngine(), nullptr);

    // This play builds the new stack, which must pick up the volumes stored while there was none.
    facade->playBackgroundMusic("no/such/music.mp3", true);
    ASSERT_NE(ge::MusicFacade::existingEngine(), nullptr);
    FakePlayer* player = lastPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->playing);
    // The 0.25 stored without a stack is what the new player is given.
    EXPECT_EQ(player->gain, 0.25f);
    EXPECT_EQ(facade->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(facade->getEffectsVolume(), 0.5f);
    // Effects volume goes back to full.
    facade->setEffectsVolume(1.0f);
}

TEST_F(JBAudioManagerTest, FacadeEffectsPlayOnce)
{
    TempDir dir;
    std::string path = (dir.path() / "fx.wav").string();
    // Writes a short mono 16-bit PCM WAV file as the effect to play.
    ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4000));
    ge::Jukebox::MusicFacade* facade = ge::Jukebox::MusicFacade::sharedEngine();
    struct Case {
        const char* form;
        unsigned int (*play)(ge::Jukebox::MusicFacade*, const char*);
    };
    // Whatever the call form, even one asking for a loop and pitch 2.0, the test expects an effect
    // that does not loop and plays at pitch 1.0.
    const Case cases[] = {
        {"file and loop", [](ge::Jukebox::MusicFacade* f, const char* p) { return f->playEffect(p, false); }},
        {"file", [](ge::Jukebox::MusicFacade* f, const char* p) { return f->playEffect(p); }},
        {"five arguments, loop asked",
         [](ge::Jukebox::MusicFacade* f, const char* p) { return f->playEffect(p, true, 2.0f, 0.5f, 0.1f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        unsigned int source = c.play(facade, path.c_str());
        ASSERT_LT(source, ge::kJBSoundIdNotPlayed);
        // Values that OpenAL would not report are set first, so a query that leaves them unchanged
        // fails the checks; the returned id is used as an OpenAL source name.
        ALint looping = -1;
        ALfloat pitch = 0.0f;
        alGetSourcei(source, AL_LOOPING, &looping);
        alGetSourcef(source, AL_PITCH, &pitch);
        EXPECT_EQ(looping, AL_FALSE);
        EXPECT_EQ(pitch, 1.0f);
    }
    // Keeps the expected error for the absent file out of the test output.
    testsupport::LogCapture quiet;
    // An effect file that does not exist gives kMusicFacadeNoSource.
    EXPECT_EQ(facade->playEffect((dir.path() / "none.wav").string().c_str()), ge::kMusicFacadeNoSource);
    // Preload, unload and stop-all run on a real file and must not fail.
    facade->preloadEffect(path.c_str());
    facade->unloadEffect(path.c_str());
    facade->stopAllEffects();
}

// The real player end to end: a short file through the facade finishes on the main thread and
// reaches the manager's listener.
TEST(JBAudioManagerRealPlayer, FinishedCallbackReachesTheMainThread)
{
    // Without the fixture, the real player factory is used instead of FakePlayer.
    testsupport::LoopbackScope loopback(8000);
    ASSERT_TRUE(loopback.ok());
    host::AudioSession::shared().reset();
    TempDir dir;
    std::string path = (dir.path() / "jingle.wav").string();
    // A short file, so the end is reached after a few rendering rounds.
    ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 1600));
    struct Listener : ge::GEObject {
        // Records which thread delivered the end, and how many times.
        void done() { thread = std::this_thread::get_id(); ++count; }
        int count = 0;
        std::thread::id thread;
    };
    Listener* listener = new Listener();
    {
        ge::MusicFacade* facade = ge::MusicFacade::sharedEngine();
        ASSERT_NE(facade, nullptr);
        JBAudioManager::sharedManager()->setBackgroundMusicCompletionListener(listener,
                                                                             void_selector(Listener::done));
        facade->playBackgroundMusic(path, false);
        EXPECT_TRUE(facade->isBackgroundMusicPlaying());
        // Each poll renders 160 frames through the loopback device, moving the real player forward
        // until the listener has been called or waitFor gives up.
        bool ended = testsupport::waitFor([&] {
            testsupport::renderFrames(160);
            return listener->count > 0;
        });
        EXPECT_TRUE(ended);
        // The end was delivered on the test's own thread, which here is the main thread.
        EXPECT_EQ(listener->thread, std::this_thread::get_id());
        EXPECT_FALSE(facade->isBackgroundMusicPlaying());
    }
    // The facade is ended before the listener is released, and queued work runs before the device
    // must be closed.
    ge::MusicFacade::end();
    listener->release();
    testsupport::drainMainThread();
    EXPECT_FALSE(host::OpenALDevice::isOpen());
}

} // namespace
