#pragma once
// Accelerometer input: a sample in g with the sensor's time stamp, the interface a receiver
// implements, and the director's accelerometer, which hands its one delegate to the platform's
// dispatcher (AccelerometerDispatcher). Samples arrive 30 times a second on the main thread, with
// their axes turned for the interface orientation.
namespace ge {

struct GEAcceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class GEAccelerometerDelegate {
public:
    // The same sample object comes with every call; its contents change with each sample.
    virtual void didAccelerate(GEAcceleration* accelerationValue) = 0;

protected:
    ~GEAccelerometerDelegate() = default;
};

class GEAccelerometer {
public:
    GEAccelerometer();
    ~GEAccelerometer();

    // The one receiver of samples; null stops the sampling.
    void setDelegate(GEAccelerometerDelegate* delegate);
    // Only logged: the rate stays at 30 samples a second.
    void setAccelerometerInterval(double interval);
};

} // namespace ge
