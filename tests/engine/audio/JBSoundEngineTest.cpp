/*
 * Tests JBSoundEngine against a loopback OpenAL device. The fixture pushes an autorelease pool,
 * creates and initialises an engine and loads buffer 0 with one second of mono 16-bit sound;
 * TearDown pops the pool, releases the engine and expects the shared device to be closed. The
 * tests cover how sources are split into groups, stealing and refusals, locked sources, how the
 * buffer table grows and its id limit, durations, unloading, mute and master gain, and per-source
 * controls. They also cover the buffer manager's id reuse, asynchronous loading with its
 * completion notification, the interpolation curves, the faders and the interrupt target groups.
 * Playback state is read straight from OpenAL rather than from the engine.
 */
#include "engine/audio/JBSoundEngine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

#include "engine/audio/JBAudioInterruptTargetGroup.h"
#include "engine/audio/JBBufferManager.h"
#include "engine/audio/JBNotifications.h"
#include "engine/audio/JBPropertyModifier.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"
#include "engine/nodes/GENotificationCenter.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/ThreadStart.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using ge::JBSoundEngine;
using ge::JBSoundSource;
using ge::kJBSoundIdNoSource;
using ge::kJBSoundIdNotPlayed;
using testsupport::TempDir;

// Returns frames × channels interleaved samples, with the same value in every channel of a frame.
// The amplitude of 12000 stays well inside the int16 range.
std::vector<int16_t> sinePcm(int frames, int channels = 1)
{
    std::vector<int16_t> pcm(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(12000 * std::sin(i * 0.1));
    return pcm;
}

class JBSoundEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_loopback.ok());
        // Objects made with create() during a test land in this pool and are released when
        // TearDown pops it.
        ge::GEPoolManager::sharedPoolManager()->push();
        m_engine = new JBSoundEngine();
        ASSERT_TRUE(m_engine->init());
        ASSERT_TRUE(m_engine->functioning());
        std::vector<int16_t> pcm = sinePcm(8000);
        // 8000 frames × 2 bytes = 16000 bytes at 8000 Hz, which is the one-second buffer that
        // SoundSourceControls expects.
        ASSERT_TRUE(m_engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, 16000, 8000));
    }
    void TearDown() override
    {
        // The pool is drained first and then the engine is released; after that the shared OpenAL
        // device must no longer be open.
        ge::GEPoolManager::sharedPoolManager()->pop();
        m_engine->release();
        EXPECT_FALSE(host::OpenALDevice::isOpen());
    }

    // Asks OpenAL directly, so the check does not depend on the engine's own bookkeeping.
    bool playing(ALuint source)
    {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    // Built as a member before SetUp runs, so SetUp can check ok() before any engine exists.
    testsupport::LoopbackScope m_loopback{8000};
    JBSoundEngine* m_engine = nullptr;
};

TEST_F(JBSoundEngineTest, StartsWithOneGroupOfEverySource)
{
    // The defaults are 32 sources, all in a single group, and a table of 64 buffer slots.
    EXPECT_EQ(m_engine->sourceTotal(), 32);
    EXPECT_EQ(m_engine->sourceGroupTotal(), 1);
    EXPECT_EQ(m_engine->bufferTotal(), 64);
    EXPECT_TRUE(m_engine->getGainWorks());
    EXPECT_EQ(m_engine->openALContext(), host::OpenALDevice::context()) << "the shared context";
    EXPECT_TRUE(m_engine->enabled());
    EXPECT_FALSE(m_engine->mute());
}

// In an interruptible group, a play with every source busy steals the source taken longest ago.
TEST_F(JBSoundEngineTest, InterruptibleGroupStealsInTurn)
{
    // Group 0 gets 2 sources and group 1 gets 3.
    const int groups[] = {2, 3};
    m_engine->defineSourceGroups(groups, 2);
    ASSERT_EQ(m_engine->sourceGroupTotal(), 2);
    std::vector<ALuint> taken;
    for (int i = 0; i < 3; ++i) {
        ALuint source = m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, true);
        ASSERT_NE(source, kJBSoundIdNoSource);
        ASSERT_NE(source, kJBSoundIdNotPlayed);
        EXPECT_TRUE(playing(source));
        taken.push_back(source);
    }
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_NE(taken[1], taken[2]);
    // With all three sources of group 1 busy, the fourth play takes taken[0] and the fifth takes
    // taken[1]: the oldest taken source goes first.
    EXPECT_EQ(m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, true), taken[0]);
    EXPECT_EQ(m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, true), taken[1]);
    // The other group's sources are its own.
    ALuint other = m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), other), 0);
}

