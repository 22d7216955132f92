#pragma once
// Maps file paths to the sound engine's sound ids: a path loaded once keeps its id; released ids
// are reused, the most recently freed first.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/GEObject.h"

namespace ge {

class JBSoundEngine;

class JBBufferManager : public GEObject {
public:
    JBBufferManager();
    ~JBBufferManager() override;
    // The engine is not retained.
    bool initWithEngine(JBSoundEngine* engine);

    // The path's sound id; -1 when it is not loaded and create is false, or when loading fails.
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

private:
    std::unordered_map<std::string, int> loadedBuffers;
    std::vector<int> freedBuffers;
    JBSoundEngine* soundEngine = nullptr;
    int nextBufferId = 0;
};

} // namespace ge
