#pragma once
// A game controller's accelerometer as the device's motion sensor (SDL's game controller sensor
// API). The controller is taken as held in front of the player, face up: rolling it to the right
// tilts the screen to the right, tipping its far edge down tilts the screen up. Controllers are
// looked for when the number of joysticks changes, so one plugged in later is picked up; without
// a controller that has an accelerometer there is no sample. Main thread; SDL's event pump (the
// window's event source) keeps the controller's state fresh.
#include <memory>

#include "host/input/MotionSource.h"

struct _SDL_GameController;

namespace host {

class SDLControllerMotionSource : public MotionSource {
public:
    // Null (logged) when SDL's game controller subsystem cannot start.
    static std::unique_ptr<SDLControllerMotionSource> create();
    ~SDLControllerMotionSource() override;
    SDLControllerMotionSource(const SDLControllerMotionSource&) = delete;
    SDLControllerMotionSource& operator=(const SDLControllerMotionSource&) = delete;

    bool read(AccelerometerData& out) override;
    bool hasController() const { return m_controller != nullptr; }

    // A controller reading (m/s^2; x right, y up, z toward the player) as a device sample for
    // the interface orientation.
    static AccelerometerData sampleFromController(const float acceleration[3], int orientation, double timestamp);

private:
    SDLControllerMotionSource() = default;
    void closeController();
    void lookForController();

    _SDL_GameController* m_controller = nullptr;
    int m_joystickCount = -1;
};

} // namespace host