TEST_F(JBSoundEngineTest, NonInterruptibleGroupRefusesWhenFull)
{
    // Group 0 has only two sources, and the next line makes it refuse to steal.
    const int groups[] = {2, 30};
    m_engine->defineSourceGroups(groups, 2);
    m_engine->setSourceGroupNonInterruptible(0, true);
    ALuint a = m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    ALuint b = m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_NE(a, kJBSoundIdNoSource);
    ASSERT_NE(b, kJBSoundIdNoSource);
    // With both sources busy, the play returns kJBSoundIdNoSource instead of taking one.
    EXPECT_EQ(m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), kJBSoundIdNoSource);
    m_engine->stopSound(b);
    // Stopping b frees it, so the next play in the full group gets exactly that source.
    EXPECT_EQ(m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), b);
}

// A source handed out for direct control is locked out of its group until it is released.
TEST_F(JBSoundEngineTest, LockedSourceIsNeverTaken)
{
    const int groups[] = {3};
    m_engine->defineSourceGroups(groups, 1);
    ALuint locked = 0;
    {
        // The source is held by the current pool; the retain keeps it alive when the pool is
        // cleared below.
        JBSoundSource* source = m_engine->soundSourceForSound(0, 0);
        ASSERT_NE(source, nullptr);
        source->retain();
        locked = source->_sourceId;
        EXPECT_TRUE(m_engine->isSourceLocked(source->_sourceIndex));
        EXPECT_EQ(source->soundId(), 0);
        EXPECT_EQ(source->gain(), 1.0f);
        EXPECT_FALSE(source->looping());
        ge::GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
        // With one of the three sources locked, these six plays cycle through the other two only.
        for (int i = 0; i < 6; ++i)
            EXPECT_NE(m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), locked);
        // Dropping the last reference unlocks the source and returns it to group 0.
        source->release();
    }
    bool reused = false;
    // Three plays cover all three sources of the group, so the freed one must come up.
    for (int i = 0; i < 3; ++i)
        reused = reused || m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true) == locked;
    EXPECT_TRUE(reused) << "released sources go back to their group";
    EXPECT_EQ(m_engine->soundSourceForSound(999, 0), nullptr) << "no buffer for that id";
    EXPECT_EQ(m_engine->soundSourceForSound(0, 7), nullptr) << "no such group";
}

