#pragma once
// The one streaming loop of the audio code: plays a file through an OpenAL source of the shared
// context. The file is decoded in chunks into a small queue of buffers; a refill thread of the
// stream's own puts played buffers back with fresh data, restarts the source after an underrun,
// goes round the file again while loops remain and notices when the last buffer has played.
// Both the phone's audio-player stand-in and the effect engine's streamed sounds play this way.
// The header shows no OpenAL types: sources are plain unsigned names.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/AudioFileReader.h"

namespace host {

class OpenALStream {
public:
    struct Setup {
        // A source lent by the caller (which keeps its gain and position); 0: the stream makes
        // its own, relative to the listener, when it is prepared, and deletes it at the end.
        unsigned int source = 0;
        int bufferCount = 4;
        // Frames per chunk; 0: an eighth of a second.
        int64_t chunkFrames = 0;
        // How often the refill thread looks at the source while it plays.
        int pollMilliseconds = 20;
    };
    // Called on the refill thread, under the stream's lock, once the last buffer of the last loop
    // has played; it must not call back into the stream.
    using EndedCallback = std::function<void()>;

    // Opens the file for streaming; null with *error set (error may be null) when it cannot be
    // read or has more than two channels, or when the refill thread cannot be started
    // (AL_OUT_OF_MEMORY). Starts the refill thread, which waits for play().
    static std::unique_ptr<OpenALStream> open(const std::string& path, const Setup& setup, long* error);
    ~OpenALStream();
    OpenALStream(const OpenALStream&) = delete;
    OpenALStream& operator=(const OpenALStream&) = delete;

    const AudioFileInfo& info() const { return m_reader.info(); }
    int64_t chunkFrames() const { return m_chunkFrames; }

    // Makes the buffers (and the source when it is the stream's own); false when OpenAL cannot.
    bool prepare();
    // Sets the data that plays first when play() starts at frame 0: chunks already decoded from
    // the start of the file, 16-bit samples; the file is read on from where they end. Used once.
    void setLeadIn(std::vector<std::vector<int16_t>> chunks);
    // Plays from the current frame (the start, or where pause or stop left it). True when the
    // source plays.
    bool play();
    void pause();
    // Stops; the current frame stays where it was.
    void stop();
    // Ends the refill thread and waits for it (the source is left as it is).
    void stopThread();
    bool isPlaying() const;
    int64_t currentFrame() const;
    void seek(int64_t frame);
    // The gain of the stream's own source (0..1, kept for a source made later).
    float gain() const;
    void setGain(float gain);
    // -1 loops until stopped, 0 plays once, n plays n + 1 times.
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);
    void setEndedCallback(EndedCallback callback);
    // The last buffer has played: set before the callback runs.
    bool ended() const;
    // Whether the refill thread has kept up with the source: every buffer the source has played
    // has been filled and queued again (and a source that ran dry or ended has been seen to). True
    // while the stream does not play.
    bool isCaughtUp() const;
    // The OpenAL error that made prepare() or play() fail last (0 when none did).
    int lastOpenALError() const;

private:
    struct Chunk {
        unsigned int buffer;
        int64_t startFrame;
        int64_t frames;
    };

    OpenALStream() = default;

    bool prepareLocked();
    // Puts played buffers back in the free list, then fills the free buffers.
    void refillLocked();
    void fillLocked();
    void queueLocked(const int16_t* samples, int64_t frames);
    void clearQueueLocked();
    int64_t currentFrameLocked() const;
    bool startLocked();
    void threadBody();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_exit = false;

    AudioFileReader m_reader;
    bool m_ownSource = true;
    int m_bufferCount = 4;
    int m_pollMilliseconds = 20;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_frames = 0;
    int m_format = 0;
    int64_t m_chunkFrames = 0;
    std::vector<int16_t> m_scratch;
    std::vector<std::vector<int16_t>> m_leadIn;

    bool m_prepared = false;
    unsigned int m_source = 0;
    std::vector<unsigned int> m_buffers;
    std::vector<unsigned int> m_freeBuffers;
    std::deque<Chunk> m_queue;

    bool m_playing = false;
    bool m_paused = false;
    bool m_atEnd = false;
    bool m_ended = false;
    int64_t m_position = 0;   // where playback goes on from when nothing is queued
    int64_t m_nextFrame = 0;  // the next frame the reader decodes
    int m_numberOfLoops = 0;
    int m_loopsLeft = 0;
    float m_gain = 1.0f;
    int m_lastError = 0;
    EndedCallback m_onEnded;
};

} // namespace host
