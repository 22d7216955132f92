/*
 * Drives OpenAL playback of short sounds. init acquires the shared device, makes as many sources
 * as OpenAL gives (up to kMaxSources) and a table of buffers indexed by sound id; buffers grow on
 * demand and are filled by loadBuffer, either on the caller's thread or on one background worker.
 * Sources are split into source groups, and playSound takes sources from a group round-robin. A
 * JBSoundSource holds one source locked out of that rotation while it lives. The buffer table is
 * guarded by _mutexBufferLoad because the worker loads buffers while the main thread plays them.
 * Master gain is the listener gain, and mute keeps the pre-mute gain to restore.
 */
#include "engine/audio/JBSoundEngine.h"

#include <cstdlib>

#include "engine/audio/JBNotifications.h"
#include "engine/audio/JBOpenALSupport.h"
#include "engine/audio/JBUtilities.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEValueBox.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"
#include "host/system/ThreadStart.h"

namespace ge {
namespace {

// The requested mixer rate must be set before init: _initOpenAL falls back to 44100 when it was
// never set.
bool s_mixerSampleRateSet = false;
float s_mixerSampleRate = 44100.0f;

using alcMacOSXMixerOutputRateProcPtr = ALvoid (*)(const ALdouble value);

} // namespace

// Sets the OpenAL mixer's output rate through the Apple extension when the platform has it (this
// one does not, so nothing happens).
ALvoid alcMacOSXMixerOutputRateProc(const ALdouble value)
{
    // The extension is looked up once, on the first call, and kept in the static.
    static alcMacOSXMixerOutputRateProcPtr proc = reinterpret_cast<alcMacOSXMixerOutputRateProcPtr>(
        host::OpenALDevice::getProcAddress("alcMacOSXMixerOutputRate"));
    if (proc)
        proc(value);
}

JBSoundEngine::JBSoundEngine() = default;

JBSoundEngine::~JBSoundEngine()
{
    // The worker calls loadBuffer on this engine, so it is joined before buffers and sources are
    // torn down.
    if (asynchLoader_.joinable())
        asynchLoader_.join();
    if (functioning_)
        stopAllSounds();
    _freeSourceGroups();
    if (deviceAcquired_) {
        for (int index = 0; index < sourceTotal_; ++index) {
            // Buffers are detached from every source before any buffer is deleted, because OpenAL
            // refuses to delete a buffer that is still attached.
            alSourcei(_sources[index].sourceId, AL_BUFFER, 0);
            alDeleteSources(1, &_sources[index].sourceId);
        }
        for (_bufferInfo& buffer : _buffers) {
            if (buffer.bufferId != 0)
                alDeleteBuffers(1, &buffer.bufferId);
        }
        alGetError();
        host::OpenALDevice::release();
    }
    _buffers.clear();
}

void JBSoundEngine::setMixerSampleRate(float sampleRate)
{
    s_mixerSampleRateSet = true;
    s_mixerSampleRate = sampleRate;
}

float JBSoundEngine::mixerSampleRate()
{
    return s_mixerSampleRate;
}

bool JBSoundEngine::init()
{
    asynchLoadProgress_.store(0.0f);
    // The table starts at kStartBufferTotal entries; _initOpenAL fills them with OpenAL buffer
    // names.
    _buffers.assign(kStartBufferTotal, _bufferInfo());
    if (_initOpenAL()) {
        int total = sourceTotal_;
        // Until groups are defined, all made sources form one group, group 0.
        defineSourceGroups(&total, 1);
        functioning_ = true;
        // Captured only after functioning_ is set and while mute_ is still false, so it reads the
        // real listener gain.
        _preMuteGain = masterGain();
        mute_ = false;
        enabled_ = true;
        // Whether a gain set on a source reads back exactly.
        if (sourceTotal_ > 0) {
            // Probe on the first source: gain set to 0 and then 0.7 must read back as exactly 0.7.
            // The source keeps gain 0.7 afterwards.
            ALuint source = _sources[0].sourceId;
            alSourcef(source, AL_GAIN, 0.0f);
            alSourcef(source, AL_GAIN, 0.7f);
            ALfloat readBack = 0.0f;
            alGetSourcef(source, AL_GAIN, &readBack);
            getGainWorks_ = readBack == 0.7f;
            alGetError();
        }
    } else {
        // init still succeeds without a device; functioning_ false makes play, load and stop calls
        // return early.
        functioning_ = false;
    }
    return true;
}

bool JBSoundEngine::_initOpenAL()
{
    if (!s_mixerSampleRateSet)
        s_mixerSampleRate = 44100.0f;
    alcMacOSXMixerOutputRateProc(s_mixerSampleRate);
    // The shared device only counts as started with a context made current on it.
    if (!host::OpenALDevice::acquire())
        return false;
    deviceAcquired_ = true;
    context = host::OpenALDevice::context();
    // The end index is inclusive, so this covers entries 0 through kStartBufferTotal − 1.
    _generateBuffers(0, kStartBufferTotal - 1);
    sourceTotal_ = 0;
    // Sources are made one at a time until OpenAL refuses one. sourceTotal_ counts those made, and
    // they occupy entries 0 to sourceTotal_ − 1 with no gaps.
    for (int index = 0; index < kMaxSources; ++index) {
        _sources[index] = _sourceInfo();
        alGetError();
        alGenSources(1, &_sources[index].sourceId);
        if (alGetError() != AL_NO_ERROR)
            break;
        alSourcei(_sources[index].sourceId, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &_sources[index].sourceId);
            alGetError();
            break;
        }
        _sources[index].usable = true;
        ++sourceTotal_;
    }
    // Entries past the last made source are reset so that none holds a stale id.
    for (int index = sourceTotal_; index < kMaxSources; ++index)
        _sources[index] = _sourceInfo();
    alGetError();
    return true;
}

