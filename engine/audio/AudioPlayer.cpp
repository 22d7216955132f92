#include "engine/audio/AudioPlayer.h"

#include <chrono>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "host/audio/AudioFileReader.h"
#include "host/system/Log.h"

namespace ge {
namespace experimental {
namespace {

const char* const kPlay2dSignature = "bool ge::experimental::AudioPlayer::play2d(ge::experimental::AudioCache *)";
const char* const kRotateSignature = "void ge::experimental::AudioPlayer::rotateBufferThread(int)";

} // namespace

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer()
{
    stopRefillThread();
    if (_streamingSource && _buffersGenerated) {
        // Buffers queued on a source cannot be deleted: stop the source and unqueue them first.
        alSourceStop(_alSource);
        alSourcei(_alSource, AL_BUFFER, 0);
        alDeleteBuffers(3, _bufferIds);
        alGetError();
    }
}

void AudioPlayer::stopRefillThread()
{
    {
        std::lock_guard<std::mutex> lock(_sleepMutex);
        _exitThread = true;
    }
    _sleepCondition.notify_all();
    if (_rotateBufferThread.joinable())
        _rotateBufferThread.join();
}

bool AudioPlayer::play2d(const std::shared_ptr<AudioCache>& cache)
{
    if (!cache || !cache->isReady())
        return false;
    _audioCache = cache;
    alSourcei(_alSource, AL_BUFFER, 0);
    alSourcef(_alSource, AL_PITCH, 1.0f);
    alSourcef(_alSource, AL_GAIN, _volume);

    if (cache->isStreamed()) {
        _streamingSource = true;
        alGetError();
        alGenBuffers(3, _bufferIds);
        ALenum error = alGetError();
        if (error != AL_NO_ERROR) {
            host::consoleLog("%s:alGenBuffers error code:%x", kPlay2dSignature, error);
            return false;
        }
        _buffersGenerated = true;
        // The source's own looping would replay only the queued chunks; the refill thread loops.
        alSourcei(_alSource, AL_LOOPING, AL_FALSE);
        int queuedFrames = 0;
        for (int index = 0; index < 3; ++index) {
            alBufferData(_bufferIds[index], cache->_format, cache->_queBuffers[index].data(),
                         cache->_queBufferSize[index], cache->_sampleRate);
            queuedFrames += cache->_queBufferSize[index] / cache->_bytesPerFrame;
        }
        alSourceQueueBuffers(_alSource, 3, _bufferIds);
        alGetError();
        alSourcePlay(_alSource);
        error = alGetError();
        if (error != AL_NO_ERROR) {
            host::consoleLog("%s:alSourcePlay error code:%x\n", kPlay2dSignature, error);
            return false;
        }
        _ready = true;
        // The thread goes on exactly where the three queued chunks end.
        _rotateBufferThread = std::thread(&AudioPlayer::rotateBufferThread, this, queuedFrames);
        return true;
    }

    alSourcei(_alSource, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    alSourcei(_alSource, AL_BUFFER, static_cast<ALint>(cache->_alBufferId));
    alGetError();
    alSourcePlay(_alSource);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        host::consoleLog("%s:alSourcePlay error code:%x\n", kPlay2dSignature, error);
        return false;
    }
    _ready = true;
    return true;
}

void AudioPlayer::rotateBufferThread(int offsetFrame)
{
    const AudioCache& cache = *_audioCache;
    host::AudioFileReader reader;
    if (!reader.open(cache._fileFullPath)) {
        host::consoleLog("%s: ExtAudioFileOpenURL FAILED, Error = %ld\n", kRotateSignature, reader.lastError());
        _streamEnded.store(true, std::memory_order_release);
        return;
    }
    const int frames = cache._queBufferFrames;
    const int channels = cache._bytesPerFrame / 2;
    std::vector<int16_t> scratch(static_cast<size_t>(frames) * channels);
    if (offsetFrame != 0)
        reader.seek(offsetFrame);

    std::unique_lock<std::mutex> lock(_sleepMutex);
    while (!_exitThread) {
        lock.unlock();
        bool ended = false;
        ALint state = AL_INITIAL;
        alGetSourcei(_alSource, AL_SOURCE_STATE, &state);
        // A stopped source here ran dry (the refill came late): refill and start it again.
        if (state == AL_PLAYING || state == AL_STOPPED) {
            ALint processed = 0;
            alGetSourcei(_alSource, AL_BUFFERS_PROCESSED, &processed);
            bool requeued = false;
            while (processed-- > 0) {
                if (_timeDirty) {
                    _timeDirty = false;
                    reader.seek(static_cast<int64_t>(_currTime * cache._sampleRate));
                } else {
                    _currTime += 0.1f;
                    if (_currTime > cache._duration)
                        _currTime = _loop ? 0.0f : cache._duration;
                }
                int64_t got = reader.readFrames(scratch.data(), frames);
                if (got == 0) {
                    if (!_loop) {
                        ended = true;
                        break;
                    }
                    reader.seek(0);
                    got = reader.readFrames(scratch.data(), frames);
                    if (got == 0) {
                        ended = true;
                        break;
                    }
                }
                ALuint buffer = 0;
                alSourceUnqueueBuffers(_alSource, 1, &buffer);
                alBufferData(buffer, cache._format, scratch.data(), static_cast<ALsizei>(got * cache._bytesPerFrame),
                             cache._sampleRate);
                alSourceQueueBuffers(_alSource, 1, &buffer);
                requeued = true;
            }
            if (state == AL_STOPPED && requeued)
                alSourcePlay(_alSource);
            alGetError();
        }
        lock.lock();
        if (ended) {
            _exitThread = true;
            break;
        }
        if (!_exitThread)
            _sleepCondition.wait_for(lock, std::chrono::milliseconds(75));
    }
    lock.unlock();
    _streamEnded.store(true, std::memory_order_release);
}

} // namespace experimental
} // namespace ge
