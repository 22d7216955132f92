#pragma once
// Stand-in for the phone's audio player: one file played from start to end (or looped), with
// pause, stop, seek, current time, volume and a loop count. AudioPlayer is the interface the
// music code uses; the real player streams the file through the shared OpenAL context with the
// audio code's one streaming loop (host/audio/OpenALStream.h). Tests can install a factory that makes fake players instead.
#include <functional>
#include <memory>
#include <string>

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
};

} // namespace host
