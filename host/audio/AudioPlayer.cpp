/*
 * Builds AudioPlayer instances. createWithContentsOfFile uses the installed factory when one is
 * set, and otherwise a StreamAudioPlayer with a four-buffer setup. createOnSource always builds a
 * stream player from the caller's source and timing settings, then hands it the lead-in chunks.
 * StreamAudioPlayer forwards playback calls to its OpenALStream and converts between seconds and
 * frames with the file's sample rate. The stream's end-of-playback notice is posted to the main
 * thread and reaches the user's callback only through a shared box that the destructor marks dead.
 */
#include "host/audio/AudioPlayer.h"

#include <mutex>

#include "host/audio/AudioFileReader.h"
#include "host/audio/OpenALStream.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace host {
namespace {

// The one lock for the installed factory, taken by both setFactory and createWithContentsOfFile.
std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Starts empty, and an empty factory means the stream player is used.
AudioPlayer::Factory& installedFactory()
{
    static AudioPlayer::Factory factory;
    return factory;
}

// Plays one file through an OpenAL source of the shared context, streamed by the audio code's
// one streaming loop: its own source (chunks of an eighth of a second in a queue of four
// buffers), or one lent to it.
class StreamAudioPlayer final : public AudioPlayer {
public:
    static constexpr int kBufferCount = 4;

    ~StreamAudioPlayer() override;

    static std::unique_ptr<StreamAudioPlayer> create(const std::string& path, const OpenALStream::Setup& setup,
                                                     long* error);

    bool prepareToPlay() override { return m_stream->prepare(); }
    bool play() override { return m_stream->play(); }
    void pause() override { m_stream->pause(); }
    void stop() override { m_stream->stop(); }
    bool isPlaying() const override { return m_stream->isPlaying(); }
    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    double duration() const override;
    float volume() const override { return m_stream->gain(); }
    void setVolume(float volume) override { m_stream->setGain(volume); }
    int numberOfLoops() const override { return m_stream->numberOfLoops(); }
    void setNumberOfLoops(int loops) override { m_stream->setNumberOfLoops(loops); }
    void setFinishedCallback(FinishedCallback callback) override;
    int lastError() const override { return m_stream->lastOpenALError(); }
    bool isCaughtUp() const override { return m_stream->isCaughtUp(); }
    void setLeadIn(std::vector<std::vector<int16_t>> chunks) { m_stream->setLeadIn(std::move(chunks)); }

private:
    // Shared with closures posted to the main thread, so that a callback posted just before the
    // player is destroyed finds it gone instead of calling into freed memory.
    struct CallbackBox {
        std::mutex mutex;
        FinishedCallback callback;
        bool alive = true;
    };

    StreamAudioPlayer() = default;

    std::unique_ptr<OpenALStream> m_stream;
    std::shared_ptr<CallbackBox> m_callback = std::make_shared<CallbackBox>();
};

std::unique_ptr<StreamAudioPlayer> StreamAudioPlayer::create(const std::string& path,
                                                            const OpenALStream::Setup& setup, long* error)
{
    std::unique_ptr<OpenALStream> stream = OpenALStream::open(path, setup, error);
    if (!stream)
        return nullptr;
    std::unique_ptr<StreamAudioPlayer> player(new StreamAudioPlayer());
    std::shared_ptr<CallbackBox> box = player->m_callback;
    // The closures capture only the shared box, never the player. The callback is copied out under
    // the box's lock and called after the lock is released, so a callback that calls
    // setFinishedCallback (same non-recursive mutex) does not deadlock.
    stream->setEndedCallback([box] {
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
    });
    player->m_stream = std::move(stream);
    return player;
}

StreamAudioPlayer::~StreamAudioPlayer()
{
    // The stream's thread is stopped before the box is marked dead; closures already posted still
    // hold the box and return without calling anything once alive is false.
    m_stream->stopThread();
    {
        std::lock_guard<std::mutex> lock(m_callback->mutex);
        m_callback->alive = false;
        m_callback->callback = nullptr;
    }
}

double StreamAudioPlayer::currentTime() const
{
    int rate = m_stream->info().sampleRate;
    // For example, 88200 frames at 44100 Hz give 2.0 s; a zero rate gives 0 instead of dividing by
    // zero.
    return rate > 0 ? static_cast<double>(m_stream->currentFrame()) / rate : 0.0;
}

void StreamAudioPlayer::setCurrentTime(double seconds)
{
    // NaN and negative values fail this test and become 0. Seconds are truncated to a frame: 1.5 s
    // at 44100 Hz seeks to frame 66150.
    if (!(seconds > 0.0))
        seconds = 0.0;
    m_stream->seek(static_cast<int64_t>(seconds * m_stream->info().sampleRate));
}

double StreamAudioPlayer::duration() const
{
    const AudioFileInfo& info = m_stream->info();
    return info.sampleRate > 0 ? static_cast<double>(info.frames) / info.sampleRate : 0.0;
}

void StreamAudioPlayer::setFinishedCallback(FinishedCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callback->mutex);
    m_callback->callback = std::move(callback);
}

} // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::createWithContentsOfFile(const std::string& path, long* error)
{
    // The factory is copied under the lock and called outside it, so a factory that calls
    // setFactory does not deadlock, and a concurrent setFactory does not change this call. *error
    // is cleared first so that a success reports 0.
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(factoryMutex());
        factory = installedFactory();
    }
    if (error)
        *error = 0;
    if (factory)
        return factory(path, error);
    OpenALStream::Setup setup;
    setup.bufferCount = StreamAudioPlayer::kBufferCount;
    return StreamAudioPlayer::create(path, setup, error);
}

std::unique_ptr<AudioPlayer> AudioPlayer::createOnSource(const std::string& path, LentSource lent, long* error)
{
    if (error)
        *error = 0;
    OpenALStream::Setup setup;
    setup.source = lent.source;
    setup.bufferCount = lent.bufferCount;
    setup.chunkFrames = lent.chunkFrames;
    setup.pollMilliseconds = lent.pollMilliseconds;
    std::unique_ptr<StreamAudioPlayer> player = StreamAudioPlayer::create(path, setup, error);
    // The lead-in is handed over only when creation succeeded; on failure null is returned with
    // *error as create left it.
    if (player)
        player->setLeadIn(std::move(lent.leadIn));
    return player;
}

AudioPlayer::Factory AudioPlayer::setFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex());
    // The moved-from stored factory is overwritten right after. The old one is returned so a
    // caller, such as a test, can put it back.
    Factory old = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return old;
}

} // namespace host
