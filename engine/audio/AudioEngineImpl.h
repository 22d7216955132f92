#pragma once
// The effect engine's back end on OpenAL: 32 sources made once, one decoded cache per file path,
// one player per audio id, and a 0.05 s timer on the director's scheduler, running while any
// player exists, that reaps finished sounds and calls their finish callbacks.
//
// Threads: everything here runs on the main thread except decoding, which runs on the pool.
// When a decode ends on a worker, the sounds waiting for it are started by a task posted to the
// main thread, so the players table and the front end's id table are only ever touched by the
// main thread. The removal queues stay behind the removal lock, which the update only tries.
#include <AL/al.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/GEObject.h"

namespace ge {
namespace experimental {

class AudioCache;
class AudioPlayer;
class AudioEngineThreadPool;

class AudioEngineImpl : public GEObject {
public:
    static constexpr int kMaxSources = 32;
    static constexpr float kUpdateInterval = 0.05f;

    AudioEngineImpl();
    ~AudioEngineImpl() override;

    bool init();
    int play2d(const std::string& filePath, bool loop, float volume);
    // The ready callback: starts the id's player on the cache, or queues the id (and a failed
    // cache) for removal.
    void _play2d(const std::shared_ptr<AudioCache>& cache, int audioID);
    void setVolume(int audioID, float volume);
    bool pause(int audioID);
    bool resume(int audioID);
    bool stop(int audioID);
    void stopAll();
    void setFinishCallback(int audioID, const AudioEngine::FinishCallback& callback);
    void update(float dt) override;
    void uncache(const std::string& filePath);
    // Takes the update off the scheduler (which holds a reference while it is on).
    void unscheduleUpdate();

    // Inspection (tests, tools).
    ALuint getSource(int audioID) const;
    bool hasPlayer(int audioID) const;
    const AudioPlayer* getPlayer(int audioID) const;
    int getSourcesInUse() const;
    std::shared_ptr<AudioCache> getCache(const std::string& filePath) const;
    size_t getCacheCount() const { return _audioCaches.size(); }
    bool isUpdateScheduled() const { return !_lazyInitLoop; }
    int getDecodeThreadCount() const;

private:
    // Runs the removal queues when the lock can be had without waiting.
    void processRemovalQueues();
    void finishPlayer(int audioID, bool callFinishCallback);

    AudioEngineThreadPool* _threadPool = nullptr;
    ALuint _alSources[kMaxSources] = {};
    std::unordered_map<ALuint, bool> _alSourceUsed;
    std::unordered_map<std::string, std::shared_ptr<AudioCache>> _audioCaches;
    std::unordered_map<int, std::unique_ptr<AudioPlayer>> _audioPlayers;
    std::mutex _threadMutex;
    std::vector<std::shared_ptr<AudioCache>> _toRemoveCaches;
    std::vector<int> _toRemoveAudioIDs;
    bool _lazyInitLoop = true;
    int _currentAudioID = 0;

    bool _deviceAcquired = false;
    bool _sourcesGenerated = false;
    // Distinguishes this back end from a later one in tasks posted to the main thread.
    unsigned long _serial = 0;
};

} // namespace experimental
} // namespace ge
