/*
 * Bridges the game's Jukebox::MusicFacade calls, which take C-string paths, to a single
 * platform-side ge::MusicFacade that holds the audio stack. Engine-side calls resolve each path
 * through GEFileUtils and reach the platform instance either through platformToStart, which builds
 * it on demand, or platformIfMade, which only uses one that exists. The platform instance records
 * the JBAudioManager, its JBSoundEngine and a JBBufferManager in module statics. Background music
 * goes to the manager, while effects are buffers from the buffer manager played on source group 0
 * of the sound engine. end() tears the stack down under the class mutex.
 */
#include "engine/audio/MusicFacade.h"

#include <cctype>
#include <mutex>
#include <new>
#include <optional>

#include "engine/audio/JBAudioManager.h"
#include "engine/audio/JBBufferManager.h"
#include "engine/audio/JBLongAudioSource.h"
#include "engine/audio/JBSoundEngine.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "engine/base/GEFileUtils.h"

namespace ge {
namespace {

// Module statics of the platform side.
std::recursive_mutex& facadeClassMutex()
{
    // A function-local static, made on first use; it is recursive, so a thread already holding it
    // may lock it again.
    static std::recursive_mutex mutex;
    return mutex;
}
// Set only after init succeeds; null before the stack is built and again after end().
MusicFacade* s_sharedFacade = nullptr;
JBAudioManager* s_audioManager = nullptr;
JBSoundEngine* s_soundEngine = nullptr;
JBBufferManager* s_bufferManager = nullptr;

// Engine-side singleton, made lazily by Jukebox::MusicFacade::sharedEngine and not freed in this
// file.
Jukebox::MusicFacade* s_engineFacade = nullptr;

// Volumes set through the engine side while no audio stack exists: the stack takes them when it
// is made for the next sound, so that they are not lost.
std::optional<float> s_musicVolumeWithoutAStack;
std::optional<float> s_effectsVolumeWithoutAStack;

std::string fullPath(const char* fileName)
{
    // A null name gives an empty path instead of a call into GEFileUtils.
    if (!fileName)
        return std::string();
    return GEFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
}

float clampVolume(float volume)
{
    // Pins the volume to 0..1: for example, 1.4 becomes 1.0 and -0.3 becomes 0.0.
    if (volume >= 1.0f)
        volume = 1.0f;
    if (volume < 0.0f)
        volume = 0.0f;
    return volume;
}

void applyVolumesSetWithoutAStack(MusicFacade* facade)
{
    // Goes through the platform setters, so the stack takes the stored gains. Both values are then
    // cleared, so they apply once, and later calls change nothing until another volume is set
    // without a stack.
    if (s_musicVolumeWithoutAStack)
        facade->setBackgroundMusicVolume(*s_musicVolumeWithoutAStack);
    if (s_effectsVolumeWithoutAStack)
        facade->setEffectsVolume(*s_effectsVolumeWithoutAStack);
    s_musicVolumeWithoutAStack.reset();
    s_effectsVolumeWithoutAStack.reset();
}

} // namespace

// Engine side.
//
// Every operation reaches the platform side in one of two ways, so that none can build the audio
// stack by accident. Loading and playing (music or an effect) make it on first use, as the first
// sound of the game does. Everything else (stopping, pausing, resuming, rewinding, the queries,
// the volumes and the effects' controls) acts on the stack that exists, if any: without one
// nothing plays, and building one would open the audio device again, for instance at exit, after
// the stack has ended, when the screens being destroyed stop their music.

namespace {

ge::MusicFacade* platformToStart()
{
    // A null result (init failed) turns the calling operation into a no-op.
    ge::MusicFacade* facade = ge::MusicFacade::sharedEngine();
    if (facade)
        applyVolumesSetWithoutAStack(facade);
    return facade;
}

ge::MusicFacade* platformIfMade()
{
    return ge::MusicFacade::existingEngine();
}

} // namespace

namespace Jukebox {

MusicFacade* MusicFacade::sharedEngine()
{
    // Allocated without throwing; on failure null is returned and the next call tries again.
    if (!s_engineFacade)
        s_engineFacade = new (std::nothrow) MusicFacade();
    return s_engineFacade;
}

unsigned int MusicFacade::getClassTypeInfo()
{
    static const char typeName[] = "N7Jukebox11MusicFacadeE";
    // Case-insensitive hash of the type name: for each character, upper-cased, the running value
    // is multiplied by 16777619 with uint32_t wraparound and then XORed with it. For example, the
    // first character gives 0 * 16777619 ^ 'N' = 78.
    uint32_t hash = 0;
    for (const char* c = typeName; *c; ++c)
        hash = (hash * 16777619u) ^ static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(*c)));
    return hash;
}