bool JBSoundEngine::_generateBuffers(int startIndex, int endIndex)
{
    bool allMade = true;
    for (int index = startIndex; index <= endIndex; ++index) {
        _bufferInfo& buffer = _buffers[static_cast<size_t>(index)];
        // Each entry is reset first. A failed generation leaves id 0 and the failed state, so
        // validBufferLocked refuses that id.
        buffer = _bufferInfo();
        alGetError();
        alGenBuffers(1, &buffer.bufferId);
        if (alGetError() != AL_NO_ERROR) {
            buffer.bufferId = 0;
            buffer.bufferState = kJBBufferStateFailed;
            allMade = false;
        }
    }
    return allMade;
}

void JBSoundEngine::_freeSourceGroups()
{
    _sourceGroups.clear();
}

void JBSoundEngine::defineSourceGroups(GEArray* sourceGroupDefinitions)
{
    if (!sourceGroupDefinitions)
        return;
    // Boxed numbers are truncated to int and booleans count as 0 or 1. Any other object gives a
    // group of size 0.
    std::vector<int> definitions;
    for (unsigned int index = 0; index < sourceGroupDefinitions->count(); ++index) {
        GEObject* member = sourceGroupDefinitions->objectAtIndex(index);
        int value = 0;
        if (auto* integer = geDynamicCast<GEInteger>(member))
            value = integer->getValue();
        else if (auto* number = geDynamicCast<GEFloat>(member))
            value = static_cast<int>(number->getValue());
        else if (auto* number = geDynamicCast<GEDouble>(member))
            value = static_cast<int>(number->getValue());
        else if (auto* flag = geDynamicCast<GEBool>(member))
            value = flag->getValue() ? 1 : 0;
        definitions.push_back(value);
    }
    defineSourceGroups(definitions.data(), static_cast<int>(definitions.size()));
}

void JBSoundEngine::defineSourceGroups(const int* sourceGroupDefinitions, int total)
{
    // Redefining groups stops every source, so no playing sound keeps a status from the old
    // layout.
    if (!_sourceGroups.empty()) {
        stopAllSounds();
        _freeSourceGroups();
    }
    if (!sourceGroupDefinitions || total <= 0)
        return;
    int nextSourceIndex = 0;
    for (int group = 0; group < total; ++group) {
        _sourceGroup definition;
        int size = sourceGroupDefinitions[group];
        // Groups may not hand out more sources than were made: sizes past the total are cut, so a
        // status never names a source that does not exist.
        if (size < 0)
            size = 0;
        // Example: 32 sources and sizes {30, 8} give groups of 30 and 2. A third group would get
        // 0.
        if (size > sourceTotal_ - nextSourceIndex)
            size = sourceTotal_ - nextSourceIndex;
        definition.totalSources = size;
        for (int index = 0; index < size; ++index)
            definition.sourceStatuses.push_back((nextSourceIndex + index) << 1);
        nextSourceIndex += size;
        _sourceGroups.push_back(std::move(definition));
    }
}

