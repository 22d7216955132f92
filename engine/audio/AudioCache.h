#pragma once
// One decoded audio file of the effect engine, shared by every sound played from its path.
// A file whose 16-bit PCM fits in 1 MiB is decoded whole into one OpenAL buffer ("static"); a
// larger one is streamed: the cache decodes only its first three 0.1 s chunks and each player
// streams the rest from the file on a thread of its own.
//
// Decoding runs on a worker of the engine's pool (readDataTask). The engine holds caches through
// shared pointers and every queued task holds one too, so a cache always outlives the task that
// decodes it, however early the engine drops it.
#include <AL/al.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ge {
namespace experimental {

class AudioCache {
public:
    // PCM larger than this is streamed; exactly this much is still one static buffer.
    static constexpr int64_t kMaxStaticDataSize = 1048576;

    AudioCache();
    ~AudioCache();
    AudioCache(const AudioCache&) = delete;
    AudioCache& operator=(const AudioCache&) = delete;

    // Decodes the file at _fileFullPath; then runs the waiting callbacks (on this thread).
    void readDataTask();
    // Runs callback at once (under the callback lock) when decoding has ended, successfully or
    // not; otherwise keeps it until decoding ends. The callback reads isReady() to tell which.
    void addCallbacks(const std::function<void()>& callback);
    void invokingCallbacks();

    // Playable: the static buffer or the three first stream chunks are there.
    bool isReady() const { return _ready.load(std::memory_order_acquire); }
    // Decoding has ended, ready or failed.
    bool isDone() const { return _done.load(std::memory_order_acquire); }
    bool isStreamed() const { return _queBufferFrames != 0; }
    // Asks a decode that has not finished to stop early (the cache is being dropped).
    void cancel() { _stopDecoding.store(true, std::memory_order_release); }

    // Fields below are written by the decode task before the cache is marked done and only read
    // afterwards.
    int64_t _dataSize = 0;
    ALenum _format = 0;
    int _sampleRate = 0;
    float _duration = 0.0f;
    int _bytesPerFrame = 0;
    ALuint _alBufferId = 0;
    uint64_t _bytesOfRead = 0;
    std::vector<char> _queBuffers[3];
    int _queBufferSize[3] = {0, 0, 0};
    int _queBufferFrames = 0;
    int _queBufferBytes = 0;
    std::string _fileFullPath;
    // The PCM block, kept only where OpenAL attaches it without copying.
    std::vector<int16_t> _pcmData;

private:
    void markDone(bool ready);

    std::atomic<bool> _ready{false};
    std::atomic<bool> _done{false};
    std::mutex _callbackMutex;
    std::vector<std::function<void()>> _callbacks;
    std::mutex _readDataTaskMutex;
    std::atomic<bool> _stopDecoding{false};
    bool _hasBuffer = false;
};

} // namespace experimental
} // namespace ge
