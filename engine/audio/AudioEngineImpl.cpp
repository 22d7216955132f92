#include "engine/audio/AudioEngineImpl.h"

#include <atomic>
#include <new>

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioEngineThreadPool.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/GEFileUtils.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScheduler.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace ge {
namespace experimental {
namespace {

std::atomic<unsigned long> s_nextSerial{1};

} // namespace

AudioEngineImpl::AudioEngineImpl() : _serial(s_nextSerial.fetch_add(1)) {}

AudioEngineImpl::~AudioEngineImpl()
{
    unscheduleUpdate();
    // Workers first: once they are joined no decode can touch a cache or post anything more.
    if (_threadPool) {
        _threadPool->destroy();
        delete _threadPool;
        _threadPool = nullptr;
    }
    for (auto& entry : _audioPlayers)
        entry.second->stopRefillThread();
    if (_sourcesGenerated) {
        for (ALuint source : _alSources) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
    }
    _audioPlayers.clear();
    {
        std::lock_guard<std::mutex> lock(_threadMutex);
        _toRemoveCaches.clear();
        _toRemoveAudioIDs.clear();
    }
    _audioCaches.clear();
    if (_sourcesGenerated)
        alDeleteSources(kMaxSources, _alSources);
    alGetError();
    if (_deviceAcquired)
        host::OpenALDevice::release();
}

bool AudioEngineImpl::init()
{
    // The shared device only counts as started with a context made current on it.
    if (!host::OpenALDevice::acquire())
        return false;
    _deviceAcquired = true;
    alGetError();
    alGenSources(kMaxSources, _alSources);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        host::consoleLog("%s:generating sources fail! error = %x\n", "bool ge::experimental::AudioEngineImpl::init()",
                         error);
        return false;
    }
    _sourcesGenerated = true;
    for (ALuint source : _alSources)
        _alSourceUsed[source] = false;
    // A pool whose threads the system refuses decodes on the thread that plays (see addTask).
    _threadPool = new (std::nothrow) AudioEngineThreadPool();
    if (!_threadPool) {
        host::platformLog("AudioEngineImpl: the decoding threads could not be started");
        return false;
    }
    return true;
}

int AudioEngineImpl::play2d(const std::string& filePath, bool loop, float volume)
{
    if (!_deviceAcquired || !host::OpenALDevice::device())
        return AudioEngine::INVALID_AUDIO_ID;

    ALuint alSource = 0;
    bool sourceFound = false;
    for (ALuint source : _alSources) {
        if (!_alSourceUsed[source]) {
            alSource = source;
            sourceFound = true;
            break;
        }
    }
    if (!sourceFound)
        return AudioEngine::INVALID_AUDIO_ID;

    std::shared_ptr<AudioCache> cache;
    auto found = _audioCaches.find(filePath);
    if (found == _audioCaches.end()) {
        cache = std::make_shared<AudioCache>();
        cache->_fileFullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(filePath.c_str());
        // The task holds the cache, so the cache outlives its decode however early it is dropped.
        if (!_threadPool->addTask([cache] { cache->readDataTask(); }))
            return AudioEngine::INVALID_AUDIO_ID;
        _audioCaches.emplace(filePath, cache);
    } else {
        cache = found->second;
    }

    const int audioID = _currentAudioID;
    auto player = std::make_unique<AudioPlayer>();
    player->_loop = loop;
    player->_volume = volume;
    player->_alSource = alSource;
    _audioPlayers[audioID] = std::move(player);
    _alSourceUsed[alSource] = true;
    ++_currentAudioID;

    if (cache->isDone()) {
        // Decoded already (or failed): start now, before the front end records the id.
        _play2d(cache, audioID);
    } else {
        // Decoding: when it ends on its worker, the start is handed to the main thread. Should it
        // end right now, the callback runs at once and posts all the same.
        // The callback holds the cache weakly: a cache must not own a closure that owns it. The
        // decode that runs the callback holds the cache, so locking it there always succeeds.
        const unsigned long serial = _serial;
        std::weak_ptr<AudioCache> weakCache = cache;
        cache->addCallbacks([serial, weakCache, audioID] {
            std::shared_ptr<AudioCache> cache = weakCache.lock();
            if (!cache)
                return;
            host::postToMainThread([serial, cache, audioID] {
                AudioEngineImpl* impl = AudioEngine::getImpl();
                if (!impl || impl->_serial != serial)
                    return;
                impl->_play2d(cache, audioID);
            });
        });
    }

    if (_lazyInitLoop) {
        _lazyInitLoop = false;
        retain();
        GEDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(AudioEngineImpl::update), this,
                                                                       kUpdateInterval, false);
        release();
    }
    return audioID;
}