bool JBSoundEngine::_isSourcePlaying(ALuint sourceId)
{
    ALint state = AL_INITIAL;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int JBSoundEngine::_getSourceIndexForSourceGroup(int sourceGroupId)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return -1;
    _sourceGroup& group = _sourceGroups[static_cast<size_t>(sourceGroupId)];
    if (group.totalSources <= 0)
        return -1;
    // Round-robin: the search starts after the slot handed out last time. Example: in a group of
    // 3, startIndex 2 picks slot 2 and wraps startIndex back to 0.
    const int startingIndex = group.startIndex;
    int index = startingIndex;
    do {
        int status = group.sourceStatuses[static_cast<size_t>(index)];
        if (!(status & 1)) {
            int sourceIndex = status >> 1;
            // A locked slot is always skipped. A non-interruptible group also skips slots whose
            // source is still playing, while other groups take them over.
            if (!group.nonInterruptible || !_isSourcePlaying(_sources[sourceIndex].sourceId)) {
                group.currentIndex = index;
                group.startIndex = index + 1 >= group.totalSources ? 0 : index + 1;
                return sourceIndex;
            }
        }
        if (++index >= group.totalSources)
            index = 0;
    } while (index != startingIndex);
    // After a full turn with nothing free, the search reports no source.
    group.currentIndex = index;
    return -1;
}

bool JBSoundEngine::validBufferLocked(int soundId) const
{
    return soundId >= 0 && soundId < static_cast<int>(_buffers.size()) &&
           _buffers[static_cast<size_t>(soundId)].bufferState == kJBBufferStateLoaded;
}

ALuint JBSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop)
{
    // Only the buffer id is read under the lock. The source calls below run after the lock is
    // released.
    ALuint bufferId = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
        if (!enabled_ || !functioning_ || !validBufferLocked(soundId))
            return kJBSoundIdNotPlayed;
        bufferId = _buffers[static_cast<size_t>(soundId)].bufferId;
    }
    // An out-of-range group and a group with its enabled flag set both give kJBSoundIdNotPlayed.
    // Having no free source gives kJBSoundIdNoSource instead.
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal() ||
        _sourceGroups[static_cast<size_t>(sourceGroupId)].enabled)
        return kJBSoundIdNotPlayed;
    int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex < 0)
        return kJBSoundIdNoSource;

    ALuint source = _sources[sourceIndex].sourceId;
    alGetError();
    // OpenAL rejects a buffer change on a playing source, so the taken-over source is stopped
    // first.
    if (_isSourcePlaying(source))
        alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferId));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    // Pan is the source's x position; y and z stay 0.
    alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
    // Errors from the setup calls are discarded, so only alSourcePlay's result decides success.
    alGetError();
    alSourcePlay(source);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        reportBadContextIfNeeded();
        return kJBSoundIdNoSource;
    }
    // Recorded so unloadBufferLocked can find and detach this buffer before deleting it.
    _sources[sourceIndex].attachedBufferId = bufferId;
    // Returns the OpenAL source name, not the index into _sources.
    return source;
}

void JBSoundEngine::reportBadContextIfNeeded()
{
    // Posted only when no context is current, not for other OpenAL errors.
    if (!alcGetCurrentContext())
        JBPostNotification(kJBN_BadAlContext);
}

