#pragma once
// One long-audio channel of the music stack: one file played through the platform's audio player
// (host::AudioPlayer), with loop count, volume, mute, enable and pause state.
#include <memory>
#include <string>

#include "engine/audio/JBAudioInterruptTargetGroup.h"
#include "engine/base/GEObject.h"

namespace host {
class AudioPlayer;
}

namespace ge {

class JBLongAudioSource;

// Both messages are optional: the defaults do nothing.
class JBLongAudioSourceDelegate {
public:
    virtual ~JBLongAudioSourceDelegate() = default;
    virtual void jbAudioSourceDidFinishPlaying(JBLongAudioSource*) {}
    virtual void jbAudioSourceFileDidChange(JBLongAudioSource*) {}
};

class JBLongAudioSource : public GEObject, public JBAudioInterruptProtocol {
public:
    static constexpr int kStateNothingLoaded = 0;
    static constexpr int kStateLoaded = 1;

    JBLongAudioSource();
    ~JBLongAudioSource() override;
    bool init();

    // Loads a file (a path already loaded is rewound to its start without playing). A file that
    // cannot be opened leaves no player: the source still counts as loaded and its play, pause
    // and volume calls do nothing.
    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying();
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabled) override;
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int numberOfLoops);
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    bool paused() const { return paused_; }
    bool stopped() const { return stopped_; }
    int state() const { return state_; }
    host::AudioPlayer* audioSourcePlayer() const { return audioSourcePlayer_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    JBLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(JBLongAudioSourceDelegate* delegate) { delegate_ = delegate; }

    // The audio player's delegate messages.
    void audioPlayerDidFinishPlaying(bool successfully);
    void audioPlayerBeginInterruption() {}
    void audioPlayerEndInterruption();

    // Kept by the resign handling of the manager.
    bool systemPaused = false;
    double systemPauseLocation = 0.0;

private:
    std::unique_ptr<host::AudioPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    int numberOfLoops_ = 0;
    float volume_ = 1.0f;
    JBLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool stopped_ = false;
    int state_ = kStateNothingLoaded;
};

} // namespace ge
