/*
 * Plays one clip either as an effect through AudioEngine or as background music through the music
 * facade. A shared PlayState keeps the last effect id and whether this sound plays the music. Each
 * starting call clears the other kind first: play stops this sound's music, and playAsBackground
 * forgets the effect id and uncaches the file. Finish callbacks hold only a weak reference to
 * PlayState, so a callback that runs after the model is gone does nothing.
 */
#include "game/model/media/RZModelSound.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/base/GEFileUtils.h"
#include "game/model/RZModelController.h"
#include "game/model/RZProgress.h"

using namespace ge;
using ge::experimental::AudioEngine;

RZModelSound::RZModelSound(const GEString& name)
    : RZModel("RZModelSound", name), m_pState(std::make_shared<PlayState>())
{
}

RZModelSound::~RZModelSound()
{
    // The model's state decides which engine to release: the music facade while it plays the
    // background, the effect cache otherwise.
    if (m_pState->background)
        stopBackgroundMusic();
    else
        AudioEngine::uncache(filePath());
}

void RZModelSound::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    // Only models read from data files are checked for their sound file.
    if (!isFromData())
        return;
    GEFileUtils* files = GEFileUtils::sharedFileUtils();
    const std::string path = filePath();
    if (!files->isFileExist(files->fullPathForFilename(path.c_str())))
        RZModelController::shared()->reportOnce("[RZModelSound] " + logNameWithName() + ": its sound file " + path +
                                                " is missing: it plays nothing; add it (an MP3 file named after the "
                                                "model's id)");
}

std::string RZModelSound::filePath() const
{
    return "data/sounds/RZModelSound_ID" + std::to_string(static_cast<int>(id())) + ".mp3";
}

bool RZModelSound::isMuted()
{
    return RZProgress::isMuteSound();
}

void RZModelSound::stopBackgroundMusic()
{
    if (Jukebox::MusicFacade* music = Jukebox::MusicFacade::sharedEngine())
        music->stopBackgroundMusic(true);
}

int RZModelSound::play(bool loop)
{
    if (isMuted())
        return -1;
    if (m_pState->background) {
        m_pState->background = false;
        stopBackgroundMusic();
    }
    const int id = AudioEngine::play2d(filePath(), loop, 1.0f, nullptr);
    m_pState->audioId = id;
    // A looping effect does not end on its own, and a negative id was never started, so neither
    // gets a finish callback.
    if (!loop && id >= 0) {
        std::weak_ptr<PlayState> state = m_pState;
        AudioEngine::setFinishCallback(id, [state](int finished, const std::string&) {
            std::shared_ptr<PlayState> alive = state.lock();
            // The ids are compared so that an older effect ending does not clear a newer one. If
            // play returns 3, then 4, and 3 then finishes, audioId stays 4.
            if (alive && alive->audioId == finished)
                alive->audioId = -1;
        });
    }
    return m_pState->audioId;
}

void RZModelSound::playAsBackground(bool loop)
{
    if (isMuted())
        return;
    if (m_pState->audioId >= 0) {
        m_pState->audioId = -1;
        AudioEngine::uncache(filePath());
    }
    m_pState->background = true;
    Jukebox::MusicFacade* music = Jukebox::MusicFacade::sharedEngine();
    if (!music)
        return;
    music->stopBackgroundMusic(true);
    music->playBackgroundMusic(filePath().c_str(), loop);
}

int RZModelSound::stop(int audioId)
{
    // A negative id skips the effect engine but still stops the background music this sound plays.
    if (audioId >= 0) {
        if (m_pState->audioId == audioId)
            m_pState->audioId = -1;
        AudioEngine::stop(audioId);
    }
    if (m_pState->background) {
        m_pState->background = false;
        stopBackgroundMusic();
    }
    return 0;
}

void RZModelSound::stopSound(int audioId)
{
    AudioEngine::stop(audioId);
}

void RZModelSound::setVolume(int audioId, float volume)
{
    // A negative id falls back to the remembered effect, which is -1 when none is remembered.
    AudioEngine::setVolume(audioId < 0 ? m_pState->audioId : audioId, volume);
}

void RZModelSound::preload()
{
    isMuted();
}
