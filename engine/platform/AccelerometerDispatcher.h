#pragma once
// The platform side of the accelerometer: while a delegate is set, a repeating main-thread timer
// (on the frame clock's queue, so a manual clock paces it too) reads the motion manager's latest
// sample 30 times a second, turns its x and y for the interface orientation and hands it to the
// delegate. One timer runs at a time; a null delegate stops the sampling.
#include <atomic>
#include <cstdint>

#include "engine/platform/GEAccelerometer.h"
#include "host/input/MotionSource.h"

namespace ge {

class AccelerometerDispatcher {
public:
    // The process-wide instance, made on first use (the name is spelled so).
    static AccelerometerDispatcher* sharedAccelerometerDispather();
    // Destroys the instance: its timer stops and the next call makes a new one.
    static void purgeSharedAccelerometerDispatcher();

    void addDelegate(GEAccelerometerDelegate* delegate);
    GEAccelerometerDelegate* getDelegate() const { return m_delegate.load(); }
    // Only logged: the sampling interval stays 1/30 s.
    void setAccelerometerInterval(double interval);
    // One sample to the delegate (the timer's work).
    void didAccelerate();
    bool isTimerRunning() const { return m_timerRunning; }

    // The sample's axes turned for an interface orientation (1 portrait, 2 upside down,
    // 3 landscape right, 4 landscape left; any other value as portrait).
    static void orientAxes(int orientation, double& x, double& y);

private:
    AccelerometerDispatcher();
    ~AccelerometerDispatcher();
    void startTimer();
    void stopTimer();
    void scheduleTick();

    std::atomic<GEAccelerometerDelegate*> m_delegate{nullptr};
    GEAcceleration* m_acceleration;
    host::MotionManager m_motionManager;
    bool m_timerRunning = false;
    // A tick belongs to the timer that posted it: restarting or stopping bumps the generation, so
    // stale ticks of an old timer do nothing.
    uint64_t m_timerGeneration = 0;
    int64_t m_nextTickDue = 0;
};

} // namespace ge