JBSoundSource* JBSoundEngine::soundSourceForSound(int soundId, int sourceGroupId)
{
    if (!functioning_)
        return nullptr;
    {
        // A sound id outside the table has no buffer to attach.
        std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
        // Only the range is checked here, so an unused or failed entry can still be attached.
        if (soundId < 0 || soundId >= static_cast<int>(_buffers.size()))
            return nullptr;
    }
    int sourceIndex = _getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex < 0)
        return nullptr;
    JBSoundSource* soundSource = new JBSoundSource();
    soundSource->init(_sources[sourceIndex].sourceId, sourceIndex, this);
    // The source is locked before attaching. The JBSoundSource destructor unlocks its index, so
    // the source stays out of group rotation for the object's lifetime.
    _lockSource(sourceIndex, true);
    if (!_soundSourceAttachToBuffer(soundSource, soundId)) {
        soundSource->release();
        return nullptr;
    }
    // A reused source may carry another sound's settings, so pitch, pan, gain and looping are
    // reset.
    soundSource->setPitch(1.0f);
    soundSource->setPan(0.0f);
    soundSource->setGain(1.0f);
    soundSource->setLooping(false);
    // Autoreleased: a caller must retain it to keep the source locked beyond the current pool.
    soundSource->autorelease();
    return soundSource;
}

bool JBSoundEngine::_soundSourceAttachToBuffer(JBSoundSource* soundSource, int soundId)
{
    ALuint bufferId = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
        if (soundId < 0 || soundId >= static_cast<int>(_buffers.size()))
            return false;
        bufferId = _buffers[static_cast<size_t>(soundId)].bufferId;
    }
    ALuint source = soundSource->_sourceId;
    alGetError();
    if (_isSourcePlaying(source))
        alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferId));
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        return false;
    }
    // The index is range-checked because a JBSoundSource can carry any index it was initialised
    // with.
    if (soundSource->_sourceIndex >= 0 && soundSource->_sourceIndex < kMaxSources)
        _sources[soundSource->_sourceIndex].attachedBufferId = bufferId;
    soundSource->_soundId = soundId;
    return true;
}

void JBSoundEngine::_lockSource(int sourceIndex, bool lock)
{
    for (_sourceGroup& group : _sourceGroups) {
        for (int& status : group.sourceStatuses) {
            if ((status >> 1) == sourceIndex) {
                // Only the first status naming the index changes. With clamped group sizes, each
                // index appears in at most one group.
                status = lock ? (status | 1) : (status & ~1);
                return;
            }
        }
    }
}

bool JBSoundEngine::isSourceLocked(int sourceIndex) const
{
    for (const _sourceGroup& group : _sourceGroups) {
        for (int status : group.sourceStatuses) {
            if ((status >> 1) == sourceIndex)
                return (status & 1) != 0;
        }
    }
    return false;
}

ALuint JBSoundEngine::sourceIdAtIndex(int sourceIndex) const
{
    // An index outside the made sources gives 0.
    return sourceIndex >= 0 && sourceIndex < sourceTotal_ ? _sources[sourceIndex].sourceId : 0;
}

void JBSoundEngine::stopSound(ALuint sourceId)
{
    if (!functioning_)
        return;
    alSourceStop(sourceId);
    alGetError();
}

void JBSoundEngine::pauseSound(ALuint sourceId)
{
    if (!functioning_)
        return;
    alSourcePause(sourceId);
    alGetError();
}

void JBSoundEngine::resumeSound(ALuint sourceId)
{
    if (!functioning_)
        return;
    ALint state = AL_INITIAL;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Only paused sources restart. Stopped or never-played sources stay silent.
    if (state == AL_PAUSED)
        alSourcePlay(sourceId);
    alGetError();
}

void JBSoundEngine::stopAllSounds()
{
    // Covers every made source, including those locked by JBSoundSource objects.
    for (int index = 0; index < sourceTotal_; ++index)
        stopSound(_sources[index].sourceId);
}

void JBSoundEngine::pauseAllSounds()
{
    for (int index = 0; index < sourceTotal_; ++index)
        pauseSound(_sources[index].sourceId);
}

void JBSoundEngine::resumeAllSounds()
{
    for (int index = 0; index < sourceTotal_; ++index)
        resumeSound(_sources[index].sourceId);
}

void JBSoundEngine::stopSourceGroup(int sourceGroupId)
{
    if (!functioning_ || sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return;
    for (int status : _sourceGroups[static_cast<size_t>(sourceGroupId)].sourceStatuses)
        stopSound(_sources[status >> 1].sourceId);
}

void JBSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return;
    _sourceGroups[static_cast<size_t>(sourceGroupId)].enabled = enabled;
    if (enabled)
        stopSourceGroup(sourceGroupId);
}

