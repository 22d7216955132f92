#include "host/audio/AudioPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "host/audio/AudioFileReader.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace host {
namespace {

std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

AudioPlayer::Factory& installedFactory()
{
    static AudioPlayer::Factory factory;
    return factory;
}

// Plays one file through an OpenAL source of the shared context. The file is decoded in chunks
// of an eighth of a second into a queue of four buffers; a refill thread of the player's own puts
// played buffers back with fresh data, restarts the source after an underrun and notices the end.
// Every field below the lock is touched only under it, by the caller's thread or the refill
// thread; the reader is used only under it too.
class StreamAudioPlayer final : public AudioPlayer {
public:
    static constexpr int kBufferCount = 4;

    ~StreamAudioPlayer() override;

    static std::unique_ptr<AudioPlayer> create(const std::string& path, long* error);

    bool prepareToPlay() override;
    bool play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;
    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    double duration() const override;
    float volume() const override;
    void setVolume(float volume) override;
    int numberOfLoops() const override;
    void setNumberOfLoops(int loops) override;
    void setFinishedCallback(FinishedCallback callback) override;

private:
    struct Chunk {
        ALuint buffer;
        int64_t startFrame;
        int64_t frames;
    };
    // Shared with closures posted to the main thread, so that a callback posted just before the
    // player is destroyed finds it gone instead of calling into freed memory.
    struct CallbackBox {
        std::mutex mutex;
        FinishedCallback callback;
        bool alive = true;
    };

    StreamAudioPlayer() = default;

    bool prepareLocked();
    void refillLocked();
    void clearQueueLocked();
    int64_t currentFrameLocked() const;
    bool startLocked();
    void threadBody();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_exit = false;

    AudioFileReader m_reader;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_frames = 0;
    ALenum m_format = 0;
    int64_t m_chunkFrames = 0;
    std::vector<int16_t> m_scratch;

    bool m_prepared = false;
    ALuint m_source = 0;
    ALuint m_buffers[kBufferCount] = {};
    std::vector<ALuint> m_freeBuffers;
    std::deque<Chunk> m_queue;

    bool m_playing = false;
    bool m_paused = false;
    bool m_atEnd = false;
    int64_t m_position = 0;   // where playback goes on from when nothing is queued
    int64_t m_nextFrame = 0;  // the next frame the reader decodes
    int m_numberOfLoops = 0;
    int m_loopsLeft = 0;
    float m_volume = 1.0f;

    std::shared_ptr<CallbackBox> m_callback = std::make_shared<CallbackBox>();
};

std::unique_ptr<AudioPlayer> StreamAudioPlayer::create(const std::string& path, long* error)
{
    std::unique_ptr<StreamAudioPlayer> player(new StreamAudioPlayer());
    if (!player->m_reader.open(path)) {
        if (error)
            *error = player->m_reader.lastError();
        return nullptr;
    }
    const AudioFileInfo& info = player->m_reader.info();
    if (info.channels > 2) {
        if (error)
            *error = AudioFileReader::kErrorBadChannelCount;
        return nullptr;
    }
    if (!OpenALDevice::acquire()) {
        if (error)
            *error = AL_INVALID_OPERATION;
        return nullptr;
    }
    player->m_rate = info.sampleRate;
    player->m_channels = info.channels;
    player->m_frames = info.frames;
    player->m_format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    player->m_chunkFrames = std::max<int64_t>(1, info.sampleRate / 8);
    player->m_scratch.resize(static_cast<size_t>(player->m_chunkFrames * info.channels));
    player->m_thread = std::thread(&StreamAudioPlayer::threadBody, player.get());
    return player;
}

StreamAudioPlayer::~StreamAudioPlayer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_exit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    {
        std::lock_guard<std::mutex> lock(m_callback->mutex);
        m_callback->alive = false;
        m_callback->callback = nullptr;
    }
    if (m_prepared) {
        alSourceStop(m_source);
        // Buffers still attached to a source cannot be deleted: detach them first.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        alDeleteBuffers(kBufferCount, m_buffers);
        alGetError();
    }
    OpenALDevice::release();
}

bool StreamAudioPlayer::prepareLocked()
{
    if (m_prepared)
        return true;
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        platformLog("AudioPlayer: no OpenAL source could be made");
        return false;
    }
    alGenBuffers(kBufferCount, m_buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &m_source);
        platformLog("AudioPlayer: no OpenAL buffers could be made");
        return false;
    }
    alSourcef(m_source, AL_GAIN, m_volume);
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    m_freeBuffers.assign(m_buffers, m_buffers + kBufferCount);
    m_prepared = true;
    return true;
}

bool StreamAudioPlayer::prepareToPlay()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return prepareLocked();
}

void StreamAudioPlayer::clearQueueLocked()
{
    if (!m_prepared)
        return;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    m_queue.clear();
    m_freeBuffers.assign(m_buffers, m_buffers + kBufferCount);
    m_atEnd = false;
    alGetError();
}

