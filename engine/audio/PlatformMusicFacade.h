#pragma once
// The platform side of the background-music facade (one shared instance): music calls go to the
// sound manager, effect calls through a buffer manager to the sound engine; the engine side,
// Jukebox::MusicFacade, forwards to it (engine/audio/MusicFacade.h). Sound ids are OpenAL source
// names. Main thread only.
#include <string>

#include "engine/base/GEObject.h"

namespace ge {

class JBSoundSource;

class MusicFacade : public GEObject {
public:
    // Made on first use under the class lock; null when it cannot be made.
    static MusicFacade* sharedEngine();
    // The shared instance when it exists; builds nothing.
    static MusicFacade* existingEngine();
    static void end();

    MusicFacade();
    ~MusicFacade() override;
    bool init();

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    unsigned int playEffect(const std::string& filePath, bool loop);
    unsigned int playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned int soundId);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    // An autoreleased source locked out of group 0 with the file's sound, or null.
    JBSoundSource* soundSourceForFile(const std::string& filePath);

    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

private:
    bool mute_ = false;
    bool enabled_ = true;
};

} // namespace ge
