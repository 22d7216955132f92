/*
 * Runs the one shared audio manager. A class lock guards the instance, its configured mode and its
 * lifecycle state, and sharedManager makes the instance on first use, then posts an initialised
 * notification. init sets the session category from the mode and builds the sound engine and two
 * long-audio channels, channel 0 being the background music. App lifecycle notifications (once
 * auto-handled) and session interruptions go through the resign, become-active, interrupted and
 * resumed handlers, which stop, record and replay channels and detach or restore the OpenAL
 * context.
 */
#include "engine/audio/JBAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <new>
#include <thread>

#include "engine/audio/JBNotifications.h"
#include "engine/audio/JBSoundEngine.h"
#include "host/audio/AudioPlayer.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace ge {
namespace {

// The class lock: the shared manager is made under it, so two first uses cannot make two.
std::recursive_mutex& classMutex()
{
    // Recursive because initAsynchronously calls configure while it already holds this lock.
    static std::recursive_mutex mutex;
    return mutex;
}

// Class-wide state, read and written under classMutex; end() returns it to uninitialised and
// unconfigured.
JBAudioManager* s_sharedManager = nullptr;
bool s_configured = false;
int s_configuredMode = kAMM_FxPlusMusicIfNoOtherAudio;
int s_managerState = kAMStateUninitialised;
double s_activationRetryDelay = 0.5;

// App lifecycle notification names observed by setResignBehavior when it is asked to auto-handle
// them.
const char* const kWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kWillTerminateNotification = "UIApplicationWillTerminateNotification";

} // namespace

JBAudioManager* JBAudioManager::sharedManager()
{
    bool made = false;
    JBAudioManager* manager;
    {
        std::lock_guard<std::recursive_mutex> lock(classMutex());
        // A manager whose init fails is released and not kept, so the next call tries again from
        // scratch.
        if (!s_sharedManager) {
            // A mode set by configure or initAsynchronously wins; otherwise music plays only when
            // no other audio is playing.
            int mode = s_configured ? s_configuredMode : kAMM_FxPlusMusicIfNoOtherAudio;
            JBAudioManager* fresh = new (std::nothrow) JBAudioManager();
            if (fresh && fresh->init(mode)) {
                s_sharedManager = fresh;
                s_managerState = kAMStateInitialised;
                made = true;
            } else if (fresh) {
                fresh->release();
            }
        }
        manager = s_sharedManager;
    }
    // Only the call that made the manager posts, and it does so after the lock is released, so
    // observers run without holding the class lock.
    if (made)
        JBPostNotification(kJBN_AudioManagerInitialised);
    return manager;
}

JBAudioManager* JBAudioManager::sharedManagerIfMade()
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    return s_sharedManager;
}

int JBAudioManager::sharedManagerState()
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    return s_managerState;
}

void JBAudioManager::initAsynchronously(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    // Only the first call from the uninitialised state posts a creation; later calls return here
    // until end() resets the state.
    if (s_managerState != kAMStateUninitialised)
        return;
    s_managerState = kAMStateInitialising;
    configure(mode);
    // The manager is made later on the main thread; sharedManager moves the state on to
    // initialised when it succeeds.
    host::postToMainThread([] { JBAudioManager::sharedManager(); });
}

void JBAudioManager::configure(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    s_configuredMode = mode;
    s_configured = true;
}

void JBAudioManager::end()
{
    JBAudioManager* manager;
    {
        std::lock_guard<std::recursive_mutex> lock(classMutex());
        manager = s_sharedManager;
        s_sharedManager = nullptr;
        s_managerState = kAMStateUninitialised;
        // Clearing the configuration means the next manager uses the default mode unless configure
        // is called again.
        s_configured = false;
    }
    // The release happens outside the lock, so the destructor does not run under it.
    if (manager)
        manager->release();
}

void JBAudioManager::setActivationRetryDelay(double seconds)
{
    // A negative delay becomes 0, so the resume retries then follow one another without a pause.
    s_activationRetryDelay = seconds < 0.0 ? 0.0 : seconds;
}