TEST_F(JBSoundEngineTest, RefusalsAndSilencedGroups)
{
    const int groups[] = {4, 4};
    m_engine->defineSourceGroups(groups, 2);
    ALuint source = m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, true);
    ASSERT_TRUE(playing(source));

    // YES silences the group: its sources stop and it refuses to play; NO lets it play again.
    m_engine->setSourceGroupEnabled(1, true);
    EXPECT_TRUE(m_engine->sourceGroupEnabled(1));
    EXPECT_FALSE(playing(source));
    // A silenced group answers kJBSoundIdNotPlayed, a refusal, rather than kJBSoundIdNoSource.
    EXPECT_EQ(m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, true), kJBSoundIdNotPlayed);
    EXPECT_NE(m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), kJBSoundIdNotPlayed);
    m_engine->setSourceGroupEnabled(1, false);
    EXPECT_FALSE(m_engine->sourceGroupEnabled(1));
    EXPECT_NE(m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, true), kJBSoundIdNotPlayed);

    // The refused ids are: 5, which is inside the table but not loaded; -1, which is negative; and
    // 500, which is past the 64 slots. Group 2 does not exist when only two groups are defined.
    EXPECT_EQ(m_engine->playSound(5, 0, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNotPlayed) << "not loaded";
    EXPECT_EQ(m_engine->playSound(-1, 0, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNotPlayed);
    EXPECT_EQ(m_engine->playSound(500, 0, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNotPlayed);
    EXPECT_EQ(m_engine->playSound(0, 2, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNotPlayed) << "no such group";
    EXPECT_FALSE(m_engine->sourceGroupEnabled(9));

    // A disabled engine refuses plays in every group.
    m_engine->setEnabled(false);
    EXPECT_EQ(m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNotPlayed);
    m_engine->setEnabled(true);

    // Group sizes past the sources made are cut to what exists.
    const int tooMany[] = {30, 30};
    m_engine->defineSourceGroups(tooMany, 2);
    int played = 0;
    for (int i = 0; i < 40; ++i)
        played += m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, true) < kJBSoundIdNotPlayed ? 1 : 0;
    EXPECT_EQ(played, 40);

    // Each element defines one group, so three entries give three groups. The string gives group 1
    // no sources, and the float 2.0 gives group 2 some sources.
    ge::GEArray* definitions = ge::GEArray::create();
    definitions->addObject(ge::GEInteger::create(5));
    definitions->addObject(ge::GEString::create("x"));
    definitions->addObject(ge::GEFloat::create(2.0f));
    m_engine->defineSourceGroups(definitions);
    EXPECT_EQ(m_engine->sourceGroupTotal(), 3);
    // An empty group answers kJBSoundIdNoSource, not kJBSoundIdNotPlayed.
    EXPECT_EQ(m_engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNoSource) << "an empty group";
    EXPECT_NE(m_engine->playSound(0, 2, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNoSource);
}

TEST_F(JBSoundEngineTest, BufferTableGrowsInStepsOfSixteen)
{
    std::vector<int16_t> pcm = sinePcm(100);
    const struct {
        int id;
        int total;
    } steps[] = {{64, 80}, {79, 80}, {80, 96}, {130, 144}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        // 100 frames × 2 bytes = 200 bytes.
        EXPECT_TRUE(m_engine->loadBufferFromData(step.id, pcm.data(), AL_FORMAT_MONO16, 200, 8000));
        EXPECT_EQ(m_engine->bufferTotal(), step.total);
        EXPECT_TRUE(m_engine->validateBufferId(step.id));
        EXPECT_NE(m_engine->playSound(step.id, 0, 1.0f, 0.0f, 1.0f, false), kJBSoundIdNotPlayed);
    }
    EXPECT_FALSE(m_engine->validateBufferId(100)) << "made by the growth but not loaded";
    EXPECT_FALSE(m_engine->loadBufferFromData(-1, pcm.data(), AL_FORMAT_MONO16, 200, 8000));
    // Ids past the limit are refused before the table grows: no overflow, no buffer for every id.
    for (int id : {JBSoundEngine::kMaxSoundIds, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(m_engine->loadBufferFromData(id, pcm.data(), AL_FORMAT_MONO16, 200, 8000));
        EXPECT_FALSE(m_engine->validateBufferId(id));
        EXPECT_EQ(m_engine->bufferTotal(), 144);
    }
    // The largest allowed id grows the table to exactly kMaxSoundIds, not to a multiple of 16 past
    // it.
    EXPECT_TRUE(m_engine->loadBufferFromData(JBSoundEngine::kMaxSoundIds - 1, pcm.data(), AL_FORMAT_MONO16, 200, 8000));
    EXPECT_EQ(m_engine->bufferTotal(), JBSoundEngine::kMaxSoundIds);
    // Null data fails, and id 3 stays unloaded.
    EXPECT_FALSE(m_engine->loadBufferFromData(3, nullptr, AL_FORMAT_MONO16, 200, 8000));
    EXPECT_FALSE(m_engine->validateBufferId(3)) << "no data: failed";
    // Loading over a loaded buffer replaces it.
    std::vector<int16_t> longer = sinePcm(400);
    // 400 frames × 2 bytes = 800 bytes take the place of the earlier 200.
    EXPECT_TRUE(m_engine->loadBufferFromData(64, longer.data(), AL_FORMAT_MONO16, 800, 8000));
    EXPECT_EQ(m_engine->bufferSizeInBytes(64), 800);
}

TEST_F(JBSoundEngineTest, DurationTable)
{
    std::vector<unsigned char> bytes(44100, 128);
    const struct {
        ALenum format;
        float seconds;
    } cases[] = {{AL_FORMAT_MONO16, 1.0f}, {AL_FORMAT_MONO8, 2.0f}, {AL_FORMAT_STEREO8, 1.0f},
                 {AL_FORMAT_STEREO16, 0.5f}};
    int id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(m_engine->loadBufferFromData(id, bytes.data(), c.format, 44100, 22050));
        EXPECT_FLOAT_EQ(m_engine->bufferDurationInSeconds(id), c.seconds);
        EXPECT_EQ(m_engine->bufferFrequencyInHertz(id), 22050);
        ++id;
    }
    // An unloaded id (40) and a negative id (-3) both answer -1.
    EXPECT_EQ(m_engine->bufferDurationInSeconds(40), -1.0f);
    EXPECT_EQ(m_engine->bufferSizeInBytes(40), -1);
    EXPECT_EQ(m_engine->bufferFrequencyInHertz(-3), -1);
}

TEST_F(JBSoundEngineTest, UnloadStopsAndDetachesFirst)
{
    ALuint source = m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    ASSERT_TRUE(playing(source));
    // Unloading a playing buffer stops its source and detaches the buffer, leaving AL_BUFFER at 0.
    EXPECT_TRUE(m_engine->unloadBuffer(0));
    EXPECT_FALSE(playing(source));
    ALint attached = -1;
    alGetSourcei(source, AL_BUFFER, &attached);
    EXPECT_EQ(attached, 0);
    EXPECT_FALSE(m_engine->validateBufferId(0));
    EXPECT_EQ(m_engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true), kJBSoundIdNotPlayed);
    // 64 is past the 64-slot table, so the unload is refused.
    EXPECT_FALSE(m_engine->unloadBuffer(64));
    std::vector<int16_t> pcm = sinePcm(100);
    // The freed id can be loaded again.
    EXPECT_TRUE(m_engine->loadBufferFromData(0, pcm.data(), AL_FORMAT_MONO16, 200, 8000));
}

// Muting keeps the gain the listener had; changes while muted are kept for the unmute.
TEST_F(JBSoundEngineTest, MuteAndMasterGain)
{
    m_engine->setMasterGain(0.8f);
    // Muting sets the listener gain to 0, while masterGain() still reports the kept value of 0.8.
    m_engine->setMute(true);
    ALfloat listener = -1.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 0.0f);
    EXPECT_FLOAT_EQ(m_engine->masterGain(), 0.8f);
    // Set while muted, this value is stored; the listener stays at 0 until the unmute below
    // applies 0.3.
    m_engine->setMasterGain(0.3f);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_EQ(listener, 0.0f);
    m_engine->setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.3f);
    EXPECT_FLOAT_EQ(m_engine->masterGain(), 0.3f);
    m_engine->setMasterGain(1.0f);
}

