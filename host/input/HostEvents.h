#pragma once
// Input and life-cycle events as the host layer hands them to the engine: touches in slots 0-4
// with positions in surface pixels (origin top-left), window life-cycle changes and the few keys
// the engine listens to. An EventSource is drained once per frame by the application loop.
#include <mutex>
#include <vector>

namespace host {

enum class TouchPhase { began, moved, ended, cancelled };

struct HostTouch {
    // 0 to 4; a slot is free again once its touch has ended or been cancelled.
    int slot = 0;
    // Position in pixels of the drawing surface, origin top-left.
    float x = 0;
    float y = 0;
};

enum class HostKey { left, right, up, down, back, enter, space };

struct HostEvent {
    enum class Type {
        touches,     // phase and touches
        focusLost,   // the window lost the input focus (live touches were cancelled just before)
        focusGained,
        minimised,   // the window was hidden or iconified
        restored,    // shown again after minimised
        resized,     // width and height: the window's new drawable size in pixels
        quit,        // the user asked to close the program
        keyDown,     // key (auto-repeats are not reported)
        keyUp,
    };

    Type type = Type::quit;
    TouchPhase phase = TouchPhase::began;
    std::vector<HostTouch> touches;
    int width = 0;
    int height = 0;
    HostKey key = HostKey::back;

    static HostEvent makeTouches(TouchPhase phase, std::vector<HostTouch> touches);
    static HostEvent make(Type type);
};

class EventSource {
public:
    virtual ~EventSource() = default;
    // Appends every event that arrived since the last call; never waits.
    virtual void poll(std::vector<HostEvent>& out) = 0;
    // The pixel size of the drawing surface, in which touch positions are given.
    virtual void setSurfaceSize(int width, int height) = 0;
};

// Events posted by code instead of a window system: the headless backend's source, and the way
// tests drive the application loop. Any thread may post.
class QueuedEventSource : public EventSource {
public:
    void post(HostEvent event);
    void poll(std::vector<HostEvent>& out) override;
    void setSurfaceSize(int, int) override {}

private:
    std::mutex m_mutex;
    std::vector<HostEvent> m_pending;
};

} // namespace host