JBAudioManager::JBAudioManager() = default;

JBAudioManager::~JBAudioManager()
{
    // The session's delegate is cleared only while it still points here, so a delegate set by
    // someone else is left in place.
    if (host::AudioSession::shared().delegate() == this)
        host::AudioSession::shared().setDelegate(nullptr);
    if (backgroundMusic_)
        stopBackgroundMusic();
    GE_SAFE_RELEASE_NULL(soundEngine_);
    JBRemoveObserver(this, nullptr);
    // The session is made inactive only after the engine and the music have been let go.
    audioSessionSetActive(false);
    for (JBLongAudioSource*& channel : audioSourceChannels_)
        GE_SAFE_RELEASE_NULL(channel);
    backgroundMusic_ = nullptr;
}

bool JBAudioManager::init(int mode)
{
    // Set before setMode, so the session already reports interruptions to this manager while its
    // category is being chosen.
    host::AudioSession::shared().setDelegate(this);
    _mode = mode;
    backgroundMusicCompletionSelector = nullptr;
    _isObservingAppEvents = false;
    _mute = false;
    _resigned = false;
    _interrupted = false;
    _audioSessionActive = false;
    enabled_ = true;
    setMode(mode);

    soundEngine_ = new (std::nothrow) JBSoundEngine();
    if (!soundEngine_ || !soundEngine_->init())
        return false;
    // The engine may not be functioning (no audio device); music still goes through the player.
    for (int channel = 0; channel < 2; ++channel) {
        JBLongAudioSource* source = new (std::nothrow) JBLongAudioSource();
        // A false return makes sharedManager release this manager, and the destructor then runs on
        // whatever was built up to here.
        if (!source || !source->init())
            return false;
        // Only channel 0 (kASC_Left) is marked as background music, and it alone gets this manager
        // as its delegate.
        source->setBackgroundMusic(channel == kASC_Left);
        audioSourceChannels_[channel] = source;
    }
    backgroundMusic_ = audioSourceChannels_[kASC_Left];
    backgroundMusic_->setDelegate(this);
    // Lets a lost OpenAL context be recovered while an interruption is under way (see
    // badAlContextHandler).
    JBAddObserver(this, object_selector(JBAudioManager::badAlContextHandler), kJBN_BadAlContext);
    return true;
}

void JBAudioManager::setMode(int mode)
{
    _mode = mode;
    switch (mode) {
    case kAMM_FxOnly:
        _audioSessionCategory = host::kAudioSessionCategoryAmbient;
        willPlayBackgroundMusic_ = false;
        break;
    case kAMM_FxPlusMusic:
        _audioSessionCategory = host::kAudioSessionCategorySoloAmbient;
        willPlayBackgroundMusic_ = true;
        break;
    case kAMM_MediaPlayback:
        _audioSessionCategory = host::kAudioSessionCategoryPlayback;
        willPlayBackgroundMusic_ = true;
        break;
    case kAMM_PlayAndRecord:
        _audioSessionCategory = host::kAudioSessionCategoryPlayAndRecord;
        willPlayBackgroundMusic_ = true;
        break;
    // Covers kAMM_FxPlusMusicIfNoOtherAudio and any value not listed above.
    default:
        // Music only when nothing else is playing at this moment.
        if (isOtherAudioPlaying()) {
            _audioSessionCategory = host::kAudioSessionCategoryAmbient;
            willPlayBackgroundMusic_ = false;
        } else {
            _audioSessionCategory = host::kAudioSessionCategorySoloAmbient;
            willPlayBackgroundMusic_ = true;
        }
        break;
    }
    audioSessionSetCategory(_audioSessionCategory);
}

bool JBAudioManager::audioSessionSetCategory(const std::string& category)
{
    return host::AudioSession::shared().setCategory(category);
}

bool JBAudioManager::audioSessionSetActive(bool active)
{
    if (!host::AudioSession::shared().setActive(active))
        return false;
    _audioSessionActive = active;
    return true;
}