TEST_F(JBSoundEngineTest, SoundSourceControls)
{
    JBSoundSource* source = m_engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    source->setPitch(1.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    source->setPan(-0.5f);
    EXPECT_FLOAT_EQ(source->pan(), -0.5f);
    source->setLooping(true);
    EXPECT_TRUE(source->looping());
    // This is the one-second buffer 0 loaded in SetUp.
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 1.0f);
    source->setGain(0.6f);
    // Muting zeroes the OpenAL gain while gain() keeps 0.6; the 0.2 set while muted is what the
    // unmute applies.
    source->setMute(true);
    ALfloat gain = -1.0f;
    alGetSourcef(source->_sourceId, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.6f);
    source->setGain(0.2f);
    source->setMute(false);
    alGetSourcef(source->_sourceId, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.2f);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->pause());
    EXPECT_FALSE(source->isPlaying());
    // A disabled source refuses to play.
    source->setEnabled(false);
    EXPECT_FALSE(source->play());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->lastError(), AL_NO_ERROR);
}

// Both facade ids and the buffer manager: a released file's id goes to the next new file, and a
// file that cannot be read gives its id back.
TEST_F(JBSoundEngineTest, BufferManagerReusesReleasedIds)
{
    TempDir dir;
    auto file = [&](const char* name) {
        std::string path = (dir.path() / name).string();
        EXPECT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 400));
        return path;
    };
    ge::JBBufferManager* manager = new ge::JBBufferManager();
    manager->initWithEngine(m_engine);
    std::string a = file("a.wav");
    std::string b = file("b.wav");
    // With false, a file not yet known gives -1; with true it is loaded into id 0, and asking
    // again returns that same id.
    EXPECT_EQ(manager->bufferForFile(a, false), -1);
    EXPECT_EQ(manager->bufferForFile(a, true), 0);
    EXPECT_EQ(manager->bufferForFile(a, true), 0);
    EXPECT_EQ(manager->bufferForFile(b, true), 1);
    // Releasing the file also unloads its engine buffer, and id 0 becomes free again.
    manager->releaseBufferForFile(a);
    EXPECT_FALSE(m_engine->validateBufferId(0));
    // The next new file takes the freed id 0.
    EXPECT_EQ(manager->bufferForFile(file("c.wav"), true), 0);
    testsupport::LogCapture quiet;
    // The missing file fails and gives -1; its error output is captured so it stays quiet.
    EXPECT_EQ(manager->bufferForFile((dir.path() / "missing.wav").string(), true), -1);
    // d gets 2 because the id tried for the missing file was given back.
    EXPECT_EQ(manager->bufferForFile(file("d.wav"), true), 2) << "the failed file's id is reused";
    // 400 frames at 8000 Hz last 0.05 s.
    EXPECT_FLOAT_EQ(m_engine->bufferDurationInSeconds(2), 0.05f);
    manager->release();
}