void MusicFacade::preloadBackgroundMusic(const char* filePath)
{
    // Preloading needs the stack, so it is built here if it does not exist yet.
    if (auto* facade = platformToStart())
        facade->preloadBackgroundMusic(fullPath(filePath));
}

void MusicFacade::playBackgroundMusic(const char* filePath, bool loop)
{
    if (auto* facade = platformToStart())
        facade->playBackgroundMusic(fullPath(filePath), loop);
}

void MusicFacade::stopBackgroundMusic(bool)
{
    if (auto* facade = platformIfMade())
        facade->stopBackgroundMusic();
}

void MusicFacade::pauseBackgroundMusic()
{
    if (auto* facade = platformIfMade())
        facade->pauseBackgroundMusic();
}

void MusicFacade::resumeBackgroundMusic()
{
    if (auto* facade = platformIfMade())
        facade->resumeBackgroundMusic();
}

void MusicFacade::rewindBackgroundMusic()
{
    if (auto* facade = platformIfMade())
        facade->rewindBackgroundMusic();
}

bool MusicFacade::willPlayBackgroundMusic()
{
    auto* facade = platformIfMade();
    return facade && facade->willPlayBackgroundMusic();
}

bool MusicFacade::isBackgroundMusicPlaying()
{
    auto* facade = platformIfMade();
    return facade && facade->isBackgroundMusicPlaying();
}

float MusicFacade::getBackgroundMusicVolume()
{
    auto* facade = platformIfMade();
    // Without a stack this is the volume last set through the engine side, or 1.0 if none was set.
    return facade ? facade->backgroundMusicVolume() : s_musicVolumeWithoutAStack.value_or(1.0f);
}

void MusicFacade::setBackgroundMusicVolume(float volume)
{
    // Clamped on both paths, so a value stored without a stack is already within 0..1 when it is
    // applied later.
    if (auto* facade = platformIfMade())
        facade->setBackgroundMusicVolume(clampVolume(volume));
    else
        s_musicVolumeWithoutAStack = clampVolume(volume);
}

float MusicFacade::getEffectsVolume()
{
    auto* facade = platformIfMade();
    return facade ? facade->effectsVolume() : s_effectsVolumeWithoutAStack.value_or(1.0f);
}

void MusicFacade::setEffectsVolume(float volume)
{
    if (auto* facade = platformIfMade())
        facade->setEffectsVolume(clampVolume(volume));
    else
        s_effectsVolumeWithoutAStack = clampVolume(volume);
}

unsigned int MusicFacade::playEffect(const char* filePath, bool loop)
{
    auto* facade = platformToStart();
    // Returns the platform's value unchanged: an OpenAL source id, kMusicFacadeNoSource when there
    // is no stack or no buffer, or one of the sound engine's not-played codes.
    return facade ? facade->playEffect(fullPath(filePath), loop, 1.0f, 0.0f, 1.0f) : kMusicFacadeNoSource;
}

unsigned int MusicFacade::playEffect(const char* filePath)
{
    return playEffect(filePath, false);
}

unsigned int MusicFacade::playEffect(const char* filePath, bool, float, float, float)
{
    return playEffect(filePath, false);
}

