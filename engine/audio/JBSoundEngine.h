#pragma once
// The music stack's OpenAL engine: a table of sound buffers addressed by integer sound ids, up to
// 32 sources divided into source groups, and playing a buffer on a source taken from a group.
// JBSoundSource wraps one source locked out of the groups for direct control. The engine works
// in the process's shared OpenAL context (host/audio/OpenALDevice), the same one as the effect engine.
// Main thread, except buffer loading, which may also run on the asynchronous loader's thread and
// takes the buffer-load lock.
#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/JBAudioInterruptTargetGroup.h"
#include "engine/base/GEObject.h"

namespace ge {

class GEArray;
class JBSoundSource;

// Results of playSound: nothing was played because the engine, the buffer or the group was not
// available; or no source could be had (or it failed to play). Any other value is the source.
constexpr ALuint kJBSoundIdNotPlayed = 0xFEEDFAB;  // 267312043
constexpr ALuint kJBSoundIdNoSource = 0xFEEDFAC;   // 267313068

constexpr int kJBBufferStateUnused = 0;
constexpr int kJBBufferStateLoaded = 1;
constexpr int kJBBufferStateFailed = 2;

struct _bufferInfo {
    ALuint bufferId = 0;
    int bufferState = kJBBufferStateUnused;
    void* bufferData = nullptr;
    ALenum format = 0;
    ALsizei sizeInBytes = 0;
    ALsizei frequencyInHertz = 0;
};

struct _sourceInfo {
    bool usable = false;
    ALuint sourceId = 0;
    ALuint attachedBufferId = 0;
};

struct _sourceGroup {
    int startIndex = 0;    // where the next search starts
    int currentIndex = 0;  // where the last search stopped
    int totalSources = 0;
    bool enabled = false;  // true: the group is silenced and refuses to play
    bool nonInterruptible = false;
    // source index x 2, plus 1 while a JBSoundSource holds the source
    std::vector<int> sourceStatuses;
};

// One file to load in the background.
class JBBufferLoadRequest {
public:
    JBBufferLoadRequest(int soundId, const std::string& filePath) : soundId(soundId), filePath(filePath) {}
    int soundId;
    std::string filePath;
};

class JBSoundEngine : public GEObject, public JBAudioInterruptProtocol {
public:
    static constexpr int kMaxSources = 32;
    static constexpr int kStartBufferTotal = 64;
    static constexpr int kBufferGrowth = 16;
    // Sound ids run from 0 below this: a larger id would make the table (and OpenAL) hold a
    // buffer for every id below it, and ids near INT_MAX would overflow the growth arithmetic.
    static constexpr int kMaxSoundIds = 4096;

    JBSoundEngine();
    ~JBSoundEngine() override;
    // False only when the engine object itself cannot be made; whether OpenAL started is
    // functioning().
    bool init();

    static void setMixerSampleRate(float sampleRate);
    static float mixerSampleRate();

    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, void* soundData, ALenum format, ALsizei size, ALsizei freq);
    // Loads the files on a thread of the engine's own; progress goes from 0 to 1 and the
    // notification "kJBN_AsynchLoadComplete" is posted on the main thread at the end. When no
    // thread can be started the files are loaded before it returns, and the notification is
    // posted all the same.
    void loadBuffersAsynchronously(const std::vector<JBBufferLoadRequest>& loadRequests);
    bool unloadBuffer(int soundId);
    bool validateBufferId(int soundId);
    float bufferDurationInSeconds(int soundId);
    ALsizei bufferSizeInBytes(int soundId);
    ALsizei bufferFrequencyInHertz(int soundId);
    int bufferTotal();

    ALuint playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // An autoreleased source locked out of its group, or null.
    JBSoundSource* soundSourceForSound(int soundId, int sourceGroupId);
    void stopSound(ALuint sourceId);
    void pauseSound(ALuint sourceId);
    void resumeSound(ALuint sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);

    // Members that are not numbers count as 0.
    void defineSourceGroups(GEArray* sourceGroupDefinitions);
    void defineSourceGroups(const int* sourceGroupDefinitions, int total);
    int sourceGroupTotal() const { return static_cast<int>(_sourceGroups.size()); }
    // YES silences the group (and stops its sources); NO lets it play again.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    // True while the group is silenced; false for an id outside the groups.
    bool sourceGroupEnabled(int sourceGroupId);
    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);

    float masterGain();
    void setMasterGain(float gain);
    bool mute() override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabled) override;

    ALCcontext* openALContext() const { return context; }
    ALenum lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_.store(progress); }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }

    // Used by JBSoundSource.
    ALuint sourceIdAtIndex(int sourceIndex) const;
    bool _soundSourceAttachToBuffer(JBSoundSource* soundSource, int soundId);
    void _lockSource(int sourceIndex, bool lock);
    bool isSourceLocked(int sourceIndex) const;
    // Posts "kJBN_BadAlContext" when no OpenAL context is current (after a failed play).
    static void reportBadContextIfNeeded();

private:
    bool _initOpenAL();
    bool _generateBuffers(int startIndex, int endIndex);
    void _freeSourceGroups();
    int _getSourceIndexForSourceGroup(int sourceGroupId);
    bool _isSourcePlaying(ALuint sourceId);
    bool unloadBufferLocked(int soundId);
    bool validBufferLocked(int soundId) const;
    // The background load's work, on whichever thread runs it.
    void loadBuffersNow(const std::vector<JBBufferLoadRequest>& loadRequests);

    std::vector<_bufferInfo> _buffers;
    _sourceInfo _sources[kMaxSources];
    std::vector<_sourceGroup> _sourceGroups;
    ALCcontext* context = nullptr;
    float _preMuteGain = 1.0f;
    mutable std::recursive_mutex _mutexBufferLoad;
    bool mute_ = false;
    bool enabled_ = true;
    ALenum lastErrorCode_ = AL_NO_ERROR;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    bool getGainWorks_ = false;
    int sourceTotal_ = 0;
    bool deviceAcquired_ = false;
    std::thread asynchLoader_;
};

class JBSoundSource : public GEObject, public JBAudioInterruptProtocol {
public:
    JBSoundSource();
    ~JBSoundSource() override;
    bool init(ALuint sourceId, int sourceIndex, JBSoundEngine* engine);

    float pitch();
    void setPitch(float pitch);
    float gain();
    void setGain(float gain);
    float pan();
    void setPan(float pan);
    bool looping();
    void setLooping(bool looping);
    bool isPlaying();
    bool play();
    bool stop();
    bool pause();
    bool rewind();
    int soundId() const { return _soundId; }
    void setSoundId(int soundId);
    float durationInSeconds();
    bool mute() override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabled) override;
    ALenum lastError() const { return lastError_; }

    ALuint _sourceId = 0;
    int _sourceIndex = -1;
    JBSoundEngine* _engine = nullptr;
    int _soundId = -1;

private:
    bool recordError();

    ALenum lastError_ = AL_NO_ERROR;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};

} // namespace ge
