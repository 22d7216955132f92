#pragma once
// Drives one OpenAL source (lent by the effect engine) for one audio id: attaches a static
// cache's buffer, or has the host's stream player (host/audio/AudioPlayer.h) play a streamed
// cache's three first chunks and then the rest of the file on the source, refilled on the
// player's thread.
#include <AL/al.h>

#include <functional>
#include <memory>
#include <string>

namespace host {
class AudioPlayer;
}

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
    // Stops the stream (when there is one): from its return the refill thread leaves the source
    // alone. Called before the source is stopped, so that the thread cannot restart a source that
    // is being stopped.
    void stopRefillThread();
    // A streamed player whose last buffer has played: once its source stops, the sound is over.
    // A stopped source whose stream has not ended ran dry and will be restarted by the stream.
    bool streamEnded() const;

    std::shared_ptr<AudioCache> _audioCache;
    float _volume = 1.0f;
    bool _loop = false;
    std::function<void(int, const std::string&)> _finishCallback;
    bool _ready = false;
    ALuint _alSource = 0;

    // Streamed players only.
    bool _streamingSource = false;

private:
    std::unique_ptr<host::AudioPlayer> _stream;
};

} // namespace experimental
} // namespace ge