void MusicFacade::pauseEffect(unsigned int soundId)
{
    // The id here is the source id that playEffect returned, passed straight to the sound engine.
    if (auto* facade = platformIfMade())
        facade->pauseEffect(soundId);
}

void MusicFacade::pauseAllEffects()
{
    if (auto* facade = platformIfMade())
        facade->pauseAllEffects();
}

void MusicFacade::resumeEffect(unsigned int soundId)
{
    if (auto* facade = platformIfMade())
        facade->resumeEffect(soundId);
}

void MusicFacade::resumeAllEffects()
{
    if (auto* facade = platformIfMade())
        facade->resumeAllEffects();
}

void MusicFacade::stopEffect(unsigned int soundId)
{
    if (auto* facade = platformIfMade())
        facade->stopEffect(soundId);
}

void MusicFacade::stopAllEffects()
{
    if (auto* facade = platformIfMade())
        facade->stopAllEffects();
}

void MusicFacade::preloadEffect(const char* filePath)
{
    if (auto* facade = platformToStart())
        facade->preloadEffect(fullPath(filePath));
}

void MusicFacade::unloadEffect(const char* filePath)
{
    // Without a stack no buffer was loaded, so there is nothing to unload and no stack is built.
    if (auto* facade = platformIfMade())
        facade->unloadEffect(fullPath(filePath));
}

} // namespace Jukebox

// Platform side.

MusicFacade* MusicFacade::sharedEngine()
{
    std::lock_guard<std::recursive_mutex> lock(facadeClassMutex());
    // Checked and set under the class mutex, so concurrent first calls build one instance. A
    // failed init releases the new facade and leaves the slot null, so a later call retries.
    if (!s_sharedFacade) {
        MusicFacade* facade = new (std::nothrow) MusicFacade();
        if (facade && facade->init())
            s_sharedFacade = facade;
        else if (facade)
            facade->release();
    }
    return s_sharedFacade;
}

MusicFacade* MusicFacade::existingEngine()
{
    std::lock_guard<std::recursive_mutex> lock(facadeClassMutex());
    return s_sharedFacade;
}

void MusicFacade::end()
{
    std::lock_guard<std::recursive_mutex> lock(facadeClassMutex());
    // The shared instance goes first: whatever the teardown below calls finds no platform side
    // (and the engine side's controls, queries and volumes no stack) instead of one whose
    // manager and sound engine are going.
    MusicFacade* facade = s_sharedFacade;
    s_sharedFacade = nullptr;
    s_audioManager = nullptr;
    s_soundEngine = nullptr;
    JBAudioManager::end();
    // The buffer manager is released after the audio manager has ended, and the facade last of
    // all.
    GE_SAFE_RELEASE_NULL(s_bufferManager);
    if (facade)
        facade->release();
}

MusicFacade::MusicFacade() = default;

MusicFacade::~MusicFacade()
{
    // Only drops the module pointers; end() is what ends the manager and releases the buffer
    // manager.
    s_audioManager = nullptr;
    s_soundEngine = nullptr;
    s_bufferManager = nullptr;
}

bool MusicFacade::init()
{
    s_audioManager = JBAudioManager::sharedManager();
    if (!s_audioManager)
        return false;
    s_soundEngine = s_audioManager->soundEngine();
    // Releases any buffer manager left from an earlier init before a new one is made.
    GE_SAFE_RELEASE_NULL(s_bufferManager);
    s_bufferManager = new (std::nothrow) JBBufferManager();
    if (!s_bufferManager)
        return false;
    // The buffer manager works on the manager's own sound engine, so the sound ids it hands out
    // index that engine's buffer table.
    s_bufferManager->initWithEngine(s_soundEngine);
    mute_ = false;
    enabled_ = true;
    return true;
}

void MusicFacade::preloadBackgroundMusic(const std::string& filePath)
{
    s_audioManager->preloadBackgroundMusic(filePath);
}