bool JBSoundEngine::sourceGroupEnabled(int sourceGroupId)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return false;
    return _sourceGroups[static_cast<size_t>(sourceGroupId)].enabled;
}

void JBSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible)
{
    if (sourceGroupId < 0 || sourceGroupId >= sourceGroupTotal())
        return;
    _sourceGroups[static_cast<size_t>(sourceGroupId)].nonInterruptible = isNonInterruptible;
}

bool JBSoundEngine::loadBuffer(int soundId, const std::string& filePath)
{
    // An empty path, or one that resolves to empty, fails before any file access.
    if (filePath.empty())
        return false;
    std::string path = JBUtilities::fullPathFromRelativePath(filePath);
    if (path.empty())
        return false;
    ALsizei size = 0;
    ALenum format = 0;
    ALsizei freq = 0;
    void* data = JBGetOpenALAudioData(path, &size, &format, &freq);
    bool loaded = loadBufferFromData(soundId, data, format, size, freq);
    // alBufferData copies the samples into OpenAL, so the block is freed here. free(nullptr) does
    // nothing, and null data marks the entry failed.
    std::free(data);
    return loaded;
}

bool JBSoundEngine::loadBufferFromData(int soundId, void* soundData, ALenum format, ALsizei size, ALsizei freq)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!functioning_ || soundId < 0)
        return false;
    // Ids at or above kMaxSoundIds are refused, which caps how far the table can grow.
    if (soundId >= kMaxSoundIds) {
        host::platformLog("JBSoundEngine: sound id %d refused (ids run below %d)", soundId, kMaxSoundIds);
        return false;
    }
    const int total = static_cast<int>(_buffers.size());
    if (soundId >= total) {
        const int needed = soundId + 1 - total;
        // The shortfall is rounded up to a whole multiple of kBufferGrowth, so one id past the end
        // adds a full step of entries.
        const int growth = (needed + kBufferGrowth - 1) / kBufferGrowth * kBufferGrowth;
        _buffers.resize(static_cast<size_t>(total + growth));
        // On failure the table stays at its new size; the entries that could not be made are
        // marked failed.
        if (!_generateBuffers(total, total + growth - 1)) {
            host::platformLog("JBSoundEngine: the buffer table could not grow to %d buffers", total + growth);
            return false;
        }
    }
    _bufferInfo& buffer = _buffers[static_cast<size_t>(soundId)];
    if (!soundData) {
        buffer.bufferState = kJBBufferStateFailed;
        return false;
    }
    // Reloading an id first unloads the old buffer, which detaches it from any source.
    if (buffer.bufferState == kJBBufferStateLoaded && !unloadBufferLocked(soundId))
        return false;
    alGetError();
    alBufferData(buffer.bufferId, format, soundData, size, freq);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        buffer.bufferState = kJBBufferStateFailed;
        return false;
    }
    buffer.format = format;
    buffer.sizeInBytes = size;
    buffer.frequencyInHertz = freq;
    // No copy of the samples is kept; only format, size and rate remain for the duration queries.
    buffer.bufferData = nullptr;
    buffer.bufferState = kJBBufferStateLoaded;
    return true;
}

bool JBSoundEngine::unloadBuffer(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return unloadBufferLocked(soundId);
}

bool JBSoundEngine::unloadBufferLocked(int soundId)
{
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size()))
        return false;
    _bufferInfo& buffer = _buffers[static_cast<size_t>(soundId)];
    // A buffer still attached to a source cannot be deleted: stop and detach those first.
    for (int index = 0; index < sourceTotal_; ++index) {
        if (_sources[index].attachedBufferId == buffer.bufferId && buffer.bufferId != 0) {
            alGetError();
            alSourceStop(_sources[index].sourceId);
            alSourcei(_sources[index].sourceId, AL_BUFFER, 0);
            if (alGetError() == AL_NO_ERROR)
                _sources[index].attachedBufferId = 0;
        }
    }
    alGetError();
    // The buffer is deleted and a new name generated, so the entry has a usable id for the next
    // load.
    alDeleteBuffers(1, &buffer.bufferId);
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        alGenBuffers(1, &buffer.bufferId);
        error = alGetError();
    }
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        buffer.bufferState = kJBBufferStateFailed;
        return false;
    }
    buffer.bufferState = kJBBufferStateUnused;
    buffer.format = 0;
    buffer.sizeInBytes = 0;
    buffer.frequencyInHertz = 0;
    return true;
}

