#pragma once
// Drives one OpenAL source (lent by the effect engine) for one audio id: attaches a static
// cache's buffer, or queues a streamed cache's three first chunks and keeps refilling them from
// the file on a refill thread of its own.
#include <AL/al.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ge {
namespace experimental {

class AudioCache;

class AudioPlayer {
public:
    AudioPlayer();
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Starts the source on a ready cache; false when the cache is not ready or OpenAL fails.
    bool play2d(const std::shared_ptr<AudioCache>& cache);
    // Ends the refill thread (when there is one) and waits for it. Called before the source is
    // stopped, so that the thread cannot restart a source that is being stopped.
    void stopRefillThread();
    // A streamed player whose file has no more data to queue (or whose thread gave up): once its
    // source stops, the sound is over. A stopped source whose thread still runs ran dry and will
    // be restarted by that thread.
    bool streamEnded() const { return _streamEnded.load(std::memory_order_acquire); }

    std::shared_ptr<AudioCache> _audioCache;
    float _volume = 1.0f;
    bool _loop = false;
    std::function<void(int, const std::string&)> _finishCallback;
    bool _ready = false;
    ALuint _alSource = 0;

    // Streamed players only.
    float _currTime = 0.0f;
    bool _streamingSource = false;
    ALuint _bufferIds[3] = {0, 0, 0};

private:
    void rotateBufferThread(int offsetFrame);

    std::thread _rotateBufferThread;
    std::condition_variable _sleepCondition;
    std::mutex _sleepMutex;
    bool _exitThread = false;
    bool _timeDirty = false;
    std::atomic<bool> _streamEnded{false};
    bool _buffersGenerated = false;
};

} // namespace experimental
} // namespace ge
