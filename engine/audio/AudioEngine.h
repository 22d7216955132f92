#pragma once
// The engine that plays the game's short sounds, by integer audio id. A static front end (no
// instances) hands out ids, enforces the limit of 32 ids alive at once and keeps the book of what
// plays; the back end (AudioEngineImpl) drives OpenAL. Main thread only.
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace ge {
namespace experimental {

class AudioEngineImpl;

class AudioProfile {
public:
    std::string name;
    // 0: no limit.
    unsigned int maxInstances = 0;
    // Seconds that must pass between two starts.
    double minDelay = 0.0;
};

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    // Values of AudioInfo::state.
    static constexpr int kStateInitial = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStatePaused = 2;

    struct ProfileHelper {
        AudioProfile profile;
        std::list<int> audioIDs;
        double lastPlayTime = 0.0;
    };

    struct AudioInfo {
        const std::string* filePath = nullptr;
        ProfileHelper* profileHelper = nullptr;
        float volume = 1.0f;
        bool loop = false;
        float duration = -1.0f;
        int state = kStateInitial;
        bool is3D = false;
    };

    using FinishCallback = std::function<void(int, const std::string&)>;

    static bool lazyInit();
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    static void setVolume(int audioID, float volume);
    static void pauseAll();
    static void resumeAll();
    static void stop(int audioID);
    static void stopAll();
    static void uncache(const std::string& filePath);
    static void setFinishCallback(int audioID, const FinishCallback& callback);
    static void remove(int audioID);

    // Stops everything without finish callbacks and destroys the back end (process end, tests);
    // the next call starts afresh.
    static void end();

    // Inspection: the id's state (-1 for an unknown id), its volume, how many ids exist, the ids of
    // a path, the back end (null when not started).
    static int getState(int audioID);
    static float getVolume(int audioID);
    static int getAliveAudioCount();
    static std::list<int> getAudioIDsForPath(const std::string& filePath);
    static AudioEngineImpl* getImpl() { return _audioEngineImpl; }

private:
    friend class AudioEngineImpl;
    // Called by the back end when a sound starts: marks the id playing, making its record when
    // the front end has not made it yet (a cached file starts inside the back end's play2d).
    static void markPlaying(int audioID);
    static const std::string* filePathOf(int audioID);

    static int _maxInstances;
    static AudioEngineImpl* _audioEngineImpl;
    static std::unordered_map<int, AudioInfo> _audioIDInfoMap;
    static std::unordered_map<std::string, std::list<int>> _audioPathIDMap;
    static std::unordered_map<std::string, ProfileHelper> _audioPathProfileHelperMap;
    static ProfileHelper* _defaultProfileHelper;
};

} // namespace experimental
} // namespace ge