bool JBSoundEngine::validateBufferId(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return validBufferLocked(soundId);
}

float JBSoundEngine::bufferDurationInSeconds(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    if (!validBufferLocked(soundId))
        return -1.0f;
    const _bufferInfo& buffer = _buffers[static_cast<size_t>(soundId)];
    float factor = 0.0f;
    // Factor = 1 / (bytes per frame). Example: 176400 bytes of STEREO16 at 44100 Hz give 176400 /
    // 44100 × 0.25 = 1 second.
    switch (buffer.format) {
    case AL_FORMAT_MONO8:
        factor = 1.0f;
        break;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8:
        factor = 0.5f;
        break;
    case AL_FORMAT_STEREO16:
        factor = 0.25f;
        break;
    default:
        factor = 0.0f;
        break;
    }
    // A zero rate gives 0 seconds rather than a division by zero.
    if (buffer.frequencyInHertz <= 0)
        return 0.0f;
    return static_cast<float>(buffer.sizeInBytes) / static_cast<float>(buffer.frequencyInHertz) * factor;
}

ALsizei JBSoundEngine::bufferSizeInBytes(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return validBufferLocked(soundId) ? _buffers[static_cast<size_t>(soundId)].sizeInBytes : -1;
}

ALsizei JBSoundEngine::bufferFrequencyInHertz(int soundId)
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return validBufferLocked(soundId) ? _buffers[static_cast<size_t>(soundId)].frequencyInHertz : -1;
}

int JBSoundEngine::bufferTotal()
{
    std::lock_guard<std::recursive_mutex> lock(_mutexBufferLoad);
    return static_cast<int>(_buffers.size());
}

void JBSoundEngine::loadBuffersAsynchronously(const std::vector<JBBufferLoadRequest>& loadRequests)
{
    // One background load at a time: a new one waits for the one before it.
    if (asynchLoader_.joinable())
        asynchLoader_.join();
    asynchLoadProgress_.store(0.0f);
    // The thread works on plain copies of the requests and never touches reference counts; the
    // engine joins it before it goes away.
    if (!host::startThread(asynchLoader_, "the sound engine's loading worker", "the sounds are loaded on the main thread",
                           [this, loadRequests] { loadBuffersNow(loadRequests); }))
        loadBuffersNow(loadRequests);
}

void JBSoundEngine::loadBuffersNow(const std::vector<JBBufferLoadRequest>& loadRequests)
{
    asynchLoadProgress_.store(0.0f);
    // Each request adds an equal share: 4 requests add 0.25 each. The final store of 1 covers
    // float rounding and an empty list.
    const float step = loadRequests.empty() ? 1.0f : 1.0f / static_cast<float>(loadRequests.size());
    for (const JBBufferLoadRequest& request : loadRequests) {
        loadBuffer(request.soundId, request.filePath);
        asynchLoadProgress_.store(asynchLoadProgress_.load() + step);
    }
    asynchLoadProgress_.store(1.0f);
    // The completion notification is always posted through the main thread queue, even when the
    // batch ran on the worker.
    host::postToMainThread([] { JBPostNotification(kJBN_AsynchLoadComplete); });
}

float JBSoundEngine::masterGain()
{
    // While muted the listener sits at 0, so the stored gain is reported instead.
    if (mute_)
        return _preMuteGain;
    ALfloat gain = 1.0f;
    alGetListenerf(AL_GAIN, &gain);
    alGetError();
    return gain;
}

void JBSoundEngine::setMasterGain(float gain)
{
    if (mute_) {
        // While muted a new gain is only stored, and applies on unmute.
        _preMuteGain = gain;
        return;
    }
    alListenerf(AL_GAIN, gain);
    alGetError();
}

