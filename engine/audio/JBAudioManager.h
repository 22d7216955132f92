#pragma once
// The manager of the music stack: sets the audio session's category from a mode, owns the sound
// engine and two long-audio channels (channel 0 plays the background music), and restores audio
// after an audio-session interruption. One shared manager, made on first use; main thread.
#include <mutex>
#include <string>

#include "engine/audio/JBAudioInterruptTargetGroup.h"
#include "engine/audio/JBLongAudioSource.h"
#include "engine/base/GEObject.h"
#include "engine/nodes/GESelector.h"
#include "host/audio/AudioSession.h"

namespace ge {

class GEArray;
class JBSoundEngine;

// Modes: what the audio session is set to and whether background music plays.
constexpr int kAMM_FxOnly = 0;                     // ambient; no music
constexpr int kAMM_FxPlusMusic = 1;                // solo ambient; music
constexpr int kAMM_FxPlusMusicIfNoOtherAudio = 2;  // the default: music unless other audio plays
constexpr int kAMM_MediaPlayback = 3;              // playback; music
constexpr int kAMM_PlayAndRecord = 4;              // play and record; music

constexpr int kAMStateUninitialised = 0;
constexpr int kAMStateInitialising = 1;
constexpr int kAMStateInitialised = 2;

// Resign behaviours.
constexpr int kAMRBDoNothing = 0;
constexpr int kAMRBStopPlay = 1;  // pause what plays and resume it
constexpr int kAMRBStop = 2;      // stop everything

constexpr int kASC_Left = 0;   // channel 0: background music
constexpr int kASC_Right = 1;

class JBAudioManager : public GEObject,
                       public JBLongAudioSourceDelegate,
                       public host::AudioSessionDelegate,
                       public JBAudioInterruptProtocol {
public:
    static JBAudioManager* sharedManager();
    // The shared manager when it exists; never makes one.
    static JBAudioManager* sharedManagerIfMade();
    static int sharedManagerState();
    // Makes the shared manager with the mode at the start of a coming frame (on the main thread:
    // engine objects are not made on other threads).
    static void initAsynchronously(int mode);
    static void configure(int mode);
    static void end();
    // Pause between two session activation attempts after an interruption (0.5 s).
    static void setActivationRetryDelay(double seconds);

    JBAudioManager();
    ~JBAudioManager() override;
    bool init(int mode);

    void setMode(int mode);
    int mode() const { return _mode; }
    bool audioSessionSetCategory(const std::string& category);
    bool audioSessionSetActive(bool active);
    bool isOtherAudioPlaying();
    bool isDeviceMuted();
    const std::string& audioSessionCategory() const { return _audioSessionCategory; }
    bool audioSessionActive() const { return _audioSessionActive; }

    JBSoundEngine* soundEngine() const { return soundEngine_; }
    JBLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    JBLongAudioSource* audioSourceForChannel(int channel);
    JBLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }

    bool mute() override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabled) override;

    void setBackgroundMusicCompletionListener(GEObject* listener, VoidFunction selector);
    void setResignBehavior(int resignBehavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationWillResignActive(GEObject* notification);
    void applicationDidBecomeActive();
    void applicationDidBecomeActive(GEObject* notification);
    void applicationWillTerminate(GEObject* notification);

    void jbAudioSourceDidFinishPlaying(JBLongAudioSource* source) override;
    void beginInterruption() override;
    void endInterruption() override;
    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler(GEObject* notification);
    bool interrupted() const { return _interrupted; }

private:
    JBSoundEngine* soundEngine_ = nullptr;
    JBLongAudioSource* backgroundMusic_ = nullptr;
    JBLongAudioSource* audioSourceChannels_[2] = {nullptr, nullptr};
    std::string _audioSessionCategory;
    bool _audioWasPlayingAtStartup = false;
    int _mode = kAMM_FxPlusMusicIfNoOtherAudio;
    VoidFunction backgroundMusicCompletionSelector = nullptr;
    GEObject* backgroundMusicCompletionListener = nullptr;
    bool willPlayBackgroundMusic_ = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    int _resignBehavior = kAMRBDoNothing;
};

} // namespace ge
