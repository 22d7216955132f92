/*
 * Static front end of the effect engine, forwarding playback to the back end. It keeps three
 * tables: the record of each live id (state, volume, loop, profile helper and a pointer to its
 * path), the ids started from each path, and one profile helper per profile name. play2d starts
 * the back end on first use, checks the file and the global and per-profile limits, then records
 * the id the back end hands out. stop, remove, stopAll, uncache and end each unlink ids from the
 * helper lists and the path lists as well as the id table, keeping the three tables in step.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/GEFileUtils.h"

namespace ge {
namespace experimental {

// Checked against the id table's size, so with 32 records the next play2d returns INVALID_AUDIO_ID
// before the back end is asked.
int AudioEngine::_maxInstances = 32;
AudioEngineImpl* AudioEngine::_audioEngineImpl = nullptr;
std::unordered_map<int, AudioEngine::AudioInfo> AudioEngine::_audioIDInfoMap;
std::unordered_map<std::string, std::list<int>> AudioEngine::_audioPathIDMap;
std::unordered_map<std::string, AudioEngine::ProfileHelper> AudioEngine::_audioPathProfileHelperMap;
AudioEngine::ProfileHelper* AudioEngine::_defaultProfileHelper = nullptr;

namespace {

// Seconds with microsecond resolution; used only to compare against a profile's minDelay.
double wallClockSeconds()
{
    using namespace std::chrono;
    return static_cast<double>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
}

// Pins volume to 0..1, for example 1.5 becomes 1.0 and -0.2 becomes 0.0.
float clampVolume(float volume)
{
    if (volume < 0.0f)
        return 0.0f;
    if (volume > 1.0f)
        return 1.0f;
    return volume;
}

} // namespace

// The back end is published before init and withdrawn and released if init fails, so a failed
// start leaves no back end and the next call tries again.
bool AudioEngine::lazyInit()
{
    if (_audioEngineImpl)
        return true;
    AudioEngineImpl* impl = new (std::nothrow) AudioEngineImpl();
    if (!impl)
        return false;
    _audioEngineImpl = impl;
    if (impl->init())
        return true;
    _audioEngineImpl = nullptr;
    impl->release();
    return false;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile)
{
    if (!lazyInit())
        return INVALID_AUDIO_ID;
    if (!GEFileUtils::sharedFileUtils()->isFileExist(filePath))
        return INVALID_AUDIO_ID;

    ProfileHelper* helper = _defaultProfileHelper;
    // A profile other than the default's uses the helper keyed by its name, made on first use and
    // overwritten by this profile on every call, so profiles sharing a name share one id list and
    // one last play time.
    if (profile && (!_defaultProfileHelper || profile != &_defaultProfileHelper->profile)) {
        helper = &_audioPathProfileHelperMap[profile->name];
        helper->profile = *profile;
    }

    // Every limit is checked before the back end takes a source.
    if (_audioIDInfoMap.size() >= static_cast<size_t>(_maxInstances))
        return INVALID_AUDIO_ID;
    if (helper) {
        if (helper->profile.maxInstances != 0 && helper->audioIDs.size() >= helper->profile.maxInstances)
            return INVALID_AUDIO_ID;
        // With minDelay 0.1 and a start 0.05 s ago the call is refused; a helper that never played
        // has lastPlayTime 0 and is not throttled.
        if (helper->profile.minDelay > 0.0001 && helper->lastPlayTime > 0.0001 &&
            wallClockSeconds() - helper->lastPlayTime <= helper->profile.minDelay)
            return INVALID_AUDIO_ID;
    }

    volume = clampVolume(volume);
    int audioID = _audioEngineImpl->play2d(filePath, loop, volume);
    if (audioID == INVALID_AUDIO_ID)
        return INVALID_AUDIO_ID;

    // try_emplace keeps an existing id list; info.filePath points at this entry's key, which stays
    // valid as long as the entry does.
    auto pathEntry = _audioPathIDMap.try_emplace(filePath).first;
    pathEntry->second.push_back(audioID);
    // The record may exist already, in state playing: a decoded file starts inside the back
    // end's play2d. Its state is kept.
    AudioInfo& info = _audioIDInfoMap[audioID];
    info.volume = volume;
    info.loop = loop;
    info.is3D = false;
    info.filePath = &pathEntry->first;
    if (helper) {
        // The last play time moves only on a start the back end accepted.
        helper->lastPlayTime = wallClockSeconds();
        helper->audioIDs.push_back(audioID);
    }
    info.profileHelper = helper;
    return audioID;
}

void AudioEngine::markPlaying(int audioID)
{
    _audioIDInfoMap[audioID].state = kStatePlaying;
}

const std::string* AudioEngine::filePathOf(int audioID)
{
    auto found = _audioIDInfoMap.find(audioID);
    return found == _audioIDInfoMap.end() ? nullptr : found->second.filePath;
}

void AudioEngine::setVolume(int audioID, float volume)
{
    auto found = _audioIDInfoMap.find(audioID);
    if (found == _audioIDInfoMap.end())
        return;
    volume = clampVolume(volume);
    // Only a changed volume reaches the back end.
    if (found->second.volume != volume) {
        if (_audioEngineImpl)
            _audioEngineImpl->setVolume(audioID, volume);
        found->second.volume = volume;
    }
}

void AudioEngine::pauseAll()
{
    if (!_audioEngineImpl)
        return;
    for (auto& entry : _audioIDInfoMap) {
        // Only playing ids are paused and marked, so resumeAll resumes these and leaves sounds
        // still starting alone.
        if (entry.second.state == kStatePlaying) {
            _audioEngineImpl->pause(entry.first);
            entry.second.state = kStatePaused;
        }
    }
}

void AudioEngine::resumeAll()
{
    if (!_audioEngineImpl)
        return;
    for (auto& entry : _audioIDInfoMap) {
        if (entry.second.state == kStatePaused) {
            _audioEngineImpl->resume(entry.first);
            entry.second.state = kStatePlaying;
        }
    }
}

void AudioEngine::stop(int audioID)
{
    if (_audioIDInfoMap.find(audioID) == _audioIDInfoMap.end())
        return;
    // No finish callback runs on this path.
    if (_audioEngineImpl)
        _audioEngineImpl->stop(audioID);
    remove(audioID);
}

void AudioEngine::remove(int audioID)
{
    auto found = _audioIDInfoMap.find(audioID);
    if (found == _audioIDInfoMap.end())
        return;
    if (found->second.profileHelper)
        found->second.profileHelper->audioIDs.remove(audioID);
    if (found->second.filePath) {
        // Only the id is taken out of the path's list; the entry stays even when empty, so other
        // records' path pointers stay valid.
        auto pathEntry = _audioPathIDMap.find(*found->second.filePath);
        if (pathEntry != _audioPathIDMap.end())
            pathEntry->second.remove(audioID);
    }
    _audioIDInfoMap.erase(found);
}

void AudioEngine::stopAll()
{
    if (!_audioEngineImpl)
        return;
    _audioEngineImpl->stopAll();
    // Helpers outlive this call, so each id is taken out of its helper's list before both tables
    // are emptied.
    for (auto& entry : _audioIDInfoMap) {
        if (entry.second.profileHelper)
            entry.second.profileHelper->audioIDs.remove(entry.first);
    }
    _audioPathIDMap.clear();
    _audioIDInfoMap.clear();
}

void AudioEngine::uncache(const std::string& filePath)
{
    auto pathEntry = _audioPathIDMap.find(filePath);
    if (pathEntry != _audioPathIDMap.end()) {
        // The records go before the path entry they point into is erased.
        for (int audioID : pathEntry->second) {
            if (_audioEngineImpl)
                _audioEngineImpl->stop(audioID);
            auto info = _audioIDInfoMap.find(audioID);
            if (info != _audioIDInfoMap.end()) {
                if (info->second.profileHelper)
                    info->second.profileHelper->audioIDs.remove(audioID);
                _audioIDInfoMap.erase(info);
            }
        }
        _audioPathIDMap.erase(pathEntry);
    }
    // The back end cancels the decode if it is still running and drops its cache, even when no id
    // used the path.
    if (_audioEngineImpl)
        _audioEngineImpl->uncache(filePath);
}

void AudioEngine::setFinishCallback(int audioID, const FinishCallback& callback)
{
    if (_audioIDInfoMap.find(audioID) == _audioIDInfoMap.end())
        return;
    if (_audioEngineImpl)
        _audioEngineImpl->setFinishCallback(audioID, callback);
}

void AudioEngine::end()
{
    if (_audioEngineImpl) {
        _audioEngineImpl->stopAll();
        _audioEngineImpl->unscheduleUpdate();
        AudioEngineImpl* impl = _audioEngineImpl;
        // The pointer is cleared before the release, so getImpl returns null to anything that runs
        // during it.
        _audioEngineImpl = nullptr;
        impl->release();
    }
    _audioIDInfoMap.clear();
    _audioPathIDMap.clear();
    _audioPathProfileHelperMap.clear();
}

int AudioEngine::getState(int audioID)
{
    auto found = _audioIDInfoMap.find(audioID);
    return found == _audioIDInfoMap.end() ? -1 : found->second.state;
}

float AudioEngine::getVolume(int audioID)
{
    auto found = _audioIDInfoMap.find(audioID);
    return found == _audioIDInfoMap.end() ? 0.0f : found->second.volume;
}

int AudioEngine::getAliveAudioCount()
{
    return static_cast<int>(_audioIDInfoMap.size());
}

std::list<int> AudioEngine::getAudioIDsForPath(const std::string& filePath)
{
    auto found = _audioPathIDMap.find(filePath);
    return found == _audioPathIDMap.end() ? std::list<int>() : found->second;
}

} // namespace experimental
} // namespace ge
