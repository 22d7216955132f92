#pragma once
// Background music (and, unused by the game, simple effects) behind one facade in two layers:
//  - Jukebox::MusicFacade, the engine side: a singleton whose operations are all virtual; it
//    resolves file names to full paths and forwards every call to the platform side;
//  - ge::MusicFacade, the platform side (one shared instance, engine/audio/PlatformMusicFacade.h):
//    music calls go to the sound manager, effect calls through a buffer manager to the sound
//    engine.
// Only loading and playing (music or an effect) build the platform side, and with it the audio
// stack, when it does not exist. Every other operation acts on the platform side that exists, if
// any: without one nothing plays, so stopping, pausing, resuming and rewinding do nothing, the
// effects' controls too, the queries answer "not playing", and a volume set then waits for the
// stack that the next sound makes (the getters answer it, 1 when none was set). So calls made
// while the audio stack ends, or after, never build it again: at exit, screens being destroyed
// stop their music.
// Main thread only.

namespace ge {

// Returned by playEffect when the file could not be loaded (nothing played).
constexpr unsigned int kMusicFacadeNoSource = 0xFEEDFAB; // 267312043

namespace Jukebox {

class TypeInfo {
public:
    virtual unsigned int getClassTypeInfo() = 0;

protected:
    ~TypeInfo() = default;
};

class MusicFacade : public TypeInfo {
public:
    // The one facade, made on first use (null when it cannot be allocated; the next call tries
    // again). Never destroyed.
    static MusicFacade* sharedEngine();

    // FNV-style hash of the type name "N7Jukebox11MusicFacadeE" in upper case.
    unsigned int getClassTypeInfo() override;

    virtual void preloadBackgroundMusic(const char* filePath);
    virtual void playBackgroundMusic(const char* filePath, bool loop);
    // The release-data flag is not used.
    virtual void stopBackgroundMusic(bool releaseData);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    virtual void setEffectsVolume(float volume);
    virtual unsigned int playEffect(const char* filePath, bool loop);
    // Plays once.
    virtual unsigned int playEffect(const char* filePath);
    // Plays once at pitch 1, pan 0 and gain 1, whatever it is given.
    virtual unsigned int playEffect(const char* filePath, bool loop, float pitch, float pan, float gain);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    virtual void unloadEffect(const char* filePath);

protected:
    MusicFacade() = default;
    ~MusicFacade() = default;
};

} // namespace Jukebox

} // namespace ge
