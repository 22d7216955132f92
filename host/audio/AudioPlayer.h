#pragma once
// Stand-in for the phone's audio player: one file played from start to end (or looped), with
// pause, stop, seek, current time, volume and a loop count. AudioPlayer is the interface the
// music code uses; the real player streams the file through the shared OpenAL context with the
// audio code's one streaming loop (host/audio/OpenALStream.h). Tests can install a factory that
// makes fake players instead. The same stream player plays the effect engine's long sounds, on
// sources the engine lends it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class AudioPlayer {
public:
    // successfully is false when decoding failed part way.
    using FinishedCallback = std::function<void(bool successfully)>;
    // Makes a player for a file, or null with *error set (error may be null).
    using Factory = std::function<std::unique_ptr<AudioPlayer>(const std::string& path, long* error)>;

    virtual ~AudioPlayer() = default;

    // A player for the file through the installed factory (the stream player by default); null
    // when the file cannot be read or no audio device can be had.
    static std::unique_ptr<AudioPlayer> createWithContentsOfFile(const std::string& path, long* error);
    // Installs a factory; an empty one restores the stream player. Returns the previous one.
    static Factory setFactory(Factory factory);

    // How a stream player plays on a source lent by its caller, who keeps the source and its
    // gain, pitch and position; the player queues its buffers on it and detaches them at the end.
    struct LentSource {
        unsigned int source = 0;
        int bufferCount = 3;
        // Frames per buffer; 0: an eighth of a second.
        int64_t chunkFrames = 0;
        // How often the refill thread looks at the source while it plays.
        int pollMilliseconds = 20;
        // Chunks already decoded from the start of the file (16-bit samples): they play first,
        // and the file is read on from where they end.
        std::vector<std::vector<int16_t>> leadIn;
    };
    // A stream player on a lent source (never through the installed factory, which stands in for
    // the music's players); null with *error set (error may be null) when the file cannot be read
    // or no audio device can be had.
    static std::unique_ptr<AudioPlayer> createOnSource(const std::string& path, LentSource setup, long* error);

    virtual bool prepareToPlay() = 0;
    // Plays from the current time (the start, or where pause or stop left it).
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Stops playing; the current time stays where it was, as on the phone.
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual double currentTime() const = 0;
    virtual void setCurrentTime(double seconds) = 0;
    virtual double duration() const = 0;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
    // -1 loops until stopped, 0 plays once, n plays n + 1 times.
    virtual int numberOfLoops() const = 0;
    virtual void setNumberOfLoops(int loops) = 0;
    // Called on the main thread (through the main-thread queue) after playback ended by itself;
    // never after the player is gone.
    virtual void setFinishedCallback(FinishedCallback callback) = 0;

    // The OpenAL error that made prepareToPlay() or play() fail last (0 when none did, and for
    // players that do not play through OpenAL).
    virtual int lastError() const { return 0; }
    // Whether the player's refill has kept up with its output: every buffer its source has played
    // has been filled and queued again. True while it does not play, and for players without
    // buffers.
    virtual bool isCaughtUp() const { return true; }
};

} // namespace host
