/*
 * Plays one long audio file through a host::AudioPlayer that this source owns, and keeps the
 * volume, mute, loop count, enabled and paused/stopped flags in its own fields. load makes or
 * rewinds the player and then reapplies volume, mute and loops, so values set before or between
 * loads carry over. The player's finished callback goes to audioPlayerDidFinishPlaying, which
 * forwards it to the optional delegate; load also tells the delegate when a new player was made.
 * The enabled flag gates play, rewind and resume. audioPlayerEndInterruption asks the shared
 * manager whether background music may resume.
 */
#include "engine/audio/JBLongAudioSource.h"

#include "engine/audio/JBAudioManager.h"
#include "engine/audio/JBUtilities.h"
#include "host/audio/AudioPlayer.h"
#include "host/audio/OpenALDevice.h"
#include "host/system/Log.h"

namespace ge {

JBLongAudioSource::JBLongAudioSource() = default;

JBLongAudioSource::~JBLongAudioSource() = default;

bool JBLongAudioSource::init()
{
    state_ = kStateNothingLoaded;
    volume_ = 1.0f;
    mute_ = false;
    enabled_ = true;
    return true;
}

void JBLongAudioSource::load(const std::string& filePath)
{
    // Same path while loaded: the existing player is rewound instead of being recreated. pause()
    // sets paused_, which is cleared again below, so the source ends neither playing nor marked
    // paused.
    if (state_ == kStateLoaded && filePath == audioSourceFilePath_) {
        // The same file again: back to its start. Whether it then plays is the caller's choice,
        // so that music that must stay silent (muted, disabled, other audio playing) does.
        if (audioSourcePlayer_) {
            pause();
            audioSourcePlayer_->stop();
            audioSourcePlayer_->setCurrentTime(0.0);
        }
        paused_ = false;
    } else {
        // The old player is destroyed before the new one is made, so its finished callback cannot
        // reach this source after the switch.
        audioSourcePlayer_.reset();
        audioSourceFilePath_ = filePath;
        std::string path = JBUtilities::fullPathFromRelativePath(filePath);
        long error = 0;
        audioSourcePlayer_ = host::AudioPlayer::createWithContentsOfFile(path, &error);
        if (audioSourcePlayer_) {
            audioSourcePlayer_->prepareToPlay();
            // The player calls back on the main thread and never after it is destroyed, and this
            // source owns it: the raw pointer cannot dangle.
            audioSourcePlayer_->setFinishedCallback(
                [this](bool successfully) { audioPlayerDidFinishPlaying(successfully); });
            if (delegate_)
                delegate_->jbAudioSourceFileDidChange(this);
        } else if (!host::OpenALDevice::soundIsOff()) {
            // Without a device the failure was reported once already ("sound is off").
            host::platformLog("JBLongAudioSource: cannot play %s (error %ld)", path.c_str(), error);
        }
    }
    // Runs for both branches, so a volume, mute or loop count set while no player existed reaches
    // the new one. A muted source gets volume 0 while volume_ keeps the level to restore.
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    // Set even when no player could be made, which is why every call below also checks
    // audioSourcePlayer_.
    state_ = kStateLoaded;
}

void JBLongAudioSource::play()
{
    if (!enabled_)
        return;
    // A play request also ends any pause recorded by the manager's resign handling.
    systemPaused = false;
    paused_ = false;
    stopped_ = false;
    if (audioSourcePlayer_)
        audioSourcePlayer_->play();
}

void JBLongAudioSource::stop()
{
    paused_ = false;
    stopped_ = true;
    if (audioSourcePlayer_)
        audioSourcePlayer_->stop();
}

void JBLongAudioSource::pause()
{
    paused_ = true;
    if (audioSourcePlayer_)
        audioSourcePlayer_->pause();
}

void JBLongAudioSource::rewind()
{
    if (!enabled_)
        return;
    paused_ = false;
    if (audioSourcePlayer_) {
        audioSourcePlayer_->setCurrentTime(0.0);
        audioSourcePlayer_->play();
    }
    // Cleared after the play call, so a later resume() on this source is allowed again.
    stopped_ = false;
}

void JBLongAudioSource::resume()
{
    // A stopped source stays silent, and so does a disabled one.
    if (stopped_ || !enabled_)
        return;
    paused_ = false;
    if (audioSourcePlayer_)
        audioSourcePlayer_->play();
}

bool JBLongAudioSource::isPlaying()
{
    if (state_ == kStateNothingLoaded || !audioSourcePlayer_)
        return false;
    return audioSourcePlayer_->isPlaying();
}

void JBLongAudioSource::setVolume(float volume)
{
    // The level is stored even while muted or unloaded. Example: muted, setVolume(0.5) leaves the
    // player at 0; setMute(false) then applies 0.5 from volume_.
    volume_ = volume;
    if (state_ == kStateLoaded && !mute_ && audioSourcePlayer_)
        audioSourcePlayer_->setVolume(volume);
}

void JBLongAudioSource::setMute(bool mute)
{
    if (mute == mute_)
        return;
    // The player gets the new level before mute_ changes; unmuting restores volume_, not the
    // player's last value.
    if (audioSourcePlayer_)
        audioSourcePlayer_->setVolume(mute ? 0.0f : volume_);
    mute_ = mute;
}

void JBLongAudioSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Disabling pauses and rewinds to 0. Re-enabling only clears the flag and does not start
    // playback.
    if (!enabled) {
        pause();
        if (audioSourcePlayer_)
            audioSourcePlayer_->setCurrentTime(0.0);
    }
}

void JBLongAudioSource::setNumberOfLoops(int numberOfLoops)
{
    if (audioSourcePlayer_)
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops);
    numberOfLoops_ = numberOfLoops;
}

void JBLongAudioSource::audioPlayerDidFinishPlaying(bool)
{
    if (delegate_)
        delegate_->jbAudioSourceDidFinishPlaying(this);
}

void JBLongAudioSource::audioPlayerEndInterruption()
{
    if (!audioSourcePlayer_)
        return;
    JBAudioManager* manager = JBAudioManager::sharedManagerIfMade();
    // Background music stays silent when a manager exists and reports it will not play background
    // music. With no manager, or for other music, playback resumes.
    if (backgroundMusic_ && manager && !manager->willPlayBackgroundMusic())
        return;
    audioSourcePlayer_->play();
}

} // namespace ge