void AudioEngineImpl::_play2d(const std::shared_ptr<AudioCache>& cache, int audioID)
{
    if (cache->isReady()) {
        auto found = _audioPlayers.find(audioID);
        if (found == _audioPlayers.end())
            return; // stopped while its file was decoding
        if (found->second->play2d(cache)) {
            AudioEngine::markPlaying(audioID);
            return;
        }
        std::lock_guard<std::mutex> lock(_threadMutex);
        _toRemoveAudioIDs.push_back(audioID);
    } else {
        std::lock_guard<std::mutex> lock(_threadMutex);
        _toRemoveCaches.push_back(cache);
        _toRemoveAudioIDs.push_back(audioID);
    }
    // The sound ends at the next drain of the main-thread queue rather than at some later
    // update: its source is free again at once. (Here the front end may not have recorded the id
    // yet, so the removal cannot run inside this call.)
    const unsigned long serial = _serial;
    host::postToMainThread([serial] {
        AudioEngineImpl* impl = AudioEngine::getImpl();
        if (impl && impl->_serial == serial)
            impl->processRemovalQueues();
    });
}

void AudioEngineImpl::setVolume(int audioID, float volume)
{
    auto found = _audioPlayers.find(audioID);
    if (found == _audioPlayers.end())
        return;
    AudioPlayer& player = *found->second;
    player._volume = volume;
    if (player._ready) {
        alGetError();
        alSourcef(player._alSource, AL_GAIN, volume);
        ALenum error = alGetError();
        if (error != AL_NO_ERROR)
            host::consoleLog("%s: audio id = %d, error = %x\n",
                             "void ge::experimental::AudioEngineImpl::setVolume(int, float)", audioID, error);
    }
}

bool AudioEngineImpl::pause(int audioID)
{
    auto found = _audioPlayers.find(audioID);
    if (found == _audioPlayers.end())
        return false;
    alGetError();
    alSourcePause(found->second->_alSource);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        host::consoleLog("%s: audio id = %d, error = %x\n", "bool ge::experimental::AudioEngineImpl::pause(int)",
                         audioID, error);
        return false;
    }
    return true;
}

bool AudioEngineImpl::resume(int audioID)
{
    auto found = _audioPlayers.find(audioID);
    if (found == _audioPlayers.end())
        return false;
    alGetError();
    alSourcePlay(found->second->_alSource);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        host::consoleLog("%s: audio id = %d, error = %x\n", "bool ge::experimental::AudioEngineImpl::resume(int)",
                         audioID, error);
        return false;
    }
    return true;
}

bool AudioEngineImpl::stop(int audioID)
{
    auto found = _audioPlayers.find(audioID);
    if (found == _audioPlayers.end())
        return false;
    AudioPlayer& player = *found->second;
    bool ok = true;
    // The refill thread goes first so that it cannot restart the source being stopped.
    player.stopRefillThread();
    if (player._ready) {
        alGetError();
        alSourceStop(player._alSource);
        ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            host::consoleLog("%s: audio id = %d, error = %x\n", "bool ge::experimental::AudioEngineImpl::stop(int)",
                             audioID, error);
            ok = false;
        }
    }
    // Detach (for a stopped source this also unqueues streamed buffers), so the buffers can go.
    alSourcei(player._alSource, AL_BUFFER, 0);
    alGetError();
    _alSourceUsed[player._alSource] = false;
    _audioPlayers.erase(found);
    return ok;
}

void AudioEngineImpl::stopAll()
{
    for (auto& entry : _audioPlayers)
        entry.second->stopRefillThread();
    for (ALuint source : _alSources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        _alSourceUsed[source] = false;
    }
    alGetError();
    _audioPlayers.clear();
}

