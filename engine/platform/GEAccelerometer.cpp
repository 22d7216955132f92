/*
 * Forwards the delegate and the sample interval to the shared AccelerometerDispatcher; the
 * accelerometer object itself keeps no state.
 */
#include "engine/platform/GEAccelerometer.h"

#include "engine/platform/AccelerometerDispatcher.h"

namespace ge {

GEAccelerometer::GEAccelerometer() = default;

GEAccelerometer::~GEAccelerometer() = default;

void GEAccelerometer::setDelegate(GEAccelerometerDelegate* delegate)
{
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

void GEAccelerometer::setAccelerometerInterval(double interval)
{
    AccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

} // namespace ge
