#pragma once
// Where accelerometer samples come from, in place of the phone's motion service. A MotionSource
// gives the latest sample in the device's own axes (portrait: x to the right, y to the top of
// the device, z out of the screen; in g, gravity reads as -1 on the axis pointing up). The engine
// turns device axes into screen axes for the interface orientation; sources that are driven in
// screen terms (keys, a game controller held in front of the player) turn their screen tilt into
// device axes with deviceAxesFromScreen, so that after the engine's turn it points where the
// player meant.
//
// Sources: InjectedMotionSource (tests and tools post samples), KeyboardTiltMotionSource (arrow
// keys tilt the device), SDLControllerMotionSource (a game controller's accelerometer, see its
// header) and FallbackMotionSource (the first of two that has a sample). The process's source is
// chosen once at start-up with setMotionSource; without one the samples read as zeros.
#include <memory>
#include <mutex>

#include "host/input/HostEvents.h"

namespace host {

struct AccelerometerData {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Seconds on the steady clock.
    double timestamp = 0.0;
};

// Interface orientations, numbered as the engine numbers them.
enum InterfaceOrientation {
    kInterfaceOrientationPortrait = 1,
    kInterfaceOrientationPortraitUpsideDown = 2,
    kInterfaceOrientationLandscapeRight = 3,
    kInterfaceOrientationLandscapeLeft = 4,
};

// The orientation the game is shown in (the shell sets it from the game's settings); portrait
// until set. Any thread.
int interfaceOrientation();
void setInterfaceOrientation(int orientation);

// Device axes whose turn for orientation gives (screenX, screenY): the inverse of the engine's
// turn. Unknown orientations count as portrait.
void deviceAxesFromScreen(int orientation, double screenX, double screenY, double& deviceX, double& deviceY);

class MotionSource {
public:
    virtual ~MotionSource() = default;
    // Sampling runs between start and stop (a source may ignore both).
    virtual void start() {}
    virtual void stop() {}
    // The latest sample; false when the source has none (no sensor, nothing posted yet).
    virtual bool read(AccelerometerData& out) = 0;
};

// Samples posted by code, in device axes. Any thread may post.
class InjectedMotionSource : public MotionSource {
public:
    void inject(const AccelerometerData& sample);
    // Back to having no sample.
    void clear();
    bool read(AccelerometerData& out) override;

private:
    std::mutex m_mutex; // guards the two fields below
    AccelerometerData m_sample;
    bool m_hasSample = false;
};

// The arrow keys tilt the device: left and right along the screen's x axis, up and down along
// its y axis, kTilt g each while held; z keeps the sample's length at 1 g. Fed with the key
// events of the window (keyChanged), read on the main thread.
class KeyboardTiltMotionSource : public MotionSource {
public:
    static constexpr double kTilt = 0.5;

    // Left, right, up and down change the tilt; other keys are ignored.
    void keyChanged(HostKey key, bool down);
    // Passes keyDown and keyUp events to keyChanged; other events are ignored.
    void handleEvent(const HostEvent& event);
    bool read(AccelerometerData& out) override;

private:
    bool m_left = false;
    bool m_right = false;
    bool m_up = false;
    bool m_down = false;
};

// The primary source's sample when it has one, else the secondary's.
class FallbackMotionSource : public MotionSource {
public:
    FallbackMotionSource(std::shared_ptr<MotionSource> primary, std::shared_ptr<MotionSource> secondary);
    void start() override;
    void stop() override;
    bool read(AccelerometerData& out) override;

private:
    std::shared_ptr<MotionSource> m_primary;
    std::shared_ptr<MotionSource> m_secondary;
};

// The process's source (null: none). Set on the main thread.
void setMotionSource(std::shared_ptr<MotionSource> source);
std::shared_ptr<MotionSource> motionSource();

// The motion service as the engine's accelerometer dispatcher uses it: an update interval,
// updates started and stopped, and the latest data of the process's source. Main thread.
class MotionManager {
public:
    void setAccelerometerUpdateInterval(double seconds);
    double accelerometerUpdateInterval() const { return m_interval; }
    void startAccelerometerUpdates();
    void stopAccelerometerUpdates();
    bool isAccelerometerActive() const { return m_active; }
    // The latest sample while updates run; false (and zeros) when stopped or without a sample.
    bool accelerometerData(AccelerometerData& out);

private:
    double m_interval = 1.0 / 30.0;
    bool m_active = false;
    std::shared_ptr<MotionSource> m_running; // the source started by startAccelerometerUpdates
};

} // namespace host