void MusicFacade::playBackgroundMusic(const std::string& filePath)
{
    s_audioManager->playBackgroundMusic(filePath, true);
}

void MusicFacade::playBackgroundMusic(const std::string& filePath, bool loop)
{
    s_audioManager->playBackgroundMusic(filePath, loop);
}

void MusicFacade::stopBackgroundMusic()
{
    s_audioManager->stopBackgroundMusic();
}

void MusicFacade::pauseBackgroundMusic()
{
    s_audioManager->pauseBackgroundMusic();
}

void MusicFacade::resumeBackgroundMusic()
{
    s_audioManager->resumeBackgroundMusic();
}

void MusicFacade::rewindBackgroundMusic()
{
    s_audioManager->rewindBackgroundMusic();
}

bool MusicFacade::isBackgroundMusicPlaying()
{
    return s_audioManager->isBackgroundMusicPlaying();
}

bool MusicFacade::willPlayBackgroundMusic()
{
    return s_audioManager->willPlayBackgroundMusic();
}

unsigned int MusicFacade::playEffect(const std::string& filePath, bool loop)
{
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int MusicFacade::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain)
{
    // Gives the file's sound id, or -1 when no buffer can be had, which ends here as
    // kMusicFacadeNoSource.
    int soundId = s_bufferManager->bufferForFile(filePath, true);
    if (soundId == -1)
        return kMusicFacadeNoSource;
    // Every effect plays on source group 0; the returned value is the OpenAL source, or
    // kJBSoundIdNotPlayed or kJBSoundIdNoSource.
    return s_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void MusicFacade::stopEffect(unsigned int soundId)
{
    // soundId is the source id that playEffect returned, not a buffer's sound id.
    s_soundEngine->stopSound(soundId);
}

void MusicFacade::pauseEffect(unsigned int soundId)
{
    s_soundEngine->pauseSound(soundId);
}

void MusicFacade::resumeEffect(unsigned int soundId)
{
    s_soundEngine->resumeSound(soundId);
}

void MusicFacade::pauseAllEffects()
{
    s_soundEngine->pauseAllSounds();
}

void MusicFacade::resumeAllEffects()
{
    s_soundEngine->resumeAllSounds();
}

void MusicFacade::stopAllEffects()
{
    s_soundEngine->stopAllSounds();
}

void MusicFacade::preloadEffect(const std::string& filePath)
{
    // Same lookup as playEffect with the id discarded, so the buffer is ready before the first
    // play.
    s_bufferManager->bufferForFile(filePath, true);
}

void MusicFacade::unloadEffect(const std::string& filePath)
{
    s_bufferManager->releaseBufferForFile(filePath);
}

JBSoundSource* MusicFacade::soundSourceForFile(const std::string& filePath)
{
    int soundId = s_bufferManager->bufferForFile(filePath, true);
    if (soundId == -1)
        return nullptr;
    // Unlike playEffect, the source comes back locked out of group 0 for direct control, or null.
    return s_soundEngine->soundSourceForSound(soundId, 0);
}

float MusicFacade::backgroundMusicVolume()
{
    // Music volume lives on the background music object, separate from the effects' master gain
    // below.
    return s_audioManager->backgroundMusic()->volume();
}

void MusicFacade::setBackgroundMusicVolume(float volume)
{
    s_audioManager->backgroundMusic()->setVolume(volume);
}

float MusicFacade::effectsVolume()
{
    return s_soundEngine->masterGain();
}

void MusicFacade::setEffectsVolume(float volume)
{
    s_soundEngine->setMasterGain(volume);
}

void MusicFacade::setMute(bool mute)
{
    // Repeated values return early, so the manager sees only changes.
    if (mute == mute_)
        return;
    mute_ = mute;
    s_audioManager->setMute(mute);
}

void MusicFacade::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    s_audioManager->setEnabled(enabled);
}

} // namespace ge
