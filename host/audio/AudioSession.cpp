/*
 * Holds the audio session state in one process-wide instance, with every accessor taking the same
 * mutex. setActive(true) counts each attempt and uses up one injected failure per call, leaving
 * the state unchanged while failures remain. Interruptions are forwarded to the delegate, if one
 * is set. reset returns to the start state: solo-ambient category, the "Speaker" route, no
 * delegate and nothing injected.
 */
#include "host/audio/AudioSession.h"

namespace host {

const char* const kAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
const char* const kAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
const char* const kAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
const char* const kAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

AudioSession& AudioSession::shared()
{
    static AudioSession session;
    return session;
}

void AudioSession::setDelegate(AudioSessionDelegate* delegate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delegate = delegate;
}

AudioSessionDelegate* AudioSession::delegate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delegate;
}

bool AudioSession::setCategory(const std::string& category)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty category is refused and the previous one kept.
    if (category.empty())
        return false;
    m_category = category;
    return true;
}

std::string AudioSession::category() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_category;
}

bool AudioSession::setActive(bool active)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // For example, after setActivationFailures(2), two setActive(true) calls return false and a
    // third succeeds, leaving activationAttempts at 3. setActive(false) never fails and is not
    // counted.
    if (active) {
        ++m_activationAttempts;
        if (m_activationFailures > 0) {
            --m_activationFailures;
            return false;
        }
    }
    m_active = active;
    return true;
}

bool AudioSession::isActive() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active;
}

bool AudioSession::isOtherAudioPlaying() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_otherAudioPlaying;
}

std::string AudioSession::currentRouteName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_routeName;
}

void AudioSession::setOtherAudioPlaying(bool playing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_otherAudioPlaying = playing;
}

void AudioSession::setRouteName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routeName = name;
}

void AudioSession::setActivationFailures(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Negative counts clamp to 0.
    m_activationFailures = count < 0 ? 0 : count;
}

int AudioSession::activationAttempts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_activationAttempts;
}

void AudioSession::beginInterruption()
{
    // The delegate is read under the lock but called with the lock released, so a delegate may
    // call back into the session, for example setActive, without deadlocking.
    AudioSessionDelegate* target = delegate();
    if (target)
        target->beginInterruption();
}

void AudioSession::endInterruption()
{
    AudioSessionDelegate* target = delegate();
    if (target)
        target->endInterruption();
}

void AudioSession::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delegate = nullptr;
    m_category = kAudioSessionCategorySoloAmbient;
    m_active = false;
    m_otherAudioPlaying = false;
    m_routeName = "Speaker";
    m_activationFailures = 0;
    m_activationAttempts = 0;
}

} // namespace host
