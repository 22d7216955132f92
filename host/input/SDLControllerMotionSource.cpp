/*
 * Reads a game controller's accelerometer through SDL and turns it into device-axis samples.
 * create starts SDL's game controller subsystem, and the destructor closes the controller and
 * quits that subsystem, so each object pairs the two calls. read drops a controller that is no
 * longer attached and looks for another when none is open. It then converts the current sensor
 * reading with sampleFromController for the current interface orientation.
 */
#include "host/input/SDLControllerMotionSource.h"

#include <SDL.h>

#include "host/system/Log.h"

namespace host {

namespace {

// SDL reports accelerations in m/s^2.
constexpr double kStandardGravity = SDL_STANDARD_GRAVITY;

} // namespace

std::unique_ptr<SDLControllerMotionSource> SDLControllerMotionSource::create()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        platformLog("SDLControllerMotionSource: no game controller support: %s", SDL_GetError());
        return nullptr;
    }
    // Built with new because the constructor is private, which make_unique could not call.
    return std::unique_ptr<SDLControllerMotionSource>(new SDLControllerMotionSource());
}

SDLControllerMotionSource::~SDLControllerMotionSource()
{
    closeController();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SDLControllerMotionSource::closeController()
{
    if (m_controller)
        SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
}

void SDLControllerMotionSource::lookForController()
{
    int count = SDL_NumJoysticks();
    // Scans only when the joystick count differs from the last scan, so an unchanged set costs one
    // SDL call per read; an m_joystickCount of -1 always forces a scan.
    if (count == m_joystickCount)
        return;
    m_joystickCount = count;
    // Keeps the first controller that has an accelerometer and accepts enabling it; every other
    // opened controller is closed again.
    for (int index = 0; index < count; index++) {
        if (!SDL_IsGameController(index))
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (!controller)
            continue;
        if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL) &&
            SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
            m_controller = controller;
            platformLog("SDLControllerMotionSource: using the accelerometer of %s",
                        SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "a controller");
            return;
        }
        SDL_GameControllerClose(controller);
    }
}

AccelerometerData SDLControllerMotionSource::sampleFromController(const float acceleration[3], int orientation,
                                                                  double timestamp)
{
    // At rest the sensor reads +1 g up (y); the device sample is gravity itself, so the signs
    // turn: screen x from -x, screen y from z (far edge down), z (out of the face) from -y.
    double screenX = -acceleration[0] / kStandardGravity;
    // Lying flat at rest, the reading (0, 9.81, 0) gives screen (0, 0) and z = -1. Tipping the far
    // edge down until z reads 4.9 gives screen y of about 0.5.
    double screenY = acceleration[2] / kStandardGravity;
    AccelerometerData sample;
    deviceAxesFromScreen(orientation, screenX, screenY, sample.x, sample.y);
    sample.z = -acceleration[1] / kStandardGravity;
    sample.timestamp = timestamp;
    return sample;
}

bool SDLControllerMotionSource::read(AccelerometerData& out)
{
    if (m_controller && !SDL_GameControllerGetAttached(m_controller)) {
        closeController();
        // -1 makes the next lookForController scan even if the joystick count has not changed.
        m_joystickCount = -1;
    }
    if (!m_controller)
        lookForController();
    if (!m_controller)
        return false;
    float acceleration[3] = {0.0f, 0.0f, 0.0f};
    // A nonzero result means SDL could not give a reading, so there is no sample this time.
    if (SDL_GameControllerGetSensorData(m_controller, SDL_SENSOR_ACCEL, acceleration, 3) != 0)
        return false;
    // SDL's millisecond tick count as seconds; for example, 1500 becomes 1.5.
    out = sampleFromController(acceleration, interfaceOrientation(), SDL_GetTicks64() / 1000.0);
    return true;
}

} // namespace host