void AudioEngineImpl::setFinishCallback(int audioID, const AudioEngine::FinishCallback& callback)
{
    auto found = _audioPlayers.find(audioID);
    if (found != _audioPlayers.end())
        found->second->_finishCallback = callback;
}

void AudioEngineImpl::finishPlayer(int audioID, bool callFinishCallback)
{
    auto found = _audioPlayers.find(audioID);
    if (found == _audioPlayers.end()) {
        AudioEngine::remove(audioID);
        return;
    }
    std::unique_ptr<AudioPlayer> player = std::move(found->second);
    _audioPlayers.erase(found);
    player->stopRefillThread();
    alSourcei(player->_alSource, AL_BUFFER, 0);
    alGetError();
    _alSourceUsed[player->_alSource] = false;
    std::string filePath;
    if (const std::string* path = AudioEngine::filePathOf(audioID))
        filePath = *path;
    AudioEngine::FinishCallback callback = std::move(player->_finishCallback);
    player.reset();
    // The id is forgotten before its callback runs: the callback may start new sounds at once,
    // and it finds its own id already unknown.
    AudioEngine::remove(audioID);
    if (callFinishCallback && callback)
        callback(audioID, filePath);
}

void AudioEngineImpl::processRemovalQueues()
{
    std::vector<int> ids;
    std::vector<std::shared_ptr<AudioCache>> caches;
    {
        std::unique_lock<std::mutex> lock(_threadMutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        ids.swap(_toRemoveAudioIDs);
        caches.swap(_toRemoveCaches);
    }
    for (const auto& cache : caches) {
        for (auto it = _audioCaches.begin(); it != _audioCaches.end(); ++it) {
            if (it->second == cache) {
                _audioCaches.erase(it);
                break;
            }
        }
    }
    for (int audioID : ids)
        finishPlayer(audioID, true);
}

void AudioEngineImpl::update(float)
{
    processRemovalQueues();

    std::vector<int> finished;
    for (auto& entry : _audioPlayers) {
        AudioPlayer& player = *entry.second;
        if (!player._ready)
            continue;
        ALint state = AL_INITIAL;
        alGetSourcei(player._alSource, AL_SOURCE_STATE, &state);
        // A streamed source that stopped while its refill thread still runs only ran dry.
        if (state == AL_STOPPED && (!player._streamingSource || player.streamEnded()))
            finished.push_back(entry.first);
    }
    for (int audioID : finished)
        finishPlayer(audioID, true);

    if (_audioPlayers.empty())
        unscheduleUpdate();
}

void AudioEngineImpl::unscheduleUpdate()
{
    if (_lazyInitLoop)
        return;
    _lazyInitLoop = true;
    GEDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(AudioEngineImpl::update), this);
}

void AudioEngineImpl::uncache(const std::string& filePath)
{
    auto found = _audioCaches.find(filePath);
    if (found == _audioCaches.end())
        return;
    found->second->cancel();
    _audioCaches.erase(found);
}

ALuint AudioEngineImpl::getSource(int audioID) const
{
    auto found = _audioPlayers.find(audioID);
    return found == _audioPlayers.end() ? 0 : found->second->_alSource;
}

bool AudioEngineImpl::hasPlayer(int audioID) const
{
    return _audioPlayers.count(audioID) != 0;
}

const AudioPlayer* AudioEngineImpl::getPlayer(int audioID) const
{
    auto found = _audioPlayers.find(audioID);
    return found == _audioPlayers.end() ? nullptr : found->second.get();
}

int AudioEngineImpl::getSourcesInUse() const
{
    int count = 0;
    for (const auto& entry : _alSourceUsed)
        count += entry.second ? 1 : 0;
    return count;
}

std::shared_ptr<AudioCache> AudioEngineImpl::getCache(const std::string& filePath) const
{
    auto found = _audioCaches.find(filePath);
    return found == _audioCaches.end() ? nullptr : found->second;
}

int AudioEngineImpl::getDecodeThreadCount() const
{
    return _threadPool ? _threadPool->threadCount() : 0;
}

} // namespace experimental
} // namespace ge
