#pragma once
// Stand-in for the phone's audio session: the category the application asked for, activation,
// whether another application's audio is playing, the output route, and interruptions. Linux has
// no such service, so the state is held here and can be injected (by tests, or by a desktop
// integration that knows better): other audio playing, a route name, activations that fail, and
// interruptions that begin and end.
#include <functional>
#include <mutex>
#include <string>

namespace host {

// Category names as the phone platform spells them.
extern const char* const kAudioSessionCategoryAmbient;
extern const char* const kAudioSessionCategorySoloAmbient;
extern const char* const kAudioSessionCategoryPlayback;
extern const char* const kAudioSessionCategoryPlayAndRecord;

class AudioSessionDelegate {
public:
    virtual ~AudioSessionDelegate() = default;
    virtual void beginInterruption() = 0;
    virtual void endInterruption() = 0;
};

class AudioSession {
public:
    static AudioSession& shared();

    // The delegate is not owned; it must clear itself before it goes away.
    void setDelegate(AudioSessionDelegate* delegate);
    AudioSessionDelegate* delegate() const;

    bool setCategory(const std::string& category);
    std::string category() const;
    // False (state unchanged) while injected failures remain.
    bool setActive(bool active);
    bool isActive() const;
    bool isOtherAudioPlaying() const;
    // Name of the current output route; empty when there is none.
    std::string currentRouteName() const;

    // Injected state.
    void setOtherAudioPlaying(bool playing);
    void setRouteName(const std::string& name);
    // The next count activations (setActive(true)) fail.
    void setActivationFailures(int count);
    int activationAttempts() const;
    // Deliver an interruption to the delegate on the calling thread.
    void beginInterruption();
    void endInterruption();
    // Back to the start state (no delegate, nothing injected).
    void reset();

private:
    AudioSession() = default;

    mutable std::mutex m_mutex;
    AudioSessionDelegate* m_delegate = nullptr;
    std::string m_category = kAudioSessionCategorySoloAmbient;
    bool m_active = false;
    bool m_otherAudioPlaying = false;
    std::string m_routeName = "Speaker";
    int m_activationFailures = 0;
    int m_activationAttempts = 0;
};

} // namespace host