// Counts how many times the load-complete notification is delivered to it.
class NotificationCounter : public ge::GEObject {
public:
    void onNotification(ge::GEObject*) { ++count; }
    int count = 0;
};

// The files load on the engine's thread, or, when the system refuses it, before the call returns;
// either way the end is told on the main thread, from its queue.
TEST_F(JBSoundEngineTest, AsynchronousLoadReportsOnTheMainThread)
{
    TempDir dir;
    std::vector<ge::JBBufferLoadRequest> requests;
    // Four readable files go to ids 20 to 23, and a missing file goes to id 90.
    for (int i = 0; i < 4; ++i) {
        std::string path = (dir.path() / ("s" + std::to_string(i) + ".wav")).string();
        ASSERT_TRUE(testsupport::writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 800));
        requests.emplace_back(20 + i, path);
    }
    requests.emplace_back(90, (dir.path() / "missing.wav").string());
    // The second pass installs a ThreadStartRefusal, so starting the worker fails and the loads
    // run before the call returns.
    for (const bool worker : {true, false}) {
        SCOPED_TRACE(worker ? "on the engine's thread" : "no thread: loaded before the call returns");
        // Frees ids 20 to 23 again, so the second pass has to reload them.
        for (int i = 0; i < 4; ++i)
            m_engine->unloadBuffer(20 + i);
        NotificationCounter* counter = new NotificationCounter();
        ge::GENotificationCenter::sharedNotificationCenter()->addObserver(
            counter, object_selector(NotificationCounter::onNotification), ge::kJBN_AsynchLoadComplete, nullptr);
        testsupport::LogCapture log;
        std::optional<host::ThreadStartRefusal> refusal;
        if (!worker)
            refusal.emplace();
        m_engine->loadBuffersAsynchronously(requests);
        if (!worker) {
            EXPECT_EQ(refusal->refusedStarts(), 1);
            EXPECT_EQ(m_engine->asynchLoadProgress(), 1.0f);
            EXPECT_TRUE(m_engine->validateBufferId(23));
            // No notification yet: it is posted to the main thread's queue rather than sent during
            // the call.
            EXPECT_EQ(counter->count, 0); // not during the call: from the queue
            EXPECT_NE(log.err().find("[Threads] the sound engine's loading worker could not be started (Resource "
                                     "temporarily unavailable): the sounds are loaded on the main thread\n"),
                      std::string::npos);
        }
        // Waits until the notification arrives; exactly one is expected for the whole batch,
        // including the failed file.
        ASSERT_TRUE(testsupport::waitFor([&] { return counter->count == 1; }));
        EXPECT_EQ(m_engine->asynchLoadProgress(), 1.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(m_engine->validateBufferId(20 + i));
        EXPECT_FALSE(m_engine->validateBufferId(90));
        // 96 is the step above id 90, so the table was grown for that request even though its
        // buffer stays unloaded.
        EXPECT_EQ(m_engine->bufferTotal(), 96);
        // The observer is removed before the counter is released.
        ge::GENotificationCenter::sharedNotificationCenter()->removeObserver(counter, ge::kJBN_AsynchLoadComplete);
        counter->release();
    }
}

