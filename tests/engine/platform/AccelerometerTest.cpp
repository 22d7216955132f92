/*
 * Checks that a GEAccelerometer hands motion samples to its delegate from the
 * AccelerometerDispatcher's timer, with x and y turned for the interface orientation. Each test
 * starts with an injected motion source, portrait orientation, an empty main-thread queue and a
 * manual clock at 1/60 s, then steps frames so the timer can fire. TearDown purges the shared
 * dispatcher and clears the source, orientation and queue, so every test builds its own
 * dispatcher. The last two tests feed keyboard and controller sources and check the turned sample
 * against what the player did.
 */
#include "engine/platform/GEAccelerometer.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AccelerometerDispatcher.h"
#include "host/input/MotionSource.h"
#include "host/input/SDLControllerMotionSource.h"
#include "host/system/FrameClock.h"
#include "host/system/MainThreadQueue.h"
#include "tests/support/TestSupport.h"

using namespace ge;

namespace {

// Keeps a copy of each sample and, separately, the pointer it was handed, so tests can check both
// the values and whether the same object comes back each time.
class RecordingAccelerometerDelegate : public GEAccelerometerDelegate {
public:
    void didAccelerate(GEAcceleration* sample) override
    {
        // A copy is needed because the delivered object is reused, as the rate test checks, so the
        // next sample would overwrite a stored pointer's contents.
        samples.push_back(*sample);
        // Only compared by address, never read, since its contents change with every sample.
        objects.push_back(sample);
    }
    std::vector<GEAcceleration> samples;
    std::vector<GEAcceleration*> objects;
};

// Samples come from an injected source, paced by a manual 60 Hz frame clock that drains the
// main-thread queue every frame.
class AccelerometerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Work queued by an earlier test would otherwise run during this test's first frames.
        host::MainThreadQueue::shared().clear();
        source = std::make_shared<host::InjectedMotionSource>();
        host::setMotionSource(source);
        host::setInterfaceOrientation(host::kInterfaceOrientationPortrait);
        // The callback does nothing: the tests only need the clock's frames, which pace the
        // dispatcher's timer.
        clock.start(1.0 / 60.0, [] {});
    }
    void TearDown() override
    {
        // Dropping the shared dispatcher means the next test's setDelegate makes a new one with a
        // new timer.
        AccelerometerDispatcher::purgeSharedAccelerometerDispatcher();
        host::setMotionSource(nullptr);
        host::setInterfaceOrientation(host::kInterfaceOrientationPortrait);
        clock.stop();
        host::MainThreadQueue::shared().clear();
    }
    // One second of frames.
    void second() { clock.stepFrames(60); }

    host::ManualClock clock{1000000};
    std::shared_ptr<host::InjectedMotionSource> source;
    GEAccelerometer accelerometer;
    RecordingAccelerometerDelegate delegate;
};

// orientation is the value passed to setInterfaceOrientation; x and y are what the delegate should
// see for the injected (0.1, 0.2).
struct OrientationCase {
    const char* name;
    int orientation;
    double x;
    double y;
};

class AccelerometerOrientationTest : public AccelerometerTest,
                                     public testing::WithParamInterface<OrientationCase> {};

TEST_P(AccelerometerOrientationTest, AxesAreTurnedForTheInterfaceOrientation)
{
    host::setInterfaceOrientation(GetParam().orientation);
    source->inject({0.1, 0.2, -0.9, 12.5});
    accelerometer.setDelegate(&delegate);
    // Samples come every second frame (30 per 60 frames), so two frames yield exactly one.
    clock.stepFrames(2);
    ASSERT_EQ(delegate.samples.size(), 1u);
    const GEAcceleration& sample = delegate.samples[0];
    EXPECT_DOUBLE_EQ(sample.x, GetParam().x);
    EXPECT_DOUBLE_EQ(sample.y, GetParam().y);
    EXPECT_DOUBLE_EQ(sample.z, -0.9);
    EXPECT_DOUBLE_EQ(sample.timestamp, 12.5);
}

// The table traces the turn of (0.1, 0.2): UpsideDown negates both, LandscapeRight gives (-y, x) =
// (-0.2, 0.1), LandscapeLeft gives (y, -x) = (0.2, -0.1), and 0 is treated as portrait.
INSTANTIATE_TEST_SUITE_P(Table, AccelerometerOrientationTest,
                         testing::Values(OrientationCase{"Portrait", 1, 0.1, 0.2},
                                         OrientationCase{"UpsideDown", 2, -0.1, -0.2},
                                         OrientationCase{"LandscapeRight", 3, -0.2, 0.1},
                                         OrientationCase{"LandscapeLeft", 4, 0.2, -0.1},
                                         OrientationCase{"UnknownAsPortrait", 0, 0.1, 0.2}),
                         [](const testing::TestParamInfo<OrientationCase>& info) {
                             // Names the generated tests after the case so a failure shows the
                             // orientation.
                             return std::string(info.param.name);
                         });

TEST_F(AccelerometerTest, SamplesArriveThirtyTimesASecondInOneReusedObject)
{
    source->inject({0.0, 0.0, -1.0, 1.0});
    accelerometer.setDelegate(&delegate);
    // Setting the delegate again keeps one timer.
    accelerometer.setDelegate(&delegate);
    second();
    // 60 frames at one sample per two frames gives 30; a second timer from the repeated
    // setDelegate would double this.
    EXPECT_EQ(delegate.samples.size(), 30u);
    second();
    EXPECT_EQ(delegate.samples.size(), 60u);
    // Every pointer equals the first, so one GEAcceleration object carries all 60 samples.
    for (GEAcceleration* object : delegate.objects)
        EXPECT_EQ(object, delegate.objects.front());
}

