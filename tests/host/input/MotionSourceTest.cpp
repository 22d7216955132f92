#include "host/input/MotionSource.h"

#include <memory>

#include <SDL.h>

#include <gtest/gtest.h>

#include "host/input/SDLControllerMotionSource.h"
#include "tests/support/MachineProbes.h"

namespace {

// Counts its starts and stops; has a sample when told.
class CountingSource : public host::MotionSource {
public:
    explicit CountingSource(double x, bool hasSample = true) : x(x), hasSample(hasSample) {}
    void start() override { starts++; }
    void stop() override { stops++; }
    bool read(host::AccelerometerData& out) override
    {
        if (!hasSample)
            return false;
        out.x = x;
        return true;
    }
    double x;
    bool hasSample;
    int starts = 0;
    int stops = 0;
};

class MotionSourceTest : public testing::Test {
protected:
    void TearDown() override { host::setMotionSource(nullptr); }
};

TEST_F(MotionSourceTest, TheFallbackTakesThePrimaryWhenItHasASample)
{
    auto primary = std::make_shared<CountingSource>(1.0, false);
    auto secondary = std::make_shared<CountingSource>(2.0);
    host::FallbackMotionSource fallback(primary, secondary);
    host::AccelerometerData data;
    ASSERT_TRUE(fallback.read(data));
    EXPECT_EQ(data.x, 2.0);
    primary->hasSample = true;
    ASSERT_TRUE(fallback.read(data));
    EXPECT_EQ(data.x, 1.0);
    fallback.start();
    fallback.stop();
    EXPECT_EQ(primary->starts + secondary->starts, 2);
    EXPECT_EQ(primary->stops + secondary->stops, 2);
}

TEST_F(MotionSourceTest, TheManagerReadsOnlyWhileUpdatesRunAndFollowsANewSource)
{
    auto first = std::make_shared<CountingSource>(1.0);
    host::setMotionSource(first);
    host::MotionManager manager;
    host::AccelerometerData data;
    data.x = 9.0;
    EXPECT_FALSE(manager.accelerometerData(data));
    EXPECT_EQ(data.x, 0.0);

    manager.startAccelerometerUpdates();
    manager.startAccelerometerUpdates();
    EXPECT_EQ(first->starts, 1);
    ASSERT_TRUE(manager.accelerometerData(data));
    EXPECT_EQ(data.x, 1.0);

    // Chosen after the updates started: the old source stops, the new one starts.
    auto second = std::make_shared<CountingSource>(2.0);
    host::setMotionSource(second);
    ASSERT_TRUE(manager.accelerometerData(data));
    EXPECT_EQ(data.x, 2.0);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->starts, 1);

    manager.stopAccelerometerUpdates();
    EXPECT_EQ(second->stops, 1);
    EXPECT_FALSE(manager.accelerometerData(data));
}

TEST_F(MotionSourceTest, AnInjectedSampleStaysUntilCleared)
{
    host::InjectedMotionSource injected;
    host::AccelerometerData data;
    EXPECT_FALSE(injected.read(data));
    injected.inject({0.5, -0.25, -0.8, 4.0});
    ASSERT_TRUE(injected.read(data));
    EXPECT_EQ(data.y, -0.25);
    EXPECT_EQ(data.timestamp, 4.0);
    injected.clear();
    EXPECT_FALSE(injected.read(data));
}

TEST_F(MotionSourceTest, OppositeTiltKeysCancelOut)
{
    host::setInterfaceOrientation(host::kInterfaceOrientationPortrait);
    host::KeyboardTiltMotionSource keyboard;
    keyboard.keyChanged(host::HostKey::left, true);
    keyboard.keyChanged(host::HostKey::right, true);
    keyboard.keyChanged(host::HostKey::space, true);
    host::AccelerometerData data;
    ASSERT_TRUE(keyboard.read(data));
    EXPECT_EQ(data.x, 0.0);
    EXPECT_EQ(data.y, 0.0);
    EXPECT_EQ(data.z, -1.0);
}

TEST_F(MotionSourceTest, WithoutAControllerTheControllerSourceHasNoSample)
{
    bool controllersStart = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (controllersStart)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    QUORVEL_REQUIRE_MACHINE(controllersStart, "SDL's game controller support");
    std::unique_ptr<host::SDLControllerMotionSource> controller = host::SDLControllerMotionSource::create();
    ASSERT_TRUE(controller);
    host::AccelerometerData data;
    // A machine with a motion-capable controller attached is not a test machine; either way the
    // answer has to be consistent with what was found.
    EXPECT_EQ(controller->read(data), controller->hasController());
}

} // namespace
