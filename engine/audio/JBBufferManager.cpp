/*
 * Hands out the sound engine's sound ids per file path. A path is loaded once and keeps its id
 * until released; new ids come from the freed list, most recently freed first, before the counter
 * grows.
 */
#include "engine/audio/JBBufferManager.h"

#include "engine/audio/JBSoundEngine.h"

namespace ge {

JBBufferManager::JBBufferManager()
{
    loadedBuffers.reserve(64);
}

JBBufferManager::~JBBufferManager() = default;

bool JBBufferManager::initWithEngine(JBSoundEngine* engine)
{
    soundEngine = engine;
    return true;
}

int JBBufferManager::bufferForFile(const std::string& filePath, bool create)
{
    auto found = loadedBuffers.find(filePath);
    if (found != loadedBuffers.end())
        return found->second;
    // A path already loaded returns its id even with create false or no engine.
    if (!create || !soundEngine)
        return -1;
    int soundId;
    // For example, a.wav gets 0 and b.wav gets 1; after a.wav is released, c.wav gets 0 again.
    if (!freedBuffers.empty()) {
        soundId = freedBuffers.back();
        freedBuffers.pop_back();
    } else {
        soundId = nextBufferId++;
    }
    if (soundEngine->loadBuffer(soundId, filePath)) {
        loadedBuffers[filePath] = soundId;
        return soundId;
    }
    // A failed load returns the id to the freed list so it is not lost.
    freedBuffers.push_back(soundId);
    return -1;
}

void JBBufferManager::releaseBufferForFile(const std::string& filePath)
{
    auto found = loadedBuffers.find(filePath);
    if (found == loadedBuffers.end())
        return;
    int soundId = found->second;
    if (soundEngine)
        soundEngine->unloadBuffer(soundId);
    loadedBuffers.erase(found);
    freedBuffers.push_back(soundId);
}

} // namespace ge