TEST_F(AccelerometerTest, ANullDelegateStopsTheSamplesAndANewOneStartsThemAgain)
{
    accelerometer.setDelegate(&delegate);
    second();
    EXPECT_EQ(delegate.samples.size(), 30u);
    accelerometer.setDelegate(nullptr);
    // A null delegate stops the shared dispatcher's timer, not just the deliveries.
    EXPECT_FALSE(AccelerometerDispatcher::sharedAccelerometerDispather()->isTimerRunning());
    second();
    // A further second adds nothing to the old delegate's count.
    EXPECT_EQ(delegate.samples.size(), 30u);

    RecordingAccelerometerDelegate other;
    accelerometer.setDelegate(&other);
    second();
    EXPECT_EQ(other.samples.size(), 30u);
    // The old delegate stays at 30, so switching delegates sends nothing to the one replaced.
    EXPECT_EQ(delegate.samples.size(), 30u);
}

TEST_F(AccelerometerTest, TheIntervalIsOnlyLogged)
{
    testsupport::LogCapture capture;
    accelerometer.setDelegate(&delegate);
    // The requested 0.1 s is written to the error log but changes nothing: the rate stays at 30 a
    // second.
    accelerometer.setAccelerometerInterval(0.1);
    EXPECT_NE(capture.err().find("setAccelerometerInterval:"), std::string::npos);
    second();
    EXPECT_EQ(delegate.samples.size(), 30u);
}

TEST_F(AccelerometerTest, WithoutASampleTheDelegateGetsZeros)
{
    // With no source at all the dispatcher still fires and sends an all-zero sample.
    host::setMotionSource(nullptr);
    accelerometer.setDelegate(&delegate);
    clock.stepFrames(2);
    ASSERT_EQ(delegate.samples.size(), 1u);
    EXPECT_EQ(delegate.samples[0].x, 0.0);
    EXPECT_EQ(delegate.samples[0].z, 0.0);
    EXPECT_EQ(delegate.samples[0].timestamp, 0.0);
}

TEST_F(AccelerometerTest, AStaleTimerOfAPurgedDispatcherDoesNothing)
{
    accelerometer.setDelegate(&delegate);
    // The timer started by setDelegate is still scheduled on the clock, but the dispatcher it
    // served is gone, so its firings deliver nothing.
    AccelerometerDispatcher::purgeSharedAccelerometerDispatcher();
    second();
    EXPECT_TRUE(delegate.samples.empty());
}

// Keys and a controller are read in screen terms: whatever the orientation, after the engine's
// turn the sample points the way the player pressed or tilted.
TEST_F(AccelerometerTest, KeyboardTiltPointsWhereThePlayerMeantInEveryOrientation)
{
    // Keys pressed on this source become a tilt: left and up together give x = -0.5, y = 0.5, and
    // z = -sqrt(0.5) so that x² + y² + z² = 0.25 + 0.25 + 0.5 = 1.
    auto keyboard = std::make_shared<host::KeyboardTiltMotionSource>();
    host::setMotionSource(keyboard);
    accelerometer.setDelegate(&delegate);
    for (int orientation = 1; orientation <= 4; orientation++) {
        SCOPED_TRACE(orientation);
        host::setInterfaceOrientation(orientation);
        // Left arrives as a host keyDown event and up through keyChanged, so both ways into the
        // source are covered.
        keyboard->handleEvent([] {
            host::HostEvent event = host::HostEvent::make(host::HostEvent::Type::keyDown);
            event.key = host::HostKey::left;
            return event;
        }());
        keyboard->keyChanged(host::HostKey::up, true);
        // Cleared so the one sample counted is the one taken after the keys changed.
        delegate.samples.clear();
        clock.stepFrames(2);
        ASSERT_EQ(delegate.samples.size(), 1u);
        EXPECT_NEAR(delegate.samples[0].x, -0.5, 1e-12);
        EXPECT_NEAR(delegate.samples[0].y, 0.5, 1e-12);
        EXPECT_NEAR(delegate.samples[0].z, -std::sqrt(0.5), 1e-12);
        keyboard->keyChanged(host::HostKey::left, false);
        keyboard->keyChanged(host::HostKey::up, false);
        delegate.samples.clear();
        // With both keys released the source reports the flat reading (0, 0, -1).
        clock.stepFrames(2);
        ASSERT_EQ(delegate.samples.size(), 1u);
        EXPECT_NEAR(delegate.samples[0].x, 0.0, 1e-12);
        EXPECT_NEAR(delegate.samples[0].z, -1.0, 1e-12);
    }
}

TEST_F(AccelerometerTest, AControllerRolledRightTiltsTheScreenRightInEveryOrientation)
{
    // Rolled to the right and tipped away: the upward reading leans left and toward the player.
    const float reading[3] = {-0.3f * 9.80665f, 0.9f * 9.80665f, 0.2f * 9.80665f};
    for (int orientation = 1; orientation <= 4; orientation++) {
        SCOPED_TRACE(orientation);
        host::AccelerometerData device = host::SDLControllerMotionSource::sampleFromController(reading, orientation, 3.0);
        double x = device.x;
        double y = device.y;
        // The test applies the engine's turn by hand: sampleFromController must give device axes
        // that orientAxes turns back to the same screen tilt (0.3, 0.2) for every orientation.
        AccelerometerDispatcher::orientAxes(orientation, x, y);
        EXPECT_NEAR(x, 0.3, 1e-6);
        EXPECT_NEAR(y, 0.2, 1e-6);
        // z does not depend on the orientation: the upward 0.9 g becomes -0.9.
        EXPECT_NEAR(device.z, -0.9, 1e-6);
        EXPECT_EQ(device.timestamp, 3.0);
    }
}

} // namespace
