/*
 * Samples the motion manager on a repeating main-thread tick and passes each sample to the single
 * delegate, with its axes turned for the interface orientation. addDelegate starts or stops both
 * the sensor updates and the timer. startTimer and stopTimer bump a generation counter that every
 * posted tick checks, so only the ticks of the current timer do anything. Each tick finds the
 * dispatcher through the shared-instance pointer and posts the next tick before it delivers, so
 * purging the instance ends the chain.
 */
#include "engine/platform/AccelerometerDispatcher.h"

#include <cmath>

#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace ge {

namespace {

AccelerometerDispatcher* s_sharedDispatcher = nullptr;

// This is the period in seconds. scheduleTick reads it back from the motion manager and rounds it
// to microseconds, which gives 33333.
constexpr double kSamplingInterval = 1.0 / 30.0;

} // namespace

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather()
{
    host::platformLog("sharedAccelerometerDispather:");
    if (!s_sharedDispatcher)
        s_sharedDispatcher = new AccelerometerDispatcher();
    return s_sharedDispatcher;
}

void AccelerometerDispatcher::purgeSharedAccelerometerDispatcher()
{
    AccelerometerDispatcher* dispatcher = s_sharedDispatcher;
    // The pointer is cleared before the delete, so any tick still queued finds no instance and
    // returns.
    s_sharedDispatcher = nullptr;
    delete dispatcher;
}

AccelerometerDispatcher::AccelerometerDispatcher() : m_acceleration(new GEAcceleration())
{
    m_motionManager.setAccelerometerUpdateInterval(kSamplingInterval);
    m_motionManager.startAccelerometerUpdates();
}

AccelerometerDispatcher::~AccelerometerDispatcher()
{
    stopTimer();
    m_motionManager.stopAccelerometerUpdates();
    if (s_sharedDispatcher == this)
        s_sharedDispatcher = nullptr;
    m_delegate.store(nullptr);
    delete m_acceleration;
}

void AccelerometerDispatcher::addDelegate(GEAccelerometerDelegate* delegate)
{
    m_delegate.store(delegate);
    if (delegate) {
        m_motionManager.startAccelerometerUpdates();
        // A timer already running is replaced: one timer at a time.
        startTimer();
    } else {
        m_motionManager.stopAccelerometerUpdates();
        stopTimer();
    }
}

void AccelerometerDispatcher::setAccelerometerInterval(double)
{
    host::platformLog("setAccelerometerInterval:");
}

void AccelerometerDispatcher::startTimer()
{
    stopTimer();
    m_timerRunning = true;
    // The first tick is due one interval from now, because scheduleTick adds the interval to this
    // value before posting.
    m_nextTickDue = host::MainThreadQueue::shared().now();
    scheduleTick();
}

void AccelerometerDispatcher::stopTimer()
{
    m_timerRunning = false;
    // Bumping the generation strands every tick already posted, because the generation each one
    // captured no longer matches.
    m_timerGeneration++;
}

void AccelerometerDispatcher::scheduleTick()
{
    host::MainThreadQueue& queue = host::MainThreadQueue::shared();
    const int64_t interval =
        static_cast<int64_t>(std::llround(m_motionManager.accelerometerUpdateInterval() * 1000000.0));
    const int64_t now = queue.now();
    // Ticks keep to their own schedule, so frame-paced draining does not stretch the period; a
    // timer that fell behind by more than a period starts afresh instead of catching up.
    m_nextTickDue += interval;
    // Example with an interval of 33333: the tick was due at 100000 and now is 180000. The new due
    // time of 133333 is already past, so it becomes 213333 and there is no burst of catch-up
    // ticks.
    if (m_nextTickDue < now)
        m_nextTickDue = now + interval;
    const uint64_t generation = m_timerGeneration;
    queue.postDelayed(
        [generation] {
            AccelerometerDispatcher* dispatcher = s_sharedDispatcher;
            if (!dispatcher || !dispatcher->m_timerRunning || dispatcher->m_timerGeneration != generation)
                return;
            // The next tick is posted before delivery. If the delegate then stops or restarts the
            // timer, the generation bump turns that freshly posted tick into a no-op.
            dispatcher->scheduleTick();
            dispatcher->didAccelerate();
        },
        static_cast<double>(m_nextTickDue - now) / 1000000.0);
}

void AccelerometerDispatcher::orientAxes(int orientation, double& x, double& y)
{
    const double deviceX = x;
    const double deviceY = y;
    switch (orientation) {
    case host::kInterfaceOrientationPortraitUpsideDown:
        x = -deviceX;
        y = -deviceY;
        break;
    case host::kInterfaceOrientationLandscapeRight:
        x = -deviceY;
        y = deviceX;
        break;
    case host::kInterfaceOrientationLandscapeLeft:
        x = deviceY;
        y = -deviceX;
        break;
    default:
        break;
    }
}

void AccelerometerDispatcher::didAccelerate()
{
    // Zeros when the sensor has no sample yet.
    host::AccelerometerData data;
    m_motionManager.accelerometerData(data);

    GEAccelerometerDelegate* delegate = m_delegate.load();
    if (!delegate)
        return;

    m_acceleration->x = data.x;
    m_acceleration->y = data.y;
    m_acceleration->z = data.z;
    m_acceleration->timestamp = data.timestamp;
    orientAxes(host::interfaceOrientation(), m_acceleration->x, m_acceleration->y);
    delegate->didAccelerate(m_acceleration);
}

} // namespace ge