void JBSoundEngine::setMute(bool mute)
{
    if (mute == mute_)
        return;
    if (mute) {
        _preMuteGain = masterGain();
        mute_ = true;
        // The listener is silenced, and _preMuteGain keeps the level to restore.
        alListenerf(AL_GAIN, 0.0f);
    } else {
        mute_ = false;
        setMasterGain(_preMuteGain);
    }
    alGetError();
}

void JBSoundEngine::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Disabling stops all sources; enabling does not restart them.
    if (!enabled)
        stopAllSounds();
}

// JBSoundSource

JBSoundSource::JBSoundSource() = default;

JBSoundSource::~JBSoundSource()
{
    // Returns the source to its group's rotation.
    if (_engine)
        _engine->_lockSource(_sourceIndex, false);
}

bool JBSoundSource::init(ALuint sourceId, int sourceIndex, JBSoundEngine* engine)
{
    _sourceId = sourceId;
    _sourceIndex = sourceIndex;
    _engine = engine;
    enabled_ = true;
    mute_ = false;
    // Reads the source's current gain, since mute_ was just cleared.
    _preMuteGain = gain();
    return true;
}

bool JBSoundSource::recordError()
{
    // Stores the pending OpenAL error; each setter clears stale errors first so this reflects its
    // own call.
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

float JBSoundSource::pitch()
{
    ALfloat value = 1.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    recordError();
    return value;
}

void JBSoundSource::setPitch(float pitch)
{
    alGetError();
    alSourcef(_sourceId, AL_PITCH, pitch);
    recordError();
}

float JBSoundSource::gain()
{
    if (mute_)
        return _preMuteGain;
    ALfloat value = 1.0f;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    recordError();
    return value;
}

void JBSoundSource::setGain(float gain)
{
    if (mute_) {
        // Mirrors the engine: a muted source only stores the gain, and unmuting applies it.
        _preMuteGain = gain;
        return;
    }
    alGetError();
    alSourcef(_sourceId, AL_GAIN, gain);
    recordError();
}

float JBSoundSource::pan()
{
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    alGetSourcefv(_sourceId, AL_POSITION, position);
    recordError();
    // Pan is the x coordinate set by setPan.
    return position[0];
}

void JBSoundSource::setPan(float pan)
{
    alGetError();
    alSource3f(_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    recordError();
}

bool JBSoundSource::looping()
{
    ALint value = AL_FALSE;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    recordError();
    return value != AL_FALSE;
}

void JBSoundSource::setLooping(bool looping)
{
    alGetError();
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    recordError();
}

bool JBSoundSource::isPlaying()
{
    ALint state = AL_INITIAL;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    recordError();
    return state == AL_PLAYING;
}

bool JBSoundSource::play()
{
    if (!enabled_)
        return false;
    alGetError();
    alSourcePlay(_sourceId);
    if (recordError())
        return true;
    // A failed play may mean the context was lost, which is then announced to observers.
    JBSoundEngine::reportBadContextIfNeeded();
    return false;
}

bool JBSoundSource::stop()
{
    alGetError();
    alSourceStop(_sourceId);
    return recordError();
}

bool JBSoundSource::pause()
{
    alGetError();
    alSourcePause(_sourceId);
    return recordError();
}

bool JBSoundSource::rewind()
{
    alGetError();
    alSourceRewind(_sourceId);
    return recordError();
}

void JBSoundSource::setSoundId(int soundId)
{
    // On a failed attach, _soundId keeps its previous value.
    if (_engine)
        _engine->_soundSourceAttachToBuffer(this, soundId);
}

float JBSoundSource::durationInSeconds()
{
    // With no engine, or an id whose buffer is not loaded, this is −1.
    return _engine ? _engine->bufferDurationInSeconds(_soundId) : -1.0f;
}

void JBSoundSource::setMute(bool mute)
{
    if (mute == mute_)
        return;
    if (mute) {
        // The current gain is captured before silencing, so unmuting restores it through setGain.
        _preMuteGain = gain();
        alGetError();
        alSourcef(_sourceId, AL_GAIN, 0.0f);
        recordError();
        mute_ = true;
    } else {
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void JBSoundSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled)
        stop();
}

} // namespace ge
