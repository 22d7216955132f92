/*
 * Holds the process-wide interface orientation and motion source, the screen-to-device axis
 * conversion, three MotionSource implementations and the MotionManager that drives the current
 * source. The orientation is atomic, so any thread may read or set it; the source pointer is a
 * plain shared_ptr. MotionManager keeps the source it started in m_running. On every
 * accelerometerData call it compares that source with motionSource(), stopping the old one and
 * starting the new one when they differ. A source chosen after startAccelerometerUpdates is
 * therefore still picked up.
 */
#include "host/input/MotionSource.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "host/system/FrameClock.h"

namespace host {

namespace {

std::atomic<int> s_orientation{kInterfaceOrientationPortrait};
// Read and replaced without a lock, unlike the atomic orientation above.
std::shared_ptr<MotionSource> s_source;

double steadySeconds()
{
    // Frame-clock microseconds as seconds; for example, 2500000 becomes 2.5.
    return static_cast<double>(steadyMicroseconds()) / 1000000.0;
}

} // namespace

int interfaceOrientation()
{
    return s_orientation.load();
}

void setInterfaceOrientation(int orientation)
{
    s_orientation.store(orientation);
}

void deviceAxesFromScreen(int orientation, double screenX, double screenY, double& deviceX, double& deviceY)
{
    // The engine turns device (x, y) into screen axes as: upside down (-x, -y), landscape right
    // (-y, x), landscape left (y, -x). These are the inverse turns.
    switch (orientation) {
    case kInterfaceOrientationPortraitUpsideDown:
        deviceX = -screenX;
        deviceY = -screenY;
        break;
    // Check: screen (0.5, 0) gives device (0, -0.5), and the engine's turn (-y, x) maps that back
    // to (0.5, 0).
    case kInterfaceOrientationLandscapeRight:
        deviceX = screenY;
        deviceY = -screenX;
        break;
    case kInterfaceOrientationLandscapeLeft:
        deviceX = -screenY;
        deviceY = screenX;
        break;
    default:
        deviceX = screenX;
        deviceY = screenY;
        break;
    }
}

// --- InjectedMotionSource -----------------------------------------------------------------------

void InjectedMotionSource::inject(const AccelerometerData& sample)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces any earlier sample; read only ever returns the latest one.
    m_sample = sample;
    m_hasSample = true;
}

void InjectedMotionSource::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sample = AccelerometerData();
    m_hasSample = false;
}

bool InjectedMotionSource::read(AccelerometerData& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before any inject, or after clear, out is left untouched and false is returned.
    if (!m_hasSample)
        return false;
    out = m_sample;
    return true;
}

// --- KeyboardTiltMotionSource -------------------------------------------------------------------

void KeyboardTiltMotionSource::keyChanged(HostKey key, bool down)
{
    // Each key sets only its own flag, so holding left and then right leaves both flags set.
    switch (key) {
    case HostKey::left:
        m_left = down;
        break;
    case HostKey::right:
        m_right = down;
        break;
    case HostKey::up:
        m_up = down;
        break;
    case HostKey::down:
        m_down = down;
        break;
    default:
        break;
    }
}

void KeyboardTiltMotionSource::handleEvent(const HostEvent& event)
{
    if (event.type == HostEvent::Type::keyDown)
        keyChanged(event.key, true);
    else if (event.type == HostEvent::Type::keyUp)
        keyChanged(event.key, false);
}

bool KeyboardTiltMotionSource::read(AccelerometerData& out)
{
    // Opposite keys held together cancel out.
    double screenX = (m_right ? kTilt : 0.0) - (m_left ? kTilt : 0.0);
    double screenY = (m_up ? kTilt : 0.0) - (m_down ? kTilt : 0.0);
    // Right alone gives screen (0.5, 0) and z = -sqrt(0.75) ≈ -0.866. Right with up gives z =
    // -sqrt(0.5) ≈ -0.707, so the sample's length stays at 1 g.
    deviceAxesFromScreen(interfaceOrientation(), screenX, screenY, out.x, out.y);
    // Lying face up: the rest of gravity pulls along -z.
    out.z = -std::sqrt(std::fmax(0.0, 1.0 - screenX * screenX - screenY * screenY));
    // Stamped at read time, so each read counts as a fresh sample even when no key has changed.
    out.timestamp = steadySeconds();
    return true;
}

// --- FallbackMotionSource -----------------------------------------------------------------------

FallbackMotionSource::FallbackMotionSource(std::shared_ptr<MotionSource> primary,
                                           std::shared_ptr<MotionSource> secondary)
    : m_primary(std::move(primary)), m_secondary(std::move(secondary))
{
}

void FallbackMotionSource::start()
{
    // Both sources run, so the secondary already has data whenever the primary has none.
    if (m_primary)
        m_primary->start();
    if (m_secondary)
        m_secondary->start();
}

void FallbackMotionSource::stop()
{
    if (m_primary)
        m_primary->stop();
    if (m_secondary)
        m_secondary->stop();
}

bool FallbackMotionSource::read(AccelerometerData& out)
{
    if (m_primary && m_primary->read(out))
        return true;
    // False when neither source exists or neither has a sample.
    return m_secondary && m_secondary->read(out);
}

// --- The process's source and the motion manager ------------------------------------------------

void setMotionSource(std::shared_ptr<MotionSource> source)
{
    s_source = std::move(source);
}

std::shared_ptr<MotionSource> motionSource()
{
    return s_source;
}

void MotionManager::setAccelerometerUpdateInterval(double seconds)
{
    // Zero, negative, infinite and NaN intervals are ignored and the previous value is kept.
    // Nothing in this file uses the interval apart from the getter.
    if (seconds > 0.0 && std::isfinite(seconds))
        m_interval = seconds;
}

void MotionManager::startAccelerometerUpdates()
{
    std::shared_ptr<MotionSource> source = motionSource();
    // A repeated start with the same source does nothing. A different current source replaces the
    // running one, which is stopped first.
    if (m_active && source == m_running)
        return;
    if (m_running)
        m_running->stop();
    m_running = std::move(source);
    // With no source set, updates still count as active, and accelerometerData returns false until
    // a source appears.
    if (m_running)
        m_running->start();
    m_active = true;
}

void MotionManager::stopAccelerometerUpdates()
{
    if (m_running)
        m_running->stop();
    m_running.reset();
    m_active = false;
}

bool MotionManager::accelerometerData(AccelerometerData& out)
{
    // Zeroed first, so every false return hands back zeros.
    out = AccelerometerData();
    if (!m_active)
        return false;
    // The shell may choose the source after the updates started: follow it.
    std::shared_ptr<MotionSource> source = motionSource();
    // For example, if setMotionSource runs after start, the next call stops the old source, starts
    // the new one and reads from it.
    if (source != m_running) {
        if (m_running)
            m_running->stop();
        m_running = std::move(source);
        if (m_running)
            m_running->start();
    }
    if (!m_running || !m_running->read(out)) {
        out = AccelerometerData();
        return false;
    }
    return true;
}

} // namespace host
