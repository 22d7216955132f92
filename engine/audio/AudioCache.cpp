#include "engine/audio/AudioCache.h"

#include <algorithm>

#include "host/audio/AudioFileReader.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/Log.h"

namespace ge {
namespace experimental {
namespace {

const char* const kReadDataTaskSignature = "void ge::experimental::AudioCache::readDataTask()";

using alBufferDataStaticProcPtr = void (*)(ALint buffer, ALenum format, const ALvoid* data, ALsizei size,
                                           ALsizei frequency);

// Looked up once for the process. This platform has no such extension, so static caches hand
// their fully decoded data to alBufferData, which copies it.
alBufferDataStaticProcPtr bufferDataStaticProc()
{
    static alBufferDataStaticProcPtr proc =
        reinterpret_cast<alBufferDataStaticProcPtr>(host::OpenALDevice::getProcAddress("alBufferDataStatic"));
    return proc;
}

} // namespace

AudioCache::AudioCache() = default;

AudioCache::~AudioCache()
{
    _stopDecoding.store(true, std::memory_order_release);
    // Wait for a decode that is still running (only possible when a task is destroyed with the
    // cache it runs on, which the shared ownership rules out; kept as a guard).
    { std::lock_guard<std::mutex> wait(_readDataTaskMutex); }
    if (_hasBuffer) {
        alDeleteBuffers(1, &_alBufferId);
        alGetError();
    }
}

void AudioCache::markDone(bool ready)
{
    std::lock_guard<std::mutex> lock(_callbackMutex);
    _ready.store(ready, std::memory_order_release);
    _done.store(true, std::memory_order_release);
}

void AudioCache::readDataTask()
{
    bool ready = false;
    {
        std::lock_guard<std::mutex> decodeLock(_readDataTaskMutex);
        host::AudioFileReader reader;
        do {
            if (_stopDecoding.load(std::memory_order_acquire))
                break;
            if (!reader.open(_fileFullPath)) {
                host::consoleLog("%s: ExtAudioFileOpenURL FAILED, Error = %ld\n", kReadDataTaskSignature,
                                 reader.lastError());
                // The line above keeps its form; this one says which file, and why.
                host::consoleLog("%s: cannot open the sound file %s: %s\n", kReadDataTaskSignature,
                                 _fileFullPath.c_str(), reader.lastErrorText().c_str());
                break;
            }
            const host::AudioFileInfo& info = reader.info();
            if (info.channels > 2) {
                host::consoleLog("%s: Unsupported Format, channel count is greater than stereo\n",
                                 kReadDataTaskSignature);
                break;
            }
            _bytesPerFrame = 2 * info.channels;
            const int64_t frames = info.frames;
            _dataSize = frames * _bytesPerFrame;
            _format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
            _sampleRate = info.sampleRate;
            _duration = static_cast<float>(static_cast<double>(frames) / info.sampleRate);

            if (_dataSize > kMaxStaticDataSize) {
                // Streamed: only the first three chunks. The reader guarantees a rate of at least
                // 1000 Hz, so a chunk is never empty.
                _queBufferFrames = static_cast<int>(info.sampleRate * 0.1);
                _queBufferBytes = _queBufferFrames * _bytesPerFrame;
                for (int index = 0; index < 3; ++index) {
                    _queBuffers[index].assign(static_cast<size_t>(_queBufferBytes), 0);
                    int64_t got = reader.readFrames(reinterpret_cast<int16_t*>(_queBuffers[index].data()),
                                                    _queBufferFrames);
                    _queBufferSize[index] = static_cast<int>(got * _bytesPerFrame);
                }
                break;
            }

            // Static: decode the whole file in 0.3 s chunks, then give it to one OpenAL buffer. The
            // length is what was decoded: headers may claim more (a VBR MP3 without a Xing header
            // can claim several times its length), and padding that with silence would lengthen
            // the sound.
            std::vector<int16_t> pcm;
            pcm.reserve(static_cast<size_t>(_dataSize / 2));
            int64_t chunkFrames = std::max<int64_t>(1, static_cast<int64_t>(info.sampleRate * 0.1 * 3));
            int64_t framesDone = 0;
            bool stopped = false;
            while (framesDone < frames) {
                if (_stopDecoding.load(std::memory_order_acquire)) {
                    stopped = true;
                    break;
                }
                int64_t want = std::min(chunkFrames, frames - framesDone);
                pcm.resize(static_cast<size_t>((framesDone + want) * info.channels));
                int64_t got = reader.readFrames(pcm.data() + framesDone * info.channels, want);
                framesDone += got;
                if (got < want)
                    break;
            }
            pcm.resize(static_cast<size_t>(framesDone * info.channels));
            _dataSize = framesDone * _bytesPerFrame;
            _duration = static_cast<float>(static_cast<double>(framesDone) / info.sampleRate);
            if (stopped)
                break;
            alGetError();
            alGenBuffers(1, &_alBufferId);
            ALenum error = alGetError();
            if (error != AL_NO_ERROR) {
                host::consoleLog("%s: attaching audio to buffer fail: %x\n", kReadDataTaskSignature, error);
                break;
            }
            _hasBuffer = true;
            if (alBufferDataStaticProcPtr attach = bufferDataStaticProc()) {
                // Attached without a copy: the block must live as long as the buffer.
                _pcmData = std::move(pcm);
                attach(static_cast<ALint>(_alBufferId), _format, _pcmData.data(), static_cast<ALsizei>(_dataSize),
                       _sampleRate);
            } else {
                alBufferData(_alBufferId, _format, pcm.data(), static_cast<ALsizei>(_dataSize), _sampleRate);
            }
            error = alGetError();
            if (error != AL_NO_ERROR) {
                host::consoleLog("%s: attaching audio to buffer fail: %x\n", kReadDataTaskSignature, error);
                break;
            }
            _bytesOfRead = static_cast<uint64_t>(_dataSize);
            ready = true;
        } while (false);
        reader.close();
        if (_queBufferFrames != 0)
            ready = true;
    }
    markDone(ready);
    invokingCallbacks();
}

void AudioCache::addCallbacks(const std::function<void()>& callback)
{
    std::lock_guard<std::mutex> lock(_callbackMutex);
    if (_done.load(std::memory_order_acquire))
        callback();
    else
        _callbacks.push_back(callback);
}

void AudioCache::invokingCallbacks()
{
    std::lock_guard<std::mutex> lock(_callbackMutex);
    for (auto& callback : _callbacks)
        callback();
    _callbacks.clear();
}

} // namespace experimental
} // namespace ge