void StreamAudioPlayer::refillLocked()
{
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !m_queue.empty()) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        m_freeBuffers.push_back(m_queue.front().buffer);
        m_queue.pop_front();
    }
    while (!m_freeBuffers.empty() && !m_atEnd) {
        int64_t got = m_reader.readFrames(m_scratch.data(), m_chunkFrames);
        if (got == 0) {
            // End of the file: go round again while loops remain. A file that gives nothing even
            // from its start ends here too, so an empty file cannot spin.
            if (m_loopsLeft != 0 && m_nextFrame > 0 && m_reader.seek(0)) {
                if (m_loopsLeft > 0)
                    --m_loopsLeft;
                m_nextFrame = 0;
                continue;
            }
            m_atEnd = true;
            break;
        }
        ALuint buffer = m_freeBuffers.back();
        m_freeBuffers.pop_back();
        alBufferData(buffer, m_format, m_scratch.data(), static_cast<ALsizei>(got * m_channels * 2), m_rate);
        alSourceQueueBuffers(m_source, 1, &buffer);
        m_queue.push_back(Chunk{buffer, m_nextFrame, got});
        m_nextFrame += got;
    }
    alGetError();
}

int64_t StreamAudioPlayer::currentFrameLocked() const
{
    if (!m_prepared || m_queue.empty())
        return m_position;
    ALint offset = 0;
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    int64_t remaining = offset;
    for (const Chunk& chunk : m_queue) {
        if (remaining < chunk.frames)
            return chunk.startFrame + remaining;
        remaining -= chunk.frames;
    }
    const Chunk& last = m_queue.back();
    return last.startFrame + last.frames;
}

bool StreamAudioPlayer::startLocked()
{
    if (!prepareLocked())
        return false;
    ALint state = AL_INITIAL;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (!(m_paused && state == AL_PAUSED)) {
        clearQueueLocked();
        if (m_position >= m_frames)
            m_position = 0;
        if (!m_reader.seek(m_position)) {
            m_reader.seek(0);
            m_position = 0;
        }
        m_nextFrame = m_position;
        if (m_position == 0)
            m_loopsLeft = m_numberOfLoops;
        refillLocked();
        if (m_queue.empty())
            return false;
    }
    alGetError();
    alSourcePlay(m_source);
    if (alGetError() != AL_NO_ERROR)
        return false;
    m_playing = true;
    m_paused = false;
    return true;
}

bool StreamAudioPlayer::play()
{
    bool started;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_playing)
            return true;
        started = startLocked();
    }
    m_wake.notify_all();
    return started;
}

void StreamAudioPlayer::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_playing)
        return;
    m_position = currentFrameLocked();
    alSourcePause(m_source);
    m_playing = false;
    m_paused = true;
}

void StreamAudioPlayer::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_prepared)
        return;
    if (m_playing || m_paused)
        m_position = currentFrameLocked();
    clearQueueLocked();
    m_playing = false;
    m_paused = false;
}

bool StreamAudioPlayer::isPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing;
}

double StreamAudioPlayer::currentTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int64_t frame = (m_playing || m_paused) ? currentFrameLocked() : m_position;
    return m_rate > 0 ? static_cast<double>(frame) / m_rate : 0.0;
}

void StreamAudioPlayer::setCurrentTime(double seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!(seconds > 0.0))
        seconds = 0.0;
    int64_t frame = static_cast<int64_t>(seconds * m_rate);
    m_position = std::min(frame, m_frames);
    bool wasPlaying = m_playing;
    clearQueueLocked();
    m_paused = false;
    m_playing = false;
    if (wasPlaying)
        startLocked();
}

double StreamAudioPlayer::duration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rate > 0 ? static_cast<double>(m_frames) / m_rate : 0.0;
}

float StreamAudioPlayer::volume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volume;
}

void StreamAudioPlayer::setVolume(float volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_prepared)
        alSourcef(m_source, AL_GAIN, m_volume);
}

int StreamAudioPlayer::numberOfLoops() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_numberOfLoops;
}

void StreamAudioPlayer::setNumberOfLoops(int loops)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_numberOfLoops = loops < -1 ? -1 : loops;
    m_loopsLeft = m_numberOfLoops;
}

void StreamAudioPlayer::setFinishedCallback(FinishedCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callback->mutex);
    m_callback->callback = std::move(callback);
}

void StreamAudioPlayer::threadBody()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_exit) {
        if (!m_playing) {
            m_wake.wait(lock, [this] { return m_exit || m_playing; });
            continue;
        }
        refillLocked();
        ALint state = AL_PLAYING;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            if (!m_queue.empty()) {
                // Underrun: the refill came late and the source ran dry; go on from the new data.
                alSourcePlay(m_source);
                alGetError();
            } else if (m_atEnd) {
                // The last buffer has played: back to the start, as the phone's player does.
                clearQueueLocked();
                m_playing = false;
                m_paused = false;
                m_position = 0;
                m_loopsLeft = m_numberOfLoops;
                std::shared_ptr<CallbackBox> box = m_callback;
                postToMainThread([box] {
                    FinishedCallback callback;
                    {
                        std::lock_guard<std::mutex> boxLock(box->mutex);
                        if (!box->alive)
                            return;
                        callback = box->callback;
                    }
                    if (callback)
                        callback(true);
                });
                continue;
            }
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(20));
    }
}

} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::createWithContentsOfFile(const std::string& path, long* error)
{
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(factoryMutex());
        factory = installedFactory();
    }
    if (error)
        *error = 0;
    if (factory)
        return factory(path, error);
    return StreamAudioPlayer::create(path, error);
}

AudioPlayer::Factory AudioPlayer::setFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex());
    Factory old = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return old;
}

} // namespace host