bool JBAudioManager::isOtherAudioPlaying()
{
    return host::AudioSession::shared().isOtherAudioPlaying();
}

bool JBAudioManager::isDeviceMuted()
{
    // An empty route name counts as muted.
    return host::AudioSession::shared().currentRouteName().empty();
}

JBLongAudioSource* JBAudioManager::audioSourceForChannel(int channel)
{
    // Only channels 0 and 1 exist; any other index gives null, and audioSourceLoad then loads
    // nothing and returns null.
    if (channel < 0 || channel >= 2)
        return nullptr;
    return audioSourceChannels_[channel];
}

JBLongAudioSource* JBAudioManager::audioSourceLoad(const std::string& filePath, int channel)
{
    JBLongAudioSource* source = audioSourceForChannel(channel);
    if (source)
        source->load(filePath);
    return source;
}

void JBAudioManager::preloadBackgroundMusic(const std::string& filePath)
{
    backgroundMusic_->load(filePath);
}

void JBAudioManager::playBackgroundMusic(const std::string& filePath, bool loop)
{
    backgroundMusic_->load(filePath);
    // -1 repeats without end and 0 plays once, the same values play2d uses for looping and single
    // play.
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    // The file is loaded and its loops are set even when music is not allowed or the manager is
    // muted; only the start is skipped.
    if (willPlayBackgroundMusic_ && !_mute)
        backgroundMusic_->play();
}

void JBAudioManager::stopBackgroundMusic()
{
    backgroundMusic_->stop();
}

void JBAudioManager::pauseBackgroundMusic()
{
    backgroundMusic_->pause();
}

void JBAudioManager::resumeBackgroundMusic()
{
    if (!willPlayBackgroundMusic_ || _mute)
        return;
    // Only a paused channel resumes; a stopped one stays stopped.
    if (backgroundMusic_->paused())
        backgroundMusic_->resume();
}

void JBAudioManager::rewindBackgroundMusic()
{
    backgroundMusic_->rewind();
}

bool JBAudioManager::isBackgroundMusicPlaying()
{
    return backgroundMusic_->isPlaying();
}

void JBAudioManager::setMute(bool mute)
{
    if (mute == _mute)
        return;
    _mute = mute;
    soundEngine_->setMute(mute);
    // Both channels get the value, the background music channel included.
    for (JBLongAudioSource* channel : audioSourceChannels_)
        channel->setMute(mute);
}

void JBAudioManager::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    for (JBLongAudioSource* channel : audioSourceChannels_)
        channel->setEnabled(enabled);
}

void JBAudioManager::setBackgroundMusicCompletionListener(GEObject* listener, VoidFunction selector)
{
    // The listener is kept as a plain pointer and is not retained here.
    backgroundMusicCompletionListener = listener;
    backgroundMusicCompletionSelector = selector;
}

void JBAudioManager::jbAudioSourceDidFinishPlaying(JBLongAudioSource*)
{
    // Needs both a listener and a selector; the selector is called on the listener as a member
    // function.
    if (backgroundMusicCompletionSelector && backgroundMusicCompletionListener)
        (backgroundMusicCompletionListener->*backgroundMusicCompletionSelector)();
}

void JBAudioManager::setResignBehavior(int resignBehavior, bool autoHandle)
{
    // The three observers are added at most once, and a later call with autoHandle false leaves
    // them in place; the behaviour itself is replaced on every call.
    if (autoHandle && !_isObservingAppEvents) {
        JBAddObserver(this, object_selector(JBAudioManager::applicationWillResignActive),
                      kWillResignActiveNotification);
        JBAddObserver(this, object_selector(JBAudioManager::applicationDidBecomeActive), kDidBecomeActiveNotification);
        JBAddObserver(this, object_selector(JBAudioManager::applicationWillTerminate), kWillTerminateNotification);
        _isObservingAppEvents = true;
    }
    _resignBehavior = resignBehavior;
}