TEST(JBFloatInterpolator, Curves)
{
    const struct {
        int type;
        float start, end, t, expected;
    } cases[] = {
        {ge::kIT_Linear, 0.0f, 10.0f, 0.25f, 2.5f},
        {ge::kIT_Linear, 10.0f, 0.0f, 0.25f, 7.5f},
        {ge::kIT_Linear, 0.0f, 10.0f, 1.5f, 10.0f},
        {ge::kIT_SCurve, 0.0f, 1.0f, 0.5f, 0.5f},
        {ge::kIT_SCurve, 0.0f, 1.0f, 0.25f, 0.15625f},
        {ge::kIT_Exponential, 0.0f, 1.0f, 0.0f, 0.0f},
        {ge::kIT_Exponential, 0.0f, 1.0f, 0.5f, 0.03125f - 0.001f},
        {ge::kIT_Exponential, 1.0f, 0.0f, 0.1f, 0.5f},
        {ge::kIT_Exponential, 1.0f, 0.0f, 1.0f, 0.0f},
        {7, 1.0f, 2.0f, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " t " << c.t);
        ge::JBFloatInterpolator interpolator;
        interpolator.init(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.expected, 1e-5);
    }
}

TEST_F(JBSoundEngineTest, FaderSetsGainAndStopsItsTarget)
{
    JBSoundSource* source = m_engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    source->setLooping(true);
    ASSERT_TRUE(source->play());
    ge::JBSoundSourceFader* fader = new ge::JBSoundSourceFader();
    // The fader is linear from 1 to 0, so modify(0.5) gives a gain of 0.5 and modify(1.0) gives 0.
    // Because of the stop flag, the last step also stops the source.
    fader->init(source, ge::kIT_Linear, 1.0f, 0.0f);
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
    // Changing the end value changes what later modify calls reach: t = 1 now gives 0.4.
    fader->setEndValue(0.4f);
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    fader->release();

    ge::JBSoundEngineFader* engineFader = new ge::JBSoundEngineFader();
    engineFader->init(m_engine, ge::kIT_Linear, 0.0f, 1.0f);
    engineFader->modify(0.75f);
    EXPECT_FLOAT_EQ(m_engine->masterGain(), 0.75f);
    // t = 2 is clamped, leaving the master gain at the end value of 1.0.
    engineFader->modify(2.0f);
    EXPECT_FLOAT_EQ(m_engine->masterGain(), 1.0f);
    engineFader->release();
}

TEST_F(JBSoundEngineTest, InterruptTargetGroupPassesMuteAndEnable)
{
    ge::JBAudioInterruptTargetGroup* group = new ge::JBAudioInterruptTargetGroup();
    // The group is muted before it has members; each member added later takes this value.
    group->setMute(true);
    JBSoundSource* source = m_engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    group->addAudioInterruptTarget(source);
    EXPECT_TRUE(source->mute()) << "a new member takes the group's values";
    group->addAudioInterruptTarget(m_engine);
    EXPECT_TRUE(m_engine->mute());
    // Disabling the group disables every current member.
    group->setEnabled(false);
    EXPECT_FALSE(source->enabled());
    EXPECT_FALSE(m_engine->enabled());
    group->removeAudioInterruptTarget(m_engine);
    group->setMute(false);
    EXPECT_FALSE(source->mute());
    // The engine was removed before the unmute, so it stays muted.
    EXPECT_TRUE(m_engine->mute()) << "removed members no longer follow";
    group->release();
    m_engine->setMute(false);
    m_engine->setEnabled(true);
}

} // namespace
