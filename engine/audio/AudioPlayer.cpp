#include "engine/audio/AudioPlayer.h"

#include <cstring>
#include <vector>

#include "engine/audio/AudioCache.h"
#include "host/audio/AudioPlayer.h"
#include "host/system/Log.h"

namespace ge {
namespace experimental {
namespace {

const char* const kPlay2dSignature = "bool ge::experimental::AudioPlayer::play2d(ge::experimental::AudioCache *)";
const char* const kRotateSignature = "void ge::experimental::AudioPlayer::rotateBufferThread(int)";

} // namespace

AudioPlayer::AudioPlayer() = default;

// The stream player (when there is one) ends its thread, stops the lent source, detaches and
// deletes its buffers; the source stays the effect engine's.
AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::stopRefillThread()
{
    if (_stream)
        _stream->stop();
}

bool AudioPlayer::streamEnded() const
{
    // The effect engine pauses and resumes the source itself, never the stream player: the
    // player stops playing only when its last buffer has played (or when it is stopped, after
    // which the effect engine drops this player).
    return _stream && _ready && !_stream->isPlaying();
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
        host::AudioPlayer::LentSource setup;
        setup.source = _alSource;
        setup.bufferCount = 3;
        setup.chunkFrames = cache->_queBufferFrames;
        // Three 0.1 s buffers stay queued when the source is looked at every 75 ms.
        setup.pollMilliseconds = 75;
        // The cache's three chunks play first (nothing is decoded on this thread); the stream
        // reads the file on exactly where they end and goes round it while the sound loops.
        for (int index = 0; index < 3; ++index) {
            std::vector<int16_t> samples(static_cast<size_t>(cache->_queBufferSize[index]) / sizeof(int16_t));
            if (!samples.empty())
                std::memcpy(samples.data(), cache->_queBuffers[index].data(), samples.size() * sizeof(int16_t));
            setup.leadIn.push_back(std::move(samples));
        }
        long openError = 0;
        _stream = host::AudioPlayer::createOnSource(cache->_fileFullPath, std::move(setup), &openError);
        if (!_stream) {
            host::consoleLog("%s: ExtAudioFileOpenURL FAILED, Error = %ld\n", kRotateSignature, openError);
            // The line above keeps its form; this one says which file.
            host::consoleLog("%s: cannot open the sound file %s\n", kRotateSignature, cache->_fileFullPath.c_str());
            return false;
        }
        alGetError();
        if (!_stream->prepareToPlay()) {
            host::consoleLog("%s:alGenBuffers error code:%x", kPlay2dSignature, _stream->lastError());
            _stream.reset();
            return false;
        }
        _stream->setNumberOfLoops(_loop ? -1 : 0);
        if (!_stream->play()) {
            host::consoleLog("%s:alSourcePlay error code:%x\n", kPlay2dSignature, _stream->lastError());
            return false;
        }
        _ready = true;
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

} // namespace experimental
} // namespace ge