void JBAudioManager::applicationWillResignActive(GEObject*)
{
    applicationWillResignActive();
}

void JBAudioManager::applicationWillResignActive()
{
    _resigned = true;
    // The category changes for every behaviour, kAMRBDoNothing included;
    // applicationDidBecomeActive sets it again from the mode.
    audioSessionSetCategory(host::kAudioSessionCategoryAmbient);
    switch (_resignBehavior) {
    case kAMRBStop:
        for (JBLongAudioSource* channel : audioSourceChannels_)
            channel->stop();
        break;
    case kAMRBStopPlay:
        for (JBLongAudioSource* channel : audioSourceChannels_) {
            // For example, a channel playing at 12.5 s keeps systemPaused true and the location
            // 12.5, and is then stopped.
            channel->systemPaused = channel->isPlaying();
            channel->systemPauseLocation =
                channel->audioSourcePlayer() ? channel->audioSourcePlayer()->currentTime() : 0.0;
            channel->stop();
        }
        break;
    default:
        break;
    }
}

void JBAudioManager::applicationDidBecomeActive(GEObject*)
{
    applicationDidBecomeActive();
}

void JBAudioManager::applicationDidBecomeActive()
{
    // Acts only after a resign, so repeated become-active notifications do nothing.
    if (!_resigned)
        return;
    _resigned = false;
    setMode(_mode);
    // When music is not allowed after setMode, the channels stay stopped and their systemPaused
    // flags stay set.
    if (_resignBehavior == kAMRBStopPlay && willPlayBackgroundMusic_) {
        for (JBLongAudioSource* channel : audioSourceChannels_) {
            if (!channel->systemPaused)
                continue;
            // The resign handling stopped the channel, and a stopped channel does not resume:
            // play it again from where it was.
            if (host::AudioPlayer* player = channel->audioSourcePlayer())
                player->setCurrentTime(channel->systemPauseLocation);
            channel->play();
            channel->systemPaused = false;
        }
    }
}

void JBAudioManager::applicationWillTerminate(GEObject*)
{
    // Only the background music channel is stopped; channel 1 is left as it is.
    stopBackgroundMusic();
}

void JBAudioManager::beginInterruption()
{
    audioSessionInterrupted();
}

void JBAudioManager::endInterruption()
{
    audioSessionResumed();
}

void JBAudioManager::audioSessionInterrupted()
{
    // The flag makes a repeated interruption a no-op and gates audioSessionResumed.
    if (_interrupted)
        return;
    _interrupted = true;
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        // With no current context OpenAL calls do nothing until the context is made current again;
        // alGetError clears the error that detaching may leave behind.
        alcMakeContextCurrent(nullptr);
        alGetError();
    }
}

void JBAudioManager::audioSessionResumed()
{
    if (!_interrupted)
        return;
    // Cleared first, so a resume entered again while this one runs returns at once.
    _interrupted = false;
    if (!audioSessionSetActive(true)) {
        // After one failed attempt, up to ten more follow, each after a sleep on the calling
        // thread: with the default 0.5 s that blocks for at most 5 s.
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::this_thread::sleep_for(std::chrono::duration<double>(s_activationRetryDelay));
            if (audioSessionSetActive(true))
                break;
        }
    }
    // Runs even when the session never became active again; with neither context available, OpenAL
    // stays detached.
    if (!alcGetCurrentContext()) {
        // The sound engine's context is the process's shared one; it is also there when only
        // the effect engine started.
        ALCcontext* context = soundEngine_ ? soundEngine_->openALContext() : nullptr;
        if (!context)
            context = host::OpenALDevice::context();
        if (context) {
            alcMakeContextCurrent(context);
            alGetError();
        }
    }
}

void JBAudioManager::badAlContextHandler(GEObject*)
{
    // Acts only while interrupted and without a context, running the resume path early.
    if (_interrupted && !alcGetCurrentContext())
        audioSessionResumed();
}

} // namespace ge
